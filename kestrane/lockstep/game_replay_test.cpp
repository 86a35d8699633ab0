/*
 * Checks that a recorded lockstep game, replayed into a fresh kernel, ends each turn in the
 * recorded state, and that the comparison notices a change. The first and last tests replay
 * untouched recordings, the last with a set-up that leads to mana choices. The two between them
 * alter one entry of the recording before the replay is built, then expect the digests to agree up
 * to that turn and to part at it. Turns count from 1 while the recorded lists count from 0, hence
 * the turn - 1 in the lookups.
 */
#include "kestrane/lockstep/game_replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/set_mana.h"
#include "kestrane/entities/square.h"
#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/msgfactory/order_chains.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/mana.h"
#include "platform/loop/presenter.h"

namespace {

// Reads the message back into an orders object and counts its spell packets. A message without a
// spell chain has a null m_spells and counts as 0.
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
        // Only red's casts count, since those are the ones the replay gives again from packets.
        // Blue's arrive as plain messages.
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
        // The cursor stands past the last order by now, so neither side's orders are found and the
        // call returns false.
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
    // Only the first matching order is changed. With one change, the earlier turns must still
    // match, and the difference at the changed turn can only come from it.
    for (auto& orders : recording.orders)
        if (orders.fromRed && SpellsIn(orders.message) > 0) {
            CMsgGameOrders old;
            SStringListReader reader(orders.message);
            old.Read(reader);
            // The empty orders keep the old sender, flag and turn. ReplayTurn still finds an order
            // of red's for that turn, so the turn is played and differs only by what was left out.
            const CMsgGameOrders empty(old.m_who, old.m_flag, old.m_turn);
            orders.message = YDStringList();
            empty.Write(orders.message);
            changed = orders.turn;
            break;
        }
    ASSERT_GT(changed, 0);
    CGameReplay replay(recording);
    // If the changed turn is 3, turns 1 and 2 must match entries 0 and 1. Turn 3 is then replayed
    // below and must differ from entry 2.
    for (int turn = 1; turn < changed; ++turn) {
        ASSERT_TRUE(replay.ReplayTurn());
        EXPECT_EQ(replay.Digest(), recording.redDigests[static_cast<size_t>(turn - 1)]) << turn;
    }
    // The replay itself still succeeds here: ReplayTurn compares no digests, so only the check
    // below shows that the game has parted.
    ASSERT_TRUE(replay.ReplayTurn());
    EXPECT_NE(replay.Digest(), recording.redDigests[static_cast<size_t>(changed - 1)]);
}

// Red's deck and hand are red's alone: the shared digest never sees them, the card digest does.
TEST(Replay, ADiscardLeftOutPartsOnlyTheReplayingSidesCards) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    // The first of a few games in which red discards.
    SGameRecording recording;
    // On the empty recording this is the end iterator, which lets the loop start. Each pass
    // replaces the recording and with it the list, so first is searched anew straight after. The
    // loop stops at the first hit, which leaves first pointing into the recording that is used
    // below.
    auto first = recording.redDiscardSlots.end();
    for (uint32_t seed = 1; seed <= 6 && first == recording.redDiscardSlots.end(); ++seed) {
        recording = RecordLockstepGame(seed, 12);
        ASSERT_EQ(recording.redDigests.size(), 12u);
        // Slot 0 is a real hand slot; -1 means no discard.
        first = std::find_if(recording.redDiscardSlots.begin(), recording.redDiscardSlots.end(),
                             [](int slot) { return slot >= 0; });
    }
    ASSERT_NE(first, recording.redDiscardSlots.end()) << "red never discarded";
    // Turns the list position into a turn number: a first discard at entry 4 belongs to turn 5.
    const int changed = static_cast<int>(first - recording.redDiscardSlots.begin()) + 1;
    *first = -1;
    // The replay reads the recording by reference, so the slot is overwritten before any turn is
    // replayed.
    CGameReplay replay(recording);
    // The shared digest is compared on the changed turn too, because a missing discard must not
    // show there. The card digest is compared only before that turn and must differ once the loop
    // is done.
    for (int turn = 1; turn <= changed; ++turn) {
        ASSERT_TRUE(replay.ReplayTurn());
        EXPECT_EQ(replay.Digest(), recording.redDigests[static_cast<size_t>(turn - 1)]) << turn;
        if (turn < changed) {
            EXPECT_EQ(replay.CardsDigest(), recording.redCards[static_cast<size_t>(turn - 1)]) << turn;
        }
    }
    EXPECT_NE(replay.CardsDigest(), recording.redCards[static_cast<size_t>(changed - 1)]);
}

// The mana choices among the orders one side sent: the cells they were made for.
std::vector<CPoint> ManaChoiceCells(const SGameRecording& recording, bool red) {
    // A cell is listed once for each choice made for it, so the callers can count the choices for
    // a square. Orders without a training chain add nothing.
    std::vector<CPoint> cells;
    for (const auto& sent : recording.orders) {
        if (sent.fromRed != red)
            continue;
        CMsgGameOrders orders;
        SStringListReader reader(sent.message);
        orders.Read(reader);
        if (orders.m_training)
            for (const CTrainPacket& packet : orders.m_training->m_packets)
                if (packet.IsManaChoice())
                    cells.push_back(packet.m_cell);
    }
    return cells;
}

// What a mana choice leaves behind on one client: both players' pools and incomes of every kind, and the
// owner, the kind and the chooser at each square.
struct SManaState {
    // One flat list in a fixed order: pool and income for each kind, red's and then blue's,
    // followed by owner, kind and chooser for each cell. Two states compare meaningfully only when
    // taken for the same cells in the same order.
    std::vector<int> numbers;
    bool operator==(const SManaState&) const = default;
};

