// Every card and helper of the card set's files against the spell factory and the authored card data.
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/spells/card_set_conformance_testing.h"
#include "kestrane/spells/heliad/heliad.h"
#include "orbhold/selements/houses.h"

namespace {

// One entry per card file, in sphere order, with every id it enters in its order.
const std::vector<SCardSetFile>& CardFiles() {
    static const std::vector<SCardSetFile> files = {
        // hope
        {&RegisterHelHopeSpells,
         kHouseHope,
         {{847, kEntryCard},
          {841, kEntryCard},
          {842, kEntryCard},
          {843, kEntryCard},
          {844, kEntryCard},
          {845, kEntryCard},
          {846, kEntryCard},
          {848, kEntryCard},
          {849, kEntryCard},
          {850, kEntryCard},
          {4307, kEntryHelper},
          {4305, kEntryHelper},
          {4306, kEntryHelper}}},
    };
    return files;
}

// Helpers that only their mother spell makes: each has an id of its own and a creator, but the factory
// does not know it.
const std::vector<int>& MadeByTheirMothers() {
    static const std::vector<int> ids = {
        4304, // Empathy's ward on each minion of the recruit's group
        4308, // Sublimity's toll, laid on each minion standing on the structure
        4309, // the champion's guard on each minion of its group
    };
    return ids;
}

TEST(HeliadCards, EachFileRegistersInItsOrder) {
    for (const SCardSetFile& file : CardFiles())
        EXPECT_EQ(EntriesRegisteredBy(file.registerFile), file.entries);
}

TEST(HeliadCards, EveryClassAgreesWithItsDataRow) {
    ExpectEveryClassAgreesWithItsDataRow(CardFiles(), MadeByTheirMothers(), "hel");
}

} // namespace
