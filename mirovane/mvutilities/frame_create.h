// The creation parameters of the game client's main frame: a centred captioned window with an 800 x 600
// client area where the screen is larger in both dimensions, else an 800 x 600 pop-up at the top-left.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/geometry.h"

namespace MVUI {

constexpr uint32_t kFrameWsPopup = 0x80000000;
constexpr uint32_t kFrameWsCaptionSysMenuMinimize = 0x00CA0000;
constexpr uint32_t kFrameClassStyles = 0x000B; // double clicks, horizontal and vertical redraw

struct SFrameCreate {
    uint32_t style = 0;
    CRect rect;
    std::string windowName;
    uint32_t classStyles = 0;
    int iconId = 0;
    bool hasMenu = true;
};

// client: the game's minimum size; screen: the screen's size; chrome: what a dialog frame and caption add.
SFrameCreate SetupMainFrameCreate(uint32_t style, int iconId, bool popupWhenTooSmall, CSize client,
                                  CSize screen, CSize chrome, const std::string& fileDescription);

} // namespace MVUI
