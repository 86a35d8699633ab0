// Every card and helper of the card set's files against the spell factory and the authored card data.
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/spells/card_set_conformance_testing.h"
#include "kestrane/spells/cordane/cordane.h"
#include "orbhold/selements/houses.h"

namespace {

// One entry per card file, in sphere order, with every id it enters in its order.
const std::vector<SCardSetFile>& CardFiles() {
    static const std::vector<SCardSetFile> files = {
        // abomination
        {&RegisterCorAbominationSpells,
         kHouseAbomination,
         {{507, kEntryCard},
          {505, kEntryCard},
          {506, kEntryCard},
          {502, kEntryCard},
          {504, kEntryCard},
          {503, kEntryCard},
          {501, kEntryCard},
          {4243, kEntryHelper},
          {4195, kEntryHelper}}},
        // death
        {&RegisterCorDeathSpells,
         kHouseDeath,
         {{519, kEntryCard},
          {517, kEntryCard},
          {521, kEntryCard},
          {516, kEntryCard},
          {515, kEntryCard},
          {520, kEntryCard},
          {518, kEntryCard},
          {4284, kEntryHelper},
          {4233, kEntryHelper},
          {4203, kEntryHelper},
          {4242, kEntryHelper}}},
    };
    return files;
}

// Helpers that only their mother spell makes: each has an id of its own and a creator, but the factory
// does not know it.
const std::vector<int>& MadeByTheirMothers() {
    static const std::vector<int> ids = {
        4232, // Sawbones
        4285, // Master Vampire
        4245, // Master Vampire
    };
    return ids;
}

TEST(CordaneCards, EachFileRegistersInItsOrder) {
    for (const SCardSetFile& file : CardFiles())
        EXPECT_EQ(EntriesRegisteredBy(file.registerFile), file.entries);
}

TEST(CordaneCards, EveryClassAgreesWithItsDataRow) {
    ExpectEveryClassAgreesWithItsDataRow(CardFiles(), MadeByTheirMothers(), "cor");
}

} // namespace
