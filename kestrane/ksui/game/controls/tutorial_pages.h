// The tutorial's instruction pages: the medium message dialog with Back, Next, Play and Exit, one page at a
// time, over the game window and moved by the scenario's offset.
#pragma once

#include <string>
#include <vector>

#include "mirovane/mvdialogs/message_dialog.h"
#include "platform/core/geometry.h"

// The log name of the pages' modal run.
inline constexpr const char* kTutorialPagesTrace = "BS::CM_()";

// An offset may reach past the game window (one scenario's reaches left of it): on a window at the edge
// of the monitor the dialog is moved back onto the monitor, so that no text is cut off.
class CTutorialPagesDlg : public CJustMessageDlg {
public:
    CTutorialPagesDlg(std::vector<std::string> pages, CPoint offset, plat::Window* parent);

protected:
    bool OnInitDialog() override;
};

// Runs the pages modally; Play answers IDOK, Exit IDEXIT (the player leaves the tutorial). The offset is in
// the parent's client coordinates; (0, 0) centres the dialog.
int ShowTutorialPages(const std::vector<std::string>& pages, CPoint offset, plat::Window* parent);
