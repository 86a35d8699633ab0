// The tutorial's instruction pages: the medium message dialog with Back, Next, Play and Exit, one page at a
// time, over the game window and moved by the scenario's offset.
#pragma once

#include <string>
#include <vector>

#include "platform/core/geometry.h"

namespace plat {
class Window;
}

// The log name of the pages' modal run.
inline constexpr const char* kTutorialPagesTrace = "BS::CM_()";

// Runs the pages modally; Play answers IDOK, Exit IDEXIT (the player leaves the tutorial). The offset is in
// the parent's client coordinates; (0, 0) centres the dialog.
int ShowTutorialPages(const std::vector<std::string>& pages, CPoint offset, plat::Window* parent);
