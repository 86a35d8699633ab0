// The war policies: where a victim counts as flammable, and the swashbuckler's amount.
#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/hel_war_layers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"

namespace {

// Forest and towns burn; plains and keeps do not; no minion or no victim is no fire.
TEST(HelWarLayers, VictimIsFlammableInForestAndOnTowns) {
    CTestWorld world;
    YDCreature* archer = world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
    // The counted reference keeps the spell alive through the uncast check, the cast and the four
    // cases after it. Until the cast it has no creature, so the first check ends at the null
    // minion.
    TCountedRef<CSpell> spell(new CTestMinionSpell(world.Red(), 4990, nullptr));
    EXPECT_FALSE(SVictimIsFlammable()(spell.Get())) << "no minion";
    // This cast gives the spell the archer as its creature, which the victim lookup starts from.
    ASSERT_NE(CastSpellOnMinion(spell.Get(), archer, nullptr, 0), nullptr);
    EXPECT_FALSE(SVictimIsFlammable()(spell.Get())) << "no victim";
    // Forest comes from a terrain spell because the policy reads the square's terrain override.
    // The assertion below confirms that the override took hold before any case relies on it.
    ASSERT_NE(CastSpellOnSquare(new CTestTerrainSpell(world.Neutral(), 4991, kTerrainForest),
                                world.Square(3, 3), nullptr, 0),
              nullptr);
    ASSERT_EQ(world.Square(3, 3)->GetTerrainOverride(), kTerrainForest);
    world.BuildStructure(1, {7, 7}, kStructureTown);
    world.BuildStructure(1, {9, 9}, kStructureKeep);
    struct SCase {
        const char* name;
        CPoint cell;
        bool flammable;
    } cases[] = {
        {"plains", {4, 4}, false}, {"forest", {3, 3}, true}, {"town", {7, 7}, true}, {"keep", {9, 9}, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the victim's cell changes between cases, while the archer stays on {5, 5}, so the
        // answer must come from the victim's square.
        archer->SetVictim(world.PlaceRecruits(1, c.cell, 1)->GetFirstMinion());
        EXPECT_EQ(SVictimIsFlammable()(spell.Get()), c.flammable);
    }
}

// Always accepted; the amount is the armour the minion shows.
TEST(HelWarLayers, BuckleTakesTheArmourShown) {
    CTestWorld world;
    // The fourth number of the stats is the armour: 0 for the first minion, 3 for the second.
    CGroup* g = world.PlaceGroup(0, {5, 5},
                                 {{1, CritterStats{2, 0, 10, 0, 1, 1, kHouseWarBit}, 0, {}},
                                  {1, CritterStats{2, 0, 10, 3, 1, 1, kHouseWarBit}, 0, {}}});
    const SBuckle buckle;
    // The null spell is accepted because the policy looks at neither argument.
    EXPECT_TRUE(buckle(nullptr, g->GetFirstMinion()));
    EXPECT_EQ(buckle.GetTotal(g->GetFirstMinion()), 0);
    EXPECT_EQ(buckle.GetTotal(g->GetFirstMinion()->GetNext()), 3);
    EXPECT_EQ(buckle.GetTotal(nullptr), 0);
}

} // namespace
