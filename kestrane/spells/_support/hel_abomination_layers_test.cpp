// The summoning on a random free square with the card's cost and seed, the walk over the other minions of a
// group and the helper that takes its total, the requirement a spell can switch off, and the private copy of
// a monster's definition.
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/hel_abomination_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvutilities/randomizer.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace {

constexpr int kHelAbomSummonerId = 4990;
constexpr int kHelAbomCardId = 1090;
constexpr int kHelAbomMonsterId = 1089;

constexpr MonsterDefn kHelAbomMonster = {kHouseAbomination,
                                         kMonsterGroupRoams,
                                         {.m_melee = 3, .m_missile = 2, .m_maxHitPoints = 5, .m_armor = 1},
                                         {}};

// Summons one monster of its art id from a copy of the definition scaled by its cost.
class HHelAbomSummoner final
    : public THelper<kHelAbomSummonerId, 0,
                     TMonsterDefn<SFiendDefn_,
                                  TCreateMonsterGroup<
                                      1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>> {
public:
    using THelper::THelper;
    int GetSeedSeen() const { return GetSeed(); }
};

class SHelAbomWorldCard final
    : public TRecastSquareSummoning<kHelAbomSummonerId, static_cast<int>(kSqNoGroup | kSqNoStructure),
                                    kGatherBoard,
                                    THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetWorld>>> {
public:
    explicit SHelAbomWorldCard(CPlayer* owner) : TRecastSquareSummoning(owner) {
        SetArtId(kHelAbomMonsterId);
    }
    int GetId() const override { return kHelAbomCardId; }
};

// The registrations the summoning needs, for one test.
struct SHelAbomSummoning {
    SSpellRegistryScope registry;
    SMonsterTableScope monsters;
    SHelAbomSummoning() {
        RegisterHelperCreator(kHelAbomSummonerId, CreateSpellOf<HHelAbomSummoner>);
        RegisterMonsterDefn(kHelAbomMonsterId, kHelAbomMonster);
    }
};

std::vector<CGroup*> HelAbomGroups(CTestWorld& world) {
    std::vector<CGroup*> groups;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (CSquare* square = world.Square(x, y); square && square->GetGroup())
                groups.push_back(square->GetGroup());
    return groups;
}

// The helper lands on a free square with the card's cost and seed and the card's art; its monster's melee
// damage and hit points are the row's times the cost total, and the row itself does not change.
TEST(HelAbominationLayers, TheHelperSummonsWithTheCardsCostAndSeed) {
    SHelAbomSummoning setup;
    CTestWorld world;
    CGroup* other = world.PlaceGroup(1, {3, 3}, {Monster(1, 10)});
    auto* card = new SHelAbomWorldCard(world.Red());
    card->GetMutableCost().SetHouse(kHouseAbomination);
    card->GetMutableCost().SetCost(kManaOrder, 2);
    card->GetMutableCost().SetCost(kManaStrife, 3);
    card->SetSeed(77);
    const int draws = world.Game().Random().GetRollCount();
    TCountedRef<CSpell> cast(CastSpell(card, nullptr, 0));
    ASSERT_TRUE(cast);
    EXPECT_EQ(world.Game().Random().GetRollCount(), draws + 1);
    std::vector<CGroup*> groups = HelAbomGroups(world);
    ASSERT_EQ(groups.size(), 2u);
    CGroup* summoned = groups[0] == other ? groups[1] : groups[0];
    YDCreature* monster = summoned->GetFirstMinion();
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->GetBaseArt(), kHelAbomMonsterId);
    EXPECT_EQ(monster->GetMeleeDamage(), 15);
    EXPECT_EQ(monster->GetMaxHitPoints(), 25);
    EXPECT_EQ(monster->GetMissileDamage(), 2);
    EXPECT_EQ(monster->GetArmor(), 1);
    EXPECT_EQ(FindMonsterDefn(kHelAbomMonsterId)->m_stats.m_maxHitPoints, 5);
}

