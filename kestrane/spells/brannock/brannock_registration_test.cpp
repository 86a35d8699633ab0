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
        {&RegisterBraHopeSpells,
         kHouseHope,
         {{1035, kEntryCard},
          {4353, kEntryHelper},
          {1032, kEntryCard},
          {1033, kEntryCard},
          {1034, kEntryCard},
          {1036, kEntryCard},
          {1037, kEntryCard},
          {1038, kEntryCard},
          {1039, kEntryCard},
          {4354, kEntryHelper},
          {4355, kEntryHelper},
          {4356, kEntryHelper},
          {4357, kEntryHelper}}},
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