SManaState ManaStateOf(CTestWorld& world, const std::vector<CPoint>& cells) {
    SManaState state;
    for (CPlayer* player : {world.Red(), world.Blue()})
        for (int kind = kManaOrder; kind <= kManaWorld; kind <<= 1) {
            state.numbers.push_back(player->GetManaPool().GetRawCost(kind));
            state.numbers.push_back(player->GetManaIncome(kind));
        }
    for (const CPoint& cell : cells) {
        CSquare* square = world.Square(cell);
        CRecruitFactory* structure = square->GetStructure();
        // A square without a structure has neither owner nor kind. Each missing value is written
        // as -1, so every cell adds exactly three numbers and the positions stay aligned.
        CPlayer* owner = structure ? structure->GetOwner() : nullptr;
        CPlayer* chooser = GetManaChooserAt(square);
        state.numbers.push_back(owner ? owner->GetIndex() : -1);
        state.numbers.push_back(structure ? structure->GetManaKind() : -1);
        state.numbers.push_back(chooser ? chooser->GetIndex() : -1);
    }
    return state;
}

// Lets gtest print the numbers when two states differ.
std::ostream& operator<<(std::ostream& out, const SManaState& state) {
    for (int n : state.numbers)
        out << n << ' ';
    return out;
}

// Each player's group stands on a neutral town, taken at the second turn's start; red's Golden Grove grows
// on a plains square and gives red its mana at the fourth. The new owners choose kinds other than the ones
// they were given, and the choices travel with their orders. The replaying client, red's, gives its own
// choices again from the packets and takes blue's as received: every turn ends as it did in the game.
TEST(Replay, RelayedManaChoicesReplayIntoTheSameState) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    SGameSpellsScope spells;
    CPoint cells[3] = {{-1, -1}, {-1, -1}, {-1, -1}}; // red's town, blue's town, the grove
    SGameRecording recording;
    recording.seed = 23;
    recording.groups = 4;
    recording.deck = LockstepCardIds();
    // This runs twice, once for the recorded game and once for the replay's. It captures cells by
    // reference, so cells must live as long as the recording is used. The second run searches
    // again and must find the same squares, which it does when the same seed deals the same board.
    recording.setUp = [&](CLockstepGame& game) {
        CTestWorld& red = game.Red();
        int found = 0;
        // Searched on red's board alone, though the squares are then used in both worlds. Those
        // found are plains with no group and no structure, taken row by row.
        for (int y = 3; y < 9 && found < 3; ++y)
            for (int x = 3; x < 9 && found < 3; ++x)
                if (CSquare* s = red.Square(x, y);
                    s && !s->GetGroup() && !s->HasStructure() && s->GetTerrainOverride() == kTerrainPlains)
                    cells[found++] = CPoint(x, y);
        ASSERT_EQ(found, 3);
        // Both worlds get identical changes; a change to one alone would put the two boards out of
        // step.
        for (CTestWorld* world : {&game.Red(), &game.Blue()}) {
            for (int player : {0, 1}) {
                // The player index also picks the cell: player 0 gets cells[0], red's town, and
                // player 1 gets cells[1], blue's.
                ASSERT_NE(world->Square(cells[player])->CreateTown(2), nullptr);
                world->PlaceRecruits(player, cells[player], 3);
            }
            const TCountedRef<CSpell> grove(CreateSpellById(546, world->Red()));
            ASSERT_NE(CastSpellOnSquare(grove.Get(), world->Square(cells[2]), nullptr, 0), nullptr);
            world->Presenter().ScriptManaKinds({kManaWorld, kManaStrife, kManaMystery});
        }
    };
    const int turns = 8;
    // The game is made and recorded in two steps, unlike in RecordLockstepGame, because the checks
    // below still need it for its kernels' counters and its final mana state.
    const std::unique_ptr<CLockstepGame> game = MakeRecordedGame(recording);
    ASSERT_TRUE(RecordTurns(*game, turns, recording)) << game->DigestDifference();
    ASSERT_EQ(recording.redDigests.size(), static_cast<size_t>(turns));
    const std::vector<CPoint> redChoices = ManaChoiceCells(recording, true);
    EXPECT_EQ(std::count(redChoices.begin(), redChoices.end(), cells[0]), 1) << "red chose for its town";
    EXPECT_EQ(std::count(redChoices.begin(), redChoices.end(), cells[2]), 1) << "red chose for its grove";
    EXPECT_FALSE(ManaChoiceCells(recording, false).empty()) << "blue chose for its town";
    EXPECT_EQ(game->RedKernel().CountBadOrders() + game->BlueKernel().CountBadOrders(), 0);
    const std::vector<CPoint> squares(std::begin(cells), std::end(cells));
    // Taken from red's world after the last recorded turn, to be compared with the replay's red
    // world after the same number of turns.
    const SManaState recorded = ManaStateOf(game->Red(), squares);

    CGameReplay replay(recording);
    for (int t = 0; t < turns; ++t) {
        ASSERT_TRUE(replay.ReplayTurn()) << "turn " << t + 1;
        EXPECT_EQ(replay.Digest(), recording.redDigests[static_cast<size_t>(t)]) << "turn " << t + 1;
        EXPECT_EQ(replay.CardsDigest(), recording.redCards[static_cast<size_t>(t)]) << "turn " << t + 1;
    }
    EXPECT_EQ(replay.Misses(), 0);
    EXPECT_EQ(replay.Kernel().CountBadOrders(), 0);
    EXPECT_EQ(ManaStateOf(replay.Game().Red(), squares), recorded);
}

} // namespace
