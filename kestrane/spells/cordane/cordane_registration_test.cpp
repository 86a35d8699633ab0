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
        // nature
        {&RegisterCorNatureSpells,
         kHouseNature,
         {{512, kEntryCard},
          {566, kEntryCard},
          {565, kEntryCard},
          {571, kEntryCard},
          {567, kEntryCard},
          {569, kEntryCard},
          {570, kEntryCard},
          {4228, kEntryHelper}}},
        // war
        {&RegisterCorWarSpells,
         kHouseWar,
         {{583, kEntryCard},
          {584, kEntryCard},
          {582, kEntryCard},
          {579, kEntryCard},
          {578, kEntryCard},
          {581, kEntryCard},
          {580, kEntryCard},
          {4219, kEntryHelper},
          {4218, kEntryHelper},
          {4220, kEntryHelper},
          {4216, kEntryHelper},
          {4217, kEntryHelper}}},
    };
    return files;
}

// Helpers that only their mother spell makes: each has an id of its own and a creator, but the factory
// does not know it.
const std::vector<int>& MadeByTheirMothers() {
    static const std::vector<int> ids = {
        // Bellwether: the bell on its recruit and the ward the bell casts on the group
        4230,
        4231,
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
