// Paving layers on small chains: the one moment TPave lays its terrain, and the area TPaveArea paves.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"

namespace {

// The three chains lay different terrains (Swamp, Barren, Desert), so a terrain check in a test
// tells which chain paved. The moment is a template argument here, which lets one test body run
// the same chain for each moment.
template <int kWhen>
using CPaveOn =
    THelper<4930, 0,
            TPave<kWhen, kTerrainSwamp, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>;
using CPaveAround = THelper<
    4931, 0,
    TPaveArea<kGatherAdjacent, kTerrainBarren, ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>>>;
using CPavesAround =
    THelper<4932, 0,
            TPavesArea<kGatherBlock, kTerrainDesert, ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>>>;

// Listed in the order in which FirstPavedOccasion raises them. kOtherDies and kOwnDies are
// expected of no moment: they exist to catch a last-death layer that paves too early.
enum EOccasion { kTakesEffect, kSummoning, kCombatOver, kOtherDies, kOwnDies, kLastDies };

// Casts a paving spell on the first of three minions, then raises the occasions one after another; the
// occasion after which the group's square first was Swamp (-1: never).
template <int kWhen> int FirstPavedOccasion() {
    // The scope comes before the world because a world looks for the registered helpers while it
    // is built, and locals are destroyed in reverse order, so the scope also outlives the world.
    SGameSpellsScope spells;
    CTestWorld world;
    CGroup* g = world.PlaceRecruits(0, {5, 5}, 3);
    CSquare* square = world.Square(5, 5);
    YDCreature* m0 = g->GetMinionAt(0);
    YDCreature* m1 = g->GetMinionAt(1);
    YDCreature* m2 = g->GetMinionAt(2);
    // The counted reference keeps the spell alive through the deaths below, where its minion goes
    // too. A refused cast gives -2, distinct from -1, which means that no occasion paved.
    TCountedRef<CSpell> spell(CastSpellOnMinion(new CPaveOn<kWhen>(world.Red()), m0, nullptr, 0));
    if (!spell)
        return -2;
    auto paved = [&] { return square->GetTerrainOverride() == kTerrainSwamp; };
    if (paved())
        return kTakesEffect;
    // Summoning and the end of all combat are raised by calling the spell's hooks directly, so
    // nothing else in the world reacts and only the layer itself can have paved.
    spell->OnSummoning(square);
    if (paved())
        return kSummoning;
    spell->OnAllCombatOver();
    if (paved())
        return kCombatOver;
    m1->Kick(nullptr, nullptr, 3); // not the spell's own minion
    if (paved())
        return kOtherDies;
    // Called by hand, so m0 stays in the group. With m1 gone, m0 and m2 remain, and a last-death
    // layer must still hold back.
    spell->OnOwnDies(nullptr); // its minion dies while a group-mate lives
    if (paved())
        return kOwnDies;
    // m2 goes first so that the spell's own minion, m0, is the last of the group to die.
    m2->Kick(nullptr, nullptr, 3);
    m0->Kick(nullptr, nullptr, 3);
    if (paved())
        return kLastDies;
    return -1;
}

// Each call builds a new world and stops at the first occasion that paved. The result kLastDies
// therefore also proves that the five earlier occasions left the terrain alone.
TEST(PaveLayers, EachMomentPavesOnlyAtItsOwnOccasion) {
    EXPECT_EQ(FirstPavedOccasion<kPaveOnActivate>(), kTakesEffect);
    EXPECT_EQ(FirstPavedOccasion<kPaveOnSummoning>(), kSummoning);
    EXPECT_EQ(FirstPavedOccasion<kPaveOnAllCombatOver>(), kCombatOver);
    EXPECT_EQ(FirstPavedOccasion<kPaveOnLastDeath>(), kLastDies);
}

// Blue lays the Swamp and Red paves the same terrain over it, so a replaced terrain spell would
// show both as another object and as another controller.
TEST(PaveLayers, ASquareThatHasTheTerrainKeepsItsTerrainSpell) {
    SGameSpellsScope spells;
    CTestWorld world;
    CGroup* g = world.PlaceRecruits(0, {5, 5}, 1);
    ASSERT_TRUE(SetSquareTerrain(world.Square(5, 5), kTerrainSwamp, world.Blue(), 0, false));
    const CSpell* laid = world.Square(5, 5)->FindSpell(4119);
    ASSERT_NE(laid, nullptr);
    // The cast must succeed, otherwise an untouched terrain spell would only show that the paving
    // never ran.
    ASSERT_NE(CastSpellOnMinion(new CPaveOn<kPaveOnActivate>(world.Red()), g->GetFirstMinion(), nullptr, 0),
              nullptr);
    EXPECT_EQ(world.Square(5, 5)->FindSpell(4119), laid);
    EXPECT_EQ(laid->GetController(), world.Blue());
}

TEST(PaveLayers, AnAreaIsPavedWhereItHasAnotherTerrainAndNoStructure) {
    struct SCase {
        CPoint origin;
        std::vector<CPoint> preBarren;
        std::vector<CPoint> structures;
        // The expected count of changed squares; -1 means that it is counted from the board when
        // the case runs.
        int changed;
    };
    // Square (8, 8) has four neighbours. One that is Barren already, or one that holds a
    // structure, is not counted, which leaves three.
    const SCase cases[] = {
        {{8, 8}, {}, {}, 4},
        {{8, 8}, {{8, 7}}, {}, 3},
        {{8, 8}, {}, {{9, 8}}, 3},
        {{4, 0}, {}, {}, -1}, // the first square of the first row: only its neighbours on the board
    };
    for (const SCase& c : cases) {
        SGameSpellsScope spells;
        CTestWorld world;
        for (CPoint cell : c.preBarren)
            ASSERT_TRUE(SetSquareTerrain(world.Square(cell), kTerrainBarren, world.Blue(), 0, false));
        for (CPoint cell : c.structures)
            world.BuildStructure(1, cell);
        int changed = c.changed;
        if (changed < 0) {
            changed = 0;
            // At (4, 0) the four offsets are tried one by one and those without a square are left
            // out. The two assertions after the loop make sure that the case really lies at the
            // edge, with one to three neighbours.
            for (CPoint d : {CPoint(0, 1), CPoint(0, -1), CPoint(1, 0), CPoint(-1, 0)})
                changed += world.Square(c.origin.x + d.x, c.origin.y + d.y) ? 1 : 0;
            ASSERT_LT(changed, 4);
            ASSERT_GT(changed, 0);
        }
        ASSERT_NE(world.Square(c.origin), nullptr);
        // The spell is given its game and square by hand instead of being cast: a cast would pave
        // at once, and the first PaveArea() below would then find nothing left to change.
        TCountedRef<CSpell> spell(new CPaveAround(world.Red()));
        spell->SetGame(&world.Game());
        spell->SetSquare(world.Square(c.origin));
        // The first call reports the squares it changed. The second returns 0 because those
        // squares now have the terrain.
        EXPECT_EQ(static_cast<CPaveAround*>(spell.Get())->PaveArea(), changed) << c.origin.x;
        EXPECT_EQ(static_cast<CPaveAround*>(spell.Get())->PaveArea(), 0) << c.origin.x;
        for (CPoint cell : c.structures)
            EXPECT_NE(world.Square(cell)->GetTerrainOverride(), kTerrainBarren);
        // The adjacent gathering leaves out the spell's own square.
        EXPECT_NE(world.Square(c.origin)->GetTerrainOverride(), kTerrainBarren);
    }
}

TEST(PaveLayers, PaveAreaPavesWhenItTakesEffectAndTheProviderOnlyWhenAsked) {
    SGameSpellsScope spells;
    CTestWorld world;
    ASSERT_NE(CastSpellOnSquare(new CPaveAround(world.Red()), world.Square(8, 8), nullptr, 0), nullptr);
    for (CPoint cell : {CPoint(8, 7), CPoint(8, 9), CPoint(7, 8), CPoint(9, 8)}) {
        EXPECT_EQ(world.Square(cell)->GetTerrainOverride(), kTerrainBarren);
        EXPECT_EQ(world.Square(cell)->FindSpell(4156)->GetController(), world.Red());
    }
    // (7, 7) touches (8, 8) only at a corner, so it is not adjacent.
    EXPECT_NE(world.Square(7, 7)->GetTerrainOverride(), kTerrainBarren);

    // The same kind of cast with the provider layer must leave the board as it was until
    // PaveArea() is called.
    TCountedRef<CSpell> provider(
        CastSpellOnSquare(new CPavesAround(world.Red()), world.Square(3, 3), nullptr, 0));
    ASSERT_TRUE(provider);
    EXPECT_NE(world.Square(3, 3)->GetTerrainOverride(), kTerrainDesert);
    // The block gathering is three by three and includes the centre, hence 9; the corner (2, 2)
    // belongs to it, unlike in the adjacent gathering.
    EXPECT_EQ(static_cast<CPavesAround*>(provider.Get())->PaveArea(), 9);
    EXPECT_EQ(world.Square(2, 2)->GetTerrainOverride(), kTerrainDesert);
}

TEST(PaveLayers, ASpellWithoutASquarePavesNothing) {
    SGameSpellsScope spells;
    CTestWorld world;
    // It has a game but no square, so PaveArea() has no centre to gather around and must answer 0.
    TCountedRef<CSpell> spell(new CPaveAround(world.Red()));
    spell->SetGame(&world.Game());
    EXPECT_EQ(static_cast<CPaveAround*>(spell.Get())->PaveArea(), 0);
}

} // namespace
