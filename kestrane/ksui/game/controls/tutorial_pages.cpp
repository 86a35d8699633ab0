#include "kestrane/ksui/game/controls/tutorial_pages.h"

#include <algorithm>

#include "platform/loop/presenter.h"
#include "platform/ui/window.h"
#include "pombrel/ptlog/modal_trace.h"

CTutorialPagesDlg::CTutorialPagesDlg(std::vector<std::string> pages, CPoint offset, plat::Window* parent)
    : CJustMessageDlg(std::move(pages), kJmdMedium, kJmdButtonsPages, parent, plat::IDNO) {
    SetOrigin(offset);
}

bool CTutorialPagesDlg::OnInitDialog() {
    const bool result = CJustMessageDlg::OnInitDialog();
    const CRect monitor = plat::MonitorRectOf(this);
    const CRect placed = GetWindowRect();
    if (monitor.IsRectEmpty() || placed.IsRectEmpty())
        return result;
    // Back inside by the least move; a dialog larger than the monitor keeps its top-left corner on it.
    const int dx = std::max(monitor.left - placed.left, std::min(0, monitor.right - placed.right));
    const int dy = std::max(monitor.top - placed.top, std::min(0, monitor.bottom - placed.bottom));
    if (dx != 0 || dy != 0) {
        CRect moved = placed;
        moved.OffsetRect(dx, dy);
        MoveWindow(moved, true);
    }
    return result;
}

int ShowTutorialPages(const std::vector<std::string>& pages, CPoint offset, plat::Window* parent) {
    CTutorialPagesDlg dialog(pages, offset, parent);
    return static_cast<int>(PT::LoggedDoModal(dialog, kTutorialPagesTrace));
}
