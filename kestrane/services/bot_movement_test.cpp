#include "kestrane/services/bot_movement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/target_algorithms.h"
#include "kestrane/testing/test_world.h"

namespace {

// A neutral monster group under the computer's control at a board-view cell, with its own move description.
struct SBot {
    int range = 1;
    int hunt = 0;
    int priority = 9;
    int huntRange = 0;
    int preyKinds = 1;
    int largestPrey = 8;
};

CGroup* PlaceBot(CTestWorld& world, CPoint cell, const SBot& bot) {
    CGroup* group = world.PlaceGroup(2, cell, {Monster(2, 9)});
    group->SetBotFlag(true);
    MoveDescript& d = *group->GetMoveDescript();
    d.m_moveRange = bot.range;
    d.m_huntStyle = bot.hunt;
    d.m_priorityRule = bot.priority;
    d.m_huntRange = bot.huntRange;
    d.m_preyKinds = bot.preyKinds;
    d.m_largestPrey = bot.largestPrey;
    return group;
}

// The board-view cell of a square of the world.
CPoint CellOf(CTestWorld& world, const CSquare* square) {
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (square && world.Square(x, y) == square)
                return {x, y};
    return {-1, -1};
}

// Plans once; the board-view cell the group means to step to ((-1, -1) for no plan).
CPoint Plan(CTestWorld& world, CGroup* group) {
    if (!group->PlanBotMove())
        return {-1, -1};
    return CellOf(world, group->GetGroupMove()->GetToSquare());
}

int Distance(CPoint a, CPoint b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

TEST(BotMovement, AHunterWithRangeOneStepsToARandomOrthogonalNeighbourWithOneDraw) {
    CTestWorld world;
    CGroup* bot = PlaceBot(world, {5, 5}, {.range = 1, .hunt = 3});
    const int before = bot->GetRandomizer()->GetRollCount();
    const CPoint step = Plan(world, bot);
    EXPECT_EQ(Distance(step, {5, 5}), 1);
    EXPECT_EQ(bot->GetRandomizer()->GetRollCount() - before, 1);
    EXPECT_TRUE(bot->GetMoveCosts().empty());
}

TEST(BotMovement, RangeZeroNeverLeavesTheSquareAndNoRuleMakesNoPlan) {
    CTestWorld world;
    CGroup* still = PlaceBot(world, {5, 5}, {.range = 0, .hunt = 3});
    EXPECT_EQ(Plan(world, still), CPoint(5, 5));
    EXPECT_TRUE(still->GetGroupMove()->IsStationary());
    CGroup* idle = PlaceBot(world, {7, 7}, {});
    EXPECT_EQ(Plan(world, idle), CPoint(-1, -1));
}

TEST(BotMovement, ARangeTwoHunterHeadsForItsTargetAroundARefusedSquare) {
    for (bool red : {true, false}) {
        CTestWorld world(red);
        CGroup* bot = PlaceBot(world, {5, 4}, {.range = 2, .hunt = 5});
        bot->PutTargetSquare(world.Square(5, 7));
        EXPECT_EQ(Plan(world, bot), CPoint(5, 6)) << "straight on, red " << red;
        bot->CancelMove();
        // A town on the way costs the monsters 100 more: they go round it, two steps of cost 1 or one
        // diagonal step of cost 2.
        world.BuildStructure(-1, {5, 5});
        const CPoint step = Plan(world, bot);
        EXPECT_NE(step, CPoint(5, 5)) << red;
        EXPECT_EQ(step.y, 5) << red;
        EXPECT_EQ(std::abs(step.x - 5), 1) << red;
    }
}

TEST(BotMovement, TheSamePlanFromTheRedAndTheBlueClient) {
    auto plan = [](bool red) {
        CTestWorld world(red);
        world.PlaceRecruits(0, {4, 8}, 3);
        world.PlaceRecruits(1, {8, 8}, 1);
        CGroup* bot = PlaceBot(world, {6, 5}, {.range = 2, .hunt = 3, .priority = 1, .huntRange = 6});
        std::vector<CPoint> steps;
        for (int i = 0; i < 3; ++i) {
            steps.push_back(Plan(world, bot));
            bot->PlaceOn(bot->GetGroupMove()->GetToSquare());
            bot->CancelMove();
        }
        return steps;
    };
    const std::vector<CPoint> red = plan(true);
    EXPECT_EQ(red, plan(false));
    // Priority 1: toward the three recruits rather than the one.
    EXPECT_LT(Distance(red.back(), {4, 8}), Distance(red.back(), {8, 8}));
}

TEST(BotMovement, AHostileOrOutsizedOrWrongKindOfPreyIsNoTarget) {
    CTestWorld world;
    world.PlaceRecruits(0, {5, 7}, 3);
    CGroup* bot = PlaceBot(world, {5, 5}, {.range = 1, .priority = 1, .huntRange = 4});
    const MoveDescript d = bot->GetMoveDesc();
    EXPECT_TRUE(bot->IsTargetSquare(world.Square(5, 6), d, nullptr));
    MoveDescript small = d;
    small.m_largestPrey = 2;
    EXPECT_FALSE(bot->IsTargetSquare(world.Square(5, 6), small, nullptr));
    MoveDescript monsters = d;
    monsters.m_preyKinds = 2;
    EXPECT_FALSE(bot->IsTargetSquare(world.Square(5, 6), monsters, nullptr));
    EXPECT_FALSE(bot->IsTargetSquare(world.Square(5, 5), d, nullptr));
    EXPECT_EQ(Plan(world, bot), CPoint(5, 6));
}

TEST(BotMovement, AGuardStaysInItsAreaAndAdoptsANewSquareWhenPushedOut) {
    CTestWorld world;
    CGroup* bot = PlaceBot(world, {5, 5}, {.range = 2, .hunt = 3});
    EXPECT_EQ(bot->SetBotMode(1), 2);
    EXPECT_EQ(bot->GetTargetSquare(), world.Square(5, 5));
    for (int i = 0; i < 4; ++i) {
        const CPoint step = Plan(world, bot);
        EXPECT_LE(std::max(std::abs(step.x - 5), std::abs(step.y - 5)), 1);
        bot->CancelMove();
    }
    bot->PlaceOn(world.Square(8, 8));
    Plan(world, bot);
    EXPECT_EQ(bot->GetTargetSquare(), world.Square(8, 8));
}

TEST(BotMovement, AGroupWaitsForItsTargetAboutToStepNextToIt) {
    CTestWorld world;
    world.Kernel().SetEdgePlayer(world.Red());
    CGroup* hunter = world.PlaceRecruits(0, {5, 5}, 1);
    CGroup* prey = world.PlaceGroup(2, {5, 7}, {Monster(1, 5)});
    prey->GetGroupMove()->SetToSquare(world.Square(5, 6));
    EXPECT_EQ(InterceptSquare(hunter, world.Square(5, 7)), world.Square(5, 6));
    prey->GetGroupMove()->SetToSquare(world.Square(6, 7));
    EXPECT_EQ(InterceptSquare(hunter, world.Square(5, 7)), nullptr);
    // The later group in the order of groups does not wait.
    prey->GetGroupMove()->SetToSquare(world.Square(5, 6));
    EXPECT_EQ(InterceptSquare(prey, world.Square(5, 5)), nullptr);
}

TEST(BotMovement, ATownHunterHeadsForASquareNextToTheTown) {
    CTestWorld world;
    world.BuildStructure(0, {5, 8}, kStructureTown);
    CGroup* bot = PlaceBot(world, {5, 5}, {.range = 1, .hunt = 2});
    EXPECT_EQ(Plan(world, bot), CPoint(5, 6));
    EXPECT_EQ(FindStructureNear(world.Square(5, 7), 12), world.Square(5, 8));
    EXPECT_EQ(FindStructureNear(world.Square(5, 7), 1), nullptr);
}

TEST(TargetAlgorithms, TheEdgeIsATargetOnlyThroughAUsableStep) {
    CTestWorld world;
    CGroup* group = world.PlaceRecruits(0, {5, 5}, 1);
    CEdgeTargeting* edge = GetEdgeTargeting();
    EXPECT_EQ(edge, GetEdgeTargeting());
    CSquare* rim = world.Square(4, 0);
    MoveCost refused;
    refused.m_penalty = 100;
    MoveCost usable;
    EXPECT_FALSE(edge->IsTarget(group, rim, &refused));
    EXPECT_TRUE(edge->IsTarget(group, rim, &usable));
    EXPECT_TRUE(edge->IsTarget(group, rim, nullptr));
    EXPECT_FALSE(edge->IsTarget(group, world.Square(5, 5), nullptr));
}

} // namespace
