#include "kestrane/lockstep/game_replay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/world/magedlg.h"
#include "platform/loop/presenter.h"

namespace {

int SpellsIn(const YDStringList& message) {
    CMsgGameOrders orders;
    SStringListReader reader(message);
    orders.Read(reader);
    return orders.m_spells ? static_cast<int>(orders.m_spells->m_packets.size()) : 0;
}

TEST(Replay, ARecordedGameReplaysIntoAFreshKernelWithTheSameDigestEveryTurn) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    for (uint32_t seed : {5u, 1234u}) {
        const int turns = 12;
        const SGameRecording recording = RecordLockstepGame(seed, turns);
        ASSERT_EQ(recording.redDigests.size(), static_cast<size_t>(turns)) << "the game left step";
        int casts = 0;
        for (const auto& orders : recording.orders)
            casts += orders.fromRed ? SpellsIn(orders.message) : 0;
        EXPECT_GT(casts, 3) << "too few red casts to prove anything";
        CGameReplay replay(recording);
        for (int t = 0; t < turns; ++t) {
            ASSERT_TRUE(replay.ReplayTurn()) << "seed " << seed << " turn " << t + 1;
            ASSERT_EQ(replay.Digest(), recording.redDigests[static_cast<size_t>(t)])
                << "seed " << seed << " turn " << t + 1;
            ASSERT_EQ(replay.CardsDigest(), recording.redCards[static_cast<size_t>(t)])
                << "red's own deck and hand, seed " << seed << " turn " << t + 1;
        }
        EXPECT_FALSE(replay.ReplayTurn()) << "nothing left";
        EXPECT_EQ(replay.Misses(), 0);
        EXPECT_EQ(replay.Kernel().CountBadOrders(), 0);
        EXPECT_TRUE(presenter.Boxes().empty());
    }
}

TEST(Replay, AnOrderLeftOutPartsTheReplayFromThatTurnOn) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    SGameRecording recording = RecordLockstepGame(5, 8);
    ASSERT_EQ(recording.redDigests.size(), 8u);
    // Red's first turn with a cast is given without it.
    int changed = 0;
    for (auto& orders : recording.orders)
        if (orders.fromRed && SpellsIn(orders.message) > 0) {
            CMsgGameOrders old;
            SStringListReader reader(orders.message);
            old.Read(reader);
            const CMsgGameOrders empty(old.m_who, old.m_flag, old.m_turn);
            orders.message = YDStringList();
            empty.Write(orders.message);
            changed = orders.turn;
            break;
        }
    ASSERT_GT(changed, 0);
    CGameReplay replay(recording);
    for (int turn = 1; turn < changed; ++turn) {
        ASSERT_TRUE(replay.ReplayTurn());
        EXPECT_EQ(replay.Digest(), recording.redDigests[static_cast<size_t>(turn - 1)]) << turn;
    }
    ASSERT_TRUE(replay.ReplayTurn());
    EXPECT_NE(replay.Digest(), recording.redDigests[static_cast<size_t>(changed - 1)]);
}

// Red's deck and hand are red's alone: the shared digest never sees them, the card digest does.
TEST(Replay, ADiscardLeftOutPartsOnlyTheReplayingSidesCards) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    // The first of a few games in which red discards.
    SGameRecording recording;
    auto first = recording.redDiscardSlots.end();
    for (uint32_t seed = 1; seed <= 6 && first == recording.redDiscardSlots.end(); ++seed) {
        recording = RecordLockstepGame(seed, 12);
        ASSERT_EQ(recording.redDigests.size(), 12u);
        first = std::find_if(recording.redDiscardSlots.begin(), recording.redDiscardSlots.end(),
                             [](int slot) { return slot >= 0; });
    }
    ASSERT_NE(first, recording.redDiscardSlots.end()) << "red never discarded";
    const int changed = static_cast<int>(first - recording.redDiscardSlots.begin()) + 1;
    *first = -1;
    CGameReplay replay(recording);
    for (int turn = 1; turn <= changed; ++turn) {
        ASSERT_TRUE(replay.ReplayTurn());
        EXPECT_EQ(replay.Digest(), recording.redDigests[static_cast<size_t>(turn - 1)]) << turn;
        if (turn < changed) {
            EXPECT_EQ(replay.CardsDigest(), recording.redCards[static_cast<size_t>(turn - 1)]) << turn;
        }
    }
    EXPECT_NE(replay.CardsDigest(), recording.redCards[static_cast<size_t>(changed - 1)]);
}

} // namespace
