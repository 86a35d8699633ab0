/*
 * Checks the rectangle arithmetic and the colour packing against small values worked out by hand.
 */
#include "platform/core/geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(Geometry, RightAndBottomAreExclusive) {
    CRect r(0, 0, 10, 5);
    EXPECT_TRUE(r.PtInRect({0, 0}));
    EXPECT_TRUE(r.PtInRect({9, 4}));
    EXPECT_FALSE(r.PtInRect({10, 4}));
    EXPECT_FALSE(r.PtInRect({9, 5}));
    EXPECT_EQ(r.Width(), 10);
    // Without width, the rectangle does not even hold its own top left corner.
    EXPECT_FALSE(CRect(3, 3, 3, 9).PtInRect({3, 3}));
}

TEST(Geometry, IntersectAndUnion) {
    struct Case {
        CRect a, b, inter;
        bool overlaps;
        CRect uni;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, true, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, false, {0, 0, 20, 10}}, // touching edges
        {{0, 0, 0, 0}, {2, 2, 4, 4}, {0, 0, 0, 0}, false, {2, 2, 4, 4}},        // empty adds nothing
    };
    // The touching pair shows that a union needs no overlap: the intersection is empty, yet the
    // union spans 0..20.
    for (const auto& c : cases) {
        CRect r;
        EXPECT_EQ(r.IntersectRect(c.a, c.b), c.overlaps);
        EXPECT_EQ(r, c.inter);
        CRect u;
        u.UnionRect(c.a, c.b);
        EXPECT_EQ(u, c.uni);
    }
}

TEST(Geometry, NormalizeOffsetInflate) {
    CRect r(10, 20, 0, 5);
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(0, 5, 10, 20));
    r.OffsetRect(3, -5);
    EXPECT_EQ(r, CRect(3, 0, 13, 15));
    r.InflateRect(1, 2);
    // Continues from the moved rectangle: left 3 - 1, top 0 - 2, right 13 + 1, bottom 15 + 2.
    EXPECT_EQ(r, CRect(2, -2, 14, 17));
}

TEST(Geometry, ColourHasRedInLowestByte) {
    COLORREF c = RGB(0x12, 0x34, 0x56);
    // Red 0x12 is the lowest byte and so comes last in the hex number.
    EXPECT_EQ(c, 0x00563412u);
    EXPECT_EQ(GetRValue(c), 0x12);
    EXPECT_EQ(GetGValue(c), 0x34);
    EXPECT_EQ(GetBValue(c), 0x56);
}

} // namespace
