#include "orbhold/sui/common/interface_caches.h"

#include <gtest/gtest.h>

#include <memory>

#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvimage/image_arch.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/scard/card_manager.h"

namespace {

// What a game and a lobby leave in the caches: two sprite strips, a card's art and the pictures made from
// it, the lobby's image set, and an interface picture.
class InterfaceCachesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseInterfaceCaches();
        FlushImages();
        MV::SpriteSourceCache().Adopt("monsters\\7\\7-walk-up.bmp", std::make_unique<CDIB>());
        MV::AnimationCache().Adopt("monsters\\7\\7-walk-up.bmp", std::make_unique<CDIB>());
        MV::ImageArkCache().Adopt("lobby", std::make_unique<MVUI::CImageArk>());
        MV::ArtCache().Adopt("intrface\\game\\frame.bmp", std::make_unique<CDIB>());
        CCardPictures& pictures = Card().pictures;
        pictures.art = std::make_unique<CDIB>();
        pictures.cardImage = std::make_unique<CDIB>();
        pictures.bigCardImage = std::make_unique<CDIB>();
    }
    void TearDown() override {
        ReleaseInterfaceCaches();
        FlushImages();
    }
    static CCardData& Card() { return GetCardManager().GetOrAddCardData(412); }
};

TEST_F(InterfaceCachesTest, TheTrimDropsTheGamesSpritesAndCardArtOnly) {
    const SInterfaceCacheCounts dropped = TrimInterfaceCaches();
    EXPECT_EQ(dropped.spriteStrips, 2);
    EXPECT_EQ(dropped.imageSets, 0);
    EXPECT_EQ(MV::SpriteSourceCache().Size(), 0u);
    EXPECT_EQ(MV::AnimationCache().Size(), 0u);
    EXPECT_EQ(Card().pictures.art, nullptr);
    // The card pictures made from the art, the lobby's set and the interface pictures stay.
    EXPECT_NE(Card().pictures.cardImage, nullptr);
    EXPECT_NE(Card().pictures.bigCardImage, nullptr);
    EXPECT_NE(FindImageArk("lobby"), nullptr);
    EXPECT_EQ(MV::ArtCache().Size(), 1u);
}

TEST_F(InterfaceCachesTest, TheReleaseAlsoDropsTheCardPicturesAndImageSets) {
    const SInterfaceCacheCounts dropped = ReleaseInterfaceCaches();
    EXPECT_EQ(dropped.spriteStrips, 2);
    EXPECT_EQ(dropped.imageSets, 1);
    EXPECT_EQ(MV::AnimationCache().Size(), 0u);
    EXPECT_EQ(Card().pictures.art, nullptr);
    EXPECT_EQ(Card().pictures.cardImage, nullptr);
    EXPECT_EQ(Card().pictures.bigCardImage, nullptr);
    EXPECT_EQ(FindImageArk("lobby"), nullptr);
    // A game screen made before the lobby's window went draws from the interface pictures.
    EXPECT_EQ(MV::ArtCache().Size(), 1u);
    EXPECT_EQ(ReleaseInterfaceCaches().imageSets, 0);
}

} // namespace
