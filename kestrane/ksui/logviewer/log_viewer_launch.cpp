#include "kestrane/ksui/logviewer/log_viewer_launch.h"

#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/ksapp/swap_manager.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "pombrel/ptlog/assertion.h"
#include "pombrel/ptlog/logstream.h"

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
    return m_manager.LaunchGame(true, kSessionLogViewer);
}
