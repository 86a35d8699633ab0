// Mothers and children, and the attack-cancelling helpers built on them.
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/child_funeral_layers.h"
#include "kestrane/spells/_support/revhelper.h"
#include "kestrane/spells/_support/square_mothers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

// Builds small mother and child spells from the layer templates, casts them on a fresh test world
// and checks which children exist, on which targets and in what order. Casting a mother creates
// its children; after that, dispelling the mother ends the children, and losing the last child
// ends the mother. Counters in the test classes show how often a step was taken. Later tests drive
// the attack-cancelling helpers with combat events raised by hand on single minions.
class CTestMother;
using CTestChild =
    THelper<4921, 0,
            TTellsMother<
                CTestMother,
                TAlterIf<4, -1000, SIsntMother,
                         TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetGroup>>>>>;

// m_lastChildCalls tells the two endings apart: 1 when the children went first and took the mother
// along, 0 when the mother went first. The override only counts, so it must still pass the call on
// to keep the layer's own handling.
class CTestMother
    : public THelper<
          4922, 0, TGroupMother<CTestChild, ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetMinion>>> {
public:
    using THelper::THelper;
    void OnLastChildRemoved() override {
        ++m_lastChildCalls;
        THelper::OnLastChildRemoved();
    }
    int m_lastChildCalls = 0;
};

// Keeps the order of GetChildren, so one comparison with a list of minions checks the number,
// order and placement of the children.
std::vector<YDCreature*> ChildMinions(const CTestMother& mother) {
    std::vector<YDCreature*> minions;
    for (const CSpell* child : mother.GetChildren())
        minions.push_back(child->GetCreature());
    return minions;
}

// Members are initialised in the order they are declared, and each one uses those above it: the
// group needs the world, the minions need the group. Moving one up would read a member that is not
// yet set.
struct SMotherWorld {
    CTestWorld world;
    CGroup* group = world.PlaceRecruits(0, {5, 5}, 3);
    YDCreature* first = group->GetFirstMinion();
    YDCreature* second = first->GetNext();
    YDCreature* third = second->GetNext();
    // Held counted so that the mother's counter and state can still be read after it has been
    // dispelled.
    TCountedRef<CTestMother> mother{new CTestMother(world.Red())};

    // The middle minion is the target, so a child list in group order differs from one that starts
    // with the mother's own minion.
    SMotherWorld() { CastSpellOnMinion(mother.Get(), second, nullptr, 0); }
};

TEST(MotherLayers, AGroupMotherHasOneChildPerMinionInTheOrderTheyWereCast) {
    SMotherWorld w;
    ASSERT_TRUE(w.mother->IsInPlay());
    EXPECT_EQ(ChildMinions(*w.mother), (std::vector<YDCreature*>{w.first, w.second, w.third}));
    for (const CSpell* child : w.mother->GetChildren())
        EXPECT_EQ(child->GetMother(), w.mother.Get());
    // Every minion but the mother's own loses its attacks.
    EXPECT_EQ(w.first->GetAttacks(), 0);
    // The mother's own minion carries a child as well, yet the -1000 is not applied there; on the
    // other two it brings the attacks to 0, not below.
    EXPECT_GT(w.second->GetAttacks(), 0);
    EXPECT_EQ(w.third->GetAttacks(), 0);
}

TEST(MotherLayers, TheLastChildGoneTakesTheMotherWithIt) {
    SMotherWorld w;
    w.first->FindSpell(4921)->Dispel(); // an infectious copy takes its fellow copies with it
    for (YDCreature* m : {w.first, w.second, w.third})
        EXPECT_EQ(m->FindSpell(4921), nullptr);
    EXPECT_TRUE(w.mother->GetChildren().empty());
    // Three children vanish through one dispel, but the call comes once, when none is left.
    EXPECT_EQ(w.mother->m_lastChildCalls, 1);
    EXPECT_TRUE(w.mother->IsDispelled());
}

TEST(MotherLayers, AMotherThatLeavesPlayDispelsItsChildrenOnce) {
    SMotherWorld w;
    w.mother->DispelFromTarget();
    for (YDCreature* m : {w.first, w.second, w.third}) {
        EXPECT_EQ(m->FindSpell(4921), nullptr);
        EXPECT_GT(m->GetAttacks(), 0);
    }
    // Children removed by the departing mother do not count as a last child lost; a 1 here would
    // mean that the mother's end had set off a second one.
    EXPECT_EQ(w.mother->m_lastChildCalls, 0);
}

