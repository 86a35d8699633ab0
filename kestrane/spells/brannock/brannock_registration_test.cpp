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
        {&RegisterBraDespairSpells,
         kHouseDespair,
         {{1024, kEntryCard},
          {1025, kEntryCard},
          {1026, kEntryCard},
          {1027, kEntryCard},
          {1029, kEntryCard},
          {1030, kEntryCard},
          {1031, kEntryCard},
          {4351, kEntryHelper},
          {4352, kEntryHelper}}},
        // hope
        {&RegisterBraHopeSpells, kHouseHope, {}},
        // justice
        {&RegisterBraJusticeSpells, kHouseJustice, {}},
        // life
        {&RegisterBraLifeSpells, kHouseLife, {}},
        // making
        {&RegisterBraMakingSpells, kHouseMaking, {}},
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
