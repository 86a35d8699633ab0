// The game clocks of two kernels in one game, on a fake clock: each tick is one second.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "kestrane/lockstep/game_relay.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/turn_clocks.h"
#include "kestrane/world/two_clock.h"
#include "mirovane/mvlobby/challenge_clock.h"
#include "pombrel/pttext/stringlist.h"

namespace {

std::unique_ptr<MV::BChallengeClock> Clock(const std::string& text) {
    std::unique_ptr<MV::BChallengeClock> clock;
    std::istringstream is(text);
    EXPECT_TRUE(MV::ReadClock(is, clock)) << text;
    return clock;
}

// A lockstep game whose two kernels run the same challenge clock from turn 1.
class ClockGame {
public:
    explicit ClockGame(const std::string& clock) : m_game(77, 4) {
        const std::unique_ptr<MV::BChallengeClock> prototype = Clock(clock);
        for (CMageDlg* k : {&Red(), &Blue()}) {
            k->Turn().SetupClocks(prototype.get());
            k->Turn().Clocks().StartLocalClock();
        }
        m_game.Settle();
    }
    CMageDlg& Red() { return m_game.RedKernel(); }
    CMageDlg& Blue() { return m_game.BlueKernel(); }
    CLockstepGame& Game() { return m_game; }
    static int Shown(CMageDlg& k, int side) { return k.Turn().Clocks().GetTwoClock().GetShownSeconds(side); }
    static bool Running(CMageDlg& k, int side) { return k.Turn().Clocks().GetTwoClock().IsRunning(side); }
    void Tick(CMageDlg& k, int seconds) {
        for (int i = 0; i < seconds; ++i)
            k.Turn().Clocks().Tick();
        m_game.Settle();
    }

private:
    CLockstepGame m_game;
};

// Red ends its turn first; blue's clock then runs, as red waits for it.
TEST(GameClocks, EachKindRunsWhileItsPlayerIsAwaitedAndEndsAsItsRuleSays) {
    struct SCase {
        const char* clock;
        int blueTicks;
        int blueTurn;   // blue's turn after its ticks
        int blueResult; // what blue sent (0 nothing)
        int redResult;  // red's result (0 none)
        bool redOver;   // red holds the game for over
        int blueShown;  // blue's clock at the end
    };
    const SCase cases[] = {
        {"G5", 4, 1, 0, 0, false, 1},                      // a second left
        {"G5", 5, 2, 0, 0, false, 5},                      // the grace is up: blue's orders go, the turn runs
        {"C3+2", 3, 1, kMsgConcede, kMsgVictory, true, 0}, // the game time is up: blue concedes, red wins
        {"N", 50, 1, 0, 0, false, 50},                     // counts up, never expires
    };
    for (const SCase& c : cases) {
        ClockGame g(c.clock);
        EXPECT_FALSE(ClockGame::Running(g.Blue(), kClockLocal)) << c.clock << ": nobody waits yet";
        g.Red().Turn().EndTurn();
        g.Game().Settle();
        EXPECT_TRUE(ClockGame::Running(g.Blue(), kClockLocal)) << c.clock;
        EXPECT_TRUE(ClockGame::Running(g.Red(), kClockRemote)) << c.clock << ": red sees blue's clock run";
        EXPECT_EQ(g.Red().Turn().Clocks().GetWaitState(), 0) << c.clock;
        g.Tick(g.Blue(), c.blueTicks);
        EXPECT_EQ(g.Blue().Turn().Number(), c.blueTurn) << c.clock;
        EXPECT_EQ(g.Red().Turn().Number(), c.blueTurn) << c.clock;
        EXPECT_EQ(g.Blue().Turn().GetGameResult(), c.blueResult) << c.clock;
        EXPECT_EQ(g.Red().Turn().GetGameResult(), c.redResult) << c.clock;
        EXPECT_EQ(g.Red().Turn().IsGameOver(), c.redOver) << c.clock;
        EXPECT_EQ(ClockGame::Shown(g.Blue(), kClockLocal), c.blueShown) << c.clock;
        EXPECT_EQ(g.Game().Relay().CountOf(kMsgDraw), 0) << c.clock;
    }
}

TEST(GameClocks, GraceStartsOverOnceEveryTurnOnBothSides) {
    ClockGame g("G5");
    for (int turn = 1; turn <= 3; ++turn) {
        g.Red().Turn().EndTurn();
        g.Game().Settle();
        g.Tick(g.Blue(), 3);
        EXPECT_EQ(ClockGame::Shown(g.Blue(), kClockLocal), 2) << turn;
        g.Blue().Turn().EndTurn();
        g.Game().Settle();
        EXPECT_EQ(g.Blue().Turn().Number(), turn + 1);
        // The next turn's start resets blue's grace, and red's view of it follows blue's reading.
        EXPECT_EQ(ClockGame::Shown(g.Blue(), kClockLocal), 5) << turn;
        EXPECT_EQ(ClockGame::Shown(g.Red(), kClockRemote), 5) << turn;
        EXPECT_FALSE(ClockGame::Running(g.Blue(), kClockLocal)) << turn;
        EXPECT_FALSE(ClockGame::Running(g.Red(), kClockRemote)) << turn;
    }
}

TEST(GameClocks, TheBonusComesOnlyWithOrdersGivenWhileTheClockRuns) {
    ClockGame g("C30+2");
    g.Red().Turn().EndTurn(); // red's clock never ran: no bonus
    g.Game().Settle();
    EXPECT_EQ(ClockGame::Shown(g.Red(), kClockLocal), 30);
    g.Tick(g.Blue(), 4);
    g.Blue().Turn().EndTurn(); // blue's ran four seconds: 26 and the bonus
    g.Game().Settle();
    EXPECT_EQ(ClockGame::Shown(g.Blue(), kClockLocal), 28);
    EXPECT_EQ(ClockGame::Shown(g.Red(), kClockRemote), 28) << "red's view follows blue's message 24";
    EXPECT_EQ(ClockGame::Shown(g.Red(), kClockLocal), 30);
    EXPECT_FALSE(ClockGame::Running(g.Blue(), kClockLocal));
    // A chess clock keeps its time from turn to turn.
    EXPECT_EQ(g.Blue().Turn().Number(), 2);
    EXPECT_EQ(ClockGame::Shown(g.Blue(), kClockLocal), 28);
}

TEST(GameClocks, TheLimitClockNeverStopsAndItsEndDrawsTheGame) {
    ClockGame g("L6+0");
    EXPECT_TRUE(ClockGame::Running(g.Red(), kClockLocal));
    EXPECT_TRUE(ClockGame::Running(g.Blue(), kClockLocal));
    g.Tick(g.Red(), 2);
    g.Tick(g.Blue(), 2);
    g.Red().Turn().EndTurn();
    g.Blue().Turn().EndTurn();
    g.Game().Settle();
    EXPECT_EQ(g.Red().Turn().Number(), 2);
    EXPECT_TRUE(ClockGame::Running(g.Red(), kClockLocal)) << "orders do not stop it";
    EXPECT_EQ(ClockGame::Shown(g.Red(), kClockLocal), 4);
    g.Tick(g.Red(), 4);
    g.Tick(g.Blue(), 4);
    EXPECT_EQ(g.Red().Turn().GetGameResult(), kMsgDraw);
    EXPECT_EQ(g.Blue().Turn().GetGameResult(), kMsgDraw);
    EXPECT_TRUE(g.Red().Turn().IsGameOver());
    EXPECT_TRUE(g.Blue().Turn().IsGameOver());
}

TEST(GameClocks, RaisingTheWaitStateNotifiesEndsTheOrdersOrIsKept) {
    ClockGame g("G60");
    IClockText& host = g.Blue().Turn().Clocks().GetClockHost();
    const int notices = g.Game().Relay().CountOf(kMsgClock);
    host.RaiseWaitState(1); // still ordering: one notice, the level is not kept
    g.Game().Settle();
    EXPECT_EQ(g.Game().Relay().CountOf(kMsgClock), notices + 1);
    EXPECT_EQ(g.Blue().Turn().Clocks().GetWaitState(), 0);
    EXPECT_TRUE(g.Blue().Turn().IsOrdering());
    host.RaiseWaitState(2); // ends blue's orders as the end-turn button does
    g.Game().Settle();
    EXPECT_FALSE(g.Blue().Turn().IsOrdering());
    EXPECT_EQ(g.Game().Relay().CountOf(kMsgGameOrders), 1);
    EXPECT_EQ(g.Blue().Turn().Clocks().GetWaitState(), 0);
    // Once the orders are in, the level is kept; a lower or equal one changes nothing.
    host.RaiseWaitState(2);
    EXPECT_EQ(g.Blue().Turn().Clocks().GetWaitState(), 2);
    const int before = g.Game().Relay().CountOf(kMsgClock);
    host.RaiseWaitState(1);
    host.RaiseWaitState(2);
    EXPECT_EQ(g.Blue().Turn().Clocks().GetWaitState(), 2);
    g.Game().Settle();
    EXPECT_EQ(g.Game().Relay().CountOf(kMsgClock), before);
}

TEST(GameClocks, TheOpponentsOrdersMakeUsAwaitedUntilOursAreIn) {
    ClockGame g("G60");
    g.Blue().Turn().EndTurn();
    g.Game().Settle();
    // Red is still ordering: the opponent's 24 only sends red's notice and starts red's clock.
    EXPECT_EQ(g.Red().Turn().Clocks().GetWaitState(), 0);
    EXPECT_TRUE(ClockGame::Running(g.Red(), kClockLocal));
    EXPECT_EQ(g.Game().Relay().CountOf(kMsgClock), 1);
    g.Red().Turn().EndTurn();
    g.Game().Settle();
    EXPECT_FALSE(ClockGame::Running(g.Red(), kClockLocal));
    EXPECT_FALSE(ClockGame::Running(g.Blue(), kClockRemote));
    EXPECT_EQ(g.Red().Turn().Clocks().GetWaitState(), 0);
    EXPECT_EQ(g.Game().Relay().CountOf(kMsgAtM), 2);
    EXPECT_EQ(g.Game().Relay().CountOf(kMsgAtL), 4) << "one at each turn start of each side";
}

TEST(GameClocks, AReadingOfTheOpponentCorrectsItsClockAndAnAbsurdOneIsRefused) {
    ClockGame g("C600+0");
    struct SCase {
        uint32_t time;
        int shown;
    };
    const SCase cases[] = {{590, 590}, {600, 600}, {0, 0}, {4000000000u, 0}, {366u * 24 * 3600 + 1, 0}};
    for (const SCase& c : cases) {
        YDStringList list;
        WriteAtLMsg(list, SMsgGameAtL_(c.time, 8, g.Red().Turn().Number()));
        g.Red().Turn().Receive(list, true);
        EXPECT_EQ(ClockGame::Shown(g.Red(), kClockRemote), c.shown) << c.time;
        EXPECT_EQ(ClockGame::Shown(g.Red(), kClockLocal), 600) << c.time;
    }
}

TEST(GameClocks, ClocksStayOutOfTheSharedStateAndTheGameInStep) {
    ClockGame g("G3");
    for (int turn = 0; turn < 6; ++turn) {
        g.Tick(g.Red(), turn % 3);
        const SLockstepTurn& t = g.Game().PlayTurn();
        EXPECT_TRUE(t.InStep()) << turn;
    }
}

} // namespace
