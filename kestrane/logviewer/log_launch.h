// What launching a replay and leaving it with the logged result need of the program, apart from the rest of
// the viewer so that the program's shell can implement them without the game's headers.
#pragma once

#include <string>

namespace MV {
class SServerPlayData;
class SChallengeData;
} // namespace MV

// What launching a replay needs of the program: the logged descriptor and challenge become the session of
// a LogViewer game under the logged local player's name. The viewer keeps owning both records; the
// document forgets them without deleting them. The user's remembered login and realm are never touched:
// a replay is no login.
class ILogViewerLaunch {
public:
    virtual ~ILogViewerLaunch() = default;
    virtual bool LaunchReplay(MV::SServerPlayData& session, MV::SChallengeData& challenge,
                              const std::string& playerName) = 0;
};

// The result messages a replay ends with, sent by the game's end-of-game agent.
class ILogViewerResult {
public:
    virtual ~ILogViewerResult() = default;
    virtual void SendVictory() = 0;
    virtual void SendDefeat() = 0;
    virtual void SendDraw() = 0;
};
