// The one-shot countdown (TActivatic), the redrawn terrain (TRandom, TRandTerrain) and the occupant layers
// (TGetsOccupant, TDispelOccupant) on small chains.
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/activatic_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/occupant_layers.h"
#include "kestrane/spells/_support/random_terrain_layers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvutilities/randomizer.h"
#include "orbhold/selements/board.h"

namespace {

// Fires once, at the third turn start after it takes effect.
class CAlarm final
    : public THelper<4940, 0, TActivatic<3, ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>> {
public:
    using THelper::THelper;
    void OnActivatic() override { ++m_fired; }
    int m_fired = 0;
};

// Policy for TRandom over the leading kCount entries of a fixed table. Values() returns the same
// three entries whatever the count, so kCount must stay within 1 to 3; with 4, a drawn index of 3
// would read past the end.
template <int kCount> struct TFirstKinds {
    static int Count() { return kCount; }
    static const int* Values() {
        // Static storage keeps the returned pointer valid after the call. Swamp must stay at index
        // 0, since both terrain tests expect the entry taken without a draw to be swamp.
        static constexpr int kValues[] = {kTerrainSwamp, kTerrainDesert, kTerrainForest};
        return kValues;
    }
};
template <int kCount>
using CRandomLand =
    THelper<4941, 0, TRandTerrain<TFirstKinds<kCount>, ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>>;

// The first entry only while the alarm has not gone off.
class CNarrowLand final
    : public THelper<
          4942, 0,
          TRandTerrain<TFirstKinds<3>, TActivatic<1, ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>>> {
public:
    using THelper::THelper;
    // Roll() asks this before each draw. While the countdown is 1 it gets n = 1 and takes index 0
    // without touching the generator; later it gets the full 3. TRandom runs the chain's
    // OnCommencePhase before Roll(), so a countdown changed there already counts for that turn's
    // draw.
    int AdjustChoiceCount(int n) override { return GetCountdown() >= 1 ? 1 : n; }
};

// One turn raises the phase event for players 0, 1 and 2 alike, so the caller need not know whose
// event a spell listens to. The roll counts below, one per turn and not three, hold only if a
// spell answers just one of them.
void StartTurn(CTestWorld& world, int turns = 1) {
    for (int t = 0; t < turns; ++t)
        for (int i = 0; i < 3; ++i)
            world.Player(i)->RaiseEvent(ON_COMMENCE_PHASE);
}

TEST(ActivaticLayers, FiresOnceAfterItsTurnsWithoutADraw) {
    SGameSpellsScope spells;
    CTestWorld world;
    // Taken after the world is built, so that draws made during its setup do not count.
    const int rolls = world.Game().Random().GetRollCount();
    auto* alarm = new CAlarm(world.Red());
    // alarm is a plain pointer; this reference keeps the object alive for the m_fired checks after
    // it has gone off.
    TCountedRef<CSpell> keep(CastSpellOnSquare(alarm, world.Square(5, 5), nullptr, 0));
    ASSERT_TRUE(keep);
    StartTurn(world, 2);
    EXPECT_EQ(alarm->m_fired, 0);
    StartTurn(world);
    EXPECT_EQ(alarm->m_fired, 1);
    StartTurn(world, 5);
    EXPECT_EQ(alarm->m_fired, 1);
    EXPECT_EQ(world.Game().Random().GetRollCount(), rolls);
}

// One draw at the cast and one per turn start among two or more entries; none among one.
TEST(RandomTerrainLayers, DrawsOnlyAmongTwoOrMore) {
    struct SCase {
        int count;
        int rollsPerDraw;
    } cases[] = {{1, 0}, {3, 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.count);
        SGameSpellsScope spells;
        CTestWorld world;
        const int rolls = world.Game().Random().GetRollCount();
        CSpell* land = c.count == 1 ? static_cast<CSpell*>(new CRandomLand<1>(world.Red()))
                                    : static_cast<CSpell*>(new CRandomLand<3>(world.Red()));
        TCountedRef<CSpell> keep(CastSpellOnSquare(land, world.Square(5, 5), nullptr, 0));
        ASSERT_TRUE(keep);
        std::set<int> seen = {world.Square(5, 5)->GetTerrainOverride()};
        for (int turn = 0; turn < 12; ++turn) {
            StartTurn(world);
            seen.insert(world.Square(5, 5)->GetTerrainOverride());
        }
        // One draw at Activate() plus 12 at turn starts: 13 * 0 = 0 for one entry, 13 * 1 = 13 for
        // three.
        EXPECT_EQ(world.Game().Random().GetRollCount() - rolls, 13 * c.rollsPerDraw);
        // For three entries this needs each kind to come up within 13 draws, so it depends on the
        // world's random sequence as well as on the layer.
        EXPECT_EQ(static_cast<int>(seen.size()), c.count);
        EXPECT_EQ(seen.count(kTerrainSwamp), 1u);
    }
}

// The narrowed count holds at the cast, then the whole table may come.
TEST(RandomTerrainLayers, AdjustedCountLimitsTheDraw) {
    SGameSpellsScope spells;
    CTestWorld world;
    TCountedRef<CSpell> keep(CastSpellOnSquare(new CNarrowLand(world.Red()), world.Square(5, 5), nullptr, 0));
    ASSERT_TRUE(keep);
    EXPECT_EQ(world.Square(5, 5)->GetTerrainOverride(), kTerrainSwamp);
    std::set<int> seen;
    for (int turn = 0; turn < 12; ++turn) {
        StartTurn(world);
        seen.insert(world.Square(5, 5)->GetTerrainOverride());
    }
    EXPECT_EQ(seen.size(), 3u);
}

using CLeech = THelper<4943, 0, TDispelOccupant<ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>>;
using CCardCharm = THelper<4944, 7, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>;
using CPlainCharm = THelper<4945, 0, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>;
using CCardCurse = THelper<4946, 7, ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetMinion>>;

// The group already there, each turn start and each entering group lose their card alterations and
// conjurations; card-less helpers stay.
TEST(OccupantLayers, DispelTheOccupantsCardEnchantments) {
    SGameSpellsScope spells;
    CTestWorld world;
    CGroup* g = world.PlaceRecruits(1, {5, 5}, 2);
    YDCreature* a = g->GetMinionAt(0);
    YDCreature* b = g->GetMinionAt(1);
    for (YDCreature* m : {a, b}) {
        // The three helpers differ in type and in the second THelper argument: 7 for the
        // alteration and the conjuration that must go, 0 for the alteration that must stay.
        ASSERT_NE(CastSpellOnMinion(new CCardCharm(world.Blue()), m, nullptr, 0), nullptr);
        ASSERT_NE(CastSpellOnMinion(new CPlainCharm(world.Blue()), m, nullptr, 0), nullptr);
        ASSERT_NE(CastSpellOnMinion(new CCardCurse(world.Blue()), m, nullptr, 0), nullptr);
    }
    EXPECT_EQ(DispelGroupSpells(nullptr, nullptr, 1), 0);
    // No turn start comes between this cast and the checks, so the dispel has to happen as the
    // spell takes effect.
    TCountedRef<CSpell> leech(CastSpellOnSquare(new CLeech(world.Red()), world.Square(5, 5), nullptr, 0));
    ASSERT_TRUE(leech);
    for (YDCreature* m : {a, b}) {
        EXPECT_EQ(m->FindSpell(4944), nullptr);
        EXPECT_EQ(m->FindSpell(4946), nullptr);
        EXPECT_NE(m->FindSpell(4945), nullptr);
    }
    // A new enchantment goes at the next turn start.
    ASSERT_NE(CastSpellOnMinion(new CCardCharm(world.Blue()), a, nullptr, 0), nullptr);
    StartTurn(world);
    EXPECT_EQ(a->FindSpell(4944), nullptr);
    // A group entering the square is treated as it enters.
    CGroup* other = world.PlaceRecruits(0, {7, 7}, 1);
    ASSERT_NE(CastSpellOnMinion(new CCardCharm(world.Red()), other->GetFirstMinion(), nullptr, 0), nullptr);
    // OnEnter is called directly and the group still stands on (7, 7), so the layer must work on
    // the group it is handed, not on the square's occupant. Charm and leech share the controller
    // Red, so a caster's own enchantments are dispelled too.
    leech->OnEnter(other, world.Square(5, 5));
    EXPECT_EQ(other->GetFirstMinion()->FindSpell(4944), nullptr);
}

} // namespace
