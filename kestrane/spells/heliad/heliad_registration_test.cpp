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
        // mind
        {&RegisterHelMindSpells,
         kHouseMind,
         {{886, kEntryCard},
          {885, kEntryCard},
          {887, kEntryCard},
          {888, kEntryCard},
          {889, kEntryCard},
          {890, kEntryCard},
          {891, kEntryCard},
          {892, kEntryCard},
          {894, kEntryCard},
          {893, kEntryCard},
          {895, kEntryCard},
          {4325, kEntryHelper}}},
        // nature
        {&RegisterHelNatureSpells,
         kHouseNature,
         {{896, kEntryCard},
          {897, kEntryCard},
          {898, kEntryCard},
          {899, kEntryCard},
          {900, kEntryCard},
          {901, kEntryCard},
          {902, kEntryCard},
          {903, kEntryCard},
          {904, kEntryCard},
          {905, kEntryCard},
          {906, kEntryCard},
          {4329, kEntryHelper},
          {4330, kEntryHelper},
          {4331, kEntryHelper}}},
    };
    return files;
}

// Helpers that only their mother spell makes: each has an id of its own and a creator, but the factory
// does not know it.
const std::vector<int>& MadeByTheirMothers() {
    static const std::vector<int> ids = {
        4327, // Teleportation's child on the world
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
