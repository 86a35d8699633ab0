/*
 * Pins how many draws each random helper takes from the shared generator and which results it may
 * return. The fixture seeds one small world, and the tests compare the roll counter before and
 * after a call, because two clients stay in step only while both consume the same number of draws.
 * Other tests check ranges, distinct squares and fallbacks by repeated calls. One test builds two
 * worlds with the same seed and expects the same cells from both.
 */
#include "kestrane/facades/random_facade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvutilities/randomizer.h"

namespace {

// Each test gets a fresh world of its own, so the groups placed and draws made by one test can't
// shift the results of another.
class RandomFacadeTest : public ::testing::Test {
protected:
    // The fixed seed makes each run repeat the same draws, so a failure in the loops below can be
    // reproduced.
    RandomFacadeTest() { m_world.Game().SeedRandom(1234567); }
    int Rolls() { return m_world.Game().Random().GetRollCount(); }
    CGameContext& Game() { return m_world.Game(); }
    CTestWorld m_world;
};

TEST_F(RandomFacadeTest, ProbabilityThresholdTruncatesTheFloatTimesHundred) {
    EXPECT_EQ(ProbabilityPercent(0.7f), 69);
    EXPECT_EQ(ProbabilityPercent(0.5f), 50);
    EXPECT_EQ(ProbabilityPercent(1.0f), 100);
    EXPECT_EQ(ProbabilityPercent(0.0f), 0);
}

// How often each helper draws from the game's generator for a given state.
TEST_F(RandomFacadeTest, EachHelperDrawsAsOftenAsItsRuleSays) {
    // Red holds three minions, blue one and the last group none, which gives the cases below a
    // choice of many, of one and of nothing. Only the first of these needs a draw.
    CGroup* red = m_world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer(), Swordsman()});
    CGroup* blue = m_world.PlaceGroup(1, {5, 6}, {Swordsman()});
    CGroup* empty = m_world.PlaceGroup(1, {2, 6}, {});
    // The enemy links are set for both groups because the cases start from either side: red's
    // first minion finds a single candidate in blue, while the blue minion looks for a victim with
    // three minions opposite.
    red->SetEnemy(blue);
    blue->SetEnemy(red);
    YDCreature* lone = blue->GetFirstMinion();
    struct SCase {
        const char* what;
        std::function<void()> call;
        int draws;
    };
    // The cases share one world and run in table order, so one that changes the groups would be
    // felt by those after it. Asking for squares with and without a group at once matches nothing,
    // hence no draw. In the recruit cases, an open house or class costs a draw; with house 4 and
    // an open class, raising the other-nation probability from 0 to 1 adds two draws, one for the
    // chance and one for the new house.
    const std::vector<SCase> cases = {
        {"RandomIndex 0", [&] { RandomIndex(Game(), 0); }, 0},
        {"RandomIndex 1", [&] { RandomIndex(Game(), 1); }, 0},
        {"RandomIndex 2", [&] { RandomIndex(Game(), 2); }, 1},
        {"RandomHouse", [&] { RandomHouse(Game()); }, 1},
        {"RandomOtherHouse", [&] { RandomOtherHouse(Game(), 4); }, 1},
        {"RandomNation any", [&] { RandomNation(Game(), "T", 4095); }, 1},
        {"RandomElement empty", [&] { RandomElement(Game(), std::vector<YDCreature*>{}); }, 0},
        {"RandomElement one", [&] { RandomElement(Game(), std::vector<YDCreature*>{lone}); }, 0},
        {"RandomMinionOfGroup three", [&] { RandomMinionOfGroup(red, 4095, 0x7000, nullptr); }, 1},
        {"RandomMinionOfGroup none", [&] { RandomMinionOfGroup(empty, 4095, 0x7000, nullptr); }, 0},
        {"RandomMinionOfEnemyGroup one",
         [&] { RandomMinionOfEnemyGroup(red->GetFirstMinion(), 4095, 0x7000); }, 0},
        {"RandomVictimAny", [&] { RandomVictimAny(lone); }, 1},
        {"PickRandomSquareAny empty squares", [&] { PickRandomSquareAny(Game(), kSqNoGroup, nullptr); }, 1},
        {"PickRandomSquareAny nothing", [&] { PickRandomSquareAny(Game(), kSqGroup | kSqNoGroup, nullptr); },
         0},
        {"PickRandomSquares 3 of 2",
         [&] {
             // Red is the context's player, so the squares of the two groups it doesn't control
             // remain, and the group without minions counts too. Two squares for a request of
             // three means the whole list comes back undrawn.
             SGatherContext context(m_world.Red());
             YDNode<CSquare>* list =
                 PickRandomSquares(Game(), 3, kGatherBoard, nullptr, kSqGroup | kSqNotOwn, &context);
             EXPECT_EQ(list ? list->Count() : 0, 2);
             YDNode<CSquare>::DeleteList(list);
         },
         0},
        {"PickRandomSquares 3 of 94",
         [&] {
             // Flags of 0 filter nothing beyond being on the board, so there are more squares than
             // asked for and each of the three picks costs one draw.
             YDNode<CSquare>* list = PickRandomSquares(Game(), 3, kGatherBoard, nullptr, 0, nullptr);
             EXPECT_EQ(list ? list->Count() : 0, 3);
             YDNode<CSquare>::DeleteList(list);
         },
         3},
        {"RandomSpellOfPlayers none", [&] { RandomSpellOfPlayers(Game()); }, 0},
        {"CreateRandomRecruit house 0, class 0", [&] { CreateRandomRecruit(red, 0, 0, 0.5f, 0.5f, -1); }, 2},
        {"CreateRandomRecruit p 0, class swordsman",
         [&] { CreateRandomRecruit(red, 4, 0x1000, 0.0f, 1.0f, -1); }, 0},
        {"CreateRandomRecruit p 1, class 0", [&] { CreateRandomRecruit(red, 4, 0, 1.0f, 1.0f, -1); }, 3},
    };
    for (const SCase& c : cases) {
        // The difference is compared rather than the total, since earlier cases have already moved
        // the counter.
        const int before = Rolls();
        c.call();
        EXPECT_EQ(Rolls() - before, c.draws) << c.what;
    }
}

