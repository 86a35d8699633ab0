// A group that waits off the board and steps in for combat: who calls it in, what keeps it out, how it ends,
// and the sentry that makes it for the structure's owner.
#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/create_facade.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/combat_hopping.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/houses.h"

namespace {

// Makes a group of two Hope swordsmen for its controller on its square.
class CMusterSpell : public ESpell<CSpell, kSpellTypeAlteration, kTargetStructure> {
public:
    using ESpell::ESpell;
    int GetId() const override { return 4993; }
    // The group goes to GetController(), so whichever player TOwnerSentry has swapped in by now
    // becomes its controller. GetSquare() is the off-board corner at this point, because
    // TCombatHopper moves the spell there before it runs the chain.
    void Activate() override {
        ESpell::Activate();
        if (CGroup* group = CreateGroup(GetController(), GetSquare()))
            for (int i = 0; i < 2; ++i)
                CreateRecruitInGroup(group, GetSquare(), kHouseHopeBit, kClassSwordsman, -1);
    }
};

// The order of the layers matters: the sentry is outermost, so its controller swap is still in
// force while the hopper runs and the muster below it makes the group.
class CSentryHopper final
    : public TOwnerSentry<1, TCombatHopper<TAnyInVicinity<0, kGatherAdjacent>, CMusterSpell>> {
public:
    using TOwnerSentry::TOwnerSentry;
};

class CombatHopping : public ::testing::Test {
protected:
    static constexpr CPoint kKeep{5, 5};

    // Cast by the player on a keep of the owner.
    CSentryHopper* Cast(int caster, int owner) {
        m_world.BuildStructure(owner, kKeep, kStructureKeep);
        auto* spell = new CSentryHopper(m_world.Player(caster));
        spell->SetGame(&m_world.Game());
        // Held before the cast, so the spell outlives a dispel and the test can still ask it for
        // IsDispelled() and its group.
        m_keep = spell;
        CastSpellOnSquare(spell, m_world.Square(kKeep), nullptr, 0);
        return spell;
    }
    void Phase(int event) {
        for (int i = 0; i < 3; ++i)
            m_world.Player(i)->RaiseEvent(event);
    }
    void Combat() {
        Phase(ON_PRE_COMBAT_PHASE);
        m_inCombat = m_world.Square(kKeep)->GetGroup() == Group();
        Phase(ON_ALL_COMBAT_OVER);
    }
    // Null before a cast, and again once the spell has let go of a group that fell away from its
    // square. The static cast holds because the tests put nothing but a CSentryHopper into m_keep.
    CGroup* Group() {
        return m_keep ? static_cast<CSentryHopper*>(m_keep.Get())->GetCreatedGroup() : nullptr;
    }
    // The square alone does not prove that the group waits: groups that died off the board lie on
    // the same corner, so a living minion is asked for as well.
    bool Waiting() {
        CGroup* g = Group();
        return g && g->GetSquare() == m_world.Game().DeadSquare() && GroupHasLivingMinion(g);
    }

