// Every card and helper of the card set's files against the spell factory and the authored card data.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/creature_spell.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/card_set_rows_testing.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/spells/vessary/vessary.h"
#include "kestrane/testing/test_world.h"
#include "orb_test_paths.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/scard/card_set_file.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/rarity.h"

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

bool IsHelper(int id) {
    return id > kLastCardId;
}

TEST(VessaryCards, EachFileRegistersInItsOrder) {
    for (const SCardFile& file : CardFiles()) {
        SCOPED_TRACE(file.hero);
        SSpellRegistryScope registry;
        const size_t before = GetSpellRegistrations().size();
        file.registerFile();
        const auto& log = GetSpellRegistrations();
        ASSERT_GE(log.size(), before);
        std::vector<std::pair<int, bool>> entries;
        for (size_t i = before; i < log.size(); ++i)
            entries.emplace_back(log[i].id, log[i].helper);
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
    SGameSpellsScope spells;
    CTestWorld world;
    std::string error;
    ASSERT_TRUE(world.LoadCardSetData(&error)) << error;
    CCardManager& cards = GetCardManager();
    std::map<int, int> houseOf;
    for (const SCardFile& file : CardFiles())
        for (const auto& [id, helper] : file.entries) {
            EXPECT_EQ(helper, IsHelper(id)) << id;
            houseOf[id] = file.house;
        }
    const auto& log = GetSpellRegistrations();
    for (const auto& [id, house] : houseOf) {
        SCOPED_TRACE(id);
        EXPECT_EQ(
            std::count_if(log.begin(), log.end(), [&](const SSpellRegistration& r) { return r.id == id; }),
            1);
        const CCardData* data = cards.FindCardData(id);
        ASSERT_NE(data, nullptr) << "no data row";
        TCountedRef<CSpell> spell(IsHelper(id) ? CreateHelperById(id, world.Red())
                                               : CreateSpellById(id, world.Red()));
        ASSERT_TRUE(spell);
        EXPECT_EQ(IsHelper(id) ? CreateSpellById(id, world.Red()) : CreateHelperById(id, world.Red()),
                  nullptr);
        EXPECT_EQ(spell->GetId(), id);
        EXPECT_EQ(spell->GetSpellType(), data->defn.spellType);
        EXPECT_EQ(spell->GetTargetType(), data->defn.targetType);
        EXPECT_EQ(spell->GetController(), world.Red());
        if (data->defn.spellType == kSpellTypeSummoning) {
            EXPECT_NE(FindMonsterDefn(id), nullptr) << "a summoning card without its monsters' row";
        }
        if (auto* infectious = dynamic_cast<CInfectiousCreatureSpell*>(spell.Get())) {
            // A copy made by a blue spell is blue's.
            spell->SetController(world.Blue());
            TCountedRef<CSpell> copy(infectious->Clone());
            ASSERT_TRUE(copy);
            EXPECT_EQ(copy->GetId(), id);
            EXPECT_EQ(copy->GetController(), world.Blue());
            EXPECT_EQ(typeid(*copy.Get()), typeid(*spell.Get())) << "a clone of another class";
        }
        if (IsHelper(id)) {
            EXPECT_EQ(data->cost.GetTotal(), 0);
            continue;
        }
        EXPECT_EQ(spell->GetName(), data->defn.name);
        EXPECT_EQ(data->cost.GetHouse(), house);
        EXPECT_GT(data->cost.GetTotal(), 0);
        EXPECT_EQ(data->cost.GetManaMask() & ~GetHouseManaMask(data->cost.GetHouse()), 0);
        EXPECT_GE(data->cost.GetRarity(), kRarityCommon);
    }
    for (int id : MadeByTheirMothers()) {
        SCOPED_TRACE(id);
        EXPECT_EQ(houseOf.count(id), 0u);
        EXPECT_EQ(CreateHelperById(id, world.Red()), nullptr);
        EXPECT_EQ(
            std::count_if(log.begin(), log.end(), [&](const SSpellRegistration& r) { return r.id == id; }),
            0);
    }
    for (int id : CardSetRowIds("ves")) {
        const bool made = std::find(MadeByTheirMothers().begin(), MadeByTheirMothers().end(), id) !=
                          MadeByTheirMothers().end();
        EXPECT_TRUE(houseOf.count(id) != 0 || made) << "a data row without its class: " << id;
    }
}

} // namespace
