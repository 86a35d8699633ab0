#include "kestrane/services/group_movement.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "kestrane/entities/group_move.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/player.h"
#include "pombrel/ptlog/log_testing.h"

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

class CNoMoveSpell : public CTestMinionSpell {
public:
    using CTestMinionSpell::CTestMinionSpell;
    int OnPlanMove(CGroup*, CSquare*) override { return 4; }
};

TEST(GroupMovement, AGroupThatLostItsSquareLeapsToTheNearestFreeSquareFirstInBoardOrder) {
    for (bool red : {true, false}) {
        CTestWorld world(red);
        CGroup* group = world.PlaceRecruits(0, {5, 5}, 1);
        CGroup* taker = world.PlaceRecruits(1, {5, 5}, 2);
        world.PlaceRecruits(1, {5, 4}, 1);
        const auto [from, best] = FindLeapSquare(group);
        EXPECT_EQ(from, world.Square(5, 5));
        // (4, 5) comes before (6, 5) and (5, 6) in the board-view walk; (5, 4) is taken.
        EXPECT_EQ(best, world.Square(4, 5)) << red;
        EXPECT_EQ(OtherGroupOnSquare(world.Square(5, 5), group), taker);
        world.Presenter().ClearCalls();
        EXPECT_TRUE(LeapOrRemoveGroup(group));
        EXPECT_EQ(group->GetSquare(), world.Square(4, 5));
        ASSERT_EQ(world.Presenter().Texts().size(), 1u);
        EXPECT_NE(world.Presenter().Texts()[0].find(" leaps from "), std::string::npos);
    }
}

TEST(GroupMovement, AGroupWithNoLegalStepAnywhereIsRemoved) {
    CTestWorld world;
    CGroup* group = world.PlaceRecruits(0, {5, 5}, 1);
    auto* spell = new CNoMoveSpell(world.Red(), 50, nullptr);
    spell->SetHasCard(false);
    ASSERT_NE(CastSpellOnMinion(spell, group->GetFirstMinion(), nullptr, 0), nullptr);
    YDCreature* minion = group->GetFirstMinion();
    EXPECT_FALSE(LeapOrRemoveGroup(group));
    EXPECT_FALSE(minion->IsAlive());
    ASSERT_EQ(world.Presenter().Texts().size(), 1u);
    EXPECT_NE(world.Presenter().Texts()[0].find("has no legal move, and is removed from the game!"),
              std::string::npos);
}

TEST(GroupMovement, ALegalMoveIsAPlannedStepTheGroupMayMake) {
    CTestWorld world;
    CGroup* group = world.PlaceRecruits(0, {5, 5}, 1);
    EXPECT_FALSE(SquareGroupHasLegalMove(world.Square(5, 5)));
    group->GetGroupMove()->SetToSquare(world.Square(5, 6));
    EXPECT_TRUE(SquareGroupHasLegalMove(world.Square(5, 5)));
}

} // namespace

namespace {

std::vector<std::string> MoveRecords(const orbtest::LogCapture& log) {
    std::vector<std::string> out;
    for (const std::string& line : log.Bodies())
        if (line.rfind(":kernel MOVE", 0) == 0)
            out.push_back(line);
    return out;
}

} // namespace

TEST(GroupMovement, OrderingAndReturningAMoveKeepTheControllersListAndTheJournal) {
    for (bool red : {true, false}) {
        orbtest::LogCapture log(5);
        CTestWorld world(red);
        CGroup* group = world.PlaceRecruits(0, {5, 5}, 1);
        CGroup* other = world.PlaceRecruits(0, {2, 2}, 1);
        MoveGroupTo(other, world.Square(2, 3));
        MoveGroupTo(group, world.Square(5, 4));
        ASSERT_NE(group->PeekGroupMove(), nullptr);
        EXPECT_EQ(group->PeekGroupMove()->GetToSquare(), world.Square(5, 4));
        EXPECT_TRUE(world.Red()->HasMoveOrder(group));
        ASSERT_NE(world.Red()->GetMoveOrders(), nullptr);
        EXPECT_EQ(world.Red()->GetMoveOrders()->GetValue(), other);
        // A new order moves the group to the end of the list.
        MoveGroupTo(other, world.Square(3, 2));
        EXPECT_EQ(world.Red()->GetMoveOrders()->GetValue(), group);
        ReturnGroupMove(group);
        EXPECT_EQ(group->PeekGroupMove(), nullptr);
        EXPECT_FALSE(world.Red()->HasMoveOrder(group));
        EXPECT_TRUE(world.Red()->HasMoveOrder(other));
        // Positions in board view: the blue client writes the red client's cells.
        const std::vector<std::string> moves = MoveRecords(log);
        ASSERT_EQ(moves.size(), 4u) << red;
        const CPoint at = world.Square(5, 5)->GetBoardViewPos();
        const CPoint to = world.Square(5, 4)->GetBoardViewPos();
        auto pos = [](CPoint cell) {
            char text[24];
            std::snprintf(text, sizeof text, "<%02d, %02d>", cell.x, cell.y);
            return std::string(text);
        };
        const std::string from = pos(at);
        EXPECT_NE(moves[1].find(from + " to " + pos(to) + "."), std::string::npos) << moves[1];
        EXPECT_NE(moves[3].find(from + " to " + from + "."), std::string::npos) << moves[3];
    }
}

TEST(GroupMovement, AStationaryOrderIsNoOrderAndAForgottenGroupLosesItsOrder) {
    CTestWorld world;
    CGroup* group = world.PlaceRecruits(0, {5, 5}, 1);
    MoveGroupTo(group, world.Square(5, 4));
    ASSERT_TRUE(world.Red()->HasMoveOrder(group));
    MoveGroupTo(group, world.Square(5, 5)); // ordered to stay where it is
    EXPECT_FALSE(world.Red()->HasMoveOrder(group));
    MoveGroupTo(group, world.Square(5, 4));
    world.Kernel().ForgetGroup(group);
    EXPECT_FALSE(world.Red()->HasMoveOrder(group));
    world.Red()->AddGroup(group);
    MoveGroupTo(group, world.Square(5, 6));
    world.Red()->ResetMoveList(nullptr);
    EXPECT_EQ(world.Red()->GetMoveOrders(), nullptr);
    MoveGroupTo(nullptr, world.Square(5, 6)); // reported, nothing else
    ReturnGroupMove(nullptr);
}
