/*
 * Checks the mana panel's arithmetic and layout without drawing anything. Scale and bar fill are
 * tested from tables of cases; the layout tests build a whole plan and compare the copies of
 * single rows with exact positions. The expected numbers are written out by hand, so changing a
 * layout constant or a picture number means working them out again.
 */
#include "kestrane/ksui/game/graphics/mana_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "orbhold/scost/spell_cost.h"

namespace {

// The copies of one counter (kinds 1 to 32 are rows 0 to 5), without the background.
std::vector<SManaBlit> RowOf(const std::vector<SManaBlit>& plan, int rowY) {
    // Bars lie at the row's own y and characters 5 pixels above it. The background has to be
    // excluded by its number: it lies at y 6, which is also where the first row's digits are.
    std::vector<SManaBlit> row;
    for (const SManaBlit& b : plan)
        if (b.picture != 50 && (b.at.y == rowY || b.at.y == rowY - 5))
            row.push_back(b);
    return row;
}

TEST(ManaPanel, ScaleCoversTheLargestMagnitudeInTens) {
    struct Case {
        ManaAmounts amounts;
        int scale;
    };
    // The cases cover the edges of the rounding: 0 still gives 10, 10 stays 10, 11 goes to 20 and
    // 101 to 110. A debt of -30 outweighs 29 and is already a multiple of ten.
    const Case cases[] = {{{0, 0, 0, 0, 0, 0}, 10},   {{7, 0, -12, 0, 0, 0}, 20}, {{10, 0, 0, 0, 0, 0}, 10},
                          {{0, 0, 0, 0, 0, -7}, 10},  {{11, 3, 0, 0, 0, 0}, 20},  {{-30, 29, 0, 0, 0, 0}, 30},
                          {{1, 1, 1, 1, 1, 101}, 110}};
    for (const Case& c : cases)
        EXPECT_EQ(ManaScale(c.amounts), c.scale) << c.amounts[0] << "," << c.amounts[2];
}

TEST(ManaPanel, BarFillIsScaledAndCapped) {
    struct Case {
        int amount, scale, fill;
    };
    // Fills are rounded down: 154 * 7 / 10 = 107, 154 * 1 / 20 = 7 and 154 * 19 / 20 = 146. The
    // sign makes no difference, and -25 at scale 20 is capped at 154.
    const Case cases[] = {{0, 10, 0},     {-7, 10, 107}, {7, 10, 107}, {10, 10, 154},
                          {-25, 20, 154}, {1, 20, 7},    {19, 20, 146}};
    for (const Case& c : cases)
        EXPECT_EQ(ManaBarFill(c.amount, c.scale), c.fill) << c.amount << "/" << c.scale;
}

TEST(ManaPanel, ZerosDrawEmptyBarsAndDigitZeroRightAligned) {
    const std::vector<SManaBlit> plan = ManaPanelPlan({0, 0, 0, 0, 0, 0});
    ASSERT_FALSE(plan.empty());
    EXPECT_EQ(plan.front(), (SManaBlit{50, CPoint(187, 6), CSize(0, 0), false}));
    const std::vector<SManaBlit> row = RowOf(plan, 11);
    // Even a bar of width 0 is in the plan, so a row has two bar copies whatever the amount. The
    // single digit starts at 227 - 10 = 217.
    const std::vector<SManaBlit> expected = {{43, CPoint(41, 11), CSize(0, 11), false},
                                             {49, CPoint(41, 11), CSize(154, 11), false},
                                             {23, CPoint(217, 6), CSize(0, 0), true}};
    EXPECT_EQ(row, expected);
    // Six counters of three copies each, after the background.
    EXPECT_EQ(plan.size(), 1u + 6u * 3u);
}

TEST(ManaPanel, NegativeBarEndsAtTheRightAndUsesTheNegativeDigits) {
    const std::vector<SManaBlit> plan = ManaPanelPlan({0, 0, 0, 0, 0, -7});
    const std::vector<SManaBlit> row = RowOf(plan, 142);
    // The scale is 10, so 107 pixels are filled and 47 stay empty. The two characters start at
    // 207; the minus sign is moved 4 pixels to 211, and the 7 is picture 33 + 7 = 40 at 217.
    const std::vector<SManaBlit> expected = {{49, CPoint(41, 142), CSize(47, 11), false},
                                             {48, CPoint(88, 142), CSize(107, 11), false},
                                             {22, CPoint(211, 137), CSize(0, 0), true},
                                             {40, CPoint(217, 137), CSize(0, 0), true}};
    EXPECT_EQ(row, expected);
}

TEST(ManaPanel, MixedPoolUsesOneScaleForEveryBar) {
    const std::vector<SManaBlit> plan = ManaPanelPlan({7, -12, 0, 0, 0, 0});
    // Scale 20: 7 fills 53, -12 fills 92 from the right.
    const std::vector<SManaBlit> first = RowOf(plan, 11);
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[0], (SManaBlit{43, CPoint(41, 11), CSize(53, 11), false}));
    EXPECT_EQ(first[1], (SManaBlit{49, CPoint(94, 11), CSize(101, 11), false}));
    const std::vector<SManaBlit> second = RowOf(plan, 37);
    // Two bar parts, the minus sign and two digits.
    ASSERT_EQ(second.size(), 5u);
    // 154 * 12 / 20 = 92 leaves 62 empty pixels, and 41 + 62 = 103 is where the fill starts.
    EXPECT_EQ(second[1], (SManaBlit{44, CPoint(103, 37), CSize(92, 11), false}));
    // "-12" starts 30 pixels before the right end.
    EXPECT_EQ(second[2].at, CPoint(197 + 4, 32));
    EXPECT_EQ(second[3].picture, 34);
    EXPECT_EQ(second[4].picture, 35);
}

// Kinds that were not set read as 0, and a debt keeps its sign. Kinds 1, 8 and 32 are bits 0, 3
// and 5, which are also their places in the array.
TEST(ManaPanel, AmountsComeFromTheRawPoolIncludingDebts) {
    CSpellCost pool;
    pool.SetCost(1, 3);
    pool.SetCost(8, -4);
    pool.SetCost(32, 12);
    const ManaAmounts amounts = ManaAmountsOf(pool);
    EXPECT_EQ(amounts, (ManaAmounts{3, 0, 0, -4, 0, 12}));
}

TEST(ManaPanel, InvalidatedRectangle) {
    // The corner form of the same rectangle: 41 + 190 = 231 and 6 + 150 = 156.
    EXPECT_EQ(ManaPanelInvalidRect(), CRect(41, 6, 231, 156));
}

} // namespace
