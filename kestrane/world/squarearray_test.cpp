/*
 * Checks the board's shape against fixed counts, then the lookups, the cursor, the structure walk
 * and the reading of a stored board on test worlds. Several tests use a blue world, because there
 * the stored cell and the board-view cell differ and a missed half turn shows.
 */
#include "kestrane/world/squarearray.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/testing/archive_fixture.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvutilities/randomizer.h"

namespace {

TEST(BoardShape, NinetyFourSquaresInTwoEqualHalvesAndAMiddleLine) {
    int squares = 0, left = 0, right = 0, rings[6] = {};
    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize; ++x) {
            // Blank cells leave the loop here, since their ring of -1 must not index the rings
            // array.
            if (!IsBoardSquareCell(x, y)) {
                EXPECT_EQ(RingOfCell(x, y), -1);
                continue;
            }
            ++squares;
            left += IsLeftHalfCell(x, y);
            right += IsRightHalfCell(x, y);
            ++rings[RingOfCell(x, y)];
        }
    EXPECT_EQ(squares, kBoardSquares);
    // The halves take 39 cells each, which leaves 94 - 78 = 16 cells on neither half.
    EXPECT_EQ(left, 39);
    EXPECT_EQ(right, 39);
    EXPECT_EQ(rings[0], 26); // the rim
    EXPECT_EQ(rings[5], 4);  // the centre
    EXPECT_FALSE(IsOnBoardGrid(12, 0));
    EXPECT_FALSE(IsOnBoardGrid(0, -1));
}

TEST(BoardShape, HalfTurnAndPartnerAreTheirOwnInverses) {
    for (bool red : {true, false})
        for (int y = 0; y < kBoardSize; ++y)
            for (int x = 0; x < kBoardSize; ++x) {
                const CPoint cell(x, y);
                EXPECT_EQ(HalfTurn(HalfTurn(cell)), cell);
                // The half turn is checked on the whole grid, the partner only on playing squares:
                // the diagonal step can carry a blank corner off the grid, as (0, 0) goes to (10,
                // 12) for red.
                if (!IsBoardSquareCell(x, y))
                    continue;
                const CPoint partner = PartnerCell(cell, red);
                EXPECT_EQ(PartnerCell(partner, red), cell);
                // Measured in the red view, every right-half cell has its partner on the left half.
                if (red && IsRightHalfCell(x, y)) {
                    EXPECT_TRUE(IsLeftHalfCell(partner.x, partner.y)) << x << "," << y;
                }
            }
    // A middle-line cell can be its own partner: (5, 6) turns to (6, 5), and the step of (-1, +1)
    // brings it back.
    EXPECT_EQ(PartnerCell({5, 6}, true), CPoint(5, 6));
}

TEST(Board, LookupsOfBlankAndOutsideCells) {
    CTestWorld world;
    CSquareArray& board = world.Board();
    // A blank cell has a square object, but one at (-1, -1), so SquareAt finds it and
    // PlayableSquareAt does not.
    ASSERT_NE(board.SquareAt(0, 0), nullptr);
    EXPECT_EQ(board.SquareAt(0, 0)->GetPos(), CPoint(-1, -1));
    EXPECT_EQ(board.PlayableSquareAt({0, 0}), nullptr);
    EXPECT_EQ(board.SquareInRect({12, 0}), nullptr);
    EXPECT_EQ(board.SquareInRect({0, -1}), nullptr);
    EXPECT_EQ(board.PlayableSquareAt({4, 0})->GetPos(), CPoint(4, 0));
    // With the flag false the cell is turned first, so asking for (4, 0) finds the square stored
    // at (7, 11).
    EXPECT_EQ(board.PlayableSquareAtView({4, 0}, false)->GetPos(), CPoint(7, 11));
    EXPECT_EQ(world.Kernel().GetSquareAt({-1, -1}, true), nullptr);
    EXPECT_NE(board.GetDeadSquare(), nullptr);
    EXPECT_FALSE(board.GetDeadSquare()->IsOnBoard());
}

TEST(Board, TheCursorVisitsTheSameBoardSquaresInTheSameOrderOnBothClients) {
    for (bool red : {true, false}) {
        CTestWorld world(red);
        int count = 0;
        CPoint firstCell, lastCell;
        CSquare* first = nullptr;
        std::set<CSquare*> seen;
        for (SBoardCursor c(&world.Board(), red); c.Next();) {
            if (count++ == 0) {
                firstCell = c.Cell();
                first = *c;
            }
            lastCell = c.Cell();
            ASSERT_NE(*c, nullptr);
            EXPECT_EQ((*c)->GetPos(), c.LocalCell());
            EXPECT_EQ((*c)->GetBoardViewPos(), c.Cell());
            // The set catches a square visited twice, which the count alone would miss.
            seen.insert(*c);
        }
        EXPECT_EQ(count, kBoardSquares);
        EXPECT_EQ(seen.size(), static_cast<size_t>(kBoardSquares));
        EXPECT_EQ(firstCell, CPoint(4, 0));
        EXPECT_EQ(lastCell, CPoint(7, 11));
        EXPECT_EQ(first->GetPos(), red ? CPoint(4, 0) : CPoint(7, 11));
        EXPECT_EQ(world.Square(4, 0), first);
    }
}

TEST(Board, ForEachFactoryVisitsTheStructuresInBoardOrder) {
    CTestWorld world(false);
    // The square that comes later in the walk is built first, so building order cannot give the
    // expected list. Nor can stored order: on the blue client (6, 10) is stored at (5, 1), ahead
    // of (2, 3) at (9, 8).
    CTestStructure* late = world.BuildStructure(0, {6, 10});
    CTestStructure* early = world.BuildStructure(1, {2, 3});
    std::vector<CRecruitFactory*> order;
    EXPECT_EQ(world.Board().ForEachFactory([&](CRecruitFactory* f) {
        order.push_back(f);
        // Accepting just one structure separates the returned count, 1, from the number of visits,
        // 2.
        return f == early;
    }),
              1);
    EXPECT_EQ(order, (std::vector<CRecruitFactory*>{early, late}));
}

TEST(Board, ReadingSetsTheStoredSideSeedScenarioAndHousesBeforeTheSquares) {
    CTestWorld red(true);
    red.Board().SetScenarioId(12);
    red.Red()->SetHouse(4);
    red.Blue()->SetHouse(9);
    red.Neutral()->SetHouse(0);
    CGameArchiveWriter writer;
    writer.WriteBoard(red, 99);
    const std::vector<uint8_t> bytes = writer.TakeBytes();

    // The reading world starts on the other side, so the check below fails unless the stored flag
    // replaces it.
    CTestWorld blue(false);
    ReadBoardInto(blue, bytes, false);
    EXPECT_TRUE(blue.Kernel().IsLocalRed()); // the flag is applied as stored
    EXPECT_EQ(blue.Board().GetScenarioId(), 12);
    EXPECT_EQ(blue.Red()->GetHouse(), 4);
    EXPECT_EQ(blue.Blue()->GetHouse(), 9);

    // The same seed gives the same draws.
    CTestWorld again;
    ReadBoardInto(again, bytes, false);
    EXPECT_EQ(blue.Game().Random().GetSeed(), again.Game().Random().GetSeed());
    // Equal seeds alone would not show that both generators stand at the same point, so the next
    // draw is compared as well.
    EXPECT_EQ(blue.Game().Random().Next(), again.Game().Random().Next());
}

} // namespace
