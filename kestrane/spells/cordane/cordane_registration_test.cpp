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
        // hope
        {&RegisterCorHopeSpells,
         kHouseHope,
         {{534, kEntryCard},
          {530, kEntryCard},
          {529, kEntryCard},
          {531, kEntryCard},
          {532, kEntryCard},
          {535, kEntryCard},
          {533, kEntryCard},
          {4223, kEntryHelper}}},
        // life
        {&RegisterCorLifeSpells,
         kHouseLife,
         {{548, kEntryCard},
          {543, kEntryCard},
          {547, kEntryCard},
          {546, kEntryCard},
          {544, kEntryCard},
          {545, kEntryCard},
          {549, kEntryCard},
          {4212, kEntryHelper},
          {4286, kEntryHelper},
          {4287, kEntryHelper},
          {4288, kEntryHelper},
          {4247, kEntryHelper},
          {4214, kEntryHelper},
          {4289, kEntryHelper}}},
        // mind
        {&RegisterCorMindSpells,
         kHouseMind,
         {{559, kEntryCard},
          {557, kEntryCard},
          {563, kEntryCard},
          {558, kEntryCard},
          {564, kEntryCard},
          {561, kEntryCard},
          {560, kEntryCard},
          {4225, kEntryHelper}}},
    };
    return files;
}

// Helpers that only their mother spell makes: each has an id of its own and a creator, but the factory
// does not know it.
const std::vector<int>& MadeByTheirMothers() {
    static const std::vector<int> ids = {
        4204, // Mask of Woad
        4229, // Scrying Pool
        4213, // Questing Beast: the quest target's side of the quest
        4215, // Sar'uli Overseer's guard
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
