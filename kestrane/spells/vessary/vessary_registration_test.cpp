// Every card and helper of the card set's files against the spell factory and the authored card data.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/spells/card_set_conformance_testing.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/spells/vessary/vessary.h"
#include "orbhold/selements/houses.h"

namespace {

constexpr bool kCard = false;
constexpr bool kHelper = true;

// One entry per card file: its registration function, the house of its sphere, its hero card, and every id
// it enters (card or helper) in its order: the hero card, its hero helper, the other cards, the other
// helpers.
struct SCardFile {
    void (*registerFile)();
    int house;
    int hero;
    std::vector<std::pair<int, bool>> entries;
};

const std::vector<SCardFile>& CardFiles() {
    static const std::vector<SCardFile> files = {
        // abomination, body, death
        {&RegisterVesAbominationSpells,
         kHouseAbomination,
         400,
         {{400, kCard}, {4171, kHelper}, {401, kCard}, {422, kCard}, {418, kCard}, {402, kCard}}},
        {&RegisterVesBodySpells,
         kHouseBody,
         446,
         {{446, kCard},
          {4170, kHelper},
          {448, kCard},
          {458, kCard},
          {447, kCard},
          {403, kCard},
          {4281, kHelper}}},
        {&RegisterVesDeathSpells,
         kHouseDeath,
         416,
         {{416, kCard},
          {4164, kHelper},
          {406, kCard},
          {444, kCard},
          {445, kCard},
          {404, kCard},
          {4181, kHelper}}},
        // despair
        {&RegisterVesDespairSpells,
         kHouseDespair,
         438,
         {{438, kCard},
          {4172, kHelper},
          {4177, kHelper},
          {407, kCard},
          {454, kCard},
          {439, kCard},
          {443, kCard},
          {4280, kHelper},
          {4182, kHelper},
          {4183, kHelper}}},
        // hope
        {&RegisterVesHopeSpells,
         kHouseHope,
         414,
         {{414, kCard},
          {4162, kHelper},
          {408, kCard},
          {456, kCard},
          {441, kCard},
          {453, kCard},
          {4184, kHelper},
          {4185, kHelper},
          {4282, kHelper}}},
        // justice
        {&RegisterVesJusticeSpells,
         kHouseJustice,
         434,
         {{434, kCard},
          {4173, kHelper},
          {457, kCard},
          {435, kCard},
          {436, kCard},
          {412, kCard},
          {4186, kHelper}}},
        // life, making
        {&RegisterVesLifeSpells,
         kHouseLife,
         440,
         {{440, kCard},
          {4174, kHelper},
          {411, kCard},
          {442, kCard},
          {409, kCard},
          {437, kCard},
          {4188, kHelper}}},
        {&RegisterVesMakingSpells,
         kHouseMaking,
         413,
         {{413, kCard},
          {4161, kHelper},
          {424, kCard},
          {417, kCard},
          {426, kCard},
          {425, kCard},
          {4283, kHelper}}},
        // mind
        {&RegisterVesMindSpells,
         kHouseMind,
         415,
         {{415, kCard}, {4163, kHelper}, {452, kCard}, {423, kCard}, {449, kCard}, {405, kCard}}},
        // nature, unmaking
        {&RegisterVesNatureSpells,
         kHouseNature,
         450,
         {{450, kCard},
          {4175, kHelper},
          {460, kCard},
          {410, kCard},
          {451, kCard},
          {459, kCard},
          {4157, kHelper},
          {4192, kHelper},
          {4193, kHelper},
          {4194, kHelper}}},
        {&RegisterVesUnmakingSpells,
         kHouseUnmaking,
         427,
         {{427, kCard},
          {4167, kHelper},
          {419, kCard},
          {428, kCard},
          {430, kCard},
          {429, kCard},
          {4189, kHelper},
          {4180, kHelper}}},
        // war
        {&RegisterVesWarSpells,
         kHouseWar,
         421,
         {{421, kCard}, {4166, kHelper}, {432, kCard}, {433, kCard}, {431, kCard}, {420, kCard}}},
    };
    return files;
}

// Helpers that only their mother spell makes: each has an id of its own and a creator, but the factory
// does not know it.
const std::vector<int>& MadeByTheirMothers() {
    static const std::vector<int> ids = {
        // abomination, body, death
        4165,
        // despair: the song's sirens
        4153,
        // hope: Zana's rule
        4179,
        // justice: the reserve's world rule
        4187,
        // life, making, war: the bard's helper and its song
        4158,
        4159,
        // nature, unmaking: Diomesia's tankards and the mother of those of one combat
        4176,
        4279,
    };
    return ids;
}

TEST(VessaryCards, EachFileRegistersInItsOrder) {
    for (const SCardFile& file : CardFiles()) {
        SCOPED_TRACE(file.hero);
        const std::vector<std::pair<int, bool>> entries = EntriesRegisteredBy(file.registerFile);
        EXPECT_EQ(entries, file.entries);
        ASSERT_GE(entries.size(), 2u);
        EXPECT_EQ(entries[0], std::make_pair(file.hero, kCard));
        EXPECT_TRUE(entries[1].second) << "the hero helper comes second";
    }
}

// Every id is made by the factory as its row says, a helper only as a helper and a card only as a card; the
// helpers that their mothers make are unknown to the factory; every row of the set's files belongs to one
// of them; the clone of a card belongs to the cloning spell's controller.
TEST(VessaryCards, EveryClassAgreesWithItsDataRow) {
    std::vector<SCardSetFile> files;
    for (const SCardFile& file : CardFiles())
        files.push_back({file.registerFile, file.house, file.entries});
    ExpectEveryClassAgreesWithItsDataRow(files, MadeByTheirMothers(), "ves");
}

} // namespace
