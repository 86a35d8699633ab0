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

        // making
        {&RegisterCorMakingSpells,
         kHouseMaking,
         {{555, kEntryCard},
          {556, kEntryCard},
          {551, kEntryCard},
          {554, kEntryCard},
          {550, kEntryCard},
          {552, kEntryCard},
          {553, kEntryCard},
          {4224, kEntryHelper},
          {4196, kEntryHelper}}},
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
        // unmaking
        {&RegisterCorUnmakingSpells,
         kHouseUnmaking,
         {{574, kEntryCard},
          {572, kEntryCard},
          {576, kEntryCard},
          {577, kEntryCard},
          {573, kEntryCard},
          {586, kEntryCard},
          {575, kEntryCard},
          {4197, kEntryHelper},
          {4198, kEntryHelper},
          {4200, kEntryHelper}}},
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
        // justice: Alabaster Guardian's two sides
        4207, 4208,
        // justice: the two sides of Tindelhunden and the hounds' combat mother with its child
        4209, 4210, 4201, 4211,
        // justice: the child of Obeisance, the world rule of Nemesis
        4205, 4206,
        4227, // Belvario's Horn
        4226, // Beobogh's Helm
        // Bellwether: the bell on its recruit and the ward the bell casts on the group
        4230, 4231,
        4204, // Mask of Woad
        4229, // Scrying Pool
        4213, // Questing Beast: the quest target's side of the quest
        4232, // Sawbones
        4285, // Master Vampire
        4245, // Master Vampire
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
