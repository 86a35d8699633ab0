// The structure entry, conditional withdrawal and structure mana layers on small chains.
#include "kestrane/spells/_support/structure_entry_layers.h"

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/mana.h"

namespace structure_entry_test {

// Comparators that count their calls.
template <bool kAnswer> struct TCountingCmp {
    // Static because TCmpOr builds its comparators as temporaries inside the call, so a count kept
    // in the object would be lost. CYes and CNo each get their own counter.
    static int calls;
    bool operator()(const CSpell*, const CSpell*) const {
        ++calls;
        return kAnswer;
    }
};
template <bool kAnswer> int TCountingCmp<kAnswer>::calls = 0;

TEST(CmpOr, AsksTheSecondOnlyWhenTheFirstRefuses) {
    using CYes = TCountingCmp<true>;
    using CNo = TCountingCmp<false>;
    CYes::calls = CNo::calls = 0;
    EXPECT_TRUE((TCmpOr<CYes, CNo>()(nullptr, nullptr)));
    EXPECT_EQ(CNo::calls, 0);
    EXPECT_TRUE((TCmpOr<CNo, CYes>()(nullptr, nullptr)));
    EXPECT_EQ(CNo::calls, 1);
    EXPECT_FALSE((TCmpOr<CNo, CNo>()(nullptr, nullptr)));
    // One call comes from the line with CNo first; the last adds two, since CNo fills both slots
    // and neither accepts: 1 + 2 = 3.
    EXPECT_EQ(CNo::calls, 3);
    EXPECT_EQ(CYes::calls, 2);
}

using CSquareMana =
    THelper<4990, 0,
            TReplaceStructureMana<TManaSeqByDur<2>, ESpell<CSpell, kSpellTypeConjuration, kTargetStructure>>>;

// Remaining turns to mana: nothing at 7, one kind from 6 down to 1, nothing outside 1 to 7.
TEST(ManaSeqByDur, TheKindFollowsTheRemainingTurns) {
    // The layer computes kind = 7 - remaining: 6 gives kind 1 and 1 gives kind 6, while 7, 8 and 0
    // give 0, -1 and 7, which fall outside 1 to 6 and add nothing.
    const struct {
        int remaining;
        ManaType kind;
    } cases[] = {{9, kNoMana},     {8, kNoMana},      {7, kNoMana},      {6, kManaOrder},
                 {5, kManaStrife}, {4, kManaClarity}, {3, kManaMystery}, {2, kManaWill},
                 {1, kManaWorld},  {0, kNoMana},      {-1, kNoMana}};
    SGameSpellsScope spells;
    CTestWorld world;
    TCountedRef<CSpell> spell(new CSquareMana(world.Red()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remaining);
        spell->SetRemainingTurns(c.remaining);
        CSpellCost cost;
        // Mana already in the cost shows that the layer clears before it writes: at 6 remaining
        // the total must be 2, not 3 + 2 = 5, and at 7 it must be 0, not 3.
        cost.AddCost(kManaOrder, 3);
        spell->AlterBasicStructureMana(&cost);
        EXPECT_EQ(cost.GetTotal(), c.kind == kNoMana ? 0 : 2);
        if (c.kind != kNoMana) {
            EXPECT_EQ(cost.GetCost(c.kind), 2);
        }
    }
}

// The layer makes a new action object for each entry, so the count has to be static to last from
// one move to the next.
struct SCountEntries {
    static int calls;
    int operator()(CSpell*, CGroup*, CSquare*) const { return ++calls; }
};
int SCountEntries::calls = 0;

using CEntryWatch =
    THelper<4991, 0,
            TOnEnterStructure<SCountEntries, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>;

// Only a square with a keep or town object counts, once per move.
TEST(OnEnterStructure, ActsOnlyOnAStructure) {
    SGameSpellsScope spells;
    CTestWorld world;
    CGroup* g = world.PlaceRecruits(0, {5, 5}, 1);
    ASSERT_NE(CastSpellOnMinion(new CEntryWatch(world.Red()), g->GetFirstMinion(), nullptr, 0), nullptr);
    SCountEntries::calls = 0;
    g->RaiseEventWithGroupSquare(ON_MOVE, g, world.Square(5, 6));
    EXPECT_EQ(SCountEntries::calls, 0);
    // A structure kind on the square is not enough: the layer asks HasStructure, which needs the
    // structure object that BuildStructure adds further down.
    world.Square(6, 6)->SetStructureKind(kStructureTown);
    g->RaiseEventWithGroupSquare(ON_MOVE, g, world.Square(6, 6));
    EXPECT_EQ(SCountEntries::calls, 0);
    world.BuildStructure(1, {7, 7}, kStructureTown);
    g->RaiseEventWithGroupSquare(ON_MOVE, g, world.Square(7, 7));
    EXPECT_EQ(SCountEntries::calls, 1);
}

// Accepts whatever minion it is shown, so the decision below hangs only on whether both groups
// have someone alive.
struct SAlways {
    bool operator()(const CSpell*, YDCreature*) const { return true; }
};

class CLeaver final
    : public TCloneAs<
          CLeaver, THelper<4992, 0,
                           TWithdrawInRoundIf<
                               SAlways, 3, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>> {
public:
    using TCloneAs::TCloneAs;
    void OnWillWithdraw() override { ++decisions; }
    int decisions = 0;
};

// The decision is taken at the combat's start, only when both sides have a living minion; the side leaves
// from the third round on.
TEST(WithdrawInRoundIf, DecidesAtTheStartAndLeavesAtTheRound) {
    for (const bool enemyAlive : {true, false}) {
        SCOPED_TRACE(enemyAlive);
        SGameSpellsScope spells;
        CTestWorld world;
        CGroup* own = world.PlaceRecruits(0, {5, 5}, 1);
        CGroup* enemy = world.PlaceRecruits(1, {5, 6}, 1);
        // The cast keeps a null pointer null, so the check after it still catches a failed cast of
        // the spell.
        auto* leaver = static_cast<CLeaver*>(
            CastSpellOnMinion(new CLeaver(world.Red()), own->GetFirstMinion(), nullptr, 0));
        ASSERT_NE(leaver, nullptr);
        // With its only minion dying, the enemy group has nobody alive; the search answers neutral
        // before the predicate matters, and no decision is taken.
        if (!enemyAlive)
            enemy->GetFirstMinion()->SetDying();
        // The layer reaches the enemy through its own group's GetEnemy, so without this link it
        // would find nobody to decide about.
        own->SetEnemy(enemy);
        enemy->SetEnemy(own);
        // Neutral even when the enemy matched: the start of the combat only stores the decision,
        // and leaving waits for the round.
        EXPECT_EQ(leaver->OnBeginCombat(), kWalkNeutral);
        EXPECT_EQ(leaver->decisions, enemyAlive ? 1 : 0);
        EXPECT_EQ(leaver->EnemyMatched(), enemyAlive);
        for (int round = 1; round <= 4; ++round) {
            SCOPED_TRACE(round);
            // With kRound 3, rounds 1 and 2 stay neutral and rounds 3 and 4 refuse, but only if
            // the enemy matched at the start.
            EXPECT_EQ(leaver->OnNewCombatRound(round), enemyAlive && round >= 3 ? kWalkRefuse : kWalkNeutral);
        }
        // Still the same count after four rounds: later rounds read the stored decision and do not
        // take it again.
        EXPECT_EQ(leaver->decisions, enemyAlive ? 1 : 0);
    }
}

} // namespace structure_entry_test