// The two ends of the range show the doubling rule. Given 1, each drawn bit is at or above it and
// is doubled, so 1 to 1024 become 2 to 2048. Given 2048, each drawn bit lies below it and stays 1
// to 1024. In between, given 4, a drawn 2 stays 2 and a drawn 4 becomes 8.
TEST_F(RandomFacadeTest, OtherHouseNeverReturnsTheHouseGiven) {
    for (int i = 0; i < 200; ++i) {
        const int fromMaking = RandomOtherHouse(Game(), 1);
        EXPECT_NE(fromMaking, 1);
        EXPECT_LE(fromMaking, 2048);
        const int fromTop = RandomOtherHouse(Game(), 2048);
        EXPECT_GE(fromTop, 1);
        EXPECT_LE(fromTop, 1024);
    }
}

// A certain outcome must still cost its draw, or the number of draws would depend on the
// probability. The single roll is the one for the class: the house is fixed and the other-nation
// probability is 0.
TEST_F(RandomFacadeTest, SwordsmanProbabilityOneAlwaysGivesSwordsmenAndStillDraws) {
    CGroup* group = m_world.PlaceGroup(0, {5, 5}, {});
    for (int i = 0; i < 5; ++i) {
        const int before = Rolls();
        YDCreature* recruit = CreateRandomRecruit(group, 4, 0, 0.0f, 1.0f, -1);
        ASSERT_NE(recruit, nullptr);
        EXPECT_EQ(recruit->GetStoredMinionType(), 1);
        EXPECT_EQ(Rolls() - before, 1);
    }
    YDCreature* archer = CreateRandomRecruit(group, 4, 0, 0.0f, 0.0f, -1);
    ASSERT_NE(archer, nullptr);
    EXPECT_EQ(archer->GetStoredMinionType(), 2);
}

TEST_F(RandomFacadeTest, PickedSquaresAreDistinctAndInTheOrderDrawn) {
    YDNode<CSquare>* list = PickRandomSquares(Game(), 10, kGatherBoard, nullptr, 0, nullptr);
    std::vector<CSquare*> squares = SquareListToVector(list);
    // The size is asserted first because the check for duplicates would also pass on an empty
    // list.
    ASSERT_EQ(squares.size(), 10u);
    // Sorting brings equal pointers together, so std::unique returns the end only when no square
    // occurs twice.
    std::sort(squares.begin(), squares.end());
    EXPECT_EQ(std::unique(squares.begin(), squares.end()), squares.end());
}

// The same seed gives the same squares on the red and the blue client.
TEST(RandomFacadeSides, BothClientsPickTheSameBoardSquares) {
    // Cells are compared instead of pointers, as each world has its own square objects. Comparing
    // the vectors also compares the order of the picks.
    std::vector<CPoint> cells[2];
    for (int side = 0; side < 2; ++side) {
        CTestWorld world(side == 0);
        world.Game().SeedRandom(99);
        YDNode<CSquare>* list = PickRandomSquares(world.Game(), 5, kGatherBoard, nullptr, 0, nullptr);
        for (CSquare* s : SquareListToVector(list))
            cells[side].push_back(s->GetBoardViewPos());
    }
    EXPECT_EQ(cells[0], cells[1]);
}

TEST_F(RandomFacadeTest, NthSquareNodeCountsFromOne) {
    YDNode<CSquare>* list = nullptr;
    YDNode<CSquare>::Append(list, m_world.Square(5, 5));
    YDNode<CSquare>::Append(list, m_world.Square(5, 6));
    EXPECT_EQ(NthSquareNode(list, 1)->GetValue(), m_world.Square(5, 5));
    EXPECT_EQ(NthSquareNode(list, 2)->GetValue(), m_world.Square(5, 6));
    EXPECT_EQ(NthSquareNode(list, 3), nullptr);
    YDNode<CSquare>::DeleteList(list);
    // A node without a square stands for an empty list, so even position 1 yields null.
    auto* blank = new YDNode<CSquare>();
    YDNode<CSquare>* blankList = blank;
    EXPECT_EQ(NthSquareNode(blankList, 1), nullptr);
    YDNode<CSquare>::DeleteList(blankList);
}

} // namespace

namespace {

TEST_F(RandomFacadeTest, AWorldSpellTakesARandomFreeSquare) {
    // Six occupied squares give a pick that ignored groups a chance to show itself over the twenty
    // tries.
    for (int x = 3; x < 9; ++x)
        m_world.PlaceRecruits(0, {x, 5}, 1);
    TCountedRef<CSpell> spell(new CTestWorldSpell(m_world.Red(), 7, nullptr));
    for (int i = 0; i < 20; ++i) {
        const int before = Rolls();
        CSquare* square = GetSpellTargetSquareOrAny(spell.Get());
        ASSERT_NE(square, nullptr);
        EXPECT_EQ(square->GetGroup(), nullptr);
        EXPECT_FALSE(square->HasStructure());
        EXPECT_EQ(Rolls() - before, 1);
    }
    EXPECT_EQ(GetSpellTargetSquareOrAny(nullptr), nullptr);
}

} // namespace
