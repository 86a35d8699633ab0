/*
 * Checks wound keeping, the rules for handing over a group and the attack text, each in a test
 * world of its own.
 */
#include "kestrane/facades/name_texts.h"

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/testing/test_world.h"

namespace {

TEST(NameTexts, BaseHitPointsKeepTheWounds) {
    CTestWorld world;
    YDCreature* minion = world.PlaceGroup(0, {5, 5}, {Monster(1, 9)})->GetFirstMinion();
    minion->SetHitPoints(6);
    // Setting 6 of 9 hit points above left 3 wounds. They are returned here and then subtracted
    // from the new maximum of 12, giving 9.
    EXPECT_EQ(SetMinionBaseHp(minion, 12), 3);
    EXPECT_EQ(minion->GetHitPoints(), 9);
    EXPECT_EQ(minion->GetWounds(), 3);
    EXPECT_EQ(SpellNameString(nullptr), "");
    EXPECT_EQ(RemainingTurnsOf(minion), 0);
    EXPECT_TRUE(IsSpriteCopyKind(565));
    EXPECT_FALSE(IsSpriteCopyKind(564));
}

TEST(NameTexts, AGroupGoesToAnotherPlayerOnlyOnce) {
    CTestWorld world;
    CGroup* group = world.PlaceRecruits(0, {5, 5}, 2);
    // Neither argument and both arguments are refused alike, and the group stays with red for the
    // transfer below.
    EXPECT_FALSE(TransferMinionOwnership(nullptr, nullptr, world.Blue()));
    EXPECT_FALSE(TransferMinionOwnership(group->GetFirstMinion(), group, world.Blue()));
    EXPECT_TRUE(TransferMinionOwnership(nullptr, group, world.Blue()));
    EXPECT_TRUE(world.Blue()->OwnsGroup(group));
    EXPECT_FALSE(world.Red()->OwnsGroup(group));
    // Blue lists the group already, so naming it through its minion changes nothing and reports
    // false.
    EXPECT_FALSE(TransferMinionOwnership(group->GetFirstMinion(), nullptr, world.Blue()));
}

TEST(NameTexts, TheAttackTextShowsDamageAndArmour) {
    CTestWorld world;
    YDCreature* brute = world.PlaceGroup(2, {5, 5}, {Monster(2, 9, 8, 3, 4)})->GetFirstMinion();
    EXPECT_EQ(AttackSummaryText(brute), "3/4");
    // Only the part after the slash follows the armour; the damage stays 3.
    brute->SetArmor(7);
    EXPECT_EQ(AttackSummaryText(brute), "3/7");
    EXPECT_EQ(AttackSummaryText(nullptr), "");
}

} // namespace
