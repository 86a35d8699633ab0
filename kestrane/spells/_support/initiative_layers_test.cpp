// Who holds the edge: a spell that hands it over when it takes effect, and one that keeps it for a player.
#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/initiative_layers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

using CKeepsEdge =
    THelper<4940, 0,
            TKeepInitiative<kChooseController, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>;
using CTakesEdge =
    THelper<4941, 0, TSwitchInitiative<kChooseNoEdge, ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>>>;

// The kernel's own proposal, as each client reads it: does the blue player hold the edge?
bool BlueHasEdge(CTestWorld& world) {
    return world.Kernel().LocalHasEdge() != world.Kernel().IsLocalRed();
}

// Blue's keeper takes the edge at once and keeps it whatever the kernel proposes, on both clients, until
// it goes; a proposal of the neutral player is ignored before anyone is asked.
TEST(InitiativeLayers, AKeeperTakesTheEdgeAndKeepsIt) {
    for (const bool localIsRed : {true, false}) {
        SCOPED_TRACE(localIsRed);
        SGameSpellsScope spells;
        CTestWorld world(localIsRed);
        world.Kernel().SetEdgePlayer(world.Red());
        ASSERT_FALSE(BlueHasEdge(world));
        CGroup* g = world.PlaceRecruits(1, {5, 5}, 1);
        TCountedRef<CSpell> keeper(
            CastSpellOnMinion(new CKeepsEdge(world.Blue()), g->GetFirstMinion(), nullptr, 0));
        ASSERT_TRUE(keeper);
        EXPECT_TRUE(BlueHasEdge(world));
        world.Kernel().SetEdgePlayer(world.Red());
        EXPECT_TRUE(BlueHasEdge(world));
        world.Kernel().SetEdgePlayer(nullptr); // the red player
        EXPECT_TRUE(BlueHasEdge(world));
        world.Kernel().SetEdgePlayer(world.Neutral());
        EXPECT_TRUE(BlueHasEdge(world));
        keeper->Dispel();
        world.Kernel().SetEdgePlayer(world.Red());
        EXPECT_FALSE(BlueHasEdge(world));
    }
}

// A world spell hands the edge to the player who does not hold it, once.
TEST(InitiativeLayers, ASwitchHandsTheEdgeOverOnce) {
    SGameSpellsScope spells;
    CTestWorld world;
    world.Kernel().SetEdgePlayer(world.Blue());
    ASSERT_NE(CastSpell(new CTakesEdge(world.Red()), nullptr, 0), nullptr);
    EXPECT_FALSE(BlueHasEdge(world));
    world.Kernel().SetEdgePlayer(world.Blue());
    EXPECT_TRUE(BlueHasEdge(world));
}

} // namespace
