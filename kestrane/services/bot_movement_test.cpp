/*
 * Plans moves for computer-controlled groups on small boards and checks the chosen square, the
 * number of generator draws and the questions put to spells along the way. Most tests place a
 * group with PlaceBot and run Plan, which leaves the planned move on the group, so a test that
 * plans again for the same group cancels the move first. Boards are compared by board-view cell,
 * which lets a plan made by the red client be matched against the blue one's. The hunts near the
 * end are run twice, with and without the cost trace, and must agree in both steps and draws.
 */
#include "kestrane/services/bot_movement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/target_algorithms.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

// A neutral monster group under the computer's control at a board-view cell, with its own move description.
struct SBot {
    // The cost one move may spend: 2 covers two steps of cost 1 or one diagonal of cost 2, and 0
    // keeps the group on its square.
    int range = 1;
    // With 0 here and the default priority the planner makes no plan at all.
    int hunt = 0;
    int priority = 9;
    int huntRange = 0;
    // With 1 a group of recruits counts as prey, with 2 it does not.
    int preyKinds = 1;
    // Compared with the size of the prey: three recruits pass a limit of 8 and fail a limit of 2.
    int largestPrey = 8;
};

// The default description yields no plan, so a test names just the fields its case depends on.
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
    // Searches the board because the answer must be in view coordinates; a null square matches
    // nothing and ends as (-1, -1).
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
    // A group that chose to stay yields its own cell here, which keeps staying distinct from
    // having no plan.
    return CellOf(world, group->GetGroupMove()->GetToSquare());
}

// Counts orthogonal steps, so a diagonal neighbour is 2 away and a result of 1 proves an
// orthogonal one.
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
    // The costs worked out for the plan must not stay on the group afterwards.
    EXPECT_TRUE(bot->GetMoveCosts().empty());
}

TEST(BotMovement, RangeZeroNeverLeavesTheSquareAndNoRuleMakesNoPlan) {
    CTestWorld world;
    CGroup* still = PlaceBot(world, {5, 5}, {.range = 0, .hunt = 3});
    EXPECT_EQ(Plan(world, still), CPoint(5, 5));
    // Staying is still a plan: PlanBotMove succeeds and the move points at the group's own square.
    EXPECT_TRUE(still->GetGroupMove()->IsStationary());
    CGroup* idle = PlaceBot(world, {7, 7}, {});
    EXPECT_EQ(Plan(world, idle), CPoint(-1, -1));
}

TEST(BotMovement, ARangeTwoHunterHeadsForItsTargetAroundARefusedSquare) {
    for (bool red : {true, false}) {
        CTestWorld world(red);
        CGroup* bot = PlaceBot(world, {5, 4}, {.range = 2, .hunt = 5});
        bot->PutTargetSquare(world.Square(5, 7));
        // Two steps of cost 1 use up the range of 2 and end one short of the target at (5, 7).
        EXPECT_EQ(Plan(world, bot), CPoint(5, 6)) << "straight on, red " << red;
        // Clears the first plan so that the second is made from (5, 4) with the town in place.
        bot->CancelMove();
        // A town on the way costs the monsters 100 more: they go round it, two steps of cost 1 or one
        // diagonal step of cost 2.
        world.BuildStructure(-1, {5, 5});
        const CPoint step = Plan(world, bot);
        EXPECT_NE(step, CPoint(5, 5)) << red;
        // Together the three checks leave (4, 5) and (6, 5), the two squares beside the town.
        EXPECT_EQ(step.y, 5) << red;
        EXPECT_EQ(std::abs(step.x - 5), 1) << red;
    }
}

