// The terrain walk of a square helper (TSequential, TSeqStruct, TSeqTerrain with SDroughtSeq) and the two
// small predicates (TSpellTerrain, TIsAdapt_void).
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/battle.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_support/hel_death_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"

namespace {

using HDrySquare =
    THelper<4962, 0, TSeqTerrain<SDroughtSeq, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>;

// One call stands for one turn start. The walk has no guard of its own against a repeated event,
// so the expected single step per call also shows that the helper hears only one of the three
// raises.
void CommenceOnPlayers(CTestWorld& world) {
    for (int i = 0; i < 3; ++i)
        world.Player(i)->RaiseEvent(ON_COMMENCE_PHASE);
}

// The first spell in the square's list that gives a terrain decides the answer. It is null when no
// spell gives one, even though the square then still reads as plains.
CPlayer* TerrainOwner(CSquare* square) {
    for (CSpellNode* node = square->GetFirstSpellNode(true); node; node = node->GetNext(true, true))
        if (node->GetSpell()->GetTerrain() != kTerrainNone)
            return node->GetSpell()->GetController();
    return nullptr;
}

// The terrain after each turn start until the helper ends (it ends at the last turn start listed).
TEST(HelDeathLayers, TerrainWalkStepsFromWhereTheSquareStandsAndEndsOneTurnAfterTheLast) {
    struct SCase {
        const char* name;
        int start; // none: no terrain spell, which reads as plains
        // The length also sets how many turns are played. The last terrain is listed twice after a
        // walk because the closing turn changes nothing: from water (step 0) four turns reach
        // desert (step 4), and the fifth moves the cursor past the end and dispels the helper.
        std::vector<int> afterEachTurn;
    } cases[] = {
        {"water",
         kTerrainWater,
         {kTerrainSwamp, kTerrainPlains, kTerrainBarren, kTerrainDesert, kTerrainDesert}},
        {"swamp", kTerrainSwamp, {kTerrainPlains, kTerrainBarren, kTerrainDesert, kTerrainDesert}},
        {"no terrain", kTerrainNone, {kTerrainBarren, kTerrainDesert, kTerrainDesert}},
        {"desert", kTerrainDesert, {kTerrainDesert}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SGameSpellsScope spells;
        CTestWorld world;
        CSquare* square = world.Square(3, 6);
        // Without a terrain spell the square reads as plains, which is step 2, so the first turn
        // already gives barren land.
        if (c.start != kTerrainNone) {
            ASSERT_TRUE(SetSquareTerrain(square, c.start, world.Neutral(), 0, true));
        }
        // The cast itself finds the starting step and Activate keeps it. The counted reference
        // lets the helper be asked about its state after it has ended itself.
        TCountedRef<CSpell> dry(CastSpellOnSquare(new HDrySquare(world.Blue()), square, nullptr, 0));
        ASSERT_TRUE(dry);
        for (size_t turn = 0; turn < c.afterEachTurn.size(); ++turn) {
            SCOPED_TRACE(turn + 1);
            // Asked before each turn start, so together with the check after the loop it pins the
            // end to exactly the last listed turn.
            EXPECT_FALSE(dry->IsDispelled());
            CommenceOnPlayers(world);
            // The cursor moves on before the terrain is set, so for a moment the square still
            // shows the old step. MatchesStep accepts everything during that change; otherwise a
            // requirement check raised by it could drop the helper in mid-walk.
            EXPECT_EQ(square->GetTerrainOverride(), c.afterEachTurn[turn]);
        }
        EXPECT_TRUE(dry->IsDispelled());
        EXPECT_EQ(square->FindSpell(HDrySquare::kId), nullptr);
        // From desert the helper ends without ever applying a step, so the terrain there is still
        // the neutral player's.
        if (c.afterEachTurn.size() > 1) {
            EXPECT_EQ(TerrainOwner(square), world.Blue()) << "the helper's terrains are its controller's";
        }
    }
}

TEST(HelDeathLayers, TerrainWalkRefusesASquareInNoStep) {
    for (int terrain : {kTerrainForest, kTerrainMountain, kTerrainIce, kTerrainLava}) {
        SCOPED_TRACE(terrain);
        SGameSpellsScope spells;
        CTestWorld world;
        CSquare* square = world.Square(3, 6);
        ASSERT_TRUE(SetSquareTerrain(square, terrain, world.Neutral(), 0, true));
        TCountedRef<CSpell> dry(new HDrySquare(world.Red()));
        // MatchesStep reads the spell's own square, not the target passed to CheckRequirementOn.
        // Without this line the refusal below would come from the missing square and prove nothing
        // about the terrain.
        dry->SetSquare(square);
        EXPECT_EQ(dry->CheckRequirementOn(square), kWalkRefuse);
        EXPECT_EQ(CastSpellOnSquare(dry.Get(), square, nullptr, 0), nullptr);
        EXPECT_EQ(square->GetTerrainOverride(), terrain);
    }
}

// Another spell's terrain leaves the helper out of step: its requirement fails in play and the square
// drops it.
TEST(HelDeathLayers, TerrainWalkFailsItsRequirementWhenAnotherSpellChangesTheSquare) {
    SGameSpellsScope spells;
    CTestWorld world;
    CSquare* square = world.Square(3, 6);
    ASSERT_TRUE(SetSquareTerrain(square, kTerrainWater, world.Neutral(), 0, true));
    auto* dry = new HDrySquare(world.Red());
    // The raw pointer is used again after the dispel, so this reference has to outlive the terrain
    // change.
    TCountedRef<CSpell> keep(CastSpellOnSquare(dry, square, nullptr, 0));
    ASSERT_TRUE(keep);
    CommenceOnPlayers(world);
    ASSERT_EQ(square->GetTerrainOverride(), kTerrainSwamp);
    EXPECT_EQ(dry->CheckRequirement(), kWalkNeutral);
    // This change does not come from the helper, so its MatchesStep really compares: the cursor
    // stands on swamp, the square reads forest, and the requirement refuses.
    ASSERT_TRUE(SetSquareTerrain(square, kTerrainForest, world.Blue(), 0, true));
    EXPECT_TRUE(dry->IsDispelled()) << "the square drops a spell whose requirement fails";
}

TEST(HelDeathLayers, SpellTerrainAsksTheSquareOfTheTarget) {
    SGameSpellsScope spells;
    CTestWorld world;
    ASSERT_TRUE(SetSquareTerrain(world.Square(2, 2), kTerrainDesert, world.Neutral(), 0, true));
    ASSERT_TRUE(SetSquareTerrain(world.Square(2, 3), kTerrainForest, world.Neutral(), 0, true));
    CGroup* inDesert = world.PlaceRecruits(0, {2, 2}, 1);
    CGroup* inForest = world.PlaceRecruits(0, {2, 3}, 1);
    CGroup* onPlains = world.PlaceRecruits(0, {2, 4}, 1);
    auto onMinion = [&](CGroup* g) {
        return CastSpellOnMinion(new CTestMinionSpell(world.Red(), 4963, nullptr), g->GetFirstMinion(),
                                 nullptr, 0);
    };
    TCountedRef<CSpell> desert(onMinion(inDesert)), forest(onMinion(inForest)), plains(onMinion(onPlains));
    // Never cast, so it has no target and therefore no square to ask.
    TCountedRef<CSpell> nowhere(new CTestMinionSpell(world.Red(), 4963, nullptr));
    ASSERT_TRUE(desert && forest && plains);
    EXPECT_TRUE((TSpellTerrain<kTerrainDesert, 1>()(desert.Get())));
    EXPECT_FALSE((TSpellTerrain<kTerrainDesert, 1>()(forest.Get())));
    EXPECT_FALSE((TSpellTerrain<kTerrainDesert, 1>()(plains.Get())));
    EXPECT_FALSE((TSpellTerrain<kTerrainDesert, 1>()(nowhere.Get())));
    EXPECT_TRUE((TSpellTerrain<kTerrainDesert, 0>()(forest.Get())));
    // Sense 0 is not the plain negation of sense 1: a spell without a square answers false to
    // both.
    EXPECT_FALSE((TSpellTerrain<kTerrainDesert, 0>()(nowhere.Get())));
}

TEST(HelDeathLayers, AdaptedPredicateAsksOnlyTheGame) {
    SGameSpellsScope spells;
    CTestWorld world;
    CGroup* g = world.PlaceRecruits(0, {2, 4}, 1);
    TCountedRef<CSpell> spell(new CTestMinionSpell(world.Red(), 4963, nullptr));
    // The spell is not cast, so it gets its game by hand; the adapter reaches the kernel only
    // through it.
    spell->SetGame(&world.Game());
    EXPECT_FALSE((TIsAdapt_void<TVoidIsBattle<1>>()(spell.Get(), g->GetFirstMinion())));
    EXPECT_TRUE((TIsAdapt_void<TVoidIsBattle<0>>()(spell.Get(), nullptr)));
    CGroup* enemy = world.PlaceRecruits(1, {2, 5}, 1);
    CBattle battle(nullptr, g, enemy);
    world.Kernel().SetBattle(&battle);
    EXPECT_TRUE((TIsAdapt_void<TVoidIsBattle<1>>()(spell.Get(), nullptr)));
    EXPECT_FALSE((TIsAdapt_void<TVoidIsBattle<0>>()(spell.Get(), g->GetFirstMinion())));
    // The battle is a local declared after the world and is destroyed before it, so the kernel
    // must let go of the pointer first. Clearing it also means that sense 0 would now hold, so the
    // false below can only come from the null spell.
    world.Kernel().SetBattle(nullptr);
    EXPECT_FALSE((TIsAdapt_void<TVoidIsBattle<0>>()(nullptr, nullptr))) << "no game, no answer";
}

} // namespace
