/*
 * Replays the log on a manual event loop of its own, then copies what the viewer read and what the
 * game recorded into the result. The pages open the log before the game is built, since the game
 * takes its session and challenge from their viewer.
 */
#include "kestrane/netgame/real_game_replay.h"

#include <memory>

#include "kestrane/logviewer/log_viewer_pages.h"
#include "kestrane/netgame/replay_game.h"
#include "kestrane/world/magedlg.h"
#include "platform/loop/event_loop.h"

SRealGameReplay ReplayRealGameLog(const std::string& path) {
    SRealGameReplay out;
    plat::ManualEventLoop loop;
    plat::EventLoopScope loopScope(loop);
    CLogViewerPages pages;
    out.opened = pages.Open(path);
    out.seed = pages.m_seed;
    CLogViewer& viewer = pages.Engine();
    // Declared after the loop and the pages, so it is destroyed before them: its destructor still
    // calls the forget callback, which uses the viewer.
    CReplayGame game(viewer.Session(), viewer.Challenge());
    game.SetViewer({[&viewer](ILogReplayGame& g) {
                        if (!viewer.HasBoard())
                            return false;
                        viewer.SetUpGame(g);
                        return true;
                    },
                    [&viewer] { return viewer.SnoopLog(); }, [&viewer] { viewer.ForgetGame(); }});
    out.started = game.Start();
    // Ends when the log gives no more, after 1000 turns, or at a step that is not exactly one
    // turn: from turn 4 the step must report 5.
    for (int guard = 0; out.started && guard < 1000 && viewer.SnoopLog(); ++guard) {
        const int before = game.CurrentTurn();
        const auto [advanced, turn] = viewer.Step(false);
        loop.DrainPosted();
        if (!advanced || turn != before + 1)
            break;
    }
    out.sums = game.Sums();
    out.digests = game.Digests();
    out.cardDigests = game.CardDigests();
    out.result = pages.m_result;
    out.misses = game.Misses();
    out.orderRecords = game.OrderRecords();
    out.badOrders = game.Kernel().Turn().CountBadOrders();
    return out;
}
