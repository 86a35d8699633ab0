#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "mirovane/mvgraphics/ui_colors.h"

namespace {

TEST(UiColors, TablesHoldTheirLandmarks) {
    struct Case {
        int index;
        COLORREF value;
        const char* name;
    };
    const Case x11[] = {
        {0, RGB(0, 0, 0), "black"},
        {1, RGB(0, 0, 0x80), "navy"},
        {4, RGB(0, 0, 0xFF), "blue"},
        {14, RGB(0, 0xFF, 0xFF), "aqua"},
        {45, RGB(0x80, 0x80, 0x80), "gray"},
        {77, RGB(0xD2, 0xB4, 0x8C), "tan"},
        {108, RGB(0xFF, 0, 0), "red"},
        {109, RGB(0xFF, 0, 0xFF), "fuchsia"},
        {133, RGB(0xFF, 0xFA, 0xFA), "snow"},
        {136, RGB(0xFF, 0xFF, 0xF0), "ivory"},
        {137, RGB(0xFF, 0xFF, 0xFF), "white"},
    };
    for (const Case& c : x11) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetX11Color(c.index), c.value);
        EXPECT_STREQ(GetX11ColorTable()[static_cast<size_t>(c.index)].name, c.name);
    }
    ASSERT_EQ(GetX11ColorTable().size(), 138u);
    for (size_t i = 1; i < GetX11ColorTable().size(); ++i) {
        // Ascending by 0xRRGGBB, no value twice; "cyan", "magenta" and the grey spellings are absent.
        auto web = [](COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); };
        EXPECT_LT(web(GetX11ColorTable()[i - 1].value), web(GetX11ColorTable()[i].value));
        const std::string name = GetX11ColorTable()[i].name;
        EXPECT_TRUE(name != "cyan" && name != "magenta" && name.find("grey") == std::string::npos) << name;
    }
    EXPECT_EQ(GetUIColor(2), 0x000000FFu);
    EXPECT_EQ(GetUIColor(3), 0x00D04F00u);
    EXPECT_EQ(GetUIColorTable().size(), 9u);
    EXPECT_THROW(GetX11Color(138), std::out_of_range);
    EXPECT_THROW(GetUIColor(-1), std::out_of_range);
    EXPECT_TRUE(MakeX11ColorList({}).empty());
    EXPECT_EQ(MakeX11ColorList({137, 0}), (std::vector<COLORREF>{RGB(255, 255, 255), RGB(0, 0, 0)}));
    EXPECT_THROW(MakeUIColorList({1, 9}), std::out_of_range);
}

// A text colour too pale (or too dark) for its ground moves towards black (or white) until it reads, keeping
// its hue; one that reads already is left as it is.
TEST(UiColors, ATextColourIsMadeReadableOnItsBackground) {
    struct Case {
        const char* name;
        COLORREF text;
        COLORREF background;
        bool kept;
    };
    const COLORREF white = RGB(255, 255, 255);
    const COLORREF black = RGB(0, 0, 0);
    const Case cases[] = {
        {"black on white", black, white, true},
        {"midnightblue on white", RGB(25, 25, 112), white, true},
        {"beige on white", RGB(245, 245, 220), white, false},
        {"lime on white", RGB(0, 255, 0), white, false},
        {"dodgerblue on white", RGB(30, 144, 255), white, false},
        {"white on white", white, white, false},
        {"white on black", white, black, true},
        {"midnightblue on black", RGB(25, 25, 112), black, false},
        {"black on black", black, black, false},
        {"gray on a light tan", RGB(128, 128, 128), RGB(200, 188, 152), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const COLORREF shown = ReadableOn(c.text, c.background);
        EXPECT_GE(ContrastRatio(shown, c.background), 4.5);
        if (c.kept) {
            EXPECT_EQ(shown, c.text);
            continue;
        }
        EXPECT_NE(shown, c.text);
        // The hue stays: the channels keep their order.
        const int in[3] = {GetRValue(c.text), GetGValue(c.text), GetBValue(c.text)};
        const int out[3] = {GetRValue(shown), GetGValue(shown), GetBValue(shown)};
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                if (in[a] > in[b]) {
                    EXPECT_GE(out[a], out[b]) << a << " " << b;
                }
        // A coloured text keeps a colour: it is not simply made black or white.
        if (in[0] != in[1] || in[1] != in[2]) {
            EXPECT_TRUE(shown != black && shown != white);
        }
    }
    EXPECT_DOUBLE_EQ(ContrastRatio(black, white), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(white, white), 1.0);
}

} // namespace
