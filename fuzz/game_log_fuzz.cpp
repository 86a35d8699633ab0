// A game's log as the log viewer reads it: it opens the log, launches its game and replays it into a kernel
// turn by turn: it sets up the game, delivers both players' orders and has the kernel give the local player's
// logged mouse orders again (casts, training, moves, mana choices). Nothing may crash or hang whatever the
// lines hold. (A client taking an unfinished game up again reads the same logs: game_log_takeup.)
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz_common.h"
#include "fuzz/fuzz_session.h"
#include "kestrane/lockstep/lockstep_log.h"
#include "kestrane/logviewer/log_launch.h"
#include "kestrane/logviewer/log_viewer_pages.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "platform/loop/event_loop.h"

namespace {

// The program's side of the launch: the session and challenge the viewer read, written as a launch writes
// them.
class Launch : public ILogViewerLaunch {
public:
    bool LaunchReplay(MV::SServerPlayData& session, MV::SChallengeData& challenge,
                      const std::string&) override {
        std::ostringstream out;
        session.WriteBody(out);
        challenge.WriteBody(out);
        return true;
    }
};

void ViewAndReplay(const std::string& path) {
    CLogViewerPages pages;
    if (!pages.Open(path))
        return;
    CLogViewer& viewer = pages.Engine();
    Launch launch;
    viewer.LaunchGame(launch);
    CMouseReplayClient game(true);
    viewer.SetUpGame(game);
    for (int step = 0; step < 200; ++step) {
        if (!viewer.SnoopLog())
            break;
        viewer.Step(step % 2 == 0);
        game.m_game.Settle();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Session session;
    plat::ManualEventLoop loop;
    plat::EventLoopScope loopScope(loop);
    ViewAndReplay(fuzz::WriteTempFile("game_log.txt", fuzz::AsText(data, size)));
    loop.DrainPosted();
    return 0;
}
