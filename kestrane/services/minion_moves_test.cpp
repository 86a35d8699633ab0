/*
 * Splits, exchanges, removes and joins minions in a test world and checks the group, square and
 * place each ends up with. The two exchange cases take different branches of ExchangeMinions: lone
 * minions need the placeholder, bigger groups swap directly.
 */
#include "kestrane/services/minion_moves.h"

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/testing/test_world.h"

namespace {

TEST(MinionMoves, ASplitMinionStandsAloneOnTheSameSquare) {
    CTestWorld world;
    CGroup* group = world.PlaceRecruits(0, {5, 5}, 3);
    // The middle one of three, so the old group keeps a minion on either side of the gap.
    YDCreature* second = group->GetMinionAt(1);
    CGroup* split = SplitMinionFromGroup(second, nullptr);
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->GetSquare(), world.Square(5, 5));
    EXPECT_EQ(split->GetFirstMinion(), second);
    EXPECT_EQ(split->GetController(), world.Red());
    EXPECT_EQ(group->GetSize(), 2);
}

TEST(MinionMoves, TwoLoneMinionsExchangeSquaresAndThePlaceholderIsGone) {
    CTestWorld world;
    CGroup* a = world.PlaceRecruits(0, {5, 5}, 1);
    CGroup* b = world.PlaceRecruits(0, {7, 7}, 1);
    YDCreature* first = a->GetFirstMinion();
    YDCreature* second = b->GetFirstMinion();
    ExchangeMinions(first, second, nullptr);
    ASSERT_NE(first->GetGroup(), nullptr);
    ASSERT_NE(second->GetGroup(), nullptr);
    EXPECT_EQ(first->GetGroup()->GetSquare(), world.Square(7, 7));
    EXPECT_EQ(second->GetGroup()->GetSquare(), world.Square(5, 5));
    // Size 1 shows that the placeholder was kicked; with it still there, this group would hold
    // two.
    EXPECT_EQ(second->GetGroup()->GetSize(), 1);
    EXPECT_EQ(first->GetGroup()->GetSize(), 1);
}

TEST(MinionMoves, MinionsOfTwoBigGroupsSwapPlacesAndADeadMinionJoinsNothing) {
    CTestWorld world;
    CGroup* a = world.PlaceRecruits(0, {5, 5}, 3);
    CGroup* b = world.PlaceRecruits(1, {7, 7}, 2);
    YDCreature* first = a->GetMinionAt(1);
    YDCreature* second = b->GetMinionAt(0);
    ExchangeMinions(first, second, nullptr);
    // The places cross over: first left place 1 of a for place 0 of b, and second the reverse.
    EXPECT_EQ(first->GetGroup(), b);
    EXPECT_EQ(b->IndexOf(first), 0);
    EXPECT_EQ(second->GetGroup(), a);
    EXPECT_EQ(a->IndexOf(second), 1);
    EXPECT_EQ(first->GetController(), world.Blue());
    LeaveGroup(first, nullptr, nullptr);
    first->SetDead();
    EXPECT_FALSE(JoinGroup(first, a, -1));
    EXPECT_EQ(first->GetGroup(), nullptr);
    // No group holds the minion any more, so the test deletes it itself.
    delete first;
}

} // namespace
