// The cast-option check, the edge condition and the current-hit-point calculation.
#include "kestrane/spells/_support/hero_placement_layers.h"

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_support/empty_random_functors.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/spell_types.h"

namespace {

// Runs the placement and plant functors directly on a bare probe spell that is never cast. Each
// test first puts the state a functor reads, cast flags or a creature, on the probe, then calls
// the functor and compares its answer. A world made inside the test supplies the squares, groups
// and edge player.
constexpr int kPlacementProbeId = 9874;

class SPlacementProbe final : public ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion> {
public:
    using ESpell::ESpell;
    int GetId() const override { return kPlacementProbeId; }
};

using CForcedOrEmpty = TCheckOr<TCheckHasOption<1>, TCheckIsEmpty<1>>;

TEST(HeroPlacementChecks, TheForcedBitLetsAHeroOntoAnOccupiedSquare) {
    struct SCase {
        const char* what;
        int flags;
        bool occupied;
        bool withCandidate;
        bool forced;
        bool placed;
    };
    // The option check tests bit 1 alone: 7 & 1 is 1, so that row is forced, while 0x60 & 1 is 0
    // although other flags are set.
    const SCase cases[] = {
        {"from the hand, no candidate", 0, false, false, false, true},
        {"from the hand, empty square", 0, false, true, false, true},
        {"from the hand, occupied square", 0, true, true, false, false},
        {"cast by a spell, occupied square", 7, true, true, true, true},
        {"a group member's execution is not forced", 0x60, true, true, false, false},
    };
    for (const SCase& c : cases) {
        // A new world for each case keeps recruits placed on {4, 4} from occupying the square in
        // the next one.
        CTestWorld world;
        CSquare* square = world.Square(4, 4);
        if (c.occupied)
            world.PlaceRecruits(1, {4, 4}, 1);
        TCountedRef<CSpell> spell(new SPlacementProbe(world.Red()));
        spell->SetCastFlags(c.flags);
        CSpellTarget* candidate = c.withCandidate ? square : nullptr;
        EXPECT_EQ(TCheckHasOption<1>()(spell.Get(), candidate), c.forced) << c.what;
        // Either half is enough: with flags 0 the square must be empty or absent, with flags 7
        // occupation no longer matters.
        EXPECT_EQ(CForcedOrEmpty()(spell.Get(), candidate), c.placed) << c.what;
    }
}

TEST(HeroPlacementChecks, TheEdgeConditionFollowsTheEdgeAtEachQuery) {
    CTestWorld world;
    // The group belongs to the other player than the spell, which shows that the target's
    // controller counts, not the caster.
    CGroup* theirs = world.PlaceRecruits(1, {6, 6}, 1);
    TCountedRef<CSpell> spell(new SPlacementProbe(world.Red()));
    spell->SetCreature(theirs->GetFirstMinion());
    world.Kernel().SetEdgePlayer(world.Red());
    EXPECT_FALSE(TOwnerHasInit<1>()(spell.Get())) << "the target's controller has no edge";
    // The same spell answers differently once the edge moves, with no new cast.
    world.Kernel().SetEdgePlayer(world.Blue());
    EXPECT_TRUE(TOwnerHasInit<1>()(spell.Get())) << "a later turn with the edge";
    TCountedRef<CSpell> untargeted(new SPlacementProbe(world.Red()));
    EXPECT_FALSE(TOwnerHasInit<1>()(untargeted.Get())) << "no target: nobody's";
}

TEST(PlantCombatCalculation, AddsTheCurrentHitPoints) {
    CTestWorld world;
    CGroup* g = world.PlaceGroup(0, {2, 2}, {Monster(3, 10)});
    YDCreature* plant = g->GetFirstMinion();
    // Current points differ from the 10 the plant is made with: 4 + 7 gives 11, where the full 10
    // would give 14.
    plant->SetHitPoints(7);
    TCountedRef<CSpell> spell(new SPlacementProbe(world.Red()));
    spell->SetCreature(plant);
    int value = 4;
    SAddCurrHp()(spell.Get(), value);
    EXPECT_EQ(value, 11);
    TCountedRef<CSpell> bare(new SPlacementProbe(world.Red()));
    // The functor adds in place, so the value is set back to 4 first.
    value = 4;
    SAddCurrHp()(bare.Get(), value);
    EXPECT_EQ(value, 4) << "no creature adds nothing";
}

} // namespace