TEST(MotherLayers, AMotherLeavingItsGroupKeepsOnlyItsOwnChild) {
    SMotherWorld w;
    // Called directly while all three minions still share the group: the update alone drops the
    // children on the other minions and spares the one on the mother's own.
    w.mother->UpdateChildren();
    EXPECT_EQ(ChildMinions(*w.mother), (std::vector<YDCreature*>{w.second}));
    EXPECT_EQ(w.first->FindSpell(4921), nullptr);
    EXPECT_EQ(w.third->FindSpell(4921), nullptr);
    EXPECT_NE(w.second->FindSpell(4921), nullptr);
    // One child is left, so the last-child ending must not set in.
    EXPECT_FALSE(w.mother->IsDispelled());
}

TEST(MotherLayers, ChildrenAreHeldOnceAndUnknownOnesAreIgnored) {
    SMotherWorld w;
    CSpell* child = w.mother->GetChildren().front();
    // This child is already in the list, so the size stays 3 instead of becoming 4.
    w.mother->AddChild(child);
    EXPECT_EQ(w.mother->GetChildren().size(), 3u);
    TCountedRef<CSpell> stranger(new CTestChild(w.world.Red()));
    // The stranger was never added; removing it must neither shorten the list nor count as losing
    // the last child.
    w.mother->RemoveChild(stranger.Get());
    EXPECT_EQ(w.mother->GetChildren().size(), 3u);
    EXPECT_EQ(w.mother->m_lastChildCalls, 0);
    // A child made by the factory, cast on its own, registers with no one.
    TCountedRef<CSpell> orphan(new CTestChild(w.world.Red()));
    // With no mother to report to, the cast must still succeed. The child targets a group, hence
    // the separate recruit on another square.
    EXPECT_TRUE(CastSpellOnGroup(orphan.Get(), w.world.PlaceRecruits(0, {6, 6}, 1), nullptr, 0));
}

// Declared ahead because the child's alias names the mother while the mother's base names the
// child.
class CSquareTestMother;
using CSquareTestChild =
    THelper<4923, 0, TTellsMother<CSquareTestMother, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>;

// Every second child cannot be made.
class CSquareTestMother
    : public THelper<4924, 0,
                     TSquareMother<CSquareTestChild, kGatherBlock, 0,
                                   ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>> {
public:
    using THelper::THelper;
    // The count goes up before it is tested, so calls 1, 3, 5, 7 and 9 make a child and calls 2,
    // 4, 6 and 8 give null: nine calls leave five children.
    CSquareTestChild* MakeChild() override {
        ++m_made;
        return m_made % 2 == 0 ? nullptr : THelper::MakeChild();
    }
    int m_made = 0;
};

// The targets without a child are passed over, the others get theirs in the order they were cast.
TEST(MotherLayers, ATargetWithoutAChildIsPassedOver) {
    CTestWorld world;
    TCountedRef<CSquareTestMother> mother(new CSquareTestMother(world.Red()));
    // The cast as a whole succeeds even though four of the targets get no child.
    ASSERT_TRUE(CastSpellOnSquare(mother.Get(), world.Square(5, 5), nullptr, 0));
    ASSERT_EQ(mother->m_made, 9);
    const std::vector<CSpell*>& children = mother->GetChildren();
    ASSERT_EQ(children.size(), 5u);
    for (size_t i = 1; i < children.size(); ++i)
        EXPECT_LT(children[i - 1]->GetCastNumber(), children[i]->GetCastNumber());
    // The children reference points into the mother's own list, which the dispel may change, so
    // the last child is taken out and held beforehand.
    TCountedRef<CSpell> last(children.back());
    mother->DispelFromTarget();
    EXPECT_TRUE(last->IsDispelled());
}

using CWorldTestChild = THelper<4925, 0, ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>>;
using CSquareAndWorldMother =
    THelper<4926, 0,
            TSquareMother<CSquareTestChild, kGatherBlock, 0,
                          TOneChild<CWorldTestChild, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>>;

