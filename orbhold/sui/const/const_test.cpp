/*
 * Checks the layout registry's built-in card table, its merge rules and the card art and hand
 * placements against literal pixel values. The registry lives as long as the process, so records
 * added by one test remain for the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "orbhold/sui/const/card_layout.h"
#include "orbhold/sui/const/layout_rects.h"
#include "platform/loop/presenter.h"

namespace {

TEST(LayoutRects, CardLibraryTableAndItsVariants) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    ASSERT_NE(GetLayoutRect(713, 2), nullptr);
    EXPECT_EQ(*GetLayoutRect(713, 2), CRect(26, 325, 204, 481));
    EXPECT_EQ(*GetLayoutRect(713, 1), CRect(26, 296, 204, 466));
    EXPECT_EQ(*GetLayoutRect(725, 0), *GetLayoutRect(724, 0));
    // The table stores position and size: x 54 with width 367 ends at 421, y 24 with height 252 at
    // 276.
    EXPECT_EQ(*GetLayoutRect(721, 0), CRect(54, 24, 421, 276));
    EXPECT_TRUE(presenter.Boxes().empty());
    EXPECT_EQ(GetLayoutRect(711, 5), nullptr);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    // The report names the combined key, 711 + 1000 * 5 = 5711.
    EXPECT_NE(presenter.Boxes()[0].text.find(" 5711."), std::string::npos);
    EXPECT_EQ(FindLayoutRect(0, 0), nullptr); // the key-0 record is skipped
}

// Key 9901 reads back as id 901, variant 9. It stands before the duplicate 711, so finding it
// afterwards shows that a failed merge still keeps its good records.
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
