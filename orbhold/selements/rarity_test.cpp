/*
 * Checks the rarity and card set lookups, mostly with tables of inputs and expected results. The
 * cases sit on both sides of each limit where the answer changes.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "orbhold/selements/rarity.h"

namespace {

TEST(Rarity, Names) {
    for (int r = 0; r <= 6; ++r)
        EXPECT_EQ(ParseRarityName(GetRarityName(r)), r);
    EXPECT_EQ(GetRarityName(-1), "");
    EXPECT_EQ(GetRarityName(3), "Very Rare");
    EXPECT_EQ(ParseRarityName("common"), -1);
    EXPECT_EQ(ParseRarityName("Out of Print"), 6);
    // Empty text gives -1 because nothing is found, not because the empty name at the front
    // matches.
    EXPECT_EQ(ParseRarityName(""), -1);
    EXPECT_THROW(GetRarityName(7), std::out_of_range);
}

TEST(Rarity, DisplayRarity) {
    // Each case holds card id, stored rarity and expected rarity. Card 43 goes down from 5 to 4,
    // card 22 keeps -1 because only rarities from 3 up are changed, and 666 and 667 lie on either
    // side of the end of set 3.
    const int cases[][3] = {
        {600, 3, 5}, {601, 3, 4}, {601, 1, 1}, {43, 5, 4},   {22, -1, -1}, {22, 3, 6},  {210, 4, 6},
        {333, 3, 6}, {672, 3, 5}, {928, 6, 5}, {1083, 3, 5}, {12, 3, 3},   {666, 3, 4}, {667, 3, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDisplayRarity(c[0], c[1]), c[2]) << c[0] << "," << c[1];
}

TEST(CardSets, IndexBoundaries) {
    // 461 is past set 1 but still inside the wide range of set 0, whereas 714 and 999 lie in no
    // range at all.
    const int cases[][2] = {{0, 6},   {3, 6},   {4, 0},   {399, 0},  {400, 1},  {450, 1},  {460, 1},
                            {461, 0}, {501, 2}, {587, 2}, {600, 3},  {666, 3},  {713, 0},  {714, 6},
                            {801, 4}, {928, 4}, {999, 6}, {1000, 5}, {1096, 5}, {1097, 6}, {-5, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(GetCardSetIndex(static_cast<EnumSpellId>(c[0])), c[1]) << c[0];
    EXPECT_EQ(GetCardSetNameOfCard(450), "Vessary");
    EXPECT_EQ(GetCardSetName(6), "(Unknown Set)");
    EXPECT_EQ(GetCardSetName(5), "Brannock");
    EXPECT_THROW(GetCardSetName(7), std::out_of_range);
    EXPECT_EQ(GetAllCardSetsMask(), 63);
    auto colours = GetCardSetColours(4);
    EXPECT_EQ(colours.first, RGB(47, 49, 136));
    EXPECT_EQ(colours.second, RGB(246, 251, 255));
    // Lookup goes by position, so a row moved out of place would show here.
    for (int i = 0; i < kCardSetCount; ++i)
        EXPECT_EQ(GetCardSet(i).setIndex, i);
}

TEST(CardText, FieldLettersAndFormats) {
    const std::string letters = "sfm_nh";
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ParseCardTextFieldLetter(letters[static_cast<size_t>(i)]), i);
        // The underscore has no upper case and passes through unchanged.
        EXPECT_EQ(ParseCardTextFieldLetter(std::toupper(letters[static_cast<size_t>(i)])), i);
    }
    EXPECT_EQ(ParseCardTextFieldLetter('S'), 0);
    EXPECT_EQ(ParseCardTextFieldLetter('x'), -1);
    EXPECT_EQ(GetDefaultListFormat(), 30);
    EXPECT_TRUE(IsPerCopyListFormat(10));
    EXPECT_FALSE(IsPerCopyListFormat(30));
}

} // namespace
