/*
 * Checks the per-turn store on its own, without agent or kernel: completion in either order,
 * refusal of duplicates, lookups that leave no trace, and clocks kept by side and turn. The orders
 * used are written to a string list and read back, so they have the shape that received ones have.
 */
#include "kestrane/smessageservice/game_history.h"

#include <gtest/gtest.h>

#include "pombrel/ptlog/assertion.h"
#include "pombrel/ptlog/log_testing.h"
#include "pombrel/pttext/stringlist.h"

namespace {

// An orders message of the turn as the wire carries it, with a move chain when moves > 0.
std::unique_ptr<CMsgGameOrders> Orders(int turn, int moves = 0, bool spells = false) {
    // The round trip matters for the chains: a kind with no orders comes back as a null pointer,
    // which the chain tests rely on.
    CMsgGameOrders out(0, true, turn);
    if (moves > 0) {
        out.m_moves = std::make_unique<CMoveChain>();
        for (int i = 0; i < moves; ++i)
            out.m_moves->m_packets.push_back({{i, 1}, {i, 2}});
    }
    if (spells) {
        out.m_spells = std::make_unique<CSpellChain>();
        out.m_spells->m_packets.push_back(CSpellPacket{});
    }
    YDStringList list;
    out.Write(list);
    SStringListReader reader(list);
    auto read = std::make_unique<CMsgGameOrders>();
    read->Read(reader);
    return read;
}

TEST(GameHistory, ATurnIsCompleteWhicheverSideComesSecond) {
    // Both arrival orders are run. Whoever comes first carries two moves and the other none, so
    // the chains also show that each message landed in its own side's slot.
    for (int first : {-1, 0}) {
        SGameHistory history;
        EXPECT_TRUE(history.AddOrders(Orders(3, 2), first));
        EXPECT_TRUE(history.HasOrders(3, first));
        // Asks for the opposite side, so a store that ignored the side would fail here.
        EXPECT_FALSE(history.HasOrders(3, first == -1 ? 0 : -1));
        EXPECT_FALSE(history.IsComplete(3));
        EXPECT_TRUE(history.AddOrders(Orders(3), first == -1 ? 0 : -1));
        EXPECT_TRUE(history.IsComplete(3)) << first;
        // The side that sent moves has a chain; the other sent "0" and has none.
        const auto [local, remote] = history.Record(3).MoveChains();
        EXPECT_EQ(local != nullptr, first == -1);
        EXPECT_EQ(remote != nullptr, first == 0);
        // Read only from the side that sent moves; the other side's pointer is null.
        EXPECT_EQ((first == -1 ? local : remote)->Size(), 2u);
        const auto [localSpells, remoteSpells] = history.Record(3).SpellChains();
        EXPECT_EQ(localSpells, nullptr);
        EXPECT_EQ(remoteSpells, nullptr);
    }
}

TEST(GameHistory, ADuplicateKeepsTheFirstAndLogsTheSide) {
    struct Case {
        int side;
        const char* line;
    };
    for (const Case& c :
         {Case{-1, "**** GLITCH: SGH_::AO(L, turn 5): Already received, parsing a duplicate!"},
          Case{0, "**** GLITCH: SGH_::AO(R, turn 5): Already received, parsing a duplicate!"}}) {
        orbtest::LogCapture log;
        SGameHistory history;
        ASSERT_TRUE(history.AddOrders(Orders(5, 1), c.side));
        // Taken just before the duplicate, so the difference counts that one refusal and not
        // earlier failures in the process.
        const long asserts = PT::GetAssertionCount();
        // Three moves against the first message's one, so the size of 1 checked at the end proves
        // which of the two was kept.
        EXPECT_FALSE(history.AddOrders(Orders(5, 3), c.side));
        EXPECT_EQ(PT::GetAssertionCount(), asserts + 1);
        EXPECT_NE(log.Text().find(c.line), std::string::npos) << c.side;
        EXPECT_EQ(history.Record(5).OrdersOf(c.side)->m_moves->Size(), 1u);
    }
}

TEST(GameHistory, QuestionsAboutUnseenTurnsMakeNoRecordButRecordDoes) {
    SGameHistory history;
    EXPECT_FALSE(history.HasOrders(9, -1));
    EXPECT_FALSE(history.IsComplete(9));
    // This overload takes the turn from the message, and asking does not file the message.
    EXPECT_FALSE(history.IsComplete(*Orders(9)));
    EXPECT_EQ(history.TurnCount(), 0u);
    STurnRecord& record = history.Record(9);
    // Record is the call that creates: the count goes from 0 to 1 even though the new record holds
    // no orders.
    EXPECT_EQ(history.TurnCount(), 1u);
    EXPECT_FALSE(record.HasOrders(-1));
    // A null message is refused before its turn is read.
    EXPECT_FALSE(history.AddOrders(nullptr, -1));
}

TEST(GameHistory, ClocksAreSeenPerSide) {
    SGameHistory history;
    STurnRecord& record = history.Record(2);
    record.SetClockSeen(0);
    EXPECT_FALSE(record.BothClocksSeen());
    // The same side again must not stand in for the missing one; only the local clock completes
    // the pair.
    record.SetClockSeen(0);
    EXPECT_FALSE(record.BothClocksSeen());
    record.SetClockSeen(-1);
    EXPECT_TRUE(record.BothClocksSeen());
    // Turn 3 gets a fresh record, so the clocks of turn 2 do not carry over.
    EXPECT_FALSE(history.Record(3).BothClocksSeen());
}

} // namespace
