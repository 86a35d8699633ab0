/*
 * Checks filter words, gather types and the two-stage search against a CTestWorld, using counts
 * and exact cell orders. The plain board of 94 squares is the baseline from which most counts
 * follow. Lists are turned into board-view cells before they are compared, so one set of expected
 * cells can serve the red and the blue client.
 */
#include "kestrane/facades/squares_facade.h"

#include <gtest/gtest.h>

#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/squarearray.h"

namespace {

// GoogleTest builds a new fixture for each test, so groups and spells placed in one test are gone
// in the next.
class SquaresFacadeTest : public ::testing::Test {
protected:
    explicit SquaresFacadeTest(bool red = true) : m_world(red) {}
    // The board-view cells of a gathered list, in order (the list is freed).
    std::vector<CPoint> Cells(YDNode<CSquare>* list) {
        std::vector<CPoint> cells;
        for (CSquare* s : SquareListToVector(list))
            cells.push_back(s->GetBoardViewPos());
        return cells;
    }
    // Passes no context; tests that need a player, a spell or an origin for the filter make their
    // own calls.
    std::vector<CPoint> Gather(int type, CPoint origin, uint32_t flags, int* count = nullptr) {
        return Cells(GatherSquares(m_world.Game(), type, m_world.Square(origin), flags, nullptr, count));
    }
    CTestWorld m_world;
};

// One recruit group, one monster group and one square with a terrain spell are enough to give each
// word below a different share of the 94 squares.
TEST_F(SquaresFacadeTest, FilterWordsSelectTheSquaresTheyName) {
    m_world.PlaceRecruits(0, {5, 5}, 1);
    m_world.PlaceGroup(1, {6, 5}, {Monster(2, 8)});
    CSquare* forest = m_world.Square(4, 5);
    // This is the one square that 0x800 selects below, and the one missing from the 93 that
    // exclude it.
    forest->AppendEnchantment(new CTestTerrainSpell(m_world.Red(), 4104, 1));
    SGatherContext red(m_world.Red());
    SGatherContext nobody;
    auto count = [&](uint32_t flags, const SGatherContext* context) {
        return CountBoardSquares(m_world.Game(), flags, context);
    };
    EXPECT_EQ(count(0, nullptr), 94);
    EXPECT_EQ(count(kSqGroup, nullptr), 2);
    EXPECT_EQ(count(kSqGroup | kSqOwn, &red), 1);
    EXPECT_EQ(count(kSqGroup | kSqOwn, &nobody), 2); // no player: the owner test is off
    EXPECT_EQ(count(kSqGroup | kSqNoMonsterGroup, nullptr), 1);
    EXPECT_EQ(count(kSqGroup | kSqNoRecruitGroup, nullptr), 1);
    // 94 squares less the two that hold a group.
    EXPECT_EQ(count(kSqNoGroup, nullptr), 92);
    EXPECT_EQ(count(kSqSelectTerrain | 0x800, nullptr), 1);
    EXPECT_EQ(count(kSqExcludeTerrain | 0x800, nullptr), 93);
    EXPECT_EQ(count(kSqSelectTerrain | 0x200, nullptr), 93); // a square without terrain counts as Plains
    // Two ring bits in one word are alternatives. No square lies in both rings, so the joint count
    // is the plain sum of the two.
    EXPECT_EQ(count(kSqRing0 | (kSqRing0 << 5), nullptr),
              CountBoardSquares(m_world.Game(), kSqRing0, nullptr) +
                  CountBoardSquares(m_world.Game(), kSqRing0 << 5, nullptr));
    // A square off the board fails even the empty word; classifying it gives 0, a null square the word.
    CSquare* dead = m_world.Game().DeadSquare();
    EXPECT_FALSE(SquareMatchesFilter(dead, 0, nullptr));
    EXPECT_EQ(ClassifySquare(dead, kSqGroup, nullptr), 0u);
    EXPECT_EQ(ClassifySquare(nullptr, kSqGroup, nullptr), kSqGroup);
}

TEST_F(SquaresFacadeTest, RowAndColumnOfTheOrigin) {
    SGatherContext context(m_world.Red());
    context.m_origin = m_world.Square(5, 5);
    // Column and row together also widen the choice: a square passes when either of them matches.
    for (CSquare* s : GatherBoardSquareVector(m_world.Game(), kSqSameColumn | kSqSameRow, &context))
        EXPECT_TRUE(s->GetX() == 5 || s->GetY() == 5);
    const int both = CountBoardSquares(m_world.Game(), kSqSameColumn | kSqSameRow, &context);
    const int column = CountBoardSquares(m_world.Game(), kSqSameColumn, &context);
    const int row = CountBoardSquares(m_world.Game(), kSqSameRow, &context);
    // The origin lies in both the column and the row and would otherwise be counted twice.
    EXPECT_EQ(both, column + row - 1);
    // Not adjacent: the origin and its four neighbours go.
    EXPECT_EQ(CountBoardSquares(m_world.Game(), kSqNotAdjacent, &context), 94 - 5);
}

TEST_F(SquaresFacadeTest, ClassifyingASquareDescribesItsGroupAndTerrain) {
    m_world.PlaceGroup(1, {6, 5}, {Monster(2, 8)});
    SGatherContext red(m_world.Red());
    const uint32_t word = ClassifySquare(m_world.Square(6, 5), kSqGroup | kSqSelectTerrain, &red);
    // The two bits asked for stay. The monster group adds the no-recruit bit, its owner differs
    // from the context's player, and 0x200 is the bit of a square without terrain.
    EXPECT_EQ(word, kSqGroup | kSqSelectTerrain | kSqNoRecruitGroup | kSqNotOwn | 0x200);
}

TEST_F(SquaresFacadeTest, NeighbourTypesListTheirShapesInOrder) {
    // A value no gatherer would report, so that type 0 can be seen to leave it untouched.
    int count = -7;
    EXPECT_TRUE(Gather(kGatherNone, {5, 5}, 0, &count).empty());
    EXPECT_EQ(count, -7);
    const std::vector<CPoint> cross = Gather(kGatherCross, {5, 5}, 0, &count);
    EXPECT_EQ(cross, (std::vector<CPoint>{{5, 6}, {5, 4}, {5, 5}, {4, 5}, {6, 5}}));
    EXPECT_EQ(count, 5);
    const std::vector<CPoint> block = Gather(kGatherBlock, {5, 5}, 0, &count);
    ASSERT_EQ(block.size(), 9u);
    // The origin stands in the middle of the nine, after four neighbours.
    EXPECT_EQ(block[4], CPoint(5, 5));
    EXPECT_EQ(count, 9);
    const std::vector<CPoint> block5 = Gather(kGatherBlock5, {5, 5}, 0, &count);
    EXPECT_EQ(block5.size(), 25u);
    EXPECT_EQ(count, 25);
}

TEST_F(SquaresFacadeTest, TheRegionStartsAtTheOriginAndHoldsEachSquareOnce) {
    // Everything blocked: only the origin.
    int count = 0;
    // The board holds no groups, so every neighbour fails the word, while the origin is taken
    // without a test.
    EXPECT_EQ(Gather(kGatherRegion, {5, 5}, kSqGroup, &count), (std::vector<CPoint>{{5, 5}}));
    EXPECT_EQ(count, 1);
    std::vector<CPoint> all = Gather(kGatherRegion, {5, 5}, 0, &count);
    EXPECT_EQ(count, 94);
    // Sorting brings equal cells together; unique then returns the end only if there was no
    // repeat.
    std::sort(all.begin(), all.end(), [](CPoint a, CPoint b) { return a.y * 16 + a.x < b.y * 16 + b.x; });
    EXPECT_EQ(std::unique(all.begin(), all.end()), all.end());
    // A second byte drops the squares carrying the context's spell; without it they stay.
    m_world.Square(5, 6)->AppendEnchantment(new CTestSquareSpell(m_world.Red(), 77, nullptr));
    SGatherContext context(m_world.Red());
    context.m_spellId = 77;
    int filtered = 0;
    // 0x120 is the skip-spell flag 0x100 plus the region type 32.
    YDNode<CSquare>* list =
        GatherSquares(m_world.Game(), 0x120, m_world.Square(5, 5), 0, &context, &filtered);
    YDNode<CSquare>::DeleteList(list);
    // 94 less the single square that carries spell 77.
    EXPECT_EQ(filtered, 93);
}

// Two stages, each square once, in the order first found: the groups in board order, then the four
// neighbours of each in their own order. Both clients find the same board-view cells in the same order.
TEST(SquaresAround, TheSecondStageKeepsTheOrderItFirstFoundOnBothClients) {
    // The groups are met as (8, 3), (5, 5), (7, 5), (5, 6) and add 4, 3, 3 and 3 squares. (5, 5)
    // and (5, 6) drop each other as occupied, and (7, 5) meets (6, 5) a second time, so 13 remain.
    const std::vector<CPoint> expected = {{8, 4}, {8, 2}, {7, 3}, {9, 3}, {5, 4}, {4, 5}, {6, 5},
                                          {7, 6}, {7, 4}, {8, 5}, {5, 7}, {4, 6}, {6, 6}};
    for (bool red : {true, false}) {
        CTestWorld world(red);
        // Placed in another order than the board walk meets them, so the expected cells cannot
        // come from the order of placement.
        for (CPoint cell : {CPoint(5, 6), CPoint(7, 5), CPoint(5, 5), CPoint(8, 3)})
            world.PlaceRecruits(0, cell, 1);
        int count = -1;
        std::vector<CPoint> cells;
        for (CSquare* s : GatherSquaresAround(world.Game(), kGatherBoard, kSqGroup, kGatherAdjacent,
                                              kSqNoGroup, nullptr, nullptr, &count))
            cells.push_back(s->GetBoardViewPos());
        EXPECT_EQ(cells, expected) << (red ? "red" : "blue");
        EXPECT_EQ(count, 13);
        // An outer stage that finds nothing finds nothing around it.
        count = -1;
        // No square both has and lacks a group, so the outer list is null and the count must still
        // be written as 0.
        EXPECT_TRUE(GatherSquaresAround(world.Game(), kGatherBoard, kSqGroup | kSqNoGroup, kGatherAdjacent, 0,
                                        nullptr, nullptr, &count)
                        .empty());
        EXPECT_EQ(count, 0);
    }
}

// Runs the same fixture with the blue player as the local one.
class SquaresFacadeBlueTest : public SquaresFacadeTest {
protected:
    SquaresFacadeBlueTest() : SquaresFacadeTest(false) {}
};

TEST_F(SquaresFacadeBlueTest, TheBlueClientGathersTheSameSquaresInTheSameOrder) {
    int count = 0;
    EXPECT_EQ(Gather(kGatherCross, {5, 5}, 0, &count),
              (std::vector<CPoint>{{5, 6}, {5, 4}, {5, 5}, {4, 5}, {6, 5}}));
    const std::vector<CPoint> board = Cells(GatherBoardSquares(m_world.Game(), nullptr, 0, nullptr, nullptr));
    // The walk starts in row 0 and ends in row 11 of the board view, for the blue client too.
    EXPECT_EQ(board.front(), CPoint(4, 0));
    EXPECT_EQ(board.back(), CPoint(7, 11));
}

} // namespace
