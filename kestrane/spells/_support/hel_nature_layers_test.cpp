// The conditional mana policy and the square appliers of the nature cards.
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/services/structure_services.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/hel_nature_layers.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/mana.h"

namespace {

using PForestWorld = TOneManaIf<1, kManaWorld, TCheckTerrain<kTerrainForest, 1>>;
using PForestLoss = TOneManaIf<-3, kManaWorld | kManaOrder, TCheckTerrain<kTerrainForest, 1>>;

TEST(HelNatureLayers, OneManaIfChangesItsKindsByItsAmountWhileTheCheckHolds) {
    SGameSpellsScope spells;
    CTestWorld world;
    CGroup* woods = world.PlaceRecruits(0, {3, 3}, 1);
    // The forest must be in place before the cases run, since the policy checks the terrain of the
    // spell's square at each call.
    ASSERT_TRUE(SetSquareTerrain(woods->GetSquare(), kTerrainForest, world.Red(), 0, true));
    CGroup* plains = world.PlaceRecruits(0, {6, 6}, 1);
    TCountedRef<CSpell> inWoods(CastSpellOnMinion(new CTestMinionSpell(world.Red(), 4977, nullptr),
                                                  woods->GetFirstMinion(), nullptr, 0));
    TCountedRef<CSpell> onPlains(CastSpellOnMinion(new CTestMinionSpell(world.Red(), 4977, nullptr),
                                                   plains->GetFirstMinion(), nullptr, 0));
    // Never cast, so it has no square and the terrain check is handed null. That check lets null
    // pass, which is why this case gains mana like the one on forest.
    TCountedRef<CSpell> nowhere(new CTestMinionSpell(world.Red(), 4977, nullptr));
    ASSERT_TRUE(inWoods && onPlains);
    // False can come from two places: on plains the check fails first, while Order on forest
    // passes the check and is then turned down by the kind mask. In both the value must stay at 2.
    struct SCase {
        const char* name;
        CSpell* spell;
        int kind;
        bool loss;
        int after;
        bool answered;
    } cases[] = {
        {"World on forest", inWoods.Get(), kManaWorld, false, 3, true},
        {"Order on forest", inWoods.Get(), kManaOrder, false, 2, false},
        {"World on plains", onPlains.Get(), kManaWorld, false, 2, false},
        {"World without a square", nowhere.Get(), kManaWorld, false, 3, true},
        {"a loss of three on forest", inWoods.Get(), kManaOrder, true, -1, true},
        {"a loss on plains", onPlains.Get(), kManaOrder, true, 2, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at 2 for each case: a gain gives 2 + 1 = 3, and a loss gives 2 - 3 = -1, so the
        // result is not held at zero.
        int value = 2;
        const bool answered =
            c.loss ? PForestLoss()(value, c.kind, c.spell) : PForestWorld()(value, c.kind, c.spell);
        EXPECT_EQ(answered, c.answered);
        EXPECT_EQ(value, c.after);
    }
}

TEST(HelNatureLayers, EarthquakeDrawsForEachLivingMinionInGroupOrder) {
    CTestWorld world;
    CGameContext& game = world.Game();
    CGroup* g = world.PlaceGroup(1, {5, 5}, {Monster(2, 30), Monster(2, 30), Monster(2, 30), Monster(2, 30)});
    std::vector<YDCreature*> minions;
    for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
        minions.push_back(m);
    // Killed before the seed is set, so nothing the kill may draw can shift the sequence compared
    // below.
    minions[1]->Kick(nullptr, nullptr, 3);
    constexpr uint32_t kSeed = 4711;
    game.SeedRandom(kSeed);
    std::vector<int> draws;
    // RandomIndex(game, 5) yields 0 to 4, the same range as the quake's damage. Three values are
    // for the living minions and the fourth shows where the generator must stand afterwards.
    for (int i = 0; i < 4; ++i)
        draws.push_back(RandomIndex(game, 5));
    game.SeedRandom(kSeed);
    // The applier ignores its spell argument, so null will do.
    SApplyEarthquake(nullptr).ApplyToSquare(g->GetSquare());
    EXPECT_EQ(minions[0]->GetWounds(), draws[0]);
    // The third minion takes the second draw, because the dead one before it is passed over
    // without using a value.
    EXPECT_EQ(minions[2]->GetWounds(), draws[1]);
    EXPECT_EQ(minions[3]->GetWounds(), draws[2]);
    EXPECT_EQ(RandomIndex(game, 5), draws[3]) << "the dead minion drew nothing";
}

TEST(HelNatureLayers, EarthquakeTopplesAColonyAndSparesAnEmptySquaresDraws) {
    SGameSpellsScope spells;
    CTestWorld world;
    CSquare* square = world.Square(5, 5);
    square->CreateTown(1);
    ASSERT_TRUE(ChangeStructure(square, nullptr, 0, kStructureColonise, -1));
    // Makes sure that the colony stands first; otherwise finding none after the quake would prove
    // nothing.
    ASSERT_NE(FindColony(square), nullptr);
    CGameContext& game = world.Game();
    game.SeedRandom(99);
    // The value the generator gives first after seed 99; it must come again after the quake, as a
    // square without a group has nobody to draw damage for.
    const int first = RandomIndex(game, 5);
    game.SeedRandom(99);
    SApplyEarthquake(nullptr).ApplyToSquare(square);
    EXPECT_EQ(FindColony(square), nullptr);
    EXPECT_EQ(RandomIndex(game, 5), first) << "no group, no draw";
}

} // namespace