// Without a square that passes the filter nothing is made and nothing drawn.
TEST(HelAbominationLayers, NoFreeSquareSummonsNothing) {
    SHelAbomSummoning setup;
    CTestWorld world;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (world.Square(x, y))
                world.PlaceGroup(1, {x, y}, {Monster(1, 10)});
    const size_t before = HelAbomGroups(world).size();
    const int draws = world.Game().Random().GetRollCount();
    auto* card = new SHelAbomWorldCard(world.Red());
    card->GetMutableCost().SetCost(kManaOrder, 2);
    TCountedRef<CSpell> cast(CastSpell(card, nullptr, 0));
    EXPECT_EQ(HelAbomGroups(world).size(), before);
    EXPECT_EQ(world.Game().Random().GetRollCount(), draws);
}

// The definition copy: scaled by the cost's total over every kind; no row, no definition.
TEST(HelAbominationLayers, TheDefinitionCopyIsScaledByTheCostTotal) {
    SHelAbomSummoning setup;
    CTestWorld world;
    struct Case {
        int order, world;
        int melee, hitPoints;
    } cases[] = {{1, 0, 3, 5}, {10, 0, 30, 50}, {0, 4, 12, 20}, {2, 2, 12, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order * 100 + c.world);
        TCountedRef<CSpell> helper(CreateHelperById(kHelAbomSummonerId, world.Red()));
        auto* summoner = dynamic_cast<HHelAbomSummoner*>(helper.Get());
        ASSERT_NE(summoner, nullptr);
        summoner->GetMutableCost().SetCost(kManaOrder, c.order);
        summoner->GetMutableCost().SetCost(kManaWorld, c.world);
        const MonsterDefn* copy = summoner->GetMonsterDefn(kHelAbomMonsterId);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, FindMonsterDefn(kHelAbomMonsterId));
        EXPECT_EQ(copy->m_stats.m_melee, c.melee);
        EXPECT_EQ(copy->m_stats.m_maxHitPoints, c.hitPoints);
        EXPECT_EQ(copy->m_stats.m_missile, 2);
        EXPECT_EQ(copy->m_house, kHouseAbomination);
        EXPECT_EQ(FindMonsterDefn(kHelAbomMonsterId)->m_stats.m_melee, 3);
        EXPECT_EQ(summoner->GetMonsterDefn(kHelAbomMonsterId + 1), nullptr);
    }
}

// A requirement that refuses an enemy's group unless the spell's check is off; copies keep the state of
// the spell they are made from.
class SHelAbomCheckedGroupSpell final
    : public TCheckIf<1, TCheckIsFriendly<1>,
                      ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetMonsterGroup>,
                      kWalkNeutral, kWalkRefuse> {
public:
    using TCheckIf::TCheckIf;
    int GetId() const override { return kHelAbomCardId; }
    CSpell* Clone() override { return CopyCheckTo(new SHelAbomCheckedGroupSpell(GetController())); }
};

TEST(HelAbominationLayers, ASpellWithItsCheckOffGoesWhereTheCheckRefuses) {
    CTestWorld world;
    CGroup* enemy = world.PlaceGroup(1, {5, 5}, {Monster(1, 10), Monster(1, 10)});
    CGroup* own = world.PlaceGroup(0, {7, 7}, {Monster(1, 10)});

    auto* plain = new SHelAbomCheckedGroupSpell(world.Red());
    EXPECT_TRUE(plain->IsCheckActive());
    EXPECT_EQ(CastSpellOnGroup(plain, enemy, nullptr, 0), nullptr);
    EXPECT_EQ(enemy->GetFirstMinion()->FindSpell(kHelAbomCardId), nullptr);
    EXPECT_NE(CastSpellOnGroup(new SHelAbomCheckedGroupSpell(world.Red()), own, nullptr, 0), nullptr);

    auto* unchecked = new SHelAbomCheckedGroupSpell(world.Red());
    unchecked->SetCheckActive(false);
    TCountedRef<CSpell> copy(unchecked->Clone());
    ASSERT_TRUE(copy);
    EXPECT_FALSE(dynamic_cast<SHelAbomCheckedGroupSpell*>(copy.Get())->IsCheckActive());
    EXPECT_NE(CastSpellOnGroup(unchecked, enemy, nullptr, 0), nullptr);
    for (YDCreature* m = enemy->GetFirstMinion(); m; m = m->GetNext())
        EXPECT_NE(m->FindSpell(kHelAbomCardId), nullptr);
}

