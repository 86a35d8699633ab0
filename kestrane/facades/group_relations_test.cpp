/*
 * Checks group ranking, list positions, hostility and joining, and healing and damage over a
 * group. The fixture gives Red, who is player 0, the edge, which decides the ranking of moving
 * groups and is otherwise not needed. The ranking test moves its groups step by step, so each
 * stage depends on the moves before it.
 */
#include "kestrane/facades/group_relations.h"

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/testing/test_world.h"

namespace {

class GroupRelationsTest : public ::testing::Test {
protected:
    void SetUp() override { m_world.Kernel().SetEdgePlayer(m_world.Red()); }
    CTestWorld m_world;
};

TEST_F(GroupRelationsTest, StationaryGroupsRankFirstThenTheEdgeThenSize) {
    // The bigger group is placed first, so it leads by its place on the square while both stand
    // still.
    CGroup* big = m_world.PlaceRecruits(1, {5, 5}, 5);
    CGroup* small = m_world.PlaceRecruits(0, {5, 5}, 1);
    // Both stationary: the earlier on the square ranks higher.
    EXPECT_GT(CompareGroups(big, small), 0);
    EXPECT_EQ(TopTwoGroups(m_world.Square(5, 5)->GetGroups()), std::make_pair(big, small));
    // Only the move is set: the group stays in this square's list but is no longer stationary, so
    // the small one overtakes it.
    big->GetGroupMove()->SetToSquare(m_world.Square(5, 6));
    EXPECT_LT(CompareGroups(big, small), 0);
    EXPECT_EQ(TopTwoGroups(m_world.Square(5, 5)->GetGroups()), std::make_pair(small, big));
    // Both moving: red holds the edge, whatever the sizes.
    small->GetGroupMove()->SetToSquare(m_world.Square(5, 4));
    // By size the result would be 1 - 5 = -4; the edge is compared first and turns it around.
    EXPECT_GT(CompareGroups(small, big), 0);
    EXPECT_GT(CompareGroups(small, nullptr), 0);
    // With one group in the list, second place stays null.
    CGroup* alone = m_world.PlaceRecruits(0, {8, 8}, 2);
    EXPECT_EQ(TopTwoGroups(m_world.Square(8, 8)->GetGroups()),
              std::make_pair(alone, static_cast<CGroup*>(nullptr)));
}

TEST_F(GroupRelationsTest, AGroupsPlaceIsItsPositionInTheSquaresList) {
    CGroup* first = m_world.PlaceRecruits(0, {5, 5}, 1);
    CGroup* second = m_world.PlaceRecruits(1, {5, 5}, 2);
    CGroup* third = m_world.PlaceGroup(2, {5, 5}, {Monster(1, 5)});
    CGroup* elsewhere = m_world.PlaceRecruits(0, {7, 7}, 1);
    const YDNode<CGroup>* list = m_world.Square(5, 5)->GetGroups();
    // The index is looked up in the list of square 5,5, onSquare in the list of the group's own
    // square. That is why the group elsewhere has -1 and 0.
    const struct {
        const CGroup* group;
        int index;
        int onSquare;
    } cases[] = {{first, 0, 0}, {second, 1, 1}, {third, 2, 2}, {elsewhere, -1, 0}, {nullptr, -1, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(IndexInGroupList(list, c.group), c.index) << c.index;
        EXPECT_EQ(GroupIndexOnSquare(c.group), c.onSquare) << c.index;
    }
    EXPECT_EQ(IndexInGroupList(nullptr, first), -1);
    EXPECT_FALSE(CanGroupsJoin(first, nullptr));
    EXPECT_FALSE(CanGroupsJoin(nullptr, first));
}

TEST_F(GroupRelationsTest, RecruitsOfTwoPlayersFightAndTheEdgeHolderLeads) {
    CGroup* red = m_world.PlaceRecruits(0, {5, 5}, 1);
    CGroup* blue = m_world.PlaceRecruits(1, {5, 6}, 1);
    CGroup* red2 = m_world.PlaceRecruits(0, {5, 4}, 1);
    CGroup* neutral = m_world.PlaceGroup(2, {6, 5}, {Monster(1, 5)});
    // The groups stand on different squares, so being hostile does not depend on sharing one.
    EXPECT_TRUE(GroupsAreHostile(red, blue));
    EXPECT_FALSE(GroupsAreHostile(red, red2));
    EXPECT_TRUE(GroupsAreHostile(red, neutral));
    EXPECT_TRUE(HostileAndOrdered(red, blue));
    // Still hostile, but red's key comes before blue's, so this direction is refused.
    EXPECT_FALSE(HostileAndOrdered(blue, red));
    EXPECT_TRUE(SameControllerCanJoin(red, red2));
    EXPECT_FALSE(SameControllerCanJoin(red, blue));
    EXPECT_FALSE(GroupMayJoinOthers(neutral));
}

TEST_F(GroupRelationsTest, DamageDrawsOncePerMinionOnlyWithAnExtraAndHealingFindsTheWounded) {
    CGroup* group = m_world.PlaceGroup(0, {5, 5}, {Monster(1, 9), Monster(1, 9), Monster(1, 9)});
    YDRandomizer& random = m_world.Game().Random();
    int before = random.GetRollCount();
    // With extra 0 every hit is exactly 2 and no random number is used; the first minion is
    // excluded and stays unhurt.
    DamageGroupMinions(group, 2, 0, nullptr, group->GetFirstMinion(), 12);
    EXPECT_EQ(random.GetRollCount(), before);
    EXPECT_EQ(group->GetFirstMinion()->GetWounds(), 0);
    EXPECT_EQ(group->GetMinionAt(1)->GetWounds(), 2);
    before = random.GetRollCount();
    DamageGroupMinions(group, 1, 2, nullptr, nullptr, 12);
    // One roll for each of the three minions, as nobody is excluded this time.
    EXPECT_EQ(random.GetRollCount() - before, 3);

    YDCreature* first = group->GetFirstMinion();
    // The wounds now depend on the draws, so the expected mate is worked out here. On equal wounds
    // the earlier minion must win, hence the greater-or-equal.
    EXPECT_EQ(FindGroupMate(first), group->GetMinionAt(1)->GetWounds() >= group->GetMinionAt(2)->GetWounds()
                                        ? group->GetMinionAt(1)
                                        : group->GetMinionAt(2));
    // Added up before healing, since the total healed must equal all wounds in the group.
    const int wounds =
        first->GetWounds() + group->GetMinionAt(1)->GetWounds() + group->GetMinionAt(2)->GetWounds();
    EXPECT_EQ(HealGroupFully(group), wounds);
    EXPECT_EQ(HealGroupFully(group), 0);
    // A negative amount deals its size as damage and answers 0, not -3.
    EXPECT_EQ(HealOrDamageMinion(first, nullptr, -3), 0);
    EXPECT_EQ(first->GetWounds(), 3);
    // Asked for 5 points, but just the 3 wounds from the line above are there to heal.
    EXPECT_EQ(HealOrDamageMinion(first, nullptr, 5), 3);
    CGroup* lone = m_world.PlaceRecruits(0, {8, 8}, 1);
    EXPECT_EQ(FindGroupMate(lone->GetFirstMinion()), nullptr);
}

} // namespace
