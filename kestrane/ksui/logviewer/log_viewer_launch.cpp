#include "kestrane/ksui/logviewer/log_viewer_launch.h"

#include <sstream>

#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/ksapp/swap_manager.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "pombrel/ptlog/logstream.h"

void SetReplaySession(CKestraneDoc& doc, const MV::SServerPlayData& session,
                      const MV::SChallengeData& challenge) {
    // The records go over as their text, so the document's copies are its own and the viewer keeps its.
    std::ostringstream sessionText;
    session.WriteBody(sessionText);
    auto play = std::make_unique<MV::SServerPlayData>(MV::kSessionLogViewer, "Trainer", "#tr");
    MV::ReadServerPlayData(sessionText.str(), *play);
    std::ostringstream challengeText;
    challenge.WriteBody(challengeText);
    auto terms = std::make_unique<MV::SChallengeData>();
    std::istringstream in(challengeText.str());
    terms->ReadBody(in);
    doc.SetSession(std::move(terms), std::move(play), nullptr, nullptr);
}

bool CDocLogViewerLaunch::LaunchReplay(const MV::SServerPlayData& session,
                                       const MV::SChallengeData& challenge, const std::string& playerName) {
    CKestraneDoc* doc = m_manager.GetDocument();
    if (!doc)
        return false;
    Log(5) << "CSLV: replaying the game of " << playerName << " in " << session.m_channel << std::endl;
    SetReplaySession(*doc, session, challenge);
    return m_manager.LaunchGame(true, kSessionLogViewer);
}
