/*
 * Exercises the relation layers and checks on small placed groups, mostly by casting a test spell
 * and then calling a hook or functor directly. Refusals are compared with the walk answers, the
 * mother's reach is measured by counting minions that carry the child id, and the square checks
 * are also watched for random draws. The spells under test are held by counted references, so they
 * can be questioned after a dispel.
 */
#include "kestrane/spells/_support/relation_layers.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/relation_checks.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/walk.h"

namespace relation_layers_test {

// Distinct ids let a search tell the spells apart; the guard keeps 4991 and 4992, and its own 4990
// is not among them.
constexpr int kGuardId = 4990;
constexpr int kKeptId = 4991;
constexpr int kOtherKeptId = 4992;
constexpr int kChildId = 4993;
constexpr int kMotherId = 4994;

// Putting 4991 in front of the list holding 4992 must give 4991, 4992 in that order, as lists in
// another order are different types.
static_assert(std::is_same_v<TVCons<kKeptId, TVPushOne<kOtherKeptId>>, TVIdList<kKeptId, kOtherKeptId>>);
static_assert(TVCons<kKeptId, TVPushOne<kOtherKeptId>>::Contains(kOtherKeptId));
static_assert(!TVPushOne<kKeptId>::Contains(kOtherKeptId));

// Keeps the two ids to one per group.
class CGroupGuard final : public TOneInGroup<TVCons<kKeptId, TVPushOne<kOtherKeptId>>, CTestMinionSpell> {
public:
    using TOneInGroup::TOneInGroup;
    std::string GetName() const override { return "Guard"; }
};

// Declared ahead because mother and child name each other: the child reports to this type, and the
// mother takes the child as a template argument.
class CTestEnemyMother;
using HTestEnemyChild = THelper<
    kChildId, 0,
    TTellsMother<CTestEnemyMother, ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>>>;
class CTestEnemyMother final
    : public THelper<
          kMotherId, 0,
          TEnemyMother<HTestEnemyChild, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>> {
public:
    using THelper::THelper;
};

using CDispelsOnMove = TDispelOnMove<CTestGroupSpell>;

class RelationLayersTest : public ::testing::Test {
protected:
    // Counts minions, not copies: a minion with two spells of the id still adds 1.
    int Carriers(CGroup* g, int id) {
        int n = 0;
        for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
            n += m->FindSpell(id) ? 1 : 0;
        return n;
    }

