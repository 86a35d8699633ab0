// The game's registration against the facts that live beside the card classes: the monsters of the
// summoning cards and the random creature pool.
#include "kestrane/spells/register_spells.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/monster_defs.h"
#include "kestrane/spells/_support/card_pools.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvdata/game_constants.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_types.h"
#include "pombrel/ptdata/config_switches.h"

namespace {

// A summoning card holds its monsters' row in its class: the registration enters it, in the house of the
// card's data row.
TEST(GameRegistration, EverySummoningCardBringsItsMonstersInItsHouse) {
    SGameSpellsScope spells;
    CTestWorld world;
    std::string error;
    ASSERT_TRUE(world.LoadCardSetData(&error)) << error;
    int summoning = 0;
    for (int id : GetRegisteredSpellIds()) {
        const CCardData* data = GetCardManager().FindCardData(id);
        if (!data || data->defn.spellType != kSpellTypeSummoning)
            continue;
        SCOPED_TRACE(id);
        ++summoning;
        const MonsterDefn* defn = FindMonsterDefn(id);
        ASSERT_NE(defn, nullptr) << "a summoning card without its monsters' row";
        EXPECT_EQ(defn->m_house, data->cost.GetHouse());
        EXPECT_NE(defn->m_groupKind, kMonsterGroupInvalid);
        EXPECT_EQ(defn->m_stats.m_house, 0);
        EXPECT_GT(defn->m_stats.m_maxHitPoints, 0);
    }
    EXPECT_GT(summoning, 0);
}

// The rows come with the registration and go with its scope.
TEST(GameRegistration, TheMonstersOfTheCardsLeaveWithTheScope) {
    const std::vector<int> before = MonsterTableIds();
    {
        SGameSpellsScope spells;
        EXPECT_NE(FindMonsterDefn(41), nullptr); // Skeleton, a card of the game
    }
    EXPECT_EQ(MonsterTableIds(), before);
}

// A card that summons three kinds of monster, as a mixed summoning does.
class STestMixedSummoning final
    : public TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>> {
public:
    using TCreateMonsterGroup::TCreateMonsterGroup;
    static constexpr int kId = 1091;
    int GetId() const override { return kId; }
    static constexpr MonsterDefn kMonster = {
        kHouseNature, kMonsterGroupGuards, {.m_melee = 3, .m_maxHitPoints = 7, .m_attacks = 1}, {}};
    static constexpr SMonsterRow kMoreMonsters[] = {
        {1092, {kHouseNature, kMonsterGroupGuards, {.m_melee = 1, .m_maxHitPoints = 3, .m_attacks = 1}, {}}},
        {1093, {kHouseNature, kMonsterGroupGuards, {.m_melee = 2, .m_maxHitPoints = 5, .m_attacks = 1}, {}}},
    };
};

TEST(GameRegistration, ASummoningCardEntersEveryKindOfMonsterItSummons) {
    SSpellRegistryScope registry;
    SMonsterTableScope monsters;
    RegisterSummoningCard<STestMixedSummoning>();
    const std::vector<int> ids = GetRegisteredSpellIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), STestMixedSummoning::kId), ids.end());
    struct Case {
        int id;
        int hitPoints;
    };
    for (const Case& c : {Case{1091, 7}, Case{1092, 3}, Case{1093, 5}}) {
        SCOPED_TRACE(c.id);
        const MonsterDefn* defn = FindMonsterDefn(c.id);
        ASSERT_NE(defn, nullptr);
        EXPECT_EQ(defn->m_stats.m_maxHitPoints, c.hitPoints);
        EXPECT_EQ(defn->m_house, kHouseNature);
    }
}

// The creature pool is a list the rules fix in its order; every card on it summons monsters that have
// their row, in a card's class or still in monster_defs.cpp.
TEST(GameRegistration, TheCreaturePoolNamesOnlyCardsWithMonsters) {
    SGameSpellsScope spells;
    CTestWorld world;
    SLocalManager_ options;
    options.SetOptions(kAllCardSetsMask);
    world.Game().SetOptions(&options);
    const CardPool& pool = GetCardPool(world.Game(), kPoolCreatures, 0);
    world.Game().SetOptions(nullptr);
    ASSERT_EQ(pool.size(), 54u);
    for (int id : pool) {
        SCOPED_TRACE(id);
        EXPECT_NE(FindMonsterDefn(id), nullptr);
        EXPECT_LE(id, kLastCardId);
        EXPECT_EQ(std::count(pool.begin(), pool.end(), id), 1);
    }
}

} // namespace
