// The set's cards, and those of the re-issued, odd-numbered and promotional files, against the spell
// factory and the authored card data.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/spells/card_set_conformance_testing.h"
#include "kestrane/spells/sibbal/sibbal.h"
#include "orb_test_paths.h"
#include "orbhold/scard/card_data.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/scard/card_set_file.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/rarity.h"

namespace {

// One entry per file, each with the ids it enters in its order; the cards take the house of their mana.
const std::vector<SCardSetFile>& SibbalFiles() {
    static const std::vector<SCardSetFile> files = {
        {&RegisterFoopsSpells, kHouseNone, {{616, kEntryCard}, {617, kEntryCard}, {615, kEntryCard}}},
        {&RegisterNipsSpells,
         kHouseNone,
         {{666, kEntryCard}, {672, kEntryCard}, {600, kEntryCard}, {928, kEntryCard}, {1083, kEntryCard}}},
        {&RegisterPromotionalsSpells, kHouseNone, {{43, kEntryCard}, {618, kEntryCard}}},
        {&RegisterSibbalSpells,
         kHouseNone,
         {{606, kEntryCard},
          {611, kEntryCard},
          {613, kEntryCard},
          {604, kEntryCard},
          {612, kEntryCard},
          {614, kEntryCard},
          {601, kEntryCard},
          {603, kEntryCard},
          {609, kEntryCard},
          {607, kEntryCard},
          {610, kEntryCard},
          {602, kEntryCard},
          {605, kEntryCard},
          {608, kEntryCard},
          {4236, kEntryHelper},
          {4237, kEntryHelper}}},
    };
    return files;
}

TEST(SibbalCards, EachFileRegistersInItsOrder) {
    for (const SCardSetFile& file : SibbalFiles())
        EXPECT_EQ(EntriesRegisteredBy(file.registerFile), file.entries);
}

// Helpers that only their mothers make: the factory does not know them.
const std::vector<int>& MadeByTheirMothers() {
    // Lava Flow's three turns of lava on each square the flow reaches.
    static const std::vector<int> ids = {4238};
    return ids;
}

// Each id is registered once in the game and made as its data row says; each file has no row without its
// class; the set's own cards lie in the set's id range.
TEST(SibbalCards, EveryClassAgreesWithItsDataRow) {
    const char* prefixes[] = {"foops", "nips", "promotionals", "sib"};
    for (size_t i = 0; i < SibbalFiles().size(); ++i) {
        SCOPED_TRACE(prefixes[i]);
        const bool set = i + 1 == SibbalFiles().size();
        ExpectEveryClassAgreesWithItsDataRow({SibbalFiles()[i]},
                                             set ? MadeByTheirMothers() : std::vector<int>{}, prefixes[i]);
    }
    for (const auto& [id, helper] : SibbalFiles().back().entries)
        if (!helper) {
            EXPECT_EQ(GetCardSetIndex(static_cast<EnumSpellId>(id)), 3) << "outside the set's range: " << id;
        }
}

// A re-issue shows the picture of the card it repeats, and a promotional one of the card it varies.
TEST(SibbalCards, ReissuesShowTheOlderCardsPictures) {
    SGameSpellsScope spells;
    CTestWorld world;
    const std::pair<int, int> pictures[] = {{615, 22}, {616, 333}, {617, 210}, {43, 83}, {618, 170}};
    for (const auto& [id, art] : pictures) {
        TCountedRef<CSpell> card(CreateSpellById(id, world.Red()));
        ASSERT_TRUE(card) << id;
        EXPECT_EQ(card->GetArtId(), art) << id;
    }
}

// A re-issued or promotional card costs what the card it repeats or varies costs, in the same house and
// rarity: in the rows the build makes the clients' card data of, and in that card data as a client loads it.
TEST(SibbalCards, ReissuesCostWhatTheirOlderCardsCost) {
    const std::pair<int, int> reissues[] = {{615, 22}, {616, 333}, {617, 210}, {43, 83}, {618, 170}};
    std::vector<SCardSetRow> read;
    for (const auto& entry : std::filesystem::directory_iterator(ORB_SOURCE_DIR "/data/cards")) {
        if (entry.path().extension() != ".tsv")
            continue;
        std::ifstream in(entry.path());
        std::string error;
        ASSERT_TRUE(ReadCardSetFile(in, read, &error)) << entry.path() << ": " << error;
    }
    std::map<int, const CCardData*> rows;
    for (const SCardSetRow& row : read)
        rows[row.data.defn.id] = &row.data;
    SGameSpellsScope spells;
    CTestWorld world;
    std::string error;
    ASSERT_TRUE(world.LoadCardSetData(&error)) << error;
    const auto amounts = [](const CSpellCost& cost) {
        std::vector<int> out;
        for (ManaType kind = kManaOrder; kind <= kManaWorld; kind <<= 1)
            out.push_back(cost.GetRawCost(kind));
        return out;
    };
    for (const auto& [reissue, older] : reissues) {
        SCOPED_TRACE(reissue);
        ASSERT_EQ(rows.count(reissue), 1u);
        ASSERT_EQ(rows.count(older), 1u);
        EXPECT_EQ(rows.at(older)->defn.GetEquivalentId(), reissue) << "the card data pairs them";
        const CSpellCost& mine = rows.at(reissue)->cost;
        const CSpellCost& theirs = rows.at(older)->cost;
        EXPECT_GT(theirs.GetTotal(), 0);
        EXPECT_EQ(mine.GetHouse(), theirs.GetHouse());
        EXPECT_EQ(mine.GetRarity(), theirs.GetRarity());
        EXPECT_EQ(amounts(mine), amounts(theirs));
        const CSpellCost& loaded = GetCardManager().GetSpellCost(reissue);
        EXPECT_EQ(loaded.GetHouse(), theirs.GetHouse());
        EXPECT_EQ(loaded.GetRarity(), theirs.GetRarity());
        EXPECT_EQ(amounts(loaded), amounts(theirs));
        EXPECT_EQ(amounts(GetCardManager().GetSpellCost(older)), amounts(theirs));
    }
}

} // namespace
