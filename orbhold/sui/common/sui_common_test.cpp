/*
 * Checks the art path rules, the numbered interface image table and the edges of the sound table.
 * The image tests need no art files: they adopt small blank pictures into the art cache under the
 * record paths, preload those numbers and compare the pointers that the lookup functions return.
 * Slots are shared static state, so the fixture empties them before and after each of its tests.
 * The path and sound tests need no fixture, because they leave the image slots alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "mirovane/mvui/resource_caches.h"
#include "orbhold/selements/houses.h"
#include "orbhold/sui/common/ui_images.h"
#include "orbhold/sui/common/ui_tables.h"

namespace {

class UIImagesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetUIImagesForTest(); }
    void TearDown() override {
        // The slots go first because they hold plain pointers to pictures the art cache owns;
        // after the flush they would point at dropped pictures.
        ResetUIImagesForTest();
        FlushImages();
    }
    // Puts a picture into the art cache under the record's path, so a preload finds it without files.
    static void Provide(int number) {
        auto dib = std::make_unique<CDIB>();
        // The size does not matter to the tests, which compare pointers and never look at pixels.
        dib->Create(CSize(4, 4), 16);
        MV::ArtCache().Adopt(GetUIImageRecordPath(number), std::move(dib));
    }
};

} // namespace

TEST_F(UIImagesTest, RecordPathsFollowTheirRules) {
    struct Case {
        int number;
        const char* path;
    };
    // The samples sit mostly at the ends of the runs that BuildRecords_ fills in loops, where a
    // wrong base number or step would show.
    const Case cases[] = {
        {1, "cards\\small_cards\\SmallBlank.bm_"},
        {3, "mana\\mana-order.bmp"},
        {8, "mana\\mana-world.bmp"},
        {9, "deck\\filter\\house-Making-in.bmp"},
        {20, "deck\\filter\\house-Mind-in.bmp"},
        {30, "mana\\7-black.bmp"},
        {40, "mana\\7-red.bmp"},
        {65, "nations\\walk_desert_lo.bmp"},
        {75, "nations\\walk_flying_hi.bmp"},
        {82, "nations\\extra\\miss.bmp"},
        {88, "squares\\interior-plains.bmp"},
        {110, "squares\\border-NW-red.bmp"},
        {121, "squares\\border-SE-white.bmp"},
        {122, "squares\\Arrow_NE1_red.bmp"},
        {145, "squares\\Arrow_XW2_yellow.bmp"},
        {158, "novices\\mug-Vision.bmp"},
        {168, "sidebars\\castles\\mana\\vstrife.bmp"},
        {179, "sidebars\\castles\\mana\\zworld.bmp"},
        {195, "sidebars\\castles\\Mind.bm_"},
        {205, "structrs\\colony-neutral.bmp"},
        {222, "targeting\\spelldrop-square-5.bmp"},
        {223, "intrface\\game\\Sky_0_Checksum_U.bmp"},
        {236, "intrface\\game\\Sky_6_Collect_D.bmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetUIImageRecordPath(c.number), c.path) << c.number;
    // Number 0 is inside the valid range, so asking for it gives an empty path instead of an
    // exception.
    EXPECT_TRUE(GetUIImageRecordPath(0).empty());
    for (int n = 1; n < kUIImageCount; ++n)
        EXPECT_FALSE(GetUIImageRecordPath(n).empty()) << n;
    // 237 is one past the last entry and fails in the array's own bounds check, while -1 is
    // stopped by the separate test for negatives.
    EXPECT_THROW(GetUIImage(237), std::out_of_range);
    EXPECT_THROW(GetUIImage(-1), std::out_of_range);
}

TEST_F(UIImagesTest, NumberRules) {
    EXPECT_EQ(WalkImageNumber(1, 0), 64);
    EXPECT_EQ(WalkImageNumber(1, 1), 65);
    // Flag 32 is bit 5, so the number is 62 + 2 * 6 + 1 = 75.
    EXPECT_EQ(WalkImageNumber(32, 1), 75);
    EXPECT_EQ(WalkImageNumber(6, 0), 66); // lowest bit wins
    Provide(40);
    Provide(30);
    Provide(222);
    Provide(227);
    ASSERT_EQ(PreloadUIImages(40, 40), 0);
    PreloadUIImages(30, 30);
    PreloadUIImages(222, 222);
    PreloadUIImages(227, 227);
    // Negative digits start at 33, so 33 + 7 = 40; zero counts as not negative and gives 23 + 7 =
    // 30.
    EXPECT_EQ(GetSignedIndicatorImage(7, -1), GetUIImage(40));
    EXPECT_EQ(GetSignedIndicatorImage(7, 0), GetUIImage(30));
    // Two empty slots would also compare equal, so this shows that the comparison above was
    // between real pictures.
    EXPECT_NE(GetUIImage(40), nullptr);
    EXPECT_EQ(GetSquareDropImage(5), GetUIImage(222));
    EXPECT_NE(GetSquareDropImage(5), nullptr);
    // 0x101 & 0xFF is 1, which gives 223 + 4 + 1 = 228. Without the mask the number would be 484
    // and the lookup would throw.
    EXPECT_EQ(GetPhaseButtonImage(2, 0x101), GetUIImage(228)); // only the low byte counts
    EXPECT_EQ(GetPhaseButtonImage(2, 0), GetUIImage(227));
    EXPECT_EQ(GetFortressMaskImage(5), nullptr);
    // House 0 must not reach the table, where 0 + 8 would land on a mana picture.
    EXPECT_EQ(GetHouseFilterImage(0), nullptr);
}

TEST_F(UIImagesTest, PreloadCountsFailuresAndLoadsOnce) {
    Provide(88);
    Provide(89);
    EXPECT_EQ(PreloadUIImages(88, 90), 1); // 90 has no picture
    EXPECT_EQ(GetUIImageSlotPath(88), "squares\\interior-plains.bmp");
    // A slot gets its path together with its picture, so the failed entry still has an empty one.
    EXPECT_TRUE(GetUIImageSlotPath(90).empty());
    EXPECT_EQ(GetUIImage(90), nullptr);
    EXPECT_EQ(PreloadUIImages(88, 89), 0); // already loaded: nothing to do
}

TEST_F(UIImagesTest, SidebarAndOldStructureNamesMatchAllButTheLastCharacter) {
    // With the slots empty no path can match, so the answer is the fallback 183.
    EXPECT_EQ(FindSidebarArt("sidebars\\castles\\War.bm_"), 183); // nothing loaded yet
    Provide(194);
    PreloadUIImages(194, 194);
    // The stored path ends in .bm_ and the name in .bmp; they differ in the last character alone,
    // which the match ignores.
    EXPECT_EQ(FindSidebarArt("sidebars\\castles\\War.bmp"), 194);
    EXPECT_EQ(FindSidebarArt("sidebars\\castles\\Nope.bm_"), 183);
    // Old structure names are looked up in a constant table, so this works without a preload.
    EXPECT_EQ(FindOldStructureArt("structrs\\ColonyBlue.bm_"), 203);
    EXPECT_EQ(FindOldStructureArt("structrs\\town2rec.bmp"), 199);
}

TEST(ArtPathsTest, PathRules) {
    EXPECT_EQ(MakeKeepArtPath(kHouseWar, true), "structrs\\keep-War-mask.bmp");
    EXPECT_EQ(MakeKeepArtPath(kHouseWar, false), "structrs\\keep-War.bmp");
    EXPECT_EQ(MakeEndGameArtPath("N", "bmp"), "intrface\\endgame\\N.bmp");
    // Monster and race paths stop before any suffix or extension.
    EXPECT_EQ(MakeMonsterArtPath(60), "monsters\\60\\60");
    EXPECT_EQ(MakeBigCardArtPath(412), "cards\\big_cards\\412.bm_");
    EXPECT_EQ(MakeRaceArtPath(kHouseMaking),
              "nations\\" + GetNationName(kHouseMaking) + "\\" + GetNationName(kHouseMaking));
    EXPECT_EQ(MakeLobbyLinkArtPath("x"), "intrface\\Lobby\\Link\\x.bm_");
    EXPECT_EQ(MakeSoundFileName(12), "12.wav");
}

TEST(UISoundsTest, TableEdgesAndTerrainSounds) {
    EXPECT_EQ(GetSoundFileName(1), "bell.wav");
    EXPECT_EQ(GetSoundFileName(40), "War_shatter.wav");
    // 41 equals kSoundCount, the first number past the table.
    EXPECT_EQ(GetSoundFileName(41), "");
    EXPECT_EQ(GetSound(0, 0), nullptr);
    EXPECT_EQ(GetSound(41, 0), nullptr);
    EXPECT_EQ(TerrainSelectSound(4), 0); // Desert: only the click
    EXPECT_EQ(TerrainSelectSound(6), 11);
    EXPECT_EQ(TerrainSelectSound(2), 14);
}
