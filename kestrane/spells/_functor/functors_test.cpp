// The shared choosers and predicates on the test world: what each picks, and how often it draws.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/combat_victims.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/board.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

int Rolls(CTestWorld& world) {
    return world.Game().Random().GetRollCount();
}

// Over many draws, each candidate and nothing else is drawn: the minion itself never, the dead never, and
// minions outside the masks never; one draw per choice, none when there is nothing to choose.
TEST(SharedFunctors, RandomVictimsComeFromBothGroups) {
    struct SCase {
        const char* name;
        int classMask;
        bool withEnemy;
        bool killFriend;
        std::vector<int> expected; // indexes: 0.. own group, 10.. enemy group
    };
    const SCase cases[] = {
        {"any", 28672, true, false, {1, 2, 10, 11}},     {"no enemy", 28672, false, false, {1, 2}},
        {"friend dead", 28672, true, true, {2, 10, 11}}, {"swordsmen", 0x1000, true, false, {2, 11}},
        {"alone of its kind", 0x4000, false, false, {}},
    };
    for (const SCase& c : cases) {
        SGameSpellsScope spells;
        CTestWorld world;
        CGroup* own = world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer(), Swordsman()});
        CGroup* enemy = world.PlaceGroup(1, {5, 6}, {Archer(), Swordsman()});
        if (c.withEnemy) {
            own->SetEnemy(enemy);
            enemy->SetEnemy(own);
        }
        YDCreature* chooser = own->GetFirstMinion();
        std::vector<YDCreature*> all = {chooser, own->GetMinionAt(1), own->GetMinionAt(2)};
        all.resize(10, nullptr);
        all.push_back(enemy->GetMinionAt(0));
        all.push_back(enemy->GetMinionAt(1));
        if (c.killFriend)
            all[1]->Kick(nullptr, nullptr, 3);
        std::set<int> seen;
        for (int i = 0; i < 60; ++i) {
            chooser->SetVictim(nullptr);
            const int before = Rolls(world);
            const bool chosen = c.classMask == 28672 ? SRandomBothVictim()(nullptr, chooser)
                                                     : ChooseRandomVictim(chooser, 4095, c.classMask);
            EXPECT_EQ(chosen, !c.expected.empty()) << c.name;
            EXPECT_EQ(Rolls(world) - before, c.expected.empty() ? 0 : 1) << c.name;
            for (size_t k = 0; k < all.size(); ++k)
                if (all[k] && all[k] == chooser->GetVictim())
                    seen.insert(static_cast<int>(k));
        }
        EXPECT_EQ(std::vector<int>(seen.begin(), seen.end()), c.expected) << c.name;
    }
}

TEST(SharedFunctors, AWiseVictimIsAnEnemy) {
    SGameSpellsScope spells;
    CTestWorld world;
    CGroup* own = world.PlaceGroup(0, {5, 5}, {Archer()});
    YDCreature* archer = own->GetFirstMinion();
    EXPECT_FALSE(SWiselyVictim()(nullptr, archer));
    CGroup* enemy = world.PlaceGroup(1, {5, 6}, {Swordsman(), Swordsman()});
    own->SetEnemy(enemy);
    enemy->SetEnemy(own);
    ASSERT_TRUE(SWiselyVictim()(nullptr, archer));
    EXPECT_EQ(archer->GetVictim()->GetGroup(), enemy);
}

TEST(SharedFunctors, ACandidateListDrawsOnlyWhenItHasCandidates) {
    SGameSpellsScope spells;
    CTestWorld world;
    SCandidateList list;
    list.AddMinionsOfSquare(world.Square(3, 3)); // nobody there
    list.AddMinionsOfSquare(nullptr);
    int before = Rolls(world);
    EXPECT_EQ(list.PickRandom(world.Game()), nullptr);
    EXPECT_EQ(Rolls(world), before);

    CGroup* a = world.PlaceRecruits(0, {5, 5}, 2);
    CGroup* b = world.PlaceRecruits(1, {7, 7}, 1);
    list.AddMinionsOfSquare(world.Square(7, 7));
    list.AddMinionsOfSquare(world.Square(5, 5));
    EXPECT_EQ(list.minions,
              (std::vector<YDCreature*>{b->GetFirstMinion(), a->GetMinionAt(0), a->GetMinionAt(1)}));
    std::set<YDCreature*> seen;
    for (int i = 0; i < 40; ++i) {
        before = Rolls(world);
        seen.insert(list.PickRandom(world.Game()));
        EXPECT_EQ(Rolls(world), before + 1);
    }
    EXPECT_EQ(seen, std::set<YDCreature*>(list.minions.begin(), list.minions.end()));
}

