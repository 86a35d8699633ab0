#include "mirovane/mvgraphics/outline.h"

#include <gtest/gtest.h>

#include "mirovane/mvblit/blit.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/dib_testing.h"

namespace {

using namespace orbtest;

const std::vector<std::string> kFigure = {
    "............", //
    "....##......", //
    "...####.....", //
    "..######....", //
    "...####.....", //
    "....##......", //
    "............", //
};

TEST(OutlineEffects, TheStyleCycles) {
    SetOutlineEffect(2);
    EXPECT_EQ(GetOutlineEffect(), 2);
    NextOutlineEffect();
    EXPECT_EQ(GetOutlineEffect(), 0);
    NextOutlineEffect();
    EXPECT_EQ(GetOutlineEffect(), 1);
    NextOutlineEffect();
    EXPECT_EQ(GetOutlineEffect(), 2);
}

// Golden images of the three styles on one figure.
TEST(OutlineEffects, GoldenImages) {
    struct Case {
        int style;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0,
         {"............", "....##ggg...", "...####ggg..", "..######ggg.", "...####ggg..", "....##ggg...",
          "............"}},
        // A row next to a row without figure cannot reach past it; the empty rows start at column 0, and
        // pixel (0, 0) is never painted.
        {1,
         {".gg.........", "....##......", "...####.....", "..######....", "...####.....", "....##......",
          "ggg........."}},
        // A band two pixels deep (eight-neighbour distance) all round the figure.
        {2,
         {".gggggggg...", "gggg##gggg..", "ggg####ggg..", "gg######gg..", "ggg####ggg..", "gggg##gggg..",
          ".gggggggg..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        auto d = TextPicture(kFigure);
        SetOutlineEffect(c.style);
        ApplyOutlineEffect(d.get());
        EXPECT_EQ(PictureText(*d), c.expected);
    }
    SetOutlineEffect(2);
}

TEST(OutlineEffects, RowExtensionRules) {
    // Rows ending at 10, 20, 10: the middle row gets nothing, the outer ones 3 each.
    std::vector<std::string> rows = {std::string(10, '#') + std::string(20, '.'),
                                     std::string(20, '#') + std::string(10, '.'),
                                     std::string(10, '#') + std::string(20, '.')};
    auto d = TextPicture(rows);
    ExtendRows(d.get(), kOutlineColour, 3, 1);
    const auto t = PictureText(*d);
    EXPECT_EQ(t[0].substr(10, 4), "ggg.");
    EXPECT_EQ(t[1].substr(20, 2), "..");
    EXPECT_EQ(t[2].substr(10, 4), "ggg.");
    // Mode 0 turns an 8-bit tile into 16 bits first.
    CDIB p8;
    ASSERT_TRUE(Make8(p8, CSize(4, 4), {{255, 0, 255, 0}, {0, 0, 255, 0}}));
    SetOutlineEffect(0);
    ApplyOutlineEffect(&p8);
    EXPECT_EQ(p8.GetBitCount(), 16);
    SetOutlineEffect(2);
}

} // namespace