TEST(BotMovement, TheSamePlanFromTheRedAndTheBlueClient) {
    auto plan = [](bool red) {
        CTestWorld world(red);
        world.PlaceRecruits(0, {4, 8}, 3);
        world.PlaceRecruits(1, {8, 8}, 1);
        // The start is 5 from either group of recruits by Distance, so the last check shows a
        // preference and not a head start.
        CGroup* bot = PlaceBot(world, {6, 5}, {.range = 2, .hunt = 3, .priority = 1, .huntRange = 6});
        std::vector<CPoint> steps;
        for (int i = 0; i < 3; ++i) {
            steps.push_back(Plan(world, bot));
            // The planned square has to be read before the move is cancelled in the next line.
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
    // A local copy: the variants below change one field each, and the bot's own description stays
    // as it was for the final plan.
    const MoveDescript d = bot->GetMoveDesc();
    // The target is the square from which the prey at (5, 7) can be reached, not the prey's own
    // square.
    EXPECT_TRUE(bot->IsTargetSquare(world.Square(5, 6), d, nullptr));
    MoveDescript small = d;
    small.m_largestPrey = 2;
    EXPECT_FALSE(bot->IsTargetSquare(world.Square(5, 6), small, nullptr));
    MoveDescript monsters = d;
    monsters.m_preyKinds = 2;
    EXPECT_FALSE(bot->IsTargetSquare(world.Square(5, 6), monsters, nullptr));
    // The bot's own square is 2 away from the recruits, so it does not qualify.
    EXPECT_FALSE(bot->IsTargetSquare(world.Square(5, 5), d, nullptr));
    EXPECT_EQ(Plan(world, bot), CPoint(5, 6));
}

TEST(BotMovement, AGuardStaysInItsAreaAndAdoptsANewSquareWhenPushedOut) {
    CTestWorld world;
    CGroup* bot = PlaceBot(world, {5, 5}, {.range = 2, .hunt = 3});
    EXPECT_EQ(bot->SetBotMode(1), 2);
    // The guard mode takes the square the group stands on as the centre of its area.
    EXPECT_EQ(bot->GetTargetSquare(), world.Square(5, 5));
    // The group is not moved between plans, so the loop samples four choices from the same square
    // as the generator advances.
    for (int i = 0; i < 4; ++i) {
        const CPoint step = Plan(world, bot);
        // A range of 2 would reach (5, 7), but the guard's area ends one square from its centre,
        // diagonals included.
        EXPECT_LE(std::max(std::abs(step.x - 5), std::abs(step.y - 5)), 1);
        bot->CancelMove();
    }
    // Three squares off on both axes puts the group outside its area, and the next plan makes (8,
    // 8) the new centre.
    bot->PlaceOn(world.Square(8, 8));
    Plan(world, bot);
    EXPECT_EQ(bot->GetTargetSquare(), world.Square(8, 8));
}

TEST(BotMovement, AGroupWaitsForItsTargetAboutToStepNextToIt) {
    CTestWorld world;
    // The wait applies when the hunter precedes the prey in the order of groups, so the edge
    // player is set before either is asked.
    world.Kernel().SetEdgePlayer(world.Red());
    CGroup* hunter = world.PlaceRecruits(0, {5, 5}, 1);
    CGroup* prey = world.PlaceGroup(2, {5, 7}, {Monster(1, 5)});
    prey->GetGroupMove()->SetToSquare(world.Square(5, 6));
    // The prey is about to enter (5, 6), next to the hunter at (5, 5), so that is where to wait.
    EXPECT_EQ(InterceptSquare(hunter, world.Square(5, 7)), world.Square(5, 6));
    // This square is 3 from the hunter, too far for waiting to bring them together.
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
    // One step toward (5, 7), the square in front of the town at (5, 8).
    EXPECT_EQ(Plan(world, bot), CPoint(5, 6));
    EXPECT_EQ(FindStructureNear(world.Square(5, 7), 12), world.Square(5, 8));
    // The town's kind shares a bit with 12 and none with 1, so this mask finds nothing.
    EXPECT_EQ(FindStructureNear(world.Square(5, 7), 1), nullptr);
}

// A spell on the square that hears every step planned from it and answers as the script says.
int CountAsks(const std::vector<std::string>& log) {
    // Matches whole log entries; 900 is the number the test spell is created with.
    return static_cast<int>(std::count(log.begin(), log.end(), "OnPlanExit:900"));
}

TEST(BotMovement, AHunterOfAnySquareAsksAboutItsNeighboursOnly) {
    for (bool refuseAll : {false, true}) {
        CTestWorld world;
        CGroup* bot = PlaceBot(world, {5, 5}, {.range = 1, .hunt = 3, .priority = 1});
        std::vector<std::string> log;
        STestSpellScript script;
        script.log = &log;
        // Makes the script refuse each step out of the square.
        if (refuseAll)
            script.answers[17] = 1;
        // Cast on the bot's own square, so it is asked about the steps that leave (5, 5).
        ASSERT_NE(CastSpellOnSquare(new CTestSquareSpell(world.Red(), 900, &script), world.Square(5, 5),
                                    nullptr, 0),
                  nullptr);
        const CPoint step = Plan(world, bot);
        // With every step refused no square is within reach.
        EXPECT_EQ(Distance(step, {5, 5}), refuseAll ? 0 : 1) << refuseAll;
        // One question for each orthogonal neighbour, and refusals must not cause further ones.
        EXPECT_EQ(CountAsks(log), 4) << refuseAll;
    }
}

// The plans a hunter makes step after step, with the draws they took: with the trace on, every map is built
// whole, so the two runs show that the map cut short after the first ring chooses as the whole one does.
struct SHuntBoard {
    const char* name;
    SBot bot;
    CPoint start;
    std::vector<CPoint> structures;
    bool guard = false;
    // A negative x means that no target square is set on the group.
    CPoint target{-1, -1};
};

// Records the running draw total beside each step, so one extra or missing draw shows up even when
// the squares agree.
std::vector<std::pair<CPoint, int>> HuntSteps(const SHuntBoard& board, bool red, bool trace) {
    CTestWorld world(red);
    for (CPoint cell : board.structures)
        world.BuildStructure(-1, cell);
    CGroup* bot = PlaceBot(world, board.start, board.bot);
    if (board.guard)
        bot->SetBotMode(1);
    if (board.target.x >= 0)
        bot->PutTargetSquare(world.Square(board.target.x, board.target.y));
    bot->SetMoveCostTrace(trace);
    // Held in an optional so that the capture spans all six plans of a traced run and is not
    // created in an untraced one.
    std::optional<orbtest::LogCapture> capture;
    if (trace)
        capture.emplace(kLogTrace);
    std::vector<std::pair<CPoint, int>> steps;
    for (int i = 0; i < 6; ++i) {
        const CPoint step = Plan(world, bot);
        steps.emplace_back(step, bot->GetRandomizer()->GetRollCount());
        // A group without a plan stays where it is, and the failed attempt is still recorded.
        if (step.x >= 0)
            bot->PlaceOn(bot->GetGroupMove()->GetToSquare());
        bot->CancelMove();
    }
    return steps;
}

TEST(BotMovement, AHunterOfAnySquareChoosesAsOnTheWholeMap) {
    // The structures refuse some or all of the first ring: three towns leave (5, 6) as the one way
    // out, and four leave none.
    const std::vector<SHuntBoard> boards = {
        {"open", {.range = 1, .hunt = 3, .priority = 1}, {5, 5}, {}},
        {"edge", {.range = 1, .hunt = 4, .priority = 9}, {0, 5}, {}},
        {"one way out", {.range = 1, .hunt = 3, .priority = 1}, {5, 5}, {{5, 4}, {4, 5}, {6, 5}}},
        {"walled in", {.range = 1, .hunt = 3, .priority = 1}, {5, 5}, {{5, 4}, {4, 5}, {6, 5}, {5, 6}}},
        {"diagonals", {.range = 2, .hunt = 3, .priority = 1}, {5, 5}, {{5, 4}, {6, 5}}},
        {"guard", {.range = 2, .hunt = 4, .priority = 1}, {3, 3}, {{3, 2}}, true},
        // Hunts that take some squares only need the whole map.
        {"town", {.range = 1, .hunt = 2, .priority = 1}, {5, 5}, {{5, 9}}},
        {"target", {.range = 2, .hunt = 5, .priority = 1}, {2, 2}, {{3, 3}}, false, {8, 9}},
    };
    for (const SHuntBoard& board : boards)
        for (bool red : {true, false})
            EXPECT_EQ(HuntSteps(board, red, false), HuntSteps(board, red, true))
                << board.name << ", red " << red;
}

TEST(TargetAlgorithms, TheEdgeIsATargetOnlyThroughAUsableStep) {
    CTestWorld world;
    CGroup* group = world.PlaceRecruits(0, {5, 5}, 1);
    CEdgeTargeting* edge = GetEdgeTargeting();
    // Both calls hand out the same object, so callers share it.
    EXPECT_EQ(edge, GetEdgeTargeting());
    CSquare* rim = world.Square(4, 0);
    MoveCost refused;
    // A penalty of 100 makes the step unusable, which rules out a rim square that would otherwise
    // qualify.
    refused.m_penalty = 100;
    MoveCost usable;
    EXPECT_FALSE(edge->IsTarget(group, rim, &refused));
    EXPECT_TRUE(edge->IsTarget(group, rim, &usable));
    // Without a cost the position alone decides.
    EXPECT_TRUE(edge->IsTarget(group, rim, nullptr));
    EXPECT_FALSE(edge->IsTarget(group, world.Square(5, 5), nullptr));
}

} // namespace
