// Every card and helper of the card set's files against the spell factory and the authored card data.
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/spells/brannock/brannock.h"
#include "kestrane/spells/card_set_conformance_testing.h"
#include "orbhold/selements/houses.h"

namespace {

// One entry per card file, in sphere order, with every id it enters in its order.
const std::vector<SCardSetFile>& CardFiles() {
    static const std::vector<SCardSetFile> files = {
        // abomination
        {&RegisterBraAbominationSpells, kHouseAbomination, {}},
        // body
        {&RegisterBraBodySpells, kHouseBody, {}},
        // death
        {&RegisterBraDeathSpells, kHouseDeath, {}},
        // despair
        {&RegisterBraDespairSpells, kHouseDespair, {}},
        // hope
        {&RegisterBraHopeSpells, kHouseHope, {}},
        // justice
        {&RegisterBraJusticeSpells, kHouseJustice, {}},
        // life
        {&RegisterBraLifeSpells, kHouseLife, {}},
        // making
        {&RegisterBraMakingSpells,
         kHouseMaking,
         {{1063, kEntryCard},
          {4363, kEntryHelper},
          {1056, kEntryCard},
          {1057, kEntryCard},
          {1058, kEntryCard},
          {1059, kEntryCard},
          {1060, kEntryCard},
          {1061, kEntryCard},
          {1062, kEntryCard},
          {4364, kEntryHelper},
          {4365, kEntryHelper}}},
    };
    return files;
}

// Helpers that only their mothers make: the factory does not know them.
const std::vector<int>& MadeByTheirMothers() {
    static const std::vector<int> ids = {};
    return ids;
}

TEST(BrannockCards, EachFileRegistersInItsOrder) {
    for (const SCardSetFile& file : CardFiles())
        EXPECT_EQ(EntriesRegisteredBy(file.registerFile), file.entries);
}

TEST(BrannockCards, EveryClassAgreesWithItsDataRow) {
    ExpectEveryClassAgreesWithItsDataRow(CardFiles(), MadeByTheirMothers(), "bra");
}

} // namespace
