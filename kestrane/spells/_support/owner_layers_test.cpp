// The computer's control and the change of owner of a group, through helpers on every minion.
#include "kestrane/spells/_support/owner_layers.h"

#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/testing/test_world.h"

namespace {

// Moves as the monsters of its name id.
using HTestBot = THelper<
    4996, 0,
    TBotUsesMother<TInstallBot<2, ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>>>>;

// Both kinds of helper are infectious group spells, so one cast puts a copy on the minions of the
// group, and the tests then look the copies up by id.
class OwnerLayers : public ::testing::Test {
protected:
    CSpell* CastOn(CSpell* spell, CGroup* group) { return CastSpellOnGroup(spell, group, nullptr, 0); }
    // Index 0 is red and 1 is blue in these tests.
    int OwnerIndexOf(YDCreature* minion) { return PlayerIndexOf(minion->GetController()); }

    CTestWorld m_world;
};

TEST_F(OwnerLayers, AGroupGivenToTheCasterComesBackWhenTheLastCopyGoes) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 2);
    YDCreature* first = group->GetFirstMinion();
    // The helper's choice is 3, its controller, so blue as caster gives index 1. That differs from
    // the initial -1, and the group is transferred.
    ASSERT_NE(CastOn(new HChangeOwner(m_world.Blue()), group), nullptr);
    EXPECT_TRUE(m_world.Blue()->OwnsGroup(group));
    EXPECT_FALSE(m_world.Red()->OwnsGroup(group));
    EXPECT_EQ(OwnerIndexOf(first), 1);
    EXPECT_EQ(OwnerIndexOf(first->GetNext()), 1);
    // One copy gone: the other still holds the group.
    first->FindSpell(4258)->DispelFromTarget();
    // Deactivate reverts the group only for the last copy, so the remaining one keeps blue in
    // control.
    EXPECT_EQ(OwnerIndexOf(first->GetNext()), 1);
    EXPECT_TRUE(m_world.Blue()->OwnsGroup(group));
    // This is the last copy. It drops its imposed index to -1 before the group effect is reverted,
    // so the controller asked for during the revert is no longer the one it imposed.
    first->GetNext()->FindSpell(4258)->DispelFromTarget();
    EXPECT_EQ(OwnerIndexOf(first), 0);
    EXPECT_TRUE(m_world.Red()->OwnsGroup(group));
    EXPECT_FALSE(m_world.Blue()->OwnsGroup(group));
}

TEST_F(OwnerLayers, CopiesCarryTheImposedOwnerAndTheRecordedRange) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 1);
    ASSERT_NE(CastOn(new HChangeOwner(m_world.Blue()), group), nullptr);
    auto* owner = dynamic_cast<HChangeOwner*>(group->GetFirstMinion()->FindSpell(4258));
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->GetImposedOwner(), 1);
    // The clone is not cast, so its index can only come from ReturnClone; a newly made helper
    // would hold -1.
    TCountedRef<CSpell> copy(owner->Clone());
    EXPECT_EQ(dynamic_cast<HChangeOwner*>(copy.Get())->GetImposedOwner(), 1);
    // Naming the owner again transfers nothing and keeps the index.
    owner->ChangeOwnerTo(1);
    // Index 1 equals the imposed one, so it is cleared to -1 while the minion's controller is
    // asked for, then set back to 1 whatever the answer.
    EXPECT_EQ(owner->GetImposedOwner(), 1);
    EXPECT_TRUE(m_world.Blue()->OwnsGroup(group));
    EXPECT_FALSE(m_world.Red()->OwnsGroup(group));

    CGroup* bots = m_world.PlaceGroup(0, {7, 7}, {Monster(1, 5)});
    // Read before the cast, because Activate records the group's range at that moment.
    const int range = bots->GetMoveRange();
    ASSERT_NE(CastOn(new HTestBot(m_world.Red()), bots), nullptr);
    auto* bot = dynamic_cast<HTestBot*>(bots->GetFirstMinion()->FindSpell(4996));
    ASSERT_NE(bot, nullptr);
    TCountedRef<CSpell> botCopy(bot->Clone());
    EXPECT_EQ(dynamic_cast<HTestBot*>(botCopy.Get())->GetRecordedRange(), range);
}

TEST_F(OwnerLayers, ABotGroupMovesAsItsMonstersWithItsOwnTargetAndRange) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 2);
    EXPECT_FALSE(group->IsBot());
    // Taken before the cast, as the value the bot must keep in place of the monster's own range.
    const int range = group->GetMoveRange();
    // A monster that hunts otherwise than the recruits.
    const MoveDescript own = group->GetMoveDesc();
    // 0 means that no suitable monster was found. The one chosen must differ from the group in
    // hostility, priority rule and range alike; if a field were equal, the checks below would pass
    // whichever source it came from.
    int monsterId = 0;
    for (int id : MoveDescTableIds())
        if (const MoveDescript* d = GetMoveDesc(id); d->m_hostility != own.m_hostility &&
                                                     d->m_priorityRule != own.m_priorityRule &&
                                                     d->m_moveRange != range) {
            monsterId = id;
            break;
        }
    ASSERT_NE(monsterId, 0);
    auto* bot = new HTestBot(m_world.Red());
    // TBotUsesMother looks up the movement by name id, so this decides whose description the group
    // gets.
    bot->SetNameId(monsterId);
    ASSERT_NE(CastOn(bot, group), nullptr);
    EXPECT_TRUE(group->IsBot());
    // The monster's description is copied over as a whole, so this target survives only because
    // FillMoveDescript saves it and puts it back.
    group->SetBotTarget(m_world.Square(6, 6));
    const MoveDescript descript = group->GetMoveDesc();
    const MoveDescript* monster = GetMoveDesc(monsterId);
    EXPECT_EQ(descript.m_target, m_world.Square(6, 6));
    // The range is written after the monster's description, so the group's recorded value replaces
    // the monster's.
    EXPECT_EQ(descript.m_moveRange, range);
    EXPECT_EQ(descript.m_hostility, monster->m_hostility);
    EXPECT_EQ(descript.m_priorityRule, monster->m_priorityRule);
    // The suspension cast later wins; the order of the spells decides.
    ASSERT_NE(CastOn(new HSuspendBot(m_world.Red()), group), nullptr);
    EXPECT_FALSE(group->IsBot());
    // A fresh group, so that the same two helpers can be cast in the opposite order without the
    // earlier pair interfering.
    CGroup* other = m_world.PlaceRecruits(0, {8, 8}, 1);
    ASSERT_NE(CastOn(new HSuspendBot(m_world.Red()), other), nullptr);
    ASSERT_NE(CastOn(new HTestBot(m_world.Red()), other), nullptr);
    EXPECT_TRUE(other->IsBot());
}

} // namespace
