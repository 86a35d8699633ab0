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
        // life
        {&RegisterHelLifeSpells,
         kHouseLife,
         {{862, kEntryCard},
          {863, kEntryCard},
          {864, kEntryCard},
          {865, kEntryCard},
          {866, kEntryCard},
          {867, kEntryCard},
          {868, kEntryCard},
          {869, kEntryCard},
          {870, kEntryCard},
          {871, kEntryCard},
          {872, kEntryCard},
          {873, kEntryCard},
          {4317, kEntryHelper},
          {4318, kEntryHelper},
          {4319, kEntryHelper}}},
        // making
        {&RegisterHelMakingSpells,
         kHouseMaking,
         {{875, kEntryCard},
          {876, kEntryCard},
          {877, kEntryCard},
          {878, kEntryCard},
          {879, kEntryCard},
          {880, kEntryCard},
          {874, kEntryCard},
          {881, kEntryCard},
          {882, kEntryCard},
          {883, kEntryCard},
          {884, kEntryCard},
          {4322, kEntryHelper},
          {4320, kEntryHelper}}},
    };
    return files;
}

// Helpers that only their mother spell makes: each has an id of its own and a creator, but the factory
// does not know it.
const std::vector<int>& MadeByTheirMothers() {
    static const std::vector<int> ids = {
        4316, // Fae Gift's world rule
        4321, // Rangefinder: its group's archers
        4323, // Man-Catcher: the enemy it caught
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
