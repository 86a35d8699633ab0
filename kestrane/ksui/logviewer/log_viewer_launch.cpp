#include "kestrane/ksui/logviewer/log_viewer_launch.h"

#include <QScreen>
#include <QWidget>

#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/ksapp/swap_manager.h"
#include "mirovane/mvdata/game_constants.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "platform/core/machine.h"
#include "platform/loop/modal.h"
#include "platform/ui/qt_ui.h"
#include "pombrel/ptlog/assertion.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptlog/modal_trace.h"

#include <QWidget>

#include <algorithm>
#include <filesystem>

namespace {

// The file dialog as a modal dialog of the modal trace.
class CModalFileDialog : public plat::ModalDialog {
public:
    explicit CModalFileDialog(plat::FileDialog& dialog) : m_dialog(dialog) {}
    intptr_t DoModal() override { return m_dialog.DoModal(); }
    void EndDialog(intptr_t result) override { m_dialog.Close(static_cast<int>(result)); }

private:
    plat::FileDialog& m_dialog;
};

// File > Open (one log) and File > Canonify (several): the dialog starts in the remembered log folder, and
// the folder of the chosen files is remembered for the next time.
std::vector<std::string> ChooseLogFiles(bool multiple) {
    const Orbhold::SLogDirSentry logFolder;
    plat::FileDialog dialog(
        multiple ? plat::FileDialog::Mode::OpenMany : plat::FileDialog::Mode::Open,
        multiple ? "Canonify" : "Open", plat::CurrentDirectory(),
        multiple ? "Log Files (*.txt)|*.txt" : "Log Files (*.txt)|*.txt|All Files (*.*)|*.*", "txt");
    if (multiple)
        dialog.SetFileName("orbhold_log*.txt");
    CModalFileDialog modal(dialog);
    if (PT::LoggedDoModal(modal, multiple ? "CSLV::OLFC()" : "CSLV::OLFO()") != plat::IDOK)
        return {};
    const std::vector<std::string>& chosen = dialog.GetPathNames();
    if (!chosen.empty())
        plat::SetCurrentDirectory(std::filesystem::path(chosen.front()).parent_path().string());
    return chosen;
}

} // namespace

void SetReplaySession(CKestraneDoc& doc, MV::SServerPlayData& session, MV::SChallengeData& challenge) {
    if (!PT_CHECK(session.GetSessionKind() == MV::kSessionLogViewer))
        return;
    // Lent: for a LogViewer session the document releases the records instead of deleting them.
    doc.SetSession(std::unique_ptr<MV::SChallengeData>(&challenge),
                   std::unique_ptr<MV::SServerPlayData>(&session), nullptr, nullptr);
}

bool CDocLogViewerLaunch::LaunchReplay(MV::SServerPlayData& session, MV::SChallengeData& challenge,
                                       const std::string& playerName) {
    CKestraneDoc* doc = m_manager.GetDocument();
    if (!doc)
        return false;
    Log(kLogInfo) << "CSLV: replaying the game of " << playerName << " in " << session.m_channel << std::endl;
    SetReplaySession(*doc, session, challenge);
    return m_manager.LaunchLogViewerGame();
}

CKSLogViewerWindow::CKSLogViewerWindow() {
    m_sheet.SetLaunch(this);
    m_sheet.SetFileChooser(&ChooseLogFiles);
}

bool CKSLogViewerWindow::IsShown() const {
    return m_sheet.Widget()->isVisible();
}

void CKSLogViewerWindow::Show(bool show) {
    QWidget* sheet = m_sheet.Widget();
    if (!show) {
        sheet->hide();
        return;
    }
    // The first time beside the main window, whose place the replay's game window takes; afterwards where
    // the user left it.
    if (!m_placed) {
        m_placed = true;
        CKSMainFrame* frame = GetMainFrame();
        if (QWidget* main = frame ? frame->Widget() : nullptr; main && main->isVisible())
            PlaceBeside(sheet, main);
    }
    sheet->show();
    KeepOnScreen(sheet);
    sheet->raise();
    sheet->activateWindow();
}

void PlaceBeside(QWidget* window, QWidget* other) {
    QScreen* screen = other ? other->screen() : nullptr;
    if (!window || !screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect avoid = other->frameGeometry();
    // The window's frame is not known before it is shown: it is taken to be the other window's.
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    const QMargins margins(other->geometry().left() - avoid.left(), other->geometry().top() - avoid.top(),
                           avoid.right() - other->geometry().right(),
                           avoid.bottom() - other->geometry().bottom());
    const QSize size = window->size().grownBy(margins);
    const QPoint tries[] = {
        {avoid.right() + 1, avoid.top()},
        {avoid.left() - size.width(), avoid.top()},
        {avoid.left(), avoid.bottom() + 1},
        {avoid.left(), avoid.top() - size.height()},
    };
    // The first place beside it that lies on the screen; else the place on the screen, beside it as far
    // as it goes, that covers the least of it.
    QPoint best;
    long bestCovered = -1;
    for (QPoint at : tries) {
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
        const QRect covered = QRect(at, size).intersected(avoid);
        const long count = covered.isEmpty() ? 0 : long(covered.width()) * covered.height();
        if (bestCovered < 0 || count < bestCovered) {
            best = at;
            bestCovered = count;
        }
        if (count == 0)
            break;
    }
    window->move(best);
}

void KeepOnScreen(QWidget* window) {
    QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        return;
    // The frame counts: a window whose title bar or foot lies off the screen cannot be reached.
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const auto shift = [](int low, int high, int areaLow, int areaHigh) {
        const int back = high > areaHigh ? areaHigh - high : 0;
        return low + back < areaLow ? areaLow - low : back;
    };
    const QPoint by(shift(frame.left(), frame.right(), area.left(), area.right()),
                    shift(frame.top(), frame.bottom(), area.top(), area.bottom()));
    if (!by.isNull())
        window->move(window->pos() + by);
}

bool CKSLogViewerWindow::LaunchReplay(MV::SServerPlayData& session, MV::SChallengeData& challenge,
                                      const std::string& playerName) {
    CKSSwapVwManager* manager = ::GetSwapVwManager();
    if (!manager)
        return false;
    return CDocLogViewerLaunch(*manager).LaunchReplay(session, challenge, playerName);
}

std::unique_ptr<IKSLogViewerSheet> MakeLogViewerWindow() {
    return std::make_unique<CKSLogViewerWindow>();
}
