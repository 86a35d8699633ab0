#include "kestrane/ksui/logviewer/log_viewer_launch.h"

#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/ksapp/swap_manager.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "pombrel/ptlog/assertion.h"
#include "pombrel/ptlog/logstream.h"

#include <QWidget>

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
    Log(5) << "CSLV: replaying the game of " << playerName << " in " << session.m_channel << std::endl;
    SetReplaySession(*doc, session, challenge);
    return m_manager.LaunchLogViewerGame();
}

CKSLogViewerWindow::CKSLogViewerWindow() {
    m_sheet.SetLaunch(this);
}

bool CKSLogViewerWindow::IsShown() const {
    return m_sheet.Widget()->isVisible();
}

void CKSLogViewerWindow::Show(bool show) {
    m_sheet.Widget()->setVisible(show);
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
