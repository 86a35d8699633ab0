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
        // abomination
        {&RegisterHelAbominationSpells,
         kHouseAbomination,
         {{801, kEntryCard},
          {802, kEntryCard},
          {803, kEntryCard},
          {804, kEntryCard},
          {805, kEntryCard},
          {806, kEntryCard},
          {807, kEntryCard},
          {808, kEntryCard},
          {809, kEntryCard},
          {810, kEntryCard},
          {4292, kEntryHelper},
          {4291, kEntryHelper}}},
        // unmaking
        {&RegisterHelUnmakingSpells,
         kHouseUnmaking,
         {{907, kEntryCard},
          {908, kEntryCard},
          {909, kEntryCard},
          {910, kEntryCard},
          {911, kEntryCard},
          {912, kEntryCard},
          {913, kEntryCard},
          {914, kEntryCard},
          {915, kEntryCard},
          {916, kEntryCard},
          {917, kEntryCard},
          {4332, kEntryHelper},
          {4333, kEntryHelper},
          {4336, kEntryHelper}}},
        // war
        {&RegisterHelWarSpells,
         kHouseWar,
         {{918, kEntryCard},
          {919, kEntryCard},
          {920, kEntryCard},
          {921, kEntryCard},
          {922, kEntryCard},
          {923, kEntryCard},
          {924, kEntryCard},
          {925, kEntryCard},
          {926, kEntryCard},
          {927, kEntryCard}}},
    };
    return files;
}

// Helpers that only their mother spell makes: each has an id of its own and a creator, but the factory
// does not know it.
const std::vector<int>& MadeByTheirMothers() {
    static const std::vector<int> ids = {
        4290, // Devouring
        4334, // the Hollow Jester's ward on its group
        4335, // Magnetic Accrual's armour, taken and given
        4337, // the forest a flaming arrow set on fire
        4338, // the Swashbuckler's armour turned to level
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