// Under a many-child layer the one child is still the one-child layer's own kind, on the world.
TEST(MotherLayers, AOneChildUnderManyChildrenIsItsOwnKind) {
    CTestWorld world;
    TCountedRef<CSpell> mother(new CSquareAndWorldMother(world.Red()));
    ASSERT_TRUE(CastSpellOnSquare(mother.Get(), world.Square(5, 5), nullptr, 0));
    ASSERT_NE(world.Kernel().GetWorldTarget()->FindSpell(4925), nullptr);
    // Both child kinds hang on one mother; a 4923 on the world would mean that the one-child layer
    // had been given the square layer's kind.
    EXPECT_EQ(world.Kernel().GetWorldTarget()->FindSpell(4923), nullptr);
    mother->DispelFromTarget();
    EXPECT_EQ(world.Kernel().GetWorldTarget()->FindSpell(4925), nullptr);
}

// m_spells stands before m_world, so the scope is set up first and outlasts the world.
class CancelAttacks : public ::testing::Test {
protected:
    SGameSpellsScope m_spells;
    CTestWorld m_world;

    // Entry 0 of the result is round 1. The battle is begun here but not ended; a caller that
    // wants the end raises ON_END_COMBAT itself.
    static std::vector<int> AttacksByRound(YDCreature* minion, int rounds, CSpell* renewInRound2 = nullptr) {
        std::vector<int> attacks;
        minion->RaiseEvent(ON_BEGIN_COMBAT);
        for (int round = 1; round <= rounds; ++round) {
            minion->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, round);
            // Renewed after the event of round 2 but before the reading, so round 2 still shows
            // its attacks and the loss falls on round 3.
            if (round == 2 && renewInRound2)
                AttachCancelAttacks(minion, renewInRound2);
            attacks.push_back(minion->GetAttacks());
        }
        return attacks;
    }
};

// Already on the minion when the battle begins: no attack in round 1; struck again in round 2: none in 3.
TEST_F(CancelAttacks, ARoundWithoutAttacks) {
    YDCreature* m = m_world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
    const int normal = m->GetAttacks();
    TCountedRef<CSpell> source(new CTestMinionSpell(m_world.Blue(), 4990, nullptr));
    CSpell* helper = AttachCancelAttacks(m, source.Get());
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->GetController(), m_world.Blue());
    EXPECT_EQ(AttacksByRound(m, 4, source.Get()), (std::vector<int>{0, normal, 0, normal}));
    // Two attaches leave a count of 2 on the helper that the first one returned.
    EXPECT_EQ(dynamic_cast<HCancelAttacks*>(helper)->GetCount(), 2);
    m->RaiseEvent(ON_END_COMBAT);
    EXPECT_EQ(m->FindSpell(4261), nullptr);
}

TEST_F(CancelAttacks, TheRestOfTheGroupStopsForTheBattle) {
    CGroup* g = m_world.PlaceRecruits(0, {5, 5}, 3);
    YDCreature* mine = g->GetFirstMinion()->GetNext();
    // Read from one minion but compared with all three below, which works because the recruits
    // start with equal attacks.
    const int normal = mine->GetAttacks();
    // A null source is accepted, and the others lose their attacks at once, before any combat
    // event.
    ASSERT_NE(AttachCancelOtherAttacks(mine, nullptr), nullptr);
    for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
        EXPECT_EQ(m->GetAttacks(), m == mine ? normal : 0);
    mine->RaiseEvent(ON_BEGIN_COMBAT);
    // Raised on this one minion only, yet the whole group must be freed by it.
    mine->RaiseEvent(ON_END_COMBAT);
    for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext()) {
        EXPECT_EQ(m->GetAttacks(), normal);
        EXPECT_EQ(m->FindSpell(4262), nullptr);
        EXPECT_EQ(m->FindSpell(4263), nullptr);
    }
}

TEST_F(CancelAttacks, AloneInItsGroupNothingChanges) {
    YDCreature* alone = m_world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
    const int normal = alone->GetAttacks();
    // The check after this cast fails on a null result as well as on a spell of another type.
    auto* mother = dynamic_cast<HCancelOtherAttacks*>(AttachCancelOtherAttacks(alone, nullptr));
    ASSERT_NE(mother, nullptr);
    EXPECT_EQ(mother->GetChildren().size(), 1u);
    EXPECT_EQ(alone->GetAttacks(), normal);
}

} // namespace
