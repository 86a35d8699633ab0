/*
 * Checks the mana and house vocabularies by round trips over their tables and by fixed expected
 * values. The round trips catch parallel tables that have slipped against each other, and the
 * fixed values pin the order itself. Two kinds of bad input are kept apart: a position outside a
 * table throws, while a bad mana or house value is reported and gives 0. Reports are counted with
 * CInternalErrorCounter, which takes the difference from its own start, so errors raised by
 * earlier tests do not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

#include "orbhold/selements/houses.h"
#include "orbhold/selements/internal_error_counter.h"
#include "orbhold/selements/mana.h"

namespace {

TEST(Mana, TablesRoundTrip) {
    std::string letters;
    for (int pos = 0; pos < kManaTableSize; ++pos) {
        ManaType mana = ManaTypeToBit(pos);
        letters += GetManaLetter(mana);
        EXPECT_EQ(ManaTypeToIndex(mana), pos);
        EXPECT_EQ(ParseManaName(GetManaName(mana)), mana);
        EXPECT_EQ(FindManaKeyword(GetManaKeywordByIndex(pos)), pos);
        EXPECT_EQ(ParseManaLetter(GetManaLetter(mana)), mana);
        EXPECT_EQ(GetOpposingMana(GetOpposingMana(mana)), mana);
    }
    EXPECT_EQ(letters, "noscmida");
    EXPECT_EQ(GetManaName(kManaWill), "Will");
    EXPECT_EQ(GetManaKeywordByIndex(7), "any_mana");
    // Names and keywords match by exact case: "order" is a keyword and no name, and "Order" is a
    // name and no keyword.
    EXPECT_EQ(ParseManaName("order"), kNoMana);
    EXPECT_EQ(FindManaKeyword("Order"), 0);
    EXPECT_THROW(ManaTypeToBit(8), std::out_of_range);
}

TEST(Mana, OppositesAndBadValues) {
    EXPECT_EQ(GetOpposingMana(kManaOrder), kManaStrife);
    EXPECT_EQ(GetOpposingMana(kManaClarity), kManaMystery);
    EXPECT_EQ(GetOpposingMana(kManaWorld), kManaWill);
    EXPECT_EQ(GetOpposingMana(kAnyMana), kNoMana);
    EXPECT_EQ(GetOpposingMana(kNoMana), kAnyMana);

    CInternalErrorCounter errors;
    EXPECT_EQ(ManaTypeToIndex(63), 7);
    EXPECT_EQ(ManaTypeToIndex(0), 0);
    // Will and World share their first letter, so neither uses 'w'; they are found by 'i' and 'd'.
    EXPECT_EQ(ParseManaLetter('w'), kNoMana);
    EXPECT_EQ(ParseManaLetter('O'), kNoMana);
    EXPECT_EQ(ParseManaLetter('i'), kManaWill);
    EXPECT_EQ(ParseManaLetter('d'), kManaWorld);
    // Unknown letters are answered without a report, and 0 and 63 are valid values.
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(ManaTypeToIndex(3), 0);
    EXPECT_EQ(GetManaName(3), "No_mana");
    // 64 is the kHouseFirstMana selector of spell costs, which has no position in the mana table.
    EXPECT_EQ(ManaTypeToIndex(64), 0);
    EXPECT_EQ(ManaTypeToIndex(-1), 0);
    // One report each for 3, for the name of 3, for 64 and for -1.
    EXPECT_EQ(errors.Count(), 4);
}

TEST(Mana, StepsOverKinds) {
    std::string names;
    // The bit runs 1, 2, 4, 8, 16, 32 and becomes 64 after the last kind, which ends the loop
    // before a letter is asked for it.
    for (int kind = 1; kind != 64; NextManaKind(kind))
        names += GetManaLetter(kind);
    EXPECT_EQ(names, "oscmid");
    EnumIndex index{};
    EXPECT_EQ(++index, 1);
    EXPECT_EQ(++index, 2);
}

TEST(Houses, NamesLettersNations) {
    std::string letters;
    for (int house = 0; house < kHouseCount; ++house) {
        letters += GetHouseLetter(house);
        EXPECT_EQ(ParseHouseLetter(GetHouseLetter(house)), house);
        // House 0 is left out of the mask and nation round trips because HouseToMask(0) and
        // ParseNationName("None") raise internal errors.
        if (house != 0) {
            EXPECT_EQ(ParseHouseName(GetHouseName(house)), house);
            EXPECT_EQ(MaskToHouse(HouseToMask(house)), house);
            EXPECT_EQ(GetHouseNameByMask(HouseToMask(house)), GetHouseName(house));
            EXPECT_EQ(ParseNationName(GetNationName(house)), HouseToMask(house));
            EXPECT_EQ(GetHouseRaceName(HouseToMask(house)), GetNationName(house));
        }
    }
    EXPECT_EQ(letters, "-mlhnjbudpawi");
    EXPECT_EQ(GetHouseName(10), "Abomination");
    EXPECT_EQ(GetNationName(0), "None");
    EXPECT_EQ(GetNationName(12), "Djinn");
    EXPECT_EQ(ParseHouseName("making"), 0);
    EXPECT_EQ(ParseHouseLetter('x'), 0);
    EXPECT_THROW(GetHouseLetter(13), std::out_of_range);
    EXPECT_THROW(GetHouseName(-1), std::out_of_range);
}

TEST(Houses, HouseBits) {
    // The bit does not follow from the house number: house 1 has bit 4 and house 6 has bit 1.
    // Position 0 only fills the place of no house.
    const int bits[13] = {0, 4, 8, 2048, 512, 16, 1, 256, 128, 1024, 64, 32, 2};
    int all = 0;
    for (int house = 1; house <= 12; ++house) {
        EXPECT_EQ(HouseToMask(house), bits[house]);
        EXPECT_EQ(HouseToMaskNoCheck(house), bits[house]);
        all |= bits[house];
    }
    EXPECT_EQ(all, kAllHousesMask);

    CInternalErrorCounter errors;
    EXPECT_EQ(HouseToMaskNoCheck(0), 0);
    EXPECT_EQ(HouseToMaskNoCheck(13), 0);
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(HouseToMask(0), 0);
    EXPECT_EQ(HouseToMask(13), 0);
    // 6 joins the bits of houses 1 and 12, and a mask of two houses names no single one.
    EXPECT_EQ(MaskToHouse(6), 0);
    EXPECT_EQ(ParseNationName("None"), 0);
    EXPECT_EQ(errors.Count(), 4);
}

TEST(Houses, ManaPairsAndDescriptions) {
    std::set<std::pair<int, int>> pairs;
    for (int house = 1; house <= 12; ++house) {
        const ManaPair& pair = GetHouseManaPair(house);
        EXPECT_NE(pair.first, pair.second);
        // No house may pair a mana with its opposite, such as Order with Strife.
        EXPECT_NE(GetOpposingMana(pair.first), pair.second) << house;
        EXPECT_EQ(GetHouseManaMask(house), pair.first | pair.second);
        pairs.insert(pair);
        std::string title = "House of " + GetHouseName(house) + " (" + GetManaName(pair.first) + "/" +
                            GetManaName(pair.second) + ")\n";
        // A reverse search from position 0 can match only at the start, so this tests that the
        // description begins with the title.
        EXPECT_EQ(GetHouseDescription(house).rfind(title, 0), 0u) << house;
        EXPECT_GT(GetHouseDescription(house).size(), title.size() + 150);
    }
    // Pairs count in order, first mana before second, and no two houses may have the same one.
    EXPECT_EQ(pairs.size(), 12u);
    EXPECT_EQ(GetHouseManaPair(1), ManaPair(kManaOrder, kManaWill));
    EXPECT_EQ(GetHouseManaPair(4), ManaPair(kManaWorld, kManaOrder));
    EXPECT_EQ(GetHouseManaPair(0), ManaPair(kNoMana, kNoMana));
    EXPECT_EQ(GetHouseDescription(0), "");
}

TEST(Houses, SistersAndPreferenceOrder) {
    // Each of the six kinds is the first mana of two houses, the lower number coming first, and
    // those two are each other's sister.
    for (int mana = 1; mana < 64; mana <<= 1) {
        auto [a, b] = FindHousesByFirstMana(mana);
        EXPECT_GT(a, 0);
        EXPECT_LT(a, b);
        EXPECT_EQ(GetSisterHouse(a), b);
        EXPECT_EQ(GetSisterHouse(b), a);
    }
    EXPECT_EQ(FindHousesByFirstMana(kNoMana), std::make_pair(0, 0));
    EXPECT_EQ(FindHousesByFirstMana(kAnyMana), std::make_pair(0, 0));
    EXPECT_EQ(GetSisterHouse(kHouseLife), kHouseHope);
    EXPECT_EQ(GetSisterHouse(kHouseMind), kHouseAbomination);
    EXPECT_EQ(GetSecondManaHouses(kHouseMaking), std::make_pair(10, 12));

    // The house itself comes first, then its sister 5, then its second-mana houses 10 and 12, then
    // the rest by rising number.
    std::array<int, 12> making = {1, 5, 10, 12, 2, 3, 4, 6, 7, 8, 9, 11};
    EXPECT_EQ(GetHousePreferenceOrder(kHouseMaking), making);
    for (int house = 1; house <= 12; ++house) {
        auto order = GetHousePreferenceOrder(house);
        EXPECT_EQ(order[0], house);
        EXPECT_EQ(order[1], GetSisterHouse(house));
        // Sorting a copy and comparing it with 1 to 12 proves that no house is missing or listed
        // twice.
        auto sorted = order;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(sorted[static_cast<size_t>(i)], i + 1) << house;
        EXPECT_TRUE(std::is_sorted(order.begin() + 4, order.end()));
    }
}

TEST(Houses, AbilitiesAndCounts) {
    // 0x22 is 32 + 2, the bits of houses 11 and 12 together, so a text can belong to a mask of two
    // houses.
    EXPECT_EQ(GetNationAbilityText(0x22), "+1 Hand damage in combat round 2");
    EXPECT_EQ(GetNationAbilityText(HouseToMask(kHouseLife)), "+1 Missile damage in combat round 1");
    EXPECT_EQ(GetNationAbilityText(HouseToMask(kHouseHope)), "Waterwalk");
    EXPECT_EQ(GetNationAbilityText(HouseToMask(kHouseDespair)), "Mountainwalk");
    EXPECT_EQ(GetNationAbilityText(HouseToMask(kHouseBody)), "");
    // The addresses are compared: both calls must answer the same string object, not just equal
    // text.
    EXPECT_EQ(&GetNationAbilityText(0), &GetNationAbilityText(HouseToMask(kHouseJustice)));
    // 0x1FFF has thirteen bits set, but only the twelve house bits count.
    EXPECT_EQ(CountHouses(0x1FFF), 12);
    EXPECT_EQ(CountHouses(0), 0);
    EXPECT_EQ(CountHouses(0x805), 3);
}

} // namespace
