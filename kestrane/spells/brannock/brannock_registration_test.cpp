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
        {&RegisterBraJusticeSpells,
         kHouseJustice,
         {{1042, kEntryCard},
          {4358, kEntryHelper},
          {1040, kEntryCard},
          {1041, kEntryCard},
          {1043, kEntryCard},
          {1044, kEntryCard},
          {1045, kEntryCard},
          {1046, kEntryCard},
          {1047, kEntryCard},
          {4359, kEntryHelper},
          {4360, kEntryHelper}}},
        // life
        {&RegisterBraLifeSpells,
         kHouseLife,
         {{1048, kEntryCard},
          {1049, kEntryCard},
          {1050, kEntryCard},
          {1051, kEntryCard},
          {1052, kEntryCard},
          {1053, kEntryCard},
          {1054, kEntryCard},
          {1055, kEntryCard},
          {4361, kEntryHelper},
          {4362, kEntryHelper}}},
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
