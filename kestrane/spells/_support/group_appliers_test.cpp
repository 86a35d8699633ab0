// The group applier that acts after the walk, the move cancelling, and the group query on the test world.
#include "kestrane/spells/_support/group_appliers.h"

#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/move_if_layers.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace {

class CGroupApplierSpell final : public ESpell<CSpell, kSpellTypeConjuration, kTargetWorld> {
public:
    using ESpell::ESpell;
    int GetId() const override { return 9101; }
};

// Records the groups it is handed, and whether each still had its move at that moment.
std::vector<CGroup*> g_appliedGroups;
struct SRecordGroup {
    void operator()(CGroup* group) const {
        g_appliedGroups.push_back(group);
        group->CancelMove();
    }
};

// Leaves out the groups of the blue player.
struct SRedGroupsOnly {
    bool operator()(const CSpell* spell, CGroup* group) const {
        return group->GetController() == spell->GetController();
    }
};

using CCancelAll = TApplyEachGroup<SGroupAlways, SCancelMove>;
using CRecordRed = TApplyEachGroup<SRedGroupsOnly, SRecordGroup>;
using CHasRecruit = TSGQGroupHasAny<TMinionHouse<kAllHousesMask, kClassAnyRecruit>, 1, 1>;

class GroupAppliers : public ::testing::Test {
protected:
    GroupAppliers() : m_spell(new CGroupApplierSpell(m_world.Red())) { m_spell->SetGame(&m_world.Game()); }

    CGroup* GroupWithMove(int player, CPoint cell) {
        CGroup* group = m_world.PlaceRecruits(player, cell, 1);
        group->GetGroupMove()->SetToSquare(m_world.Square(cell.x, cell.y - 1));
        return group;
    }

    CTestWorld m_world;
    TCountedRef<CGroupApplierSpell> m_spell;
};

TEST_F(GroupAppliers, MovesAreCancelledOnlyAfterTheWalkInWalkingOrder) {
    CGroup* a = GroupWithMove(0, {3, 3});
    CGroup* b = GroupWithMove(1, {5, 5});
    CGroup* c = GroupWithMove(0, {7, 7});
    CCancelAll applier(m_spell.Get());
    for (CPoint cell : {CPoint{3, 3}, CPoint{5, 5}, CPoint{7, 7}})
        applier.ApplyToSquare(m_world.Square(cell.x, cell.y));
    EXPECT_EQ(applier.GetCollected(), (std::vector<CGroup*>{a, b, c}));
    for (CGroup* g : {a, b, c})
        EXPECT_NE(g->PeekGroupMove(), nullptr) << "nothing is cancelled during the walk";
    applier.Finish();
    for (CGroup* g : {a, b, c})
        EXPECT_EQ(g->PeekGroupMove(), nullptr);

    g_appliedGroups.clear();
    CGroup* d = GroupWithMove(0, {2, 6});
    CRecordRed red(m_spell.Get());
    for (CPoint cell : {CPoint{7, 7}, CPoint{5, 5}, CPoint{2, 6}, CPoint{3, 3}})
        red.ApplyToSquare(m_world.Square(cell.x, cell.y));
    red.Finish();
    EXPECT_EQ(g_appliedGroups, (std::vector<CGroup*>{c, d, a})) << "the predicate leaves blue out";
}

TEST_F(GroupAppliers, EmptySquaresAndTheAppliersCopyCancelNothing) {
    CGroup* a = GroupWithMove(0, {3, 3});
    CCancelAll empty(m_spell.Get());
    empty.ApplyToSquare(m_world.Square(8, 8));
    empty.ApplyToSquare(nullptr);
    empty.Finish();
    EXPECT_TRUE(empty.GetCollected().empty());
    EXPECT_NE(a->PeekGroupMove(), nullptr);

    // The walk works on a copy; the original, finished, has collected nothing.
    CCancelAll passedIn(m_spell.Get());
    CCancelAll walked = passedIn;
    walked.ApplyToSquare(m_world.Square(3, 3));
    passedIn.Finish();
    EXPECT_NE(a->PeekGroupMove(), nullptr);
    walked.Finish();
    EXPECT_EQ(a->PeekGroupMove(), nullptr);
    // Cancelling a group without a move leaves it without one.
    SCancelMove()(a);
    EXPECT_EQ(a->PeekGroupMove(), nullptr);
}

TEST_F(GroupAppliers, AGroupHasARecruitOnlyWhileOneLives) {
    CGroup* mixed = m_world.PlaceGroup(0, {2, 2}, {Monster(3, 10), Archer(), Monster(3, 10)});
    CGroup* monsters = m_world.PlaceGroup(0, {4, 4}, {Monster(3, 10), Monster(2, 5)});
    CGroup* dyingRecruit = m_world.PlaceGroup(1, {6, 6}, {Monster(3, 10), Swordsman()});
    YDCreature* recruit = dyingRecruit->GetFirstMinion()->GetNext();
    ASSERT_NE(recruit, nullptr);
    recruit->SetDying();
    EXPECT_TRUE(CHasRecruit()(m_spell.Get(), mixed, nullptr));
    EXPECT_FALSE(CHasRecruit()(m_spell.Get(), monsters, nullptr));
    EXPECT_FALSE(CHasRecruit()(m_spell.Get(), dyingRecruit, nullptr));
    EXPECT_FALSE(CHasRecruit()(m_spell.Get(), nullptr, nullptr));
    // Two recruits wanted: one archer is not enough.
    EXPECT_FALSE((TSGQGroupHasAny<TMinionHouse<kAllHousesMask, kClassAnyRecruit>, 1, 2>()(m_spell.Get(),
                                                                                          mixed, nullptr)));
    // Asked for a minion that is not a recruit.
    EXPECT_TRUE((TSGQGroupHasAny<TMinionHouse<kAllHousesMask, kClassAnyRecruit>, 0, 1>()(m_spell.Get(), mixed,
                                                                                         nullptr)));

    // As the question of a move refusal: a group with a living recruit may not plan a move.
    class CNoRecruitMoves final
        : public TCantMoveIf<CHasRecruit, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>> {
    public:
        using TCantMoveIf::TCantMoveIf;
        int GetId() const override { return 9102; }
    };
    TCountedRef<CNoRecruitMoves> standstill(new CNoRecruitMoves(m_world.Red()));
    EXPECT_EQ(standstill->OnPlanMove(mixed, m_world.Square(2, 1)), kWalkRefuse);
    EXPECT_EQ(standstill->OnPlanMove(monsters, m_world.Square(4, 3)), kWalkNeutral);
}

} // namespace
