// The clocks of one client on their own: the messages they send as the orders begin and end, who waits for
// whom, and the answers they give while no screen stands in for them.
#include "kestrane/world/turn_clocks.h"

#include <gtest/gtest.h>

#include <vector>

#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "pombrel/pttext/stringlist.h"

namespace {

// Stands in for the game: it records what the clocks send and counts their decisions, and carries
// none of them out. Nothing sent comes back, so a remote message has to be fed in by the test.
class CFakeClocksHost : public ITurnClocksHost {
public:
    int ClockTurn() override { return turn; }
    int ClockMapKind() override { return 3; }
    bool IsOrdering() override { return ordering; }
    void SendClockMessage(const YDStringList& message) override { sent.push_back(message); }
    void EndTurn() override { ++endTurns; }
    void ConcedeOrLeave() override { ++concessions; }
    void DrawOrLeave() override { ++draws; }

    int turn = 4;
    // While this is false, a raised wait level is stored, where a test can read it with
    // GetWaitState; while true it turns into a notice or an EndTurn call.
    bool ordering = false;
    std::vector<YDStringList> sent;
    int endTurns = 0;
    int concessions = 0;
    int draws = 0;
};

// The opponent's message 24, built with the same middle value that AtOrders writes, so it is read
// just as a real one.
YDStringList AtOrdersMessage(uint32_t time, int turn) {
    YDStringList list;
    WriteAtMMsg(list, SMsgGameAtM_(time, 9, turn));
    return list;
}

// Reads only the leading fields, which is enough to check the time and the turn.
SHasTime_ ReadTime(const YDStringList& message) {
    SHasTime_ time;
    SStringListReader reader(message);
    time.Read(reader);
    return time;
}

TEST(TurnClocks, TheOrdersPeriodSendsTheLocalTimeOfItsTurnAndEndsTheWait) {
    CFakeClocksHost host;
    CTurnClocks clocks(host);
    // Set directly, past the wait handler, so that the start of the orders finds a wait to end
    // without any message sent before it.
    clocks.SetWaitState(2);
    clocks.AtTurnStart();
    ASSERT_EQ(host.sent.size(), 2u);
    EXPECT_EQ(host.sent[0].GetType(), kMsgClock) << "the opponent hears that the wait is over";
    EXPECT_EQ(host.sent[1].GetType(), kMsgAtL);
    EXPECT_EQ(ReadTime(host.sent[1]).m_turn, 4);
    EXPECT_EQ(clocks.GetWaitState(), 0);

    // The first start left the level at 0, so this one adds only its message 23: two messages
    // become three.
    clocks.AtTurnStart();
    EXPECT_EQ(host.sent.size(), 3u) << "nobody was waited for: no notice";
    clocks.AtOrders(false);
    ASSERT_EQ(host.sent.size(), 4u);
    EXPECT_EQ(host.sent[3].GetType(), kMsgAtM);
}

// Each side's message 24 says its orders are in; the local player waits while only the opponent's came.
TEST(TurnClocks, TheLocalPlayerWaitsOnlyWhileTheOpponentsOrdersAreInAndItsOwnAreNot) {
    struct SCase {
        const char* what;
        bool remoteFirst;  // the opponent's 24 of the turn comes before ours
        bool opponentHere; // the opponent is played on this machine
        int waitAfterRemote;
        int waitAfterLocal;
        size_t sent; // messages for the opponent's client
    };
    // With ours first the marks are {true, false}, yet the level stays 0 because the local side
    // never waits on its own message. The opponent's 24 then finds both marks set and leaves the
    // level alone.
    const SCase cases[] = {
        {"ours first", false, false, 0, 0, 1},
        {"theirs first", true, false, 1, 0, 1},
        {"opponent played here", false, true, 0, 0, 1},
    };
    for (const SCase& c : cases) {
        // The host is not ordering, so the level 1 raised by an early remote message is kept. Were
        // it ordering, a message 25 would go out instead and the count of sent messages would be
        // off.
        CFakeClocksHost host;
        CTurnClocks clocks(host);
        if (c.remoteFirst) {
            clocks.TakeClockMessage(AtOrdersMessage(30, host.turn), kClockRemote);
            EXPECT_EQ(clocks.GetWaitState(), c.waitAfterRemote) << c.what;
        }
        clocks.AtOrders(c.opponentHere);
        EXPECT_EQ(clocks.GetWaitState(), c.waitAfterLocal) << c.what;
        if (!c.remoteFirst && !c.opponentHere) {
            clocks.TakeClockMessage(AtOrdersMessage(30, host.turn), kClockRemote);
            EXPECT_EQ(clocks.GetWaitState(), c.waitAfterRemote) << c.what << ": both are in";
        }
        // Only our own 24 goes out in every row: taking a remote message forwards nothing, and the
        // one made for an opponent played here stays on this side.
        EXPECT_EQ(host.sent.size(), c.sent) << c.what;
    }
}

TEST(TurnClocks, AReadingBeyondAYearIsRefusedAndAnotherSetsTheSidesTime) {
    CFakeClocksHost host;
    CTurnClocks clocks(host);
    YDStringList bad;
    // 367 days are 31,708,800 seconds, just over the limit of 366 days or 31,622,400.
    WriteAtLMsg(bad, SMsgGameAtL_(367u * 24 * 3600, 8, host.turn));
    clocks.TakeClockMessage(bad, kClockRemote);
    EXPECT_EQ(clocks.GetTwoClock().GetShownSeconds(kClockRemote), 0);
    YDStringList good;
    WriteAtLMsg(good, SMsgGameAtL_(95, 8, host.turn));
    clocks.TakeClockMessage(good, kClockRemote);
    EXPECT_EQ(clocks.GetTwoClock().GetShownSeconds(kClockRemote), 95);
    EXPECT_EQ(clocks.GetTwoClock().GetShownSeconds(kClockLocal), 0) << "the other side is left alone";
}

// Without popups a raised level tells the opponent that the player is urged, or ends the orders, while the
// player still orders; otherwise it is kept.
TEST(TurnClocks, WithoutAScreenARaisedLevelNotifiesOrEndsTheOrdersOrIsKept) {
    struct SCase {
        bool ordering;
        int level;
        size_t notices; // message 25 sent
        int endTurns;
        int kept;
    };
    // With ordering on, level 1 sends one notice and level 2 calls EndTurn once, and neither is
    // stored. With ordering off the level itself is kept and nothing goes out. Level 0 is stored
    // in either state, without a notice.
    const SCase cases[] = {
        {true, 1, 1, 0, 0}, {true, 2, 0, 1, 0}, {false, 1, 0, 0, 1}, {false, 2, 0, 0, 2}, {true, 0, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        CFakeClocksHost host;
        // Has to be set before the level changes, since the own handling asks the host at that
        // moment.
        host.ordering = c.ordering;
        CTurnClocks clocks(host);
        clocks.ChangeWaitState(c.level);
        EXPECT_EQ(host.sent.size(), c.notices) << c.ordering << " " << c.level;
        for (const YDStringList& message : host.sent)
            EXPECT_EQ(message.GetType(), kMsgClock);
        EXPECT_EQ(host.endTurns, c.endTurns) << c.ordering << " " << c.level;
        EXPECT_EQ(clocks.GetWaitState(), c.kept) << c.ordering << " " << c.level;
    }
}

// Keeps the levels it is given and never calls back into the clocks, so any effect on the host
// would have to come from the own handling.
class CFakeWait : public IWaitState {
public:
    void SetWaitState(int level) override { levels.push_back(level); }
    void WaitChange(int, const std::string&) override {}
    std::vector<int> levels;
};

TEST(TurnClocks, AScreensWaitHandlingStandsInUntilItLetsGo) {
    CFakeClocksHost host;
    // With ordering on, the own handling would answer level 2 with EndTurn, so a count of 0 shows
    // that it was bypassed.
    host.ordering = true;
    CTurnClocks clocks(host);
    CHeadlessTwoClock screenClock(&clocks.GetClockHost());
    CFakeWait screenWait;
    clocks.AttachClockScreen(&screenClock, &screenWait);
    EXPECT_EQ(&clocks.GetTwoClock(), static_cast<ITwoClock*>(&screenClock));
    clocks.ChangeWaitState(2);
    EXPECT_EQ(screenWait.levels, std::vector<int>{2});
    EXPECT_EQ(host.endTurns, 0) << "the screen decides";
    // Gives the own objects back while the screen's are still alive; the clocks hold only plain
    // pointers to them.
    clocks.AttachClockScreen(nullptr, nullptr);
    EXPECT_NE(&clocks.GetTwoClock(), static_cast<ITwoClock*>(&screenClock));
    clocks.ChangeWaitState(2);
    // Exactly one: the level raised while the screen stood in was not saved up and acted on later.
    EXPECT_EQ(host.endTurns, 1);
}

} // namespace