    // The order of these members counts. They are destroyed from the last to the first, so m_keep
    // releases its spell while the world and the spell scope still exist.
    SGameSpellsScope m_spells;
    CTestWorld m_world;
    TCountedRef<CSpell> m_keep;
    bool m_inCombat = false;
};

// Player 0 is Red, the caster, and player 1 is Blue, the owner of the keep. The swap lasts only
// for the activation, so the group is Blue's while the spell stays Red's.
TEST_F(CombatHopping, TheGroupIsMadeForTheStructuresOwnerAndWaitsOffTheBoard) {
    CSentryHopper* spell = Cast(0, 1);
    ASSERT_NE(Group(), nullptr);
    EXPECT_EQ(Group()->GetController(), m_world.Blue());
    EXPECT_EQ(spell->GetController(), m_world.Red()) << "the caster keeps the spell";
    // Activate binds the spell to the off-board corner for the making of the group and must put it
    // back afterwards, or the vicinity test would later look around the wrong square.
    EXPECT_EQ(spell->GetSquare(), m_world.Square(kKeep));
    EXPECT_EQ(spell->GetSpellType(), kSpellTypeConjuration);
    // The muster makes exactly two minions, so the second has no successor.
    EXPECT_EQ(Group()->GetFirstMinion()->GetNext()->GetNext(), nullptr);
    EXPECT_EQ(Group()->GetFirstMinion()->GetHouse(), kHouseHopeBit);
    EXPECT_TRUE(Waiting());
    EXPECT_EQ(m_world.Square(kKeep)->GetGroup(), nullptr);
    // A waiting group has Blue as its controller but is not among the groups Blue owns; it joins
    // them when it steps onto the board.
    EXPECT_FALSE(m_world.Blue()->OwnsGroup(Group()));
}

TEST_F(CombatHopping, AnEnemyBesideTheSquareCallsTheGroupInForOneCombat) {
    struct SCase {
        const char* name;
        CPoint enemyCell;
        int enemyPlayer;
        bool friendOnSquare;
        bool stepsIn;
    };
    // The keep stands on {5, 5} and belongs to player 1. {5, 6} shares an edge with it and counts
    // as adjacent, while {6, 6} touches only its corner. The group on {5, 4} belongs to the keep's
    // owner, so kSqNotOwn leaves it out. In the last case the enemy is near enough, but the
    // vicinity test answers null for an occupied square before it counts neighbours.
    const SCase cases[] = {
        {"orthogonal enemy", {5, 6}, 0, false, true},
        {"diagonal enemy", {6, 6}, 0, false, false},
        {"orthogonal friend", {5, 4}, 1, false, false},
        {"square taken by a friend", {5, 6}, 0, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a world of its own, so groups placed for one case cannot call in the
        // group of the next.
        SGameSpellsScope spells;
        CTestWorld world;
        world.BuildStructure(1, kKeep, kStructureKeep);
        auto* spell = new CSentryHopper(world.Red());
        spell->SetGame(&world.Game());
        TCountedRef<CSpell> keep(spell);
        ASSERT_NE(CastSpellOnSquare(spell, world.Square(kKeep), nullptr, 0), nullptr);
        CGroup* militia = spell->GetCreatedGroup();
        ASSERT_NE(militia, nullptr);
        world.PlaceRecruits(c.enemyPlayer, c.enemyCell, 1);
        CGroup* friendly = c.friendOnSquare ? world.PlaceRecruits(1, kKeep, 1) : nullptr;
        for (int i = 0; i < 3; ++i)
            world.Player(i)->RaiseEvent(ON_PRE_COMBAT_PHASE);
        // Compared with the militia itself, not with null, because in the last case the square
        // does hold a group, the friend's.
        EXPECT_EQ(world.Square(kKeep)->GetGroup() == militia, c.stepsIn);
        EXPECT_EQ(world.Blue()->OwnsGroup(militia), c.stepsIn);
        for (int i = 0; i < 3; ++i)
            world.Player(i)->RaiseEvent(ON_ALL_COMBAT_OVER);
        // Holds for every case: a group that stepped in hops off again, and for one that did not,
        // the return square is null, so OnAllCombatOver returns early and leaves it waiting.
        EXPECT_EQ(militia->GetSquare(), world.Game().DeadSquare()) << "away again after combat";
        EXPECT_TRUE(GroupHasLivingMinion(militia));
        EXPECT_FALSE(spell->IsDispelled());
        if (friendly) {
            // Once the square is free the group steps in at the next combat.
            world.Square(kKeep)->RemoveGroup(friendly);
            // The enemy is still on {5, 6}, so the vicinity test now finds an empty square with a
            // hostile neighbour and answers it.
            world.Square(CPoint(8, 8))->AddGroup(friendly);
            for (int i = 0; i < 3; ++i)
                world.Player(i)->RaiseEvent(ON_PRE_COMBAT_PHASE);
            EXPECT_EQ(world.Square(kKeep)->GetGroup(), militia);
        }
    }
}

// Here the deaths happen on the spell's own square, so OnRemoveMinionFromGame hears them and ends
// the spell at the last one, without waiting for the combat to be over.
TEST_F(CombatHopping, TheSpellEndsWithTheGroupsLastMinion) {
    CSentryHopper* spell = Cast(0, 1);
    m_world.PlaceRecruits(0, {5, 6}, 1);
    Phase(ON_PRE_COMBAT_PHASE);
    ASSERT_EQ(m_world.Square(kKeep)->GetGroup(), Group());
    YDCreature* first = Group()->GetFirstMinion();
    YDCreature* second = first->GetNext();
    ASSERT_NE(second, nullptr);
    first->Kick(nullptr, nullptr, kKillInCombat);
    EXPECT_FALSE(spell->IsDispelled()) << "one minion still stands";
    second->Kick(nullptr, nullptr, kKillInCombat);
    EXPECT_TRUE(spell->IsDispelled());
    Phase(ON_ALL_COMBAT_OVER);
    // This path dispels without clearing m_createdGroup, so Group() still answers the fallen
    // group.
    EXPECT_EQ(Group()->GetSquare(), m_world.Square(kKeep)) << "nothing is left to take away";
}

// Driven from the structure's square in the battle, the group falls where no spell of the square hears it:
// the spell ends when all combat is over, before the dead group is cleared away with the spell still
// holding it.
TEST_F(CombatHopping, TheSpellEndsWithAGroupThatFellAwayFromItsSquare) {
    CSentryHopper* spell = Cast(0, 1);
    m_world.PlaceRecruits(0, {5, 6}, 1);
    Phase(ON_PRE_COMBAT_PHASE);
    CGroup* militia = Group();
    ASSERT_EQ(m_world.Square(kKeep)->GetGroup(), militia);
    CSquare* elsewhere = m_world.Square(CPoint(8, 8));
    // The group is moved by hand in three steps: off the old square, its own square pointer
    // changed, then onto the new square, so that both sides agree on where it stands.
    m_world.Square(kKeep)->RemoveGroup(militia);
    militia->SetSquare(elsewhere);
    elsewhere->AddGroup(militia);
    for (YDCreature* m = militia->GetFirstMinion(); m;) {
        // The successor is read first, since a kick may unlink the minion from its group.
        YDCreature* next = m->GetNext();
        m->Kick(nullptr, nullptr, kKillInCombat);
        m = next;
    }
    EXPECT_FALSE(spell->IsDispelled()) << "no death reached the square";
    // The return square is still set from the pre-combat phase, the group is not away and none of
    // its minions lives, so OnAllCombatOver clears its pointer and dispels the spell instead of
    // hopping the group off.
    Phase(ON_ALL_COMBAT_OVER);
    EXPECT_TRUE(spell->IsDispelled());
    EXPECT_EQ(Group(), nullptr) << "the spell lets go of the dead group";
}

TEST_F(CombatHopping, ADispelKillsAWaitingGroupButLeavesAFightingOneOnTheBoard) {
    CSentryHopper* spell = Cast(0, 1);
    CGroup* waiting = Group();
    spell->Dispel();
    EXPECT_FALSE(GroupHasLivingMinion(waiting));

    // The keep stays; a second spell on it.
    auto* second = new CSentryHopper(m_world.Red());
    second->SetGame(&m_world.Game());
    // From here Group() speaks of the second spell; the first group is reached only through the
    // local pointer.
    m_keep = second;
    ASSERT_NE(CastSpellOnSquare(second, m_world.Square(kKeep), nullptr, 0), nullptr);
    // The first group may still lie on the corner when the second is made there. Activate lists
    // the groups before the muster and takes the one missing from that list, so with one old and
    // one new group it picks the new one.
    ASSERT_NE(Group(), nullptr) << "the dead group on the off-board corner is not taken for the new one";
    EXPECT_NE(Group(), waiting);
    EXPECT_TRUE(Waiting());
    m_world.PlaceRecruits(0, {4, 5}, 1);
    Phase(ON_PRE_COMBAT_PHASE);
    ASSERT_EQ(m_world.Square(kKeep)->GetGroup(), Group());
    // The group has stepped onto the keep by now and is no longer held as the away group, so this
    // dispel does not take it along.
    second->Dispel();
    EXPECT_TRUE(GroupHasLivingMinion(Group()));
    EXPECT_EQ(Group()->GetSquare(), m_world.Square(kKeep));
    EXPECT_TRUE(m_world.Blue()->OwnsGroup(Group()));
}

TEST_F(CombatHopping, WithoutATargetControllerTheSentryKeepsTheCaster) {
    // Owner -1 leaves the town without a controller, so the sentry falls back on its choice code
    // 1, the spell's own controller, here Red.
    m_world.BuildStructure(-1, kKeep, kStructureTown);
    auto* spell = new CSentryHopper(m_world.Red());
    spell->SetGame(&m_world.Game());
    m_keep = spell;
    ASSERT_NE(CastSpellOnSquare(spell, m_world.Square(kKeep), nullptr, 0), nullptr);
    ASSERT_NE(Group(), nullptr);
    EXPECT_EQ(Group()->GetController(), m_world.Red());
}

} // namespace
