#include "kestrane/world/board_neighbor.h"

#include <gtest/gtest.h>

#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/square.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/squarearray.h"

namespace {

// The board-view cells of the list after its head.
std::vector<CPoint> BoardCellsAfterHead(YDNode<CSquare>* head) {
    std::vector<CPoint> cells;
    for (YDNode<CSquare>* n = head->GetNext(); n; n = n->GetNext())
        cells.push_back(n->GetValue()->GetBoardViewPos());
    return cells;
}

TEST(BoardNeighbours, AdjacentSquaresOnTheRimInTableOrderOnBothClients) {
    for (bool red : {true, false}) {
        CTestWorld world(red);
        CSquare* origin = world.Square(4, 0); // the first square of the top row
        YDNode<CSquare> head(origin);
        EXPECT_EQ(AddAdjacentSquares(origin, &head), nullptr); // n = 0
        // (0, 1), then (0, -1) and (-1, 0) are off the board, then (1, 0).
        EXPECT_EQ(BoardCellsAfterHead(&head), (std::vector<CPoint>{{4, 1}, {5, 0}})) << red;
    }
}

TEST(BoardNeighbours, SurroundingAndOriginPutsTheOriginAfterTheFourthEntry) {
    struct Case {
        CPoint origin;
        std::vector<CPoint> cells; // after the head
    };
    const Case cases[] = {
        // In the middle: the first four surrounding cells, the origin, the other four.
        {{5, 5}, {{4, 4}, {4, 5}, {5, 4}, {4, 6}, {5, 5}, {6, 4}, {5, 6}, {6, 5}, {6, 6}}},
        // The top corner: of the first four only the fourth, (3, 1), is a square.
        {{4, 0}, {{3, 1}, {4, 0}, {4, 1}, {5, 0}, {5, 1}}},
        // The left corner: none of the first four is a square, so the origin comes right after the head.
        {{0, 4}, {{0, 4}, {1, 3}, {0, 5}, {1, 4}, {1, 5}}},
    };
    for (const Case& c : cases) {
        CTestWorld world;
        CSquare* origin = world.Square(c.origin);
        YDNode<CSquare> head(origin);
        YDNode<CSquare>* inserted = AddSurroundingAndOrigin(origin, &head);
        ASSERT_NE(inserted, nullptr);
        EXPECT_EQ(inserted->GetValue(), origin);
        EXPECT_EQ(BoardCellsAfterHead(&head), c.cells) << c.origin.x << "," << c.origin.y;
    }
}

TEST(BoardNeighbours, FacingsDirectionsAndPlayerOffsets) {
    CTestWorld world;
    CSquare* centre = world.Square(5, 5);
    struct Case {
        CPoint to;
        int facing;
    };
    const Case cases[] = {
        {{5, 5}, -1}, {{5, 4}, 0}, {{5, 3}, 0}, {{4, 4}, 0}, {{6, 5}, 1}, {{7, 5}, 1}, {{6, 4}, 1},
        {{5, 6}, 2},  {{6, 6}, 2}, {{5, 7}, 2}, {{4, 5}, 3}, {{4, 6}, 3}, {{3, 5}, 3}, {{8, 5}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FacingTowards(centre, world.Square(c.to)), c.facing) << c.to.x << "," << c.to.y;

    CGroup* group = world.PlaceGroup(0, {5, 5}, {Swordsman()});
    EXPECT_EQ(TurnGroupTowards(group, world.Square(4, 5)), 3);
    EXPECT_EQ(group->GetFacing(), 3);
    EXPECT_EQ(TurnGroupTowards(group, world.Square(9, 5)), -1);
    EXPECT_EQ(group->GetFacing(), 3);

    EXPECT_EQ(SquareInDirection(centre, 6), world.Square(3, 5));
    EXPECT_EQ(SquareInDirection(world.Square(4, 0), 1), nullptr);

    const int32_t down = 1 << 16; // (0, 1)
    EXPECT_EQ(SquareAtPlayerOffset(centre, down, world.Red()), world.Square(5, 6));
    EXPECT_EQ(SquareAtPlayerOffset(centre, down, world.Kernel().GetRemotePlayer()), world.Square(5, 4));
    const int32_t left = 0xFFFF; // (-1, 0)
    EXPECT_EQ(SquareAtPlayerOffset(centre, left, world.Red()), world.Square(4, 5));
}

} // namespace
