/*
 * Checks the two colour tables by landmark entries, ordering and index limits, then the layout
 * registry's lookups and duplicate handling. The colour tests only read, while the registry tests
 * share mutable state and therefore run in a fixture that resets it around each one.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <string>

#include "orbhold/sui/const/colors.h"
#include "orbhold/sui/const/layout_rects.h"
#include "platform/loop/presenter.h"

// COLORREF holds red in the lowest byte and blue in the third, so navy is 0x800000 and red is
// 0x0000FF, the reverse of the web notation.
TEST(ColorTablesTest, LandmarksAndStoredByteOrder) {
    struct Case {
        int index;
        COLORREF value;
        const char* name;
    };
    const Case x11[] = {{0, 0x000000, "black"},   {1, 0x800000, "navy"},      {4, 0xFF0000, "blue"},
                        {14, 0xFFFF00, "aqua"},   {45, 0x808080, "gray"},     {77, 0x8CB4D2, "tan"},
                        {108, 0x0000FF, "red"},   {109, 0xFF00FF, "fuchsia"}, {133, 0xFAFAFF, "snow"},
                        {136, 0xF0FFFF, "ivory"}, {137, 0xFFFFFF, "white"}};
    for (const Case& c : x11) {
        EXPECT_EQ(GetX11Color(c.index), c.value) << c.index;
        EXPECT_STREQ(GetX11Entry(c.index).name, c.name) << c.index;
    }
    EXPECT_EQ(GetUIColor(2), 0x000000FFu);
    EXPECT_EQ(GetUIColor(3), 0x00D04F00u);
    EXPECT_STREQ(GetUIEntry(8).name, "YD gold");
}

// The order holds for web values, red first, not for the stored numbers: blue is stored as
// 0xFF0000 but compares as 0x0000FF. Strictly ascending also means that no value occurs twice, so
// two names for one colour, such as aqua and cyan, can't both be present.
TEST(ColorTablesTest, X11TableIsStrictlyAscendingWithOneSpellingPerValue) {
    auto web = [](COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); };
    for (int i = 1; i < kX11ColorCount; ++i)
        EXPECT_LT(web(GetX11Color(i - 1)), web(GetX11Color(i))) << i;
    for (int i = 0; i < kX11ColorCount; ++i) {
        const std::string name = GetX11Entry(i).name;
        EXPECT_NE(name, "cyan");
        EXPECT_NE(name, "magenta");
        EXPECT_EQ(name.find("grey"), std::string::npos) << name;
    }
}

TEST(ColorTablesTest, ListsAndOutOfRange) {
    const int32_t none[] = {0};
    // Equal pointers make an empty range; the 0 in the array is never read as an index.
    EXPECT_TRUE(MakeX11ColorList(none, none).empty());
    // The list follows the order of the indexes given, not the table's order: 137 comes first and
    // gives white, then 0 gives black.
    const int32_t pair[] = {137, 0};
    const auto list = MakeX11ColorList(std::begin(pair), std::end(pair));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], 0xFFFFFFu);
    EXPECT_EQ(list[1], 0u);
    const int32_t ui[] = {3, 0};
    EXPECT_EQ(MakeUIColorList(std::begin(ui), std::end(ui)).front(), 0x00D04F00u);

    // The last valid indexes are 137 and 8, one below each table's count.
    EXPECT_THROW(GetX11Color(138), std::out_of_range);
    EXPECT_THROW(GetX11Color(-1), std::out_of_range);
    EXPECT_THROW(GetUIColor(9), std::out_of_range);
    // One bad index fails the whole call, even after a valid one.
    const int32_t bad[] = {0, 200};
    EXPECT_THROW(MakeX11ColorList(std::begin(bad), std::end(bad)), std::out_of_range);
}

// Resets the registry before and after each test, so keys such as 5 and 6 neither meet earlier
// records nor leak into later tests. The presenter is declared ahead of its scope because members
// are constructed in that order and destroyed in reverse.
class LayoutRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLayoutRegistryForTest(); }
    void TearDown() override { ResetLayoutRegistryForTest(); }
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_scope{m_boxes};
};

TEST_F(LayoutRegistryTest, CardTableVariantsAndMissingKey) {
    ASSERT_TRUE(RegisterCardLayoutRects());
    EXPECT_TRUE(RegisterCardLayoutRects()); // a second call adds nothing
    const CRect* r = GetLayoutRect(713, 2);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(*r, CRect(26, 325, 204, 481));
    r = GetLayoutRect(713, 1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(*r, CRect(26, 296, 204, 466));
    EXPECT_EQ(*GetLayoutRect(724), *GetLayoutRect(725));
    EXPECT_TRUE(m_boxes.Boxes().empty());

    EXPECT_EQ(GetLayoutRect(711, 5), nullptr);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_NE(m_boxes.Boxes()[0].text.find("5711."), std::string::npos) << m_boxes.Boxes()[0].text;
    EXPECT_EQ(FindLayoutRect(0), nullptr); // key 0 is skipped
}

TEST_F(LayoutRegistryTest, DuplicateKeyKeepsTheFirstRectangle) {
    const SLayoutRect first[] = {{5, CRect(1, 2, 3, 4)}};
    // The new key 6 comes before the duplicate 5, so the test sees both outcomes of one call: 6 is
    // kept although the call returns false.
    const SLayoutRect second[] = {{6, CRect(0, 0, 1, 1)}, {5, CRect(9, 9, 10, 10)}};
    EXPECT_TRUE(RegisterLayoutRects(std::begin(first), std::end(first)));
    EXPECT_FALSE(RegisterLayoutRects(std::begin(second), std::end(second)));
    EXPECT_EQ(*FindLayoutRect(5), CRect(1, 2, 3, 4));
    EXPECT_NE(FindLayoutRect(6), nullptr);
}
