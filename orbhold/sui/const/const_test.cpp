#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "orbhold/sui/const/card_layout.h"
#include "orbhold/sui/const/layout_rects.h"
#include "orbhold/sui/const/ui_colors.h"
#include "platform/loop/presenter.h"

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

TEST(LayoutRects, CardLibraryTableAndItsVariants) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    ASSERT_NE(GetLayoutRect(713, 2), nullptr);
    EXPECT_EQ(*GetLayoutRect(713, 2), CRect(26, 325, 204, 481));
    EXPECT_EQ(*GetLayoutRect(713, 1), CRect(26, 296, 204, 466));
    EXPECT_EQ(*GetLayoutRect(725, 0), *GetLayoutRect(724, 0));
    EXPECT_EQ(*GetLayoutRect(721, 0), CRect(54, 24, 421, 276));
    EXPECT_TRUE(presenter.Boxes().empty());
    EXPECT_EQ(GetLayoutRect(711, 5), nullptr);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_NE(presenter.Boxes()[0].text.find(" 5711."), std::string::npos);
    EXPECT_EQ(FindLayoutRect(0, 0), nullptr); // the key-0 record is skipped
}

TEST(LayoutRects, ADuplicateKeyFailsAndKeepsTheFirstRectangle) {
    const SLayoutRect table[] = {{0, CRect(1, 1, 2, 2)}, {9901, CRect(0, 0, 5, 5)}, {711, CRect(0, 0, 1, 1)}};
    EXPECT_FALSE(RegisterLayoutRects(std::begin(table), std::end(table)));
    EXPECT_EQ(*FindLayoutRect(711, 0), CRect(26, 282, 204, 300));
    EXPECT_EQ(*FindLayoutRect(901, 9), CRect(0, 0, 5, 5));
    const SLayoutRect more[] = {{9902, CRect(0, 0, 6, 6)}};
    EXPECT_TRUE(RegisterLayoutRects(std::begin(more), std::end(more)));
}

TEST(CardLayout, ArtPlacementsAndHandCells) {
    const SBlitRect raisedHalf = GetCardArtPlacement(kCardArtHalf | kCardArtRaised);
    EXPECT_EQ(raisedHalf.point, CPoint(32, 31));
    EXPECT_EQ(raisedHalf.rect, CRect(0, 0, 94, 125));
    const SBlitRect full = GetDefaultCardArtPlacement();
    EXPECT_EQ(full.point, CPoint(22, 20));
    EXPECT_EQ(full.rect, CRect(0, 0, 188, 250));
    EXPECT_EQ(GetCardArtPlacement(kCardArtRaised).point, CPoint(22, 9));
    EXPECT_EQ(GetHandCardPos(0), CPoint(233, 6));
    EXPECT_EQ(GetHandCardPos(3), CPoint(233 + 3 * 114, 6));
    EXPECT_EQ(ManaPipRow(1), 301);
    EXPECT_EQ(ManaPipRow(6), 381);
    EXPECT_EQ(ManaPipRow(7), 0);
}

} // namespace