TEST(SharedFunctors, TerrainSwapChangesOnlyTheKindItLooksFor) {
    SGameSpellsScope spells;
    CTestWorld world;
    ASSERT_TRUE(SetSquareTerrain(world.Square(5, 5), kTerrainWater, world.Neutral(), 0, false));
    ASSERT_TRUE(SetSquareTerrain(world.Square(6, 5), kTerrainForest, world.Neutral(), 0, false));
    const STerrainSwap freeze(kTerrainWater, kTerrainIce, world.Blue());
    EXPECT_EQ(freeze(world.Square(5, 5)), 1);
    EXPECT_EQ(world.Square(5, 5)->GetTerrainOverride(), kTerrainIce);
    EXPECT_EQ(world.Square(5, 5)->FindSpell(4103)->GetController(), world.Blue());
    EXPECT_EQ(freeze(world.Square(5, 5)), 0);
    EXPECT_EQ(freeze(world.Square(6, 5)), 0);
    EXPECT_EQ(world.Square(6, 5)->GetTerrainOverride(), kTerrainForest);
    EXPECT_EQ(freeze(world.Square(7, 5)), 0);
    EXPECT_EQ(freeze(nullptr), 0);
}

TEST(SharedFunctors, BattleQuestions) {
    SGameSpellsScope spells;
    CTestWorld world;
    EXPECT_TRUE(TVoidIsBattle<0>()(world.Kernel()));
    EXPECT_FALSE(TVoidIsBattle<1>()(world.Kernel()));
}

// True for a cost in the house's second mana; the log line is written again only for another spell.
TEST(SharedFunctors, IfSecondaryAsksTheSecondManaAndLogsOncePerSpell) {
    SGameSpellsScope spells;
    CTestWorld world;
    orbtest::LogCapture log(kLogTrace);
    const int house = world.Red()->GetHouse();
    ASSERT_NE(house, 0);
    auto costed = [&](int first, int second) {
        auto* spell = new CTestSquareSpell(world.Red(), 901, nullptr);
        spell->SetGame(&world.Game());
        CSpellCost cost;
        cost.SetForHouse(house, first, second, 1);
        spell->SetCost(cost);
        return TCountedRef<CSpell>(spell);
    };
    TCountedRef<CSpell> second = costed(1, 2);
    TCountedRef<CSpell> firstOnly = costed(3, 0);
    EXPECT_TRUE(SIfSecondary()(second.Get()));
    EXPECT_TRUE(SIfSecondary()(second.Get()));
    EXPECT_FALSE(SIfSecondary()(firstOnly.Get()));
    EXPECT_TRUE(SIfSecondary()(second.Get()));
    int lines = 0;
    for (const std::string& body : log.Bodies())
        lines += body.find("SIfSecondary: ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 3);
}

using CSword =
    THelper<4950, 0,
            PSwordOfZana<TGetEnemy<27, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>;

// As its group's combat begins the sword goes and takes every minion of the enemy group, none of its own.
TEST(SharedFunctors, TheSwordEndsTheEnemyGroupAndItself) {
    SGameSpellsScope spells;
    CTestWorld world;
    CGroup* own = world.PlaceRecruits(0, {5, 5}, 2);
    CGroup* enemy = world.PlaceGroup(1, {5, 6}, {Swordsman(), Archer(), Monster(3, 10)});
    TCountedRef<CSpell> sword(CastSpellOnMinion(new CSword(world.Red()), own->GetFirstMinion(), nullptr, 0));
    ASSERT_TRUE(sword);
    own->SetEnemy(enemy);
    enemy->SetEnemy(own);
    own->GetFirstMinion()->RaiseEvent(ON_BEGIN_COMBAT);
    EXPECT_TRUE(sword->IsDispelled());
    EXPECT_EQ(enemy->GetSize(), 0);
    EXPECT_EQ(own->GetSize(), 2);
}

} // namespace
