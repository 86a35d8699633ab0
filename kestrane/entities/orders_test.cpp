/*
 * Drives training and move orders through CPlayer on a test world with placed groups, and reads
 * the results back from the STrainOrders and COrders behind it. The training test follows trainees
 * from being added to being sent and then cleared by a new turn; the move test follows the order
 * of the list and the ways in which an order leaves it.
 */
#include "kestrane/entities/orders.h"

#include <gtest/gtest.h>

#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/testing/test_world.h"

namespace {

std::vector<YDCreature*> Minions(CGroup* group) {
    std::vector<YDCreature*> out;
    for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
        out.push_back(m);
    return out;
}

// The player's one list of trainees: what the structures add is what the orders send.
TEST(Orders, TraineesAreSentByGroupNumberThenByTheOrderOfTraining) {
    CTestWorld world;
    CGroup* early = world.PlaceRecruits(0, {2, 2}, 1); // the lower instance number
    CGroup* late = world.PlaceRecruits(0, {7, 7}, 2);
    ASSERT_LT(early->GetIndex(), late->GetIndex());
    const std::vector<YDCreature*> a = Minions(late);
    YDCreature* c = early->GetFirstMinion();
    CPlayer* red = world.Red();
    EXPECT_TRUE(red->AddTrainOrder(a[0]));
    EXPECT_TRUE(red->AddTrainOrder(a[1]));
    EXPECT_TRUE(red->AddTrainOrder(c));
    // A refused duplicate uses up no number, which the counter below depends on.
    EXPECT_FALSE(red->AddTrainee(c)) << "a trainee is added once";
    STrainOrders& orders = red->GetTrainingOrders();
    EXPECT_EQ(&orders, &red->GetOrders().GetTrainingOrders());
    EXPECT_EQ(&orders, &red->GetTrainOrders());
    // Taking one back does not lower the count: the next one takes the next number.
    EXPECT_EQ(red->RemoveTrainee(a[0]), 1);
    EXPECT_EQ(red->RemoveTrainee(a[0]), 0);
    EXPECT_TRUE(red->AddTrainOrder(a[0]));
    // Four additions succeeded (a[0], a[1], c and a[0] again), and the removal took nothing off.
    EXPECT_EQ(orders.GetCounter(), 4);
    orders.Finalize();
    // The group's index decides first, so c leads although it was trained third. Within the later
    // group a[1] holds the second number and a[0] now the fourth.
    EXPECT_EQ(orders.GetSentList(), (std::vector<YDCreature*>{c, a[1], a[0]}));
    EXPECT_EQ(orders.CountPending(), 0);
    red->BeginTurn();
    EXPECT_TRUE(orders.GetSentList().empty());
    EXPECT_EQ(orders.GetCounter(), 0);
}

TEST(Orders, AMoveOrderGoesToTheEndAndAStationaryOneIsNone) {
    CTestWorld world;
    CGroup* first = world.PlaceRecruits(0, {2, 2}, 1);
    CGroup* second = world.PlaceRecruits(0, {7, 7}, 1);
    CPlayer* red = world.Red();
    EXPECT_FALSE(red->AddMoveOrder(first)) << "no planned move is no order";
    first->GetGroupMove()->SetToSquare(world.Square(2, 3));
    second->GetGroupMove()->SetToSquare(world.Square(7, 6));
    EXPECT_TRUE(red->AddMoveOrder(first));
    EXPECT_TRUE(red->AddMoveOrder(second));
    // The list was [first, second] and becomes [second, first]: the repeat moves the order and
    // adds none, so the count stays at 2.
    EXPECT_TRUE(red->AddMoveOrder(first));
    ASSERT_NE(red->GetMoveOrders(), nullptr);
    EXPECT_EQ(red->GetMoveOrders()->GetValue(), second);
    EXPECT_EQ(red->GetOrders().CountMoves(), 2);
    // Ordered to stay: the order goes.
    first->GetGroupMove()->SetToSquare(world.Square(2, 2));
    // The group stands on (2, 2), so this move is stationary. It is refused, and the order given
    // before is gone as well.
    EXPECT_FALSE(red->AddMoveOrder(first));
    EXPECT_FALSE(red->HasMoveOrder(first));
    red->RemoveMoveOrder(second);
    EXPECT_EQ(red->GetMoveOrders(), nullptr);
}

} // namespace
