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
        // body
        {&RegisterCorBodySpells,
         kHouseBody,
         {{513, kEntryCard},
          {508, kEntryCard},
          {510, kEntryCard},
          {509, kEntryCard},
          {511, kEntryCard},
          {514, kEntryCard},
          {587, kEntryCard},
          {568, kEntryCard},
          {4234, kEntryHelper}}},
        // despair
        {&RegisterCorDespairSpells,
         kHouseDespair,
         {{524, kEntryCard},
          {528, kEntryCard},
          {523, kEntryCard},
          {525, kEntryCard},
          {527, kEntryCard},
          {522, kEntryCard},
          {526, kEntryCard},
          {4222, kEntryHelper},
          {4221, kEntryHelper}}},
    };
    return files;
}

// Helpers that only their mother spell makes: each has an id of its own and a creator, but the factory
// does not know it.
const std::vector<int>& MadeByTheirMothers() {
    static const std::vector<int> ids = {
        4204, // Mask of Woad
        4229, // Scrying Pool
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
