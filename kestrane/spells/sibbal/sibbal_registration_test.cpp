// The set's cards against the spell factory and the authored card data.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/creature_spell.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/card_set_rows_testing.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/spells/sibbal/sibbal.h"
#include "kestrane/testing/test_world.h"
#include "orb_test_paths.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/scard/card_set_file.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/rarity.h"

namespace {

// The ids the set enters, in its order (false: a card, true: a helper).
const std::vector<std::pair<int, bool>>& Entries() {
    static const std::vector<std::pair<int, bool>> entries = {{607, false}};
    return entries;
}

TEST(SibbalCards, RegistersInTheSetsOrder) {
    SSpellRegistryScope registry;
    const size_t before = GetSpellRegistrations().size();
    RegisterSibbalSpells();
    const auto& log = GetSpellRegistrations();
    ASSERT_GE(log.size(), before);
    std::vector<std::pair<int, bool>> entries;
    for (size_t i = before; i < log.size(); ++i)
        entries.emplace_back(log[i].id, log[i].helper);
    EXPECT_EQ(entries, Entries());
}

// Each id is registered once in the game and made as its data row says; the row is the set's card, in the
// set's id range, with a cost in its house's mana; the file has no row without its class.
TEST(SibbalCards, EveryClassAgreesWithItsDataRow) {
    SGameSpellsScope spells;
    CTestWorld world;
    std::string error;
    ASSERT_TRUE(world.LoadCardSetData(&error)) << error;
    CCardManager& cards = GetCardManager();
    const auto& log = GetSpellRegistrations();
    std::set<int> ids;
    for (const auto& [id, helper] : Entries()) {
        SCOPED_TRACE(id);
        ids.insert(id);
        EXPECT_EQ(
            std::count_if(log.begin(), log.end(), [&](const SSpellRegistration& r) { return r.id == id; }),
            1);
        const CCardData* data = cards.FindCardData(id);
        ASSERT_NE(data, nullptr) << "no data row";
        TCountedRef<CSpell> spell(helper ? CreateHelperById(id, world.Red())
                                         : CreateSpellById(id, world.Red()));
        ASSERT_TRUE(spell);
        EXPECT_EQ(spell->GetId(), id);
        EXPECT_EQ(spell->GetName(), data->defn.name);
        EXPECT_EQ(spell->GetSpellType(), data->defn.spellType);
        EXPECT_EQ(spell->GetTargetType(), data->defn.targetType);
        EXPECT_EQ(spell->GetController(), world.Red());
        if (auto* infectious = dynamic_cast<CInfectiousCreatureSpell*>(spell.Get())) {
            spell->SetController(world.Blue());
            TCountedRef<CSpell> copy(infectious->Clone());
            ASSERT_TRUE(copy);
            EXPECT_EQ(copy->GetId(), id);
            EXPECT_EQ(copy->GetController(), world.Blue());
            EXPECT_EQ(typeid(*copy.Get()), typeid(*spell.Get())) << "a clone of another class";
        }
        if (helper)
            continue;
        EXPECT_EQ(GetCardSetIndex(static_cast<EnumSpellId>(id)), 3) << "outside the set's range";
        EXPECT_GT(data->cost.GetTotal(), 0);
        EXPECT_EQ(data->cost.GetManaMask() & ~GetHouseManaMask(data->cost.GetHouse()), 0);
        EXPECT_GE(data->cost.GetRarity(), kRarityCommon);
    }
    for (int id : CardSetRowIds("sib"))
        EXPECT_EQ(ids.count(id), 1u) << "a data row without its class: " << id;
}

} // namespace
