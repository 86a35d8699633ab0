// What every card set's registration test asks of its files: each file enters its ids in its own order, and
// every class it enters is made as its data row says.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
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
#include "kestrane/testing/test_world.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/rarity.h"

inline constexpr bool kEntryCard = false;
inline constexpr bool kEntryHelper = true;

// One card file: its registration function, the house of its sphere (kHouseNone where the cards take the
// house of their mana), and every id it enters (card or helper) in its order.
struct SCardSetFile {
    void (*registerFile)();
    int house;
    std::vector<std::pair<int, bool>> entries;
};

// What one registration function enters, in its order, on a registry of its own.
inline std::vector<std::pair<int, bool>> EntriesRegisteredBy(void (*registerFile)()) {
    SSpellRegistryScope registry;
    const size_t before = GetSpellRegistrations().size();
    registerFile();
    const auto& log = GetSpellRegistrations();
    std::vector<std::pair<int, bool>> entries;
    for (size_t i = before; i < log.size(); ++i)
        entries.emplace_back(log[i].id, log[i].helper);
    return entries;
}

inline bool IsHelperId(int id) {
    return id > kLastCardId;
}

// Every id is registered once in the game and made by the factory as its row says, a helper only as a
// helper and a card only as a card; a clone of a card belongs to the cloning spell's controller and is of
// the card's own class; a card's cost is in its sphere's house; helpers that their mothers make are unknown
// to the factory (a row of theirs carries no cost); every row of the set's files (data/cards/<rowPrefix>*)
// belongs to one of them.
inline void ExpectEveryClassAgreesWithItsDataRow(const std::vector<SCardSetFile>& files,
                                                 const std::vector<int>& madeByTheirMothers,
                                                 std::string_view rowPrefix) {
    SGameSpellsScope spells;
    CTestWorld world;
    std::string error;
    ASSERT_TRUE(world.LoadCardSetData(&error)) << error;
    CCardManager& cards = GetCardManager();
    std::map<int, int> houseOf;
    for (const SCardSetFile& file : files)
        for (const auto& [id, helper] : file.entries) {
            EXPECT_EQ(helper, IsHelperId(id)) << id;
            houseOf[id] = file.house;
        }
    const auto& log = GetSpellRegistrations();
    const auto registered = [&](int id) {
        return std::count_if(log.begin(), log.end(), [&](const SSpellRegistration& r) { return r.id == id; });
    };
    for (const auto& [id, house] : houseOf) {
        SCOPED_TRACE(id);
        EXPECT_EQ(registered(id), 1);
        const CCardData* data = cards.FindCardData(id);
        ASSERT_NE(data, nullptr) << "no data row";
        const bool helper = IsHelperId(id);
        TCountedRef<CSpell> spell(helper ? CreateHelperById(id, world.Red())
                                         : CreateSpellById(id, world.Red()));
        ASSERT_TRUE(spell);
        EXPECT_EQ(helper ? CreateSpellById(id, world.Red()) : CreateHelperById(id, world.Red()), nullptr);
        EXPECT_EQ(spell->GetId(), id);
        EXPECT_EQ(spell->GetSpellType(), data->defn.spellType);
        EXPECT_EQ(spell->GetTargetType(), data->defn.targetType);
        EXPECT_EQ(spell->GetController(), world.Red());
        if (data->defn.spellType == kSpellTypeSummoning) {
            EXPECT_NE(FindMonsterDefn(id), nullptr) << "a summoning card without its monsters' row";
        }
        if (auto* infectious = dynamic_cast<CInfectiousCreatureSpell*>(spell.Get())) {
            spell->SetController(world.Blue());
            TCountedRef<CSpell> copy(infectious->Clone());
            ASSERT_TRUE(copy);
            EXPECT_EQ(copy->GetId(), id);
            EXPECT_EQ(copy->GetController(), world.Blue());
            const CSpell& made = *copy.Get();
            const CSpell& original = *spell.Get();
            EXPECT_EQ(typeid(made), typeid(original)) << "a clone of another class";
        }
        if (helper) {
            EXPECT_EQ(data->cost.GetTotal(), 0);
            continue;
        }
        EXPECT_EQ(spell->GetName(), data->defn.name);
        if (house != kHouseNone) {
            EXPECT_EQ(data->cost.GetHouse(), house);
        }
        EXPECT_NE(data->cost.GetHouse(), kHouseNone);
        EXPECT_GT(data->cost.GetTotal(), 0);
        EXPECT_EQ(data->cost.GetManaMask() & ~GetHouseManaMask(data->cost.GetHouse()), 0);
        EXPECT_GE(data->cost.GetRarity(), kRarityCommon);
    }
    for (int id : madeByTheirMothers) {
        SCOPED_TRACE(id);
        EXPECT_EQ(houseOf.count(id), 0u);
        EXPECT_EQ(registered(id), 0);
        EXPECT_EQ(CreateHelperById(id, world.Red()), nullptr);
        if (const CCardData* data = cards.FindCardData(id)) {
            EXPECT_EQ(data->cost.GetTotal(), 0);
        }
    }
    for (int id : CardSetRowIds(rowPrefix)) {
        const bool made =
            std::find(madeByTheirMothers.begin(), madeByTheirMothers.end(), id) != madeByTheirMothers.end();
        EXPECT_TRUE(houseOf.count(id) != 0 || made) << "a data row without its class: " << id;
    }
}
