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
        // justice
        {&RegisterCorJusticeSpells,
         kHouseJustice,
         {{537, kEntryCard},
          {542, kEntryCard},
          {538, kEntryCard},
          {541, kEntryCard},
          {540, kEntryCard},
          {539, kEntryCard},
          {536, kEntryCard},
          {4250, kEntryHelper},
          {4248, kEntryHelper}}},
    };
    return files;
}

// Helpers that only their mother spell makes: each has an id of its own and a creator, but the factory
// does not know it.
const std::vector<int>& MadeByTheirMothers() {
    static const std::vector<int> ids = {
        // justice: Alabaster Guardian's two sides
        4207,
        4208,
        // justice: the two sides of Tindelhunden and the hounds' combat mother with its child
        4209,
        4210,
        4201,
        4211,
        // justice: the child of Obeisance, the world rule of Nemesis
        4205,
        4206,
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
