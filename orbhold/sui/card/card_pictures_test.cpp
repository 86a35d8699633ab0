#include "orbhold/scard/card_manager.h"

#include <gtest/gtest.h>

#include "mirovane/mvgraphics/dib.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/houses.h"
#include "orbhold/sui/common/common_testing.h"
#include "orbhold/sui/const/card_layout.h"
#include "platform/loop/presenter.h"
#include "platform/ui/ui_testing.h"

namespace {

constexpr COLORREF kFrame = RGB(0, 128, 0);      // interface image 1: the small card frame
constexpr COLORREF kFace = RGB(0, 0, 128);       // interface image 2: the blank card face
constexpr COLORREF kManaSymbol = RGB(0, 0, 255); // mana symbols 3 to 8
constexpr COLORREF kArt = RGB(248, 128, 0);      // card 12's art

// A colour as a picture's inside holds it (the pictures are 16-bit).
COLORREF Inside(const CDIB* picture) {
    return picture ? picture->GetPixel(CPoint(5, 5)) : plat::CLR_NONE;
}

class CardPicturesTest : public orbtest::DeckHomeTest {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        DeckHomeTest::SetUp();
        ASSERT_TRUE(orbtest::WriteArt(home, GetUIImageRecordPath(1), CSize(105, 149), kFrame));
        ASSERT_TRUE(orbtest::WriteArt(home, GetUIImageRecordPath(2), CSize(105, 149), kFace));
        for (int m = 3; m <= 8; ++m)
            ASSERT_TRUE(orbtest::WriteArt(home, GetUIImageRecordPath(m), CSize(10, 10), kManaSymbol));
        ASSERT_EQ(PreloadUIImages(1, 8), 0);
        ASSERT_TRUE(orbtest::WriteArt(home, MakeBigCardArtPath(12), CSize(188, 250), kArt));
        SetFreeArtAfterUse(false);
    }
    void TearDown() override {
        SetFreeArtAfterUse(false);
        GetCardManager().ReleaseCardPictures();
        DeckHomeTest::TearDown();
    }
    static CCardPictures& Pictures(int id) { return GetCardManager().GetOrAddCardData(id).pictures; }
};

// The art is loaded once and kept by the card's record; the card image is the frame with the art shrunk by
// two into its corner; the big card is the face with the card image in its picture window, after which the
// card image goes.
TEST_F(CardPicturesTest, PicturesAreMadeFromTheArtAndKeptByTheRecord) {
    CCardManager& cards = GetCardManager();
    CDIB* art = cards.GetCardArt(12);
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->GetSize(), CSize(188, 250));
    EXPECT_EQ(cards.GetCardArt(12), art);
    EXPECT_EQ(Pictures(12).art.get(), art);

    CDIB* small = cards.GetCardImage(12);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->GetSize(), CSize(105, 149));
    EXPECT_EQ(cards.GetCardImage(12), small);
    struct Case {
        CPoint at;
        COLORREF colour;
    };
    const Case smallCases[] = {
        {{40, 60}, Inside(art)},            // inside the shrunk art (94 x 125)
        {{100, 60}, Inside(GetUIImage(1))}, // right of it: the frame
        {{40, 140}, Inside(GetUIImage(1))}, // below it
    };
    for (const Case& c : smallCases)
        EXPECT_EQ(small->GetPixel(c.at), c.colour) << c.at.x << "," << c.at.y;
    EXPECT_NE(Inside(art), Inside(GetUIImage(1)));
    EXPECT_EQ(cards.GetCardArt(12), art) << "the art stays while the switch is off";

    const COLORREF inWindow = small->GetPixel(CPoint(10, 10));
    CDIB* big = cards.GetBigCardImage(12);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->GetSize(), CSize(105, 149));
    EXPECT_EQ(big->GetPixel(CPoint(32 + 10, 23 + 10)), inWindow);
    EXPECT_EQ(big->GetPixel(CPoint(104 - 1, 60)), Inside(GetUIImage(2))) << "right of the picture window";
    EXPECT_EQ(Pictures(12).cardImage, nullptr);
    EXPECT_EQ(cards.GetBigCardImage(12), big);

    // Id 0 is the blank face, made once.
    CDIB* blank = cards.GetBigCardImage(0);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->GetPixel(CPoint(40, 60)), Inside(GetUIImage(2)));
    EXPECT_EQ(cards.GetBigCardImage(0), blank);
}

// A card whose art is missing has no pictures, and nothing is shown to the player (the log has it).
TEST_F(CardPicturesTest, WithoutArtThereAreNoPictures) {
    plat::ScriptedPresenter boxes;
    plat::PresenterScope scope(boxes);
    CCardManager& cards = GetCardManager();
    EXPECT_EQ(cards.GetCardArt(13), nullptr);
    EXPECT_EQ(cards.GetCardImage(13), nullptr);
    EXPECT_EQ(cards.GetBigCardImage(13), nullptr);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_NE(cards.FindCardData(13), nullptr) << "asking made the record";
}

// The big card carries the card's cost down its left column; a card without cost shows the plain face there.
TEST_F(CardPicturesTest, TheBigCardCarriesTheCost) {
    for (const bool costed : {false, true}) {
        SCOPED_TRACE(costed);
        GetCardManager().ReleaseCardPictures();
        CSpellCost cost;
        if (costed)
            cost.SetForHouse(kHouseMaking, 2, 1, 0);
        GetCardManager().GetOrAddCardData(12).cost = cost;
        CDIB* big = GetCardManager().GetBigCardImage(12);
        ASSERT_NE(big, nullptr);
        int symbols = 0;
        for (int y = kCardCostPos.y; y < big->Height() - 1; ++y)
            symbols += big->GetPixel(CPoint(kCardCostPos.x + 5, y)) == Inside(GetUIImage(3)) ? 1 : 0;
        EXPECT_EQ(symbols > 0, costed);
    }
}

// With free-art-after-use the art goes once the card image is made; turning the switch on drops every
// card's art at once. The art comes back when asked for.
TEST_F(CardPicturesTest, FreeArtAfterUseDropsTheArt) {
    CCardManager& cards = GetCardManager();
    struct Case {
        bool freeAfterUse;
        bool artKept;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.freeAfterUse);
        cards.ReleaseCardPictures();
        SetFreeArtAfterUse(c.freeAfterUse);
        ASSERT_NE(cards.GetCardImage(12), nullptr);
        EXPECT_EQ(Pictures(12).art != nullptr, c.artKept);
        EXPECT_NE(cards.GetCardArt(12), nullptr);
    }
    SetFreeArtAfterUse(false);
    ASSERT_NE(cards.GetCardArt(12), nullptr);
    ToggleFreeArtAfterUse();
    EXPECT_TRUE(IsFreeArtAfterUse());
    EXPECT_EQ(Pictures(12).art, nullptr);
    ToggleFreeArtAfterUse();
    EXPECT_FALSE(IsFreeArtAfterUse());
}

} // namespace
