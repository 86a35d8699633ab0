// Launching a replay from the log viewer: copies of the logged launch descriptor and challenge become the
// document's session of kind LogViewer, and the game screen starts. The user's remembered login, password
// and realm are left as they are: a replay logs nobody in.
#pragma once

#include "kestrane/logviewer/log_launch.h"

class CKSSwapVwManager;
class CKestraneDoc;

// Copies of the logged records become the document's session of kind LogViewer.
void SetReplaySession(CKestraneDoc& doc, const MV::SServerPlayData& session,
                      const MV::SChallengeData& challenge);

class CDocLogViewerLaunch : public ILogViewerLaunch {
public:
    explicit CDocLogViewerLaunch(CKSSwapVwManager& manager) : m_manager(manager) {}
    bool LaunchReplay(const MV::SServerPlayData& session, const MV::SChallengeData& challenge,
                      const std::string& playerName) override;

private:
    CKSSwapVwManager& m_manager;
};
