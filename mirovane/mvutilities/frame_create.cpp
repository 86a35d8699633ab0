#include "mirovane/mvutilities/frame_create.h"

namespace MVUI {

SFrameCreate SetupMainFrameCreate(uint32_t style, int iconId, bool popupWhenTooSmall, CSize client,
                                  CSize screen, CSize chrome, const std::string& fileDescription) {
    SFrameCreate p;
    // Each dimension on its own: a frame fits only when the screen is larger both ways.
    const bool fits = client.cx < screen.cx && client.cy < screen.cy;
    if (!fits && popupWhenTooSmall) {
        p.style = kFrameWsPopup;
    } else {
        p.style = style;
        p.windowName = fileDescription;
    }
    if (fits)
        p.rect = CRect(CPoint((screen.cx - client.cx) / 2, (screen.cy - client.cy) / 2), client + chrome);
    else
        p.rect = CRect(CPoint(0, 0), client);
    p.hasMenu = p.style != kFrameWsCaptionSysMenuMinimize;
    p.classStyles = kFrameClassStyles;
    p.iconId = iconId;
    return p;
}

} // namespace MVUI
