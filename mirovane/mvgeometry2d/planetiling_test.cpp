/*
 * Pins the cell grid and the plane geometry functions to results worked out by hand. The grid
 * tests build a tiling from small unequal numbers, so that origin, margin, gap and cell size each
 * leave a distinct trace in the expected sums. The geometry tests feed plain sizes, points and
 * rectangles to the free functions, mostly at edges: inclusive against exclusive borders, empty
 * dimensions, and input that does not fit. No state is shared between the tests.
 */
#include "mirovane/mvgeometry2d/planetiling.h"

#include <gtest/gtest.h>

namespace {

using namespace MV2d;

TEST(PlaneTilingTest, ConstructorsFillFields) {
    CPlaneTiling a;
    EXPECT_EQ(a.GetStep(), CSize(0, 0));
    // A single number serves both axes: origin 3 becomes (3,3), margin 4 becomes (4,4).
    CPlaneTiling b(3, 4, 2, CSize(0, 0));
    EXPECT_EQ(b.GetOrigin(), CPoint(3, 3));
    EXPECT_EQ(b.GetMargin(), CSize(4, 4));
    EXPECT_EQ(b.GetGap(), CSize(2, 2));
    // This form has no margin, so the first cell starts at the origin itself, and the step is cell
    // plus gap: 40+8 and 50+7.
    CPlaneTiling c(CPoint(7, 8), CSize(8, 7), CSize(0, 0));
    c.SetCellSize({40, 50});
    EXPECT_EQ(c.GetStep(), CSize(48, 57));
    EXPECT_EQ(c.GetFirstCellCorner(), CPoint(7, 8));
    CPlaneTiling d(CPoint(1, 2), 4, CSize(10, 10));
    EXPECT_EQ(d.GetGap(), CSize(4, 4));
    EXPECT_TRUE(d.IsTiling());
    CPlaneTiling negative(0, 0, -5, CSize(10, 10));
    EXPECT_EQ(negative.GetOverlap(), CSize(0, 0)); // a tiling never overlaps
}

TEST(PlaneTilingTest, CellAtPoint) {
    CPlaneTiling t(0, 0, 0, CSize(10, 10));
    // The expected cells agree with a division that truncates toward zero: -5/10 gives 0 and only
    // -10/10 reaches -1. Points just left of the origin therefore still count as cell 0.
    const std::pair<CPoint, CPoint> hits[] = {
        {{0, 0}, {0, 0}}, {{9, 9}, {0, 0}}, {{10, 0}, {1, 0}}, {{-5, 0}, {0, 0}}, {{-10, 0}, {-1, 0}}};
    for (auto [pt, cell] : hits)
        EXPECT_EQ(t.CellAtPoint(pt), cell) << pt.x << "," << pt.y;

    // With step 14 the results agree with (x + gap) / step: 10 gives 14/14 = 1 and 24 gives 28/14
    // = 2.
    CPlaneTiling gapped(0, 0, 4, CSize(10, 10));
    for (int x = 10; x <= 13; ++x)
        EXPECT_EQ(gapped.CellAtPoint({x, 0}).x, 1) << x; // the gap after cell 0 hits cell 1
    EXPECT_EQ(gapped.CellAtPoint({14, 0}).x, 1);
    EXPECT_EQ(gapped.CellAtPoint({24, 0}).x, 2);

    // Column 4 of 4, row 2 of 2 and column -1 in turn: one coordinate outside is enough to lose
    // the whole cell.
    for (CPoint pt : {CPoint(45, 5), CPoint(5, 25), CPoint(-15, 5)})
        EXPECT_EQ(t.CellAtPointBounded(pt, {4, 2}), CPoint(-1, -1));
    EXPECT_EQ(t.CellAtPointBounded({35, 15}, {4, 2}), CPoint(3, 1));

    CPlaneTiling empty; // zero cell and gap: divides by 1
    EXPECT_EQ(empty.CountCellsFitting({7, 3}), CSize(7, 3));
}

TEST(PlaneTilingTest, PlacesCellsAndLines) {
    CPlaneTiling t(5, 2, 3, CSize(10, 20)); // origin 5, margin 2, gap 3, step (13,23)
    // The first cell starts at 5+2 = 7 on both axes; cell (2,1) lies two steps of 13 right and one
    // of 23 down.
    EXPECT_EQ(t.PointOfCellXY({2, 1}), CPoint(7 + 26, 7 + 23));
    EXPECT_EQ(t.RectOfCellXY({0, 0}), CRect(7, 7, 17, 27));
    EXPECT_EQ(t.PointOfCell(2, true), CPoint(7, 7 + 46));
    EXPECT_EQ(t.RectOfCell(1, false), CRect(20, 7, 30, 27));
    // Blocks are measured in whole steps, so the gap after the last cell is part of the rectangle:
    // 2*13 = 26, not 23.
    EXPECT_EQ(t.RectOfCells({2, 1}), CRect(7, 7, 7 + 26, 7 + 23));
    EXPECT_EQ(t.SizeForCells({2, 1}), CSize(7 + 26 + 2, 7 + 23 + 2));
    EXPECT_EQ(t.ScaleByStep({2, 3}), CSize(26, 69));
    EXPECT_EQ(t.StepsForLine(4, false), CSize(52, 23));
    EXPECT_EQ(t.SizeForLine(4, false), CSize(7 + 52 + 2, 7 + 23 + 2));
    // Along the row the size is that of the plain line, 61; across it the extent's 9 is added to
    // 32. The 100 plays no part.
    EXPECT_EQ(t.SizeForLineAcross(4, {100, 9}, false), CSize(61, 41));
    EXPECT_EQ(t.RectOfLineAfterFirst(3, {100, 9}, false), CRect(CPoint(7, 30), CSize(39, 9)));
    // Cells that fit in an area, and back.
    CSize fits = t.CountCellsFitting(t.SizeForCells({4, 3}));
    EXPECT_EQ(fits, CSize(4, 3));
    EXPECT_DOUBLE_EQ(t.FitScale({50, 100}), 5.0);
    EXPECT_DOUBLE_EQ(CPlaneTiling().FitScale({50, 100}), 0.0);
}

TEST(PlaneGeometryTest, IndexesAndBlocks) {
    // Along rows of 4 columns, 5 is 1*4 + 1; down columns of 3 rows, 5 is 1*3 + 2.
    EXPECT_EQ(CellOfIndex(5, false, {4, 3}), CPoint(1, 1));
    EXPECT_EQ(CellOfIndex(5, true, {4, 3}), CPoint(1, 2));
    EXPECT_EQ(CellOfIndex(5, false, {1, 6}), CPoint(0, 5));
    EXPECT_EQ(CellOfIndex(5, false, {0, 6}), CPoint(0, 0));
    EXPECT_EQ(IndexOfCell({1, 1}, false, {4, 3}), 5);
    EXPECT_EQ(IndexOfCell({1, 2}, true, {4, 3}), 5);
    for (bool vertical : {false, true})
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(IndexOfCell(CellOfIndex(i, vertical, {4, 3}), vertical, {4, 3}), i);

    EXPECT_EQ(BlockSizeForCount(9, false, {4, 3}), CSize(4, 3));
    EXPECT_EQ(BlockSizeForCount(8, false, {4, 3}), CSize(4, 2));
    // Runs go down columns of 3 here, so 8 cells need ceil(8/3) = 3 columns, the last one partly
    // filled.
    EXPECT_EQ(BlockSizeForCount(8, true, {4, 3}), CSize(3, 3));
    EXPECT_EQ(BlockSizeForCount(5, false, {0, 3}), CSize(0, 0));
    EXPECT_EQ(ScaleDownSize({100, 50}, 1, 2), CSize(50, 25));
    EXPECT_EQ(ScaleDownSize({100, 50}, 3, 2), CSize(100, 50));
    EXPECT_EQ(ScaleDownSize({100, 50}, 0, 2), CSize(0, 0));
    EXPECT_EQ(LengthRoundedUp({3, 4}), 5);
    EXPECT_EQ(LengthRoundedUp({1, 1}), 2);
}

TEST(PlaneGeometryTest, ClampsAndRects) {
    CSize a{5, 9};
    MinSize(a, {7, 3});
    EXPECT_EQ(a, CSize(5, 3));
    MaxSize(a, {6, 1});
    EXPECT_EQ(a, CSize(6, 3));
    CPoint p{-4, 40};
    ClampPair(p, 0, 10);
    EXPECT_EQ(p, CPoint(0, 10));
    CPoint q{50, -50};
    ClampPointIntoRect(q, CRect(0, 0, 10, 20));
    EXPECT_EQ(q, CPoint(10, 0)); // right and bottom inclusive here
    EXPECT_EQ(KeepRectInside(CRect(95, -5, 105, 5), CRect(0, 0, 100, 100)), CRect(90, 0, 100, 10));
    // Too wide to fit: the rectangle keeps its size and stays at the left edge of the bounds.
    EXPECT_EQ(KeepRectInside(CRect(0, 0, 200, 10), CRect(0, 0, 100, 100)), CRect(0, 0, 200, 10));

    // The overlap is (30,40)-(50,50). Its corner less the second rectangle's corner is (0,0); less
    // the first's it is (20,30), with size 20 by 10.
    auto [srcPt, dst] = IntersectForBlit(CRect(10, 10, 50, 50), CRect(30, 40, 100, 100));
    EXPECT_EQ(srcPt, CPoint(0, 0));
    EXPECT_EQ(dst, CRect(20, 30, 40, 40));

    CRect r(0, 0, 10, 10);
    CenterRectOn(r, CRect(0, 0, 100, 50));
    EXPECT_EQ(r, CRect(45, 20, 55, 30));
    MoveRectTo(r, {1, 2});
    EXPECT_EQ(r, CRect(1, 2, 11, 12));
}

TEST(PlaneGeometryTest, Triangles) {
    const CRect sq(10, 10, 20, 20);
    EXPECT_FALSE(InUpperRightTriangle(sq, 15, 15)); // on the diagonal: in neither
    EXPECT_FALSE(InLowerLeftTriangle(sq, 15, 15));
    // Measured from the corner, (8,1) has x greater than y, which puts it above the falling
    // diagonal; (1,8) is its mirror image.
    EXPECT_TRUE(InUpperRightTriangle(sq, 18, 11));
    EXPECT_TRUE(InLowerLeftTriangle(sq, 11, 18));
    EXPECT_TRUE(InUpperLeftTriangle(sq, 11, 11));
    EXPECT_TRUE(InLowerRightTriangle(sq, 19, 19));
    EXPECT_FALSE(InUpperLeftTriangle(sq, 15, 15)); // on the other diagonal
    EXPECT_FALSE(InLowerRightTriangle(sq, 15, 15));
    EXPECT_FALSE(InUpperRightTriangle(sq, 25, 11)); // outside the rectangle
    EXPECT_FALSE(InUpperRightTriangle(sq, 20, 10)); // the right edge is outside
}

} // namespace
