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

} // namespace