    // Declared before the world, so it is built first and outlives it.
    SGameSpellsScope m_spells;
    CTestWorld m_world;
};

// Another spell of the ids on a minion of the guarded group is refused with the guard's name; elsewhere, or
// of another id, it passes; a recruit carrying one of the ids may not join.
TEST_F(RelationLayersTest, OneInGroupKeepsItsIdsToOnePerGroup) {
    CGroup* g = m_world.PlaceRecruits(0, {5, 5}, 2);
    CGroup* other = m_world.PlaceRecruits(0, {7, 7}, 1);
    TCountedRef<CSpell> guard(new CGroupGuard(m_world.Red(), kGuardId, nullptr));
    ASSERT_NE(CastSpellOnMinion(guard.Get(), g->GetFirstMinion(), nullptr, 0), nullptr);
    struct SCase {
        const char* what;
        int id;
        CGroup* on;
        int answer;
        bool named;
    };
    // The guard sits on the first group. Its own id 4990 passes there because it is not in the
    // list, and 4991 passes on the other group because the group differs.
    const SCase cases[] = {
        {"a kept id on the group", kOtherKeptId, g, kWalkStrongRefuse, true},
        {"the other kept id on the group", kKeptId, g, kWalkStrongRefuse, true},
        {"another id on the group", kGuardId, g, kWalkNeutral, false},
        {"a kept id on another group", kKeptId, other, kWalkNeutral, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        TCountedRef<CSpell> newcomer(new CTestMinionSpell(m_world.Blue(), c.id, nullptr));
        // The newcomer is pointed at its minion but not cast, so the guard is asked without a
        // second spell being placed.
        newcomer->SetCreature(c.on->GetFirstMinion());
        CStringList reasons;
        EXPECT_EQ(guard->OnAllowEnchant(newcomer.Get(), &reasons), c.answer);
        EXPECT_EQ(reasons, c.named ? CStringList{"Guard"} : CStringList{});
    }
    YDCreature* carrier = m_world.PlaceRecruits(0, {3, 3}, 1)->GetFirstMinion();
    ASSERT_NE(
        CastSpellOnMinion(new CTestMinionSpell(m_world.Red(), kOtherKeptId, nullptr), carrier, nullptr, 0),
        nullptr);
    // The carrier bears 4992, one of the kept ids, and is refused; the other recruit bears neither
    // and gets the chain's neutral answer.
    EXPECT_EQ(guard->OnOwnPlanRecruitJoinGroup(carrier), kWalkRefuse);
    EXPECT_EQ(guard->OnOwnPlanRecruitJoinGroup(other->GetFirstMinion()), kWalkNeutral);
}

// The mother's children go onto the group its minion's group fights, and go with it; without an enemy it
// places none.
TEST_F(RelationLayersTest, AnEnemyMotherPlacesItsChildrenOnTheEnemy) {
    CGroup* own = m_world.PlaceRecruits(0, {5, 5}, 1);
    CGroup* enemy = m_world.PlaceRecruits(1, {5, 6}, 3);
    {
        // No group is fought yet, so the child group is null and the cast still succeeds with no
        // children placed.
        TCountedRef<CSpell> mother(new CTestEnemyMother(m_world.Red()));
        ASSERT_NE(CastSpellOnMinion(mother.Get(), own->GetFirstMinion(), nullptr, 0), nullptr);
        EXPECT_EQ(Carriers(enemy, kChildId), 0);
        EXPECT_EQ(Carriers(own, kChildId), 0);
        mother->Dispel();
    }
    // The enemy is set before the second cast, since the mother asks for it when placing children.
    own->SetEnemy(enemy);
    enemy->SetEnemy(own);
    TCountedRef<CSpell> mother(new CTestEnemyMother(m_world.Red()));
    ASSERT_NE(CastSpellOnMinion(mother.Get(), own->GetFirstMinion(), nullptr, 0), nullptr);
    EXPECT_EQ(Carriers(enemy, kChildId), 3);
    EXPECT_EQ(Carriers(own, kChildId), 0);
    mother->Dispel();
    EXPECT_EQ(Carriers(enemy, kChildId), 0);
    own->SetEnemy(nullptr);
    enemy->SetEnemy(nullptr);
}

// The square the group moves into is cleared before the move goes on; other squares keep their spells.
TEST_F(RelationLayersTest, DispelOnMoveClearsTheDestination) {
    CGroup* g = m_world.PlaceRecruits(0, {5, 5}, 2);
    TCountedRef<CSpell> spell(new CDispelsOnMove(m_world.Red(), kGuardId, nullptr));
    ASSERT_NE(CastSpellOnMinion(spell.Get(), g->GetFirstMinion(), nullptr, 0), nullptr);
    TCountedRef<CSpell> there(new CTestSquareSpell(m_world.Blue(), kKeptId, nullptr));
    TCountedRef<CSpell> beside(new CTestSquareSpell(m_world.Blue(), kKeptId, nullptr));
    ASSERT_NE(CastSpellOnSquare(there.Get(), m_world.Square(5, 6), nullptr, 0), nullptr);
    ASSERT_NE(CastSpellOnSquare(beside.Get(), m_world.Square(4, 5), nullptr, 0), nullptr);
    // Raising the event runs the hook without moving the group. Square 5,6 is the destination,
    // while 4,5 also borders the group but must be left alone.
    g->RaiseEventWithGroupSquare(ON_MOVE, g, m_world.Square(5, 6));
    EXPECT_TRUE(there->IsDispelled());
    EXPECT_FALSE(beside->IsDispelled());
    EXPECT_FALSE(spell->IsDispelled());
}

// The relation cards' checks: no relation of the id on the target group yet, a free square around the
// candidate, and a group with a minion of a kind.
TEST_F(RelationLayersTest, TheRelationChecks) {
    CGroup* g = m_world.PlaceRecruits(0, {5, 5}, 2);
    TCountedRef<CSpell> card(new CTestGroupSpell(m_world.Red(), kGuardId, nullptr));
    ASSERT_NE(CastSpellOnGroup(card.Get(), g, nullptr, 0), nullptr);
    EXPECT_TRUE((TCheckGroupHasSpell<kKeptId, 0>()(card.Get(), nullptr)));
    EXPECT_FALSE((TCheckGroupHasSpell<kGuardId, 0>()(card.Get(), nullptr)));
    // The group carries 4990, yet passing it as the candidate skips the search and answers true.
    EXPECT_TRUE((TCheckGroupHasSpell<kGuardId, 0>()(card.Get(), g)));

    using TFreeBeside = TCheckExistsSquare<static_cast<int>(kSqNoGroup), kGatherAdjacent, 1>;
    EXPECT_TRUE(TFreeBeside()(card.Get(), nullptr));
    EXPECT_TRUE(TFreeBeside()(card.Get(), g));
    EXPECT_TRUE(TFreeBeside()(card.Get(), g->GetFirstMinion()));
    // Taken before the blocking groups are placed, so the later comparison covers both failing
    // checks.
    const int draws = m_world.Game().Random().GetRollCount();
    // These four cells are the neighbours of 5,5; filling them leaves the gatherer no square
    // without a group.
    for (CPoint cell : {CPoint{4, 5}, CPoint{6, 5}, CPoint{5, 4}, CPoint{5, 6}})
        m_world.PlaceRecruits(1, cell, 1);
    EXPECT_FALSE(TFreeBeside()(card.Get(), g));
    EXPECT_FALSE(TFreeBeside()(card.Get(), m_world.Square(5, 5)));
    EXPECT_EQ(m_world.Game().Random().GetRollCount(), draws) << "a check draws nothing";

    using TWarRecruit = TItsGroupHasAny<TMinionHouse<kHouseWarBit, kClassAnyRecruit>>;
    CGroup* mixed = m_world.PlaceGroup(1, {2, 2}, {Swordsman(kHouseLifeBit), Archer(kHouseWarBit)});
    // The first minion has the life bit; the answer comes from the archer behind it, which shows
    // that the search goes past the minion it is given.
    EXPECT_TRUE(TWarRecruit()(card.Get(), mixed->GetFirstMinion()));
    EXPECT_FALSE(TWarRecruit()(card.Get(), g->GetFirstMinion()));
    EXPECT_FALSE(TWarRecruit()(card.Get(), nullptr));
}

} // namespace relation_layers_test
