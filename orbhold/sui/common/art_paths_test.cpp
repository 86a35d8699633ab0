/*
 * Checks the path rules, the numbering of the interface image table and the loading of its slots.
 * The first two tests compare text and numbers and need no art on disk. The fixture tests write
 * small pictures under the home folder at the paths the table gives, preload them, and compare the
 * failure count, the slots and the message boxes raised.
 */
#include "orbhold/sui/common/art_paths.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "orbhold/selements/houses.h"
#include "orbhold/sui/common/common_testing.h"

namespace {

// The nation cases build their expected text from GetNationName, so they check how the path is put
// together and not the name itself.
TEST(ArtPaths, PathRules) {
    struct Case {
        std::string path;
        std::string expected;
    };
    const Case cases[] = {
        {MakeKeepArtPath(kHouseWar, true), "structrs\\keep-War-mask.bmp"},
        {MakeKeepArtPath(kHouseWar, false), "structrs\\keep-War.bmp"},
        {MakeEndGameArtPath("N", "bmp"), "intrface\\endgame\\N.bmp"},
        {MakeBigCardArtPath(12), "cards\\big_cards\\12.bm_"},
        {MakeDeckArtPath("house\\SelectHouseDlg", "jpg"), "deck\\house\\SelectHouseDlg.jpg"},
        {MakeMonsterArtPath(7), "monsters\\7\\7"},
        {MakeNationExtraArtPath("bow", "-2"), "nations\\extra\\bow-2.bmp"},
        {MakeRaceArtPath(kHouseMaking),
         "nations\\" + GetNationName(kHouseMaking) + "\\" + GetNationName(kHouseMaking)},
        {MakeRecruitHelpArtPath(kHouseMaking),
         "nations\\" + GetNationName(kHouseMaking) + "\\" + GetNationName(kHouseMaking) + "help.bmp"},
        {MakeSoundFileName(12), "12.wav"},
        {MakeLobbyLinkArtPath("go"), "intrface\\Lobby\\Link\\go.bm_"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.path, c.expected);
}

TEST(ArtPaths, InterfaceImageTable) {
    struct Case {
        int number;
        const char* path;
    };
    // The cases sit mostly at the first and last number of a run, because a record added or lost
    // anywhere shifts all that follow. Number 236 would show any such shift.
    const Case cases[] = {
        {0, ""},
        {1, "cards\\small_cards\\SmallBlank.bm_"},
        {3, "mana\\mana-order.bmp"},
        {8, "mana\\mana-world.bmp"},
        {9, "deck\\filter\\house-Making-in.bmp"},
        {20, "deck\\filter\\house-Mind-in.bmp"},
        {40, "mana\\7-red.bmp"},
        {64, "nations\\walk_desert_lo.bmp"},
        {65, "nations\\walk_desert_lo.bmp"},
        {75, "nations\\walk_flying_hi.bmp"},
        {110, "squares\\border-NW-red.bmp"},
        {121, "squares\\border-SE-white.bmp"},
        {122, "squares\\Arrow_NE1_red.bmp"},
        {145, "squares\\Arrow_XW2_yellow.bmp"},
        {168, "sidebars\\castles\\mana\\vstrife.bmp"},
        {179, "sidebars\\castles\\mana\\zworld.bmp"},
        {195, "sidebars\\castles\\Mind.bm_"},
        {222, "targeting\\spelldrop-square-5.bmp"},
        {236, "intrface\\game\\Sky_6_Collect_D.bmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetUIImageRecordPath(c.number), c.path) << c.number;
    EXPECT_EQ(GetUIImageRecordPath(237), "");
    // Flags 1 and 32 are the lowest and highest walk kinds in the table, bits 1 and 6, and must
    // land on the ends of the run 64 to 75.
    EXPECT_EQ(WalkImageNumber(1, 0), 64);
    EXPECT_EQ(WalkImageNumber(1, 1), 65);
    EXPECT_EQ(WalkImageNumber(32, 1), 75);
    EXPECT_EQ(SignedIndicatorNumber(7, -1), 40);
    EXPECT_EQ(SignedIndicatorNumber(7, 0), 30);
    EXPECT_EQ(PhaseButtonNumber(6, 1), 236);
    EXPECT_EQ(ManaImageNumber(1), 3);
    // Values just outside the allowed range must give null without a table lookup. The direct
    // lookup of 237 further down throws instead.
    EXPECT_EQ(GetNumberedImage(213, 0), nullptr);
    EXPECT_EQ(GetNumberedImage(213, 6), nullptr);
    EXPECT_EQ(GetFortressMaskImage(5), nullptr);
    EXPECT_EQ(GetHouseFilterImage(0), nullptr);
    EXPECT_THROW(GetUIImage(237), std::out_of_range);
    EXPECT_EQ(FindOldStructureArt("structrs\\ColonyRed.bm_"), 201);
    // A name that matches no slot gets the town bar, whatever is loaded.
    EXPECT_EQ(FindSidebarArt("nothing"), 183);
    EXPECT_TRUE(MatchesTablePath("sidebars\\towns\\town.bmp", "sidebars\\towns\\town.bm_"));
    EXPECT_EQ(ScaleBy(3, -2, 4), CPoint(12, -8));
}

// Adds nothing to the shared fixture. It only gives these tests a name of their own, with the
// fixture's home folder and its recording of message boxes.
class ArtLoadTest : public orbtest::DeckHomeTest {};

TEST_F(ArtLoadTest, PreloadingLoadsOnceAndCountsFailures) {
    // Writes the six mana pictures where the table expects them, so the preload that follows has
    // no reason to fail.
    for (int m = 3; m <= 8; ++m)
        ASSERT_TRUE(orbtest::WriteArt(home, GetUIImageRecordPath(m), CSize(12, 12), RGB(0, 0, 255)));
    EXPECT_EQ(PreloadUIImages(3, 8), 0);
    ASSERT_NE(GetManaImage(1), nullptr);
    EXPECT_EQ(GetUIImageSlotPath(3), "mana\\mana-order.bmp");
    // The files are still there, so this shows only that filled slots count as successes.
    EXPECT_EQ(PreloadUIImages(3, 8), 0); // all loaded already
    EXPECT_TRUE(m_presenter.Boxes().empty());
    // Nothing was written for 9 and 10, so both count as failures and their slots must stay empty.
    EXPECT_EQ(PreloadUIImages(9, 10), 2); // missing: counted, reported
    EXPECT_EQ(GetUIImage(9), nullptr);
    EXPECT_FALSE(m_presenter.Boxes().empty());
    // A sidebar slot matches once loaded, whichever twin extension the name has.
    ASSERT_TRUE(orbtest::WriteArt(home, GetUIImageRecordPath(184), CSize(4, 4), RGB(0, 0, 0)));
    EXPECT_EQ(PreloadUIImages(184, 184), 0);
    // The slot holds "Making.bm_" and the name ends in ".bmp", which differs only in the last
    // character. Without the preload the slot path would be empty and the answer 183.
    EXPECT_EQ(FindSidebarArt("sidebars\\castles\\Making.bmp"), 184);
}

// The game's start fills the novice and order pictures with nothing loaded before it; each missing file
// raises one box however often the game starts.
TEST_F(ArtLoadTest, TheGameStartLoadsTheWholeTableAndReportsEachMissingFileOnce) {
    // A sample spread over the table, including the last number. The other entries have no file.
    std::set<int> written{2, 51, 146, 147, 158, 159, 166, 209, 236};
    for (int n : written)
        ASSERT_TRUE(orbtest::WriteArt(home, GetUIImageRecordPath(n), CSize(6, 6), RGB(0, 128, 0))) << n;
    // A set, because 64 and 65 share one path: they are two failures in the count but one missing
    // file, and so one box.
    std::set<std::string> missingPaths;
    for (int n = 1; n < kUIImageCount; ++n)
        if (!written.count(n))
            missingPaths.insert(GetUIImageRecordPath(n));
    // 236 entries less the 9 written ones leaves 227 failures.
    const int missing = kUIImageCount - 1 - static_cast<int>(written.size());
    // The slots must be empty at the start, or pictures from an earlier load would lower the
    // failure count.
    ASSERT_EQ(GetUIImage(51), nullptr);
    EXPECT_EQ(PreloadGameUIImages(), missing);
    for (int n : written) {
        EXPECT_NE(GetUIImage(n), nullptr) << n;
        EXPECT_EQ(GetUIImageSlotPath(n), GetUIImageRecordPath(n)) << n;
    }
    for (int n : {1, 64, 65, 150, 235})
        EXPECT_EQ(GetUIImage(n), nullptr) << n;
    EXPECT_EQ(GetUIImage(0), nullptr);
    EXPECT_EQ(m_presenter.Boxes().size(), missingPaths.size());
    // Empty slots are tried again, so the count is the same, while the number of boxes must not
    // grow.
    EXPECT_EQ(PreloadGameUIImages(), missing); // the next game: nothing reported again
    EXPECT_EQ(m_presenter.Boxes().size(), missingPaths.size());
    // Art that turns up later is picked up by the next start.
    ASSERT_TRUE(orbtest::WriteArt(home, GetUIImageRecordPath(150), CSize(6, 6), RGB(0, 128, 0)));
    // Only number 150 has gained a file, so exactly one failure fewer is expected.
    EXPECT_EQ(PreloadGameUIImages(), missing - 1);
    EXPECT_NE(GetUIImage(150), nullptr);
}

} // namespace
