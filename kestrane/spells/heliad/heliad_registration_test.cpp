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
        // justice
        {&RegisterHelJusticeSpells,
         kHouseJustice,
         {{851, kEntryCard},
          {857, kEntryCard},
          {852, kEntryCard},
          {853, kEntryCard},
          {854, kEntryCard},
          {855, kEntryCard},
          {856, kEntryCard},
          {858, kEntryCard},
          {859, kEntryCard},
          {860, kEntryCard},
          {861, kEntryCard},
          {4310, kEntryHelper},
          {4311, kEntryHelper},
          {4313, kEntryHelper},
          {4315, kEntryHelper}}},
    };
    return files;
}

// Helpers that only their mother spell makes: each has an id of its own and a creator, but the factory
// does not know it.
const std::vector<int>& MadeByTheirMothers() {
    static const std::vector<int> ids = {
        4312, // Jade Gargoyle: the gargoyle's watch on its group mates
        4314, // Orrery: its rule on the world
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
