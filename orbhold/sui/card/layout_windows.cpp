#include "orbhold/sui/card/layout_windows.h"

#include "mirovane/mvcontrols/bitmap_buttons.h"
#include "mirovane/mvdata/log_sentries.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "mirovane/mvutilities/small_values.h"
#include "orbhold/sui/const/layout_rects.h"

bool MoveToLayoutRect(plat::Window* window, int id, int variant) {
    const CRect* rect = GetLayoutRect(id, variant);
    if (!rect || !window) {
        MakeSquawkSentry(kLogSystem, 0) << MsgText("CantMoveRect") << ' ' << id << ' ' << variant << " ("
                                        << RuntimeClassName(window) << ").";
        return false;
    }
    window->MoveWindow(*rect, false);
    return true;
}

bool LoadBitmapButton(CBitmapButton& button, int id, plat::Window* parent) {
    const std::string caption = button.GetWindowText();
    const bool attached = button.IsCreated() && button.GetParent() == parent && button.GetDlgCtrlID() == id;
    if (attached && !caption.empty() && button.LoadBitmaps(caption, true) > 0)
        return MoveToLayoutRect(&button, id, 0);
    const char* message = caption.empty() ? "ButtonEmptyName"
                          : !attached     ? "ButtonNullHwnd"
                                          : "ButtonCantLoad";
    MakeSquawkSentry(kLogSystem, 0) << MsgText(message) << ' ' << id << " (" << RuntimeClassName(parent)
                                    << " '" << caption << "').";
    return false;
}
