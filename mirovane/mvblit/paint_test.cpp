/*
 * Exercises painting on small pictures drawn as text: the row search and the clipping of one
 * iterator, the run and compass helpers, and then floods that share a grid of marks. In the flood
 * test the order of calls matters, because the first flood leaves its marks in the grid and its
 * edge points in the boundary, and the later checks and the second flood read them.
 */
#include "mirovane/mvblit/paint.h"

#include <gtest/gtest.h>

#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/dib_testing.h"

namespace {

using namespace orbtest;

TEST(Paint, FindRowEndAndFillSpan) {
    auto d = TextPicture({"..#...", "......", ".....#"});
    std::unique_ptr<BPaintIter> iter = CreatePaintIter(d.get(), 0x80000002, RGB(0, 255, 0));
    ASSERT_TRUE(iter);
    const uint32_t differing = kPaintUseMatchKey | kPaintDiffering;
    // Row 0 has its differing pixel in column 2, so the answer is 3. Row 1 has none and gives 0,
    // and row 2 has it in the last column, which gives the width, 6. Without the differing flag
    // the search is for background, whose last pixel in row 2 is column 4.
    EXPECT_EQ(iter->FindRowEnd(differing, 0), CPoint(3, 0));
    EXPECT_EQ(iter->FindRowEnd(differing, 1), CPoint(0, 1));
    EXPECT_EQ(iter->FindRowEnd(differing, 2), CPoint(6, 2));
    EXPECT_EQ(iter->FindRowEnd(kPaintUseMatchKey, 2), CPoint(5, 2));
    EXPECT_TRUE(iter->IsMatchAt(CPoint(0, 0)));
    EXPECT_FALSE(iter->IsMatchAt(CPoint(2, 0)));

    struct Case {
        CPoint start;
        int length;
        int painted;
        std::string row;
    };
    // The first run covers columns -3..6 and keeps 0..5. The run from -10 ends at column -1 and
    // paints nothing. An empty row text marks a start below the picture, where there is no row to
    // compare.
    const Case cases[] = {
        {{-3, 1}, 10, 6, "gggggg"}, {{0, 0}, 1, 0, "..#..."},    {{0, 0}, 4, 3, ".ggg.."},
        {{4, 1}, 10, 2, "....gg"},  {{-10, 1}, 10, 0, "......"}, {{2, 5}, 3, 0, ""},
    };
    for (const Case& c : cases) {
        auto p = TextPicture({"..#...", "......"});
        std::unique_ptr<BPaintIter> it = CreatePaintIter(p.get(), 0x80000002, RGB(0, 255, 0));
        EXPECT_EQ(it->FillSpan(c.start, c.length), c.painted) << c.start.x << "," << c.start.y;
        if (!c.row.empty()) {
            EXPECT_EQ(PictureText(*p)[static_cast<size_t>(c.start.y)], c.row);
        }
    }
    // Wider than a row: a 640-column run from (-3, 5) paints columns 0..6 only when the length is 10.
    auto wide = TextPicture({std::string(20, '.'), std::string(20, '.'), std::string(20, '.'),
                             std::string(20, '.'), std::string(20, '.'), std::string(20, '.')});
    std::unique_ptr<BPaintIter> w = CreatePaintIter(wide.get(), 0x80000002, RGB(0, 255, 0));
    EXPECT_EQ(w->FillSpan(CPoint(-3, 5), 10), 7);
    EXPECT_EQ(PictureText(*wide)[5], "ggggggg" + std::string(13, '.'));
}

TEST(Paint, MakeRunsAndCompass) {
    // Sorted, the columns are 0, 1, 1, 2, 5: the repeated point adds nothing to the length, and
    // the gap before 5 starts a second run.
    const auto runs = MakeRuns({{2, 1}, {0, 1}, {1, 1}, {5, 1}, {1, 1}});
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], std::make_pair(3, CPoint(0, 1)));
    EXPECT_EQ(runs[1], std::make_pair(1, CPoint(5, 1)));
    EXPECT_TRUE(MakeRuns({}).empty());
    EXPECT_EQ(CompassOffset(3), CPoint(-1, 0));
    EXPECT_THROW(CompassOffset(9), std::out_of_range);
    EXPECT_EQ(RotateCompassOffset(3, CPoint(0, -1)), CPoint(-1, 0));
    EXPECT_EQ(RotateCompassOffset(4, CPoint(0, -1)), CPoint(1, 0));
    EXPECT_EQ(RotateCompassOffset(2, CPoint(1, -1)), CPoint(-1, 1));
    EXPECT_EQ(RotateCompassOffset(1, CPoint(1, -1)), CPoint(1, -1));
    EXPECT_EQ(RotateCompassOffset(0, CPoint(1, -1)), CPoint(0, 0));
    EXPECT_EQ(RotateCompassOffset(5, CPoint(1, -1)), CPoint(0, 0));
}

TEST(Paint, FloodsShareTheirGrid) {
    auto d = TextPicture({".....", ".###.", ".#.#.", ".###.", "....."});
    std::unique_ptr<CPaintBoundary> b = MakePaintBoundary(d.get(), 0x80000002, RGB(0, 255, 0));
    CFloodGrid grid(CSize(5, 5));
    CFloodAlg flood(0x2u);
    RunFlood(*b, flood, grid);
    // The outside ring is reached; the hole inside the figure is not.
    EXPECT_EQ(flood.Stats().inside, 16);
    // All eight neighbours of the hole belong to the figure, so even diagonal steps cannot get in.
    // The 16 inside pixels are the 25 of the picture less the 3 by 3 figure.
    EXPECT_EQ(grid.Mark(CPoint(2, 2)), 0);
    EXPECT_EQ(b->Points().size(), 8u);
    // A second flood on the same grid counts the marks of the first as revisits.
    CFloodAlg again(0x2u);
    RunFlood(*b, again, grid);
    EXPECT_EQ(again.Stats().inside, 0);
    EXPECT_GT(again.Stats().revisits, 0);
    // A corner that is not background seeds nothing (background here: magenta, which no pixel has).
    auto full = TextPicture({"##", "##"});
    std::unique_ptr<CPaintBoundary> fb = MakePaintBoundary(full.get(), RGB(255, 0, 255), RGB(0, 255, 0));
    CFloodGrid g2(CSize(2, 2));
    CFloodAlg none(0x2u);
    RunFlood(*fb, none, g2);
    EXPECT_EQ(none.Stats().inside + none.Stats().outside, 0);
    CRunPainter painter(*fb, g2, 2);
    EXPECT_EQ(painter.Paint(), 0);
}

} // namespace