// A walk that refuses the second mate it meets: the helper is never cast and nothing is finished.
struct SHelAbomStopAtSecond {
    int seen = 0;
    static inline int finished = 0;
    bool operator()(CSpell*, YDCreature*) { return ++seen < 2; }
    int GetTotal(YDCreature*) const { return seen; }
    void Finish(CSpell*, YDCreature*) { ++finished; }
};

using HHelAbomVary =
    THelper<4991, 0,
            TAlterVary<32, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>;

template <class Iter>
class SHelAbomRecast final
    : public TRecastSetN<HHelAbomVary, Iter,
                         ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetMinion>> {
public:
    using TRecastSetN<HHelAbomVary, Iter,
                      ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetMinion>>::TRecastSetN;
    int GetId() const override { return kHelAbomCardId; }
};

TEST(HelAbominationLayers, ARefusedWalkCastsNoHelper) {
    CTestWorld world;
    CGroup* g = world.PlaceGroup(0, {5, 5}, {Monster(1, 10), Monster(1, 4), Monster(1, 5), Monster(1, 6)});
    SHelAbomStopAtSecond::finished = 0;
    auto* spell = new SHelAbomRecast<TOthersIter<SHelAbomStopAtSecond>>(world.Red());
    ASSERT_NE(CastSpellOnMinion(spell, g->GetFirstMinion(), nullptr, 0), nullptr);
    EXPECT_EQ(g->GetFirstMinion()->FindSpell(HHelAbomVary::kId), nullptr);
    EXPECT_EQ(SHelAbomStopAtSecond::finished, 0);
    EXPECT_EQ(g->GetSize(), 4);
}

// A functor whose total needs no target and that has no finishing step: it counts the living mates.
struct SHelAbomCountMates {
    int count = 0;
    bool operator()(CSpell*, YDCreature*) { return ++count > 0; }
    int GetTotal() const { return count; }
};

TEST(HelAbominationLayers, TheHelperTakesTheWalksTotal) {
    CTestWorld world;
    CGroup* g = world.PlaceGroup(0, {5, 5}, {Monster(1, 10), Monster(1, 4), Monster(1, 5)});
    YDCreature* dead = world.AddMinion(g, Monster(1, 6));
    dead->SetDead();
    ASSERT_NE(CastSpellOnMinion(new SHelAbomRecast<TOthersIter<SHelAbomCountMates>>(world.Red()),
                                g->GetFirstMinion(), nullptr, 0),
              nullptr);
    EXPECT_EQ(g->GetFirstMinion()->GetMaxHitPoints(), 12);
}

// The devourer's walk: the mates die by its hand, the helper adds their maxima, and it heals their hit
// points; alone it eats nobody, the helper adds 0 and nothing is healed.
TEST(HelAbominationLayers, TheDevourerTakesTheMatesTotals) {
    CTestWorld world;
    CGroup* g = world.PlaceGroup(0, {5, 5}, {Monster(1, 30), Monster(1, 4), Monster(1, 5), Monster(1, 6)});
    YDCreature* eater = g->GetFirstMinion();
    eater->SetHitPoints(2);
    eater->GetNext()->SetHitPoints(1);
    ASSERT_NE(CastSpellOnMinion(new SHelAbomRecast<TOthersIter<SDevour>>(world.Red()), eater, nullptr, 0),
              nullptr);
    EXPECT_EQ(g->GetSize(), 1);
    EXPECT_EQ(eater->GetMaxHitPoints(), 45);
    EXPECT_EQ(eater->GetHitPoints(), 14);

    CGroup* lone = world.PlaceGroup(0, {7, 7}, {Monster(1, 30)});
    YDCreature* alone = lone->GetFirstMinion();
    alone->SetHitPoints(2);
    ASSERT_NE(CastSpellOnMinion(new SHelAbomRecast<TOthersIter<SDevour>>(world.Red()), alone, nullptr, 0),
              nullptr);
    CSpell* helper = alone->FindSpell(HHelAbomVary::kId);
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(dynamic_cast<HHelAbomVary*>(helper)->GetVaryAmount(), 0);
    EXPECT_FALSE(helper->HasCard());
    EXPECT_EQ(alone->GetMaxHitPoints(), 30);
    EXPECT_EQ(alone->GetHitPoints(), 2);
}

} // namespace
