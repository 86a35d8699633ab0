/*
 * Moves a window to the rectangle registered for its id and variant, and sets up bitmap buttons on
 * top of that: pictures first, then the place. A failure is reported through a squawk sentry and
 * returned as false.
 */
#include "orbhold/sui/dialogs/layout_windows.h"

#include <string>

#include "mirovane/mvcontrols/bitmap_buttons.h"
#include "mirovane/mvdata/log_sentries.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "orbhold/sui/const/layout_rects.h"
#include "platform/loop/presenter.h"
#include "platform/ui/window.h"

bool MoveToLayoutRect(plat::Window* window, int id, int variant) {
    const CRect* rect = GetLayoutRect(id, variant);
    if (!rect || !window) {
        // Either pointer may be the null one here, so the class name is asked for only when there
        // is a window.
        MakeSquawkSentry(1, plat::MB_OK) << MsgText("CantMoveRect") << ' ' << id << ' ' << variant << " ("
                                         << (window ? window->GetClassName() : std::string()) << ").";
        return false;
    }
    window->MoveWindow(*rect, false);
    return true;
}

bool LoadBitmapButton(CBitmapButton& button, int id, plat::Window* parent) {
    if (AutoLoadBitmapButton(button, id, parent))
        return MoveToLayoutRect(&button, id, 0);
    const std::string text = button.IsCreated() ? button.GetWindowText() : std::string();
    const std::string detail = " " + std::to_string(id) + " (" +
                               (parent ? parent->GetClassName() : std::string()) + " '" + text + "').";
    // The pictures have already failed to load at this point. LoadBitmaps is called again only to
    // choose the message, and even a positive result still ends in false.
    const char* message = nullptr;
    if (text.empty())
        message = "ButtonEmptyName";
    else if (!button.IsCreated())
        message = "ButtonNullHwnd";
    else
        message = button.LoadBitmaps(text, true) > 0 ? "ButtonNoPrimary" : "ButtonCantLoad";
    MakeSquawkSentry(1, plat::MB_OK) << MsgText(message) << detail;
    return false;
}
