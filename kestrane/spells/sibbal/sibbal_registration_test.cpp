// The set's cards, and those of the re-issued, odd-numbered and promotional files, against the spell
// factory and the authored card data.
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/spells/card_set_conformance_testing.h"
#include "kestrane/spells/sibbal/sibbal.h"
#include "orbhold/selements/houses.h"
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

} // namespace
