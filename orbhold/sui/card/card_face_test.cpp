#include <gtest/gtest.h>

#include <memory>

#include "mirovane/mvui/resource_caches.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/sui/card/card_face.h"
#include "orbhold/sui/common/ui_images.h"
#include "orbhold/sui/common/ui_tables.h"
#include "platform/ui/ui_testing.h"

namespace {

CSpellCost Cost(int order, int strife = 0, int clarity = 0) {
    CSpellCost cost;
    cost.SetCost(kManaOrder, order);
    cost.SetCost(kManaStrife, strife);
    cost.SetCost(kManaClarity, clarity);
    return cost;
}

class CardFaceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        ResetUIImagesForTest();
        for (int n = 3; n <= 8; ++n) {
            auto symbol = std::make_unique<CDIB>();
            symbol->Create(CSize(10, 12), 16);
            MV::ArtCache().Adopt(GetUIImageRecordPath(n), std::move(symbol));
        }
        ASSERT_EQ(PreloadUIImages(3, 8), 0);
        RegisterUIFonts();
        m_card.Create(CSize(105, 400), 16);
    }
    void TearDown() override {
        ResetUIImagesForTest();
        FlushImages();
    }
    CDIB m_card;
};

} // namespace

TEST(CardLayoutTest, PlacementsAndHandCells) {
    EXPECT_EQ(GetCardArtPlacement(12).point, CPoint(32, 31));
    EXPECT_EQ(GetCardArtPlacement(12).source, CRect(0, 0, 94, 125));
    EXPECT_EQ(GetCardArtPlacement(0).point, CPoint(22, 20));
    EXPECT_EQ(GetDefaultCardArtPlacement().source, CRect(0, 0, 188, 250));
    EXPECT_EQ(GetCardArtPlacement(8).point, CPoint(22, 9));
    EXPECT_EQ(GetHandCardPos(0), CPoint(233, 6));
    EXPECT_EQ(GetHandCardPos(3), CPoint(233 + 3 * 114, 6));
    EXPECT_EQ(ManaPipRow(1), 301);
    EXPECT_EQ(ManaPipRow(2), 281);
}

TEST(CardLayoutTest, TownCostWidth) {
    EXPECT_TRUE(TownCostIsWide(Cost(3, 2))); // total above 4
    EXPECT_FALSE(TownCostIsWide(Cost(2, 2)));
    EXPECT_FALSE(TownCostIsWide(Cost(5, 4)));   // numbered form, two kinds
    EXPECT_TRUE(TownCostIsWide(Cost(5, 3, 1))); // numbered form, three kinds
}

TEST_F(CardFaceTest, NineSymbolsThenTheNumberedForm) {
    // Nine symbols of 12 rows each, straight down.
    EXPECT_EQ(DrawCardCost(Cost(9), &m_card, CPoint(0, 23), CSize(0, 0)), CPoint(0, 23 + 9 * 12));
    // Step (0, 1): one pixel more after each symbol.
    EXPECT_EQ(DrawCardCost(Cost(2), &m_card, CPoint(12, 23), CSize(0, 1)), CPoint(12, 23 + 2 * 13));
    // Ten: one number and one symbol; the position moves past the text, the symbol and one pixel.
    const CPoint after = DrawCardCost(Cost(10), &m_card, CPoint(0, 23), CSize(0, 0));
    EXPECT_EQ(after.x, 0);
    EXPECT_GT(after.y, 23 + 12 + 1);
    EXPECT_LT(after.y, 23 + 12 + 1 + 30);
}

TEST_F(CardFaceTest, TownCostNeedsTheBillboardPicture) {
    EXPECT_EQ(DrawTownCost(Cost(2), &m_card), CPoint(6, 2)); // image 167 not loaded
    auto billboard = std::make_unique<CDIB>();
    billboard->Create(CSize(40, 400), 16);
    MV::ArtCache().Adopt(GetUIImageRecordPath(167), std::move(billboard));
    ASSERT_EQ(PreloadUIImages(167, 167), 0);
    EXPECT_EQ(DrawTownCost(Cost(2, 1), &m_card), CPoint(6 + 3 * 20, 2));
}
