// The combat-beat counter, the map-kind predicate and the copy policy of recast world spells.
#include "kestrane/spells/_support/combat_beat_layers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/recast_layers.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/spell_types.h"

namespace {

constexpr int kBeatProbeId = 9871;
constexpr int kGlobeMadeId = 9872;
constexpr int kGlobeSourceId = 9873;

// Records whether the chain's own hook was reached.
template <class Chain> class TBeatChainEar : public Chain {
public:
    using Chain::Chain;
    // This layer lies beneath TSyncopatic, so the count rises only if the layer above passes the
    // phase down.
    void OnAllCombatOver() override { ++chainHeard; }
    int chainHeard = 0;
};

class SBeatProbe final
    : public TSyncopatic<TBeatChainEar<ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>> {
public:
    using TSyncopatic::TSyncopatic;
    int GetId() const override { return kBeatProbeId; }
    // The beat arrives already counted, so the first value is 1. Acting from 2 on means that three
    // phases record 1, 2, 3 and act twice.
    void OnBeat(uint32_t beat) override {
        beats.push_back(beat);
        if (beat >= 2)
            ++actedOn;
    }
    std::vector<uint32_t> beats;
    int actedOn = 0;
};

TEST(CombatBeatCounter, CountsEachAllCombatOverAndActsOnTheSecond) {
    CTestWorld world;
    // The probe is never cast; the test calls its hook directly, one call for each phase.
    TCountedRef<SBeatProbe> probe(new SBeatProbe(world.Red()));
    EXPECT_EQ(probe->GetBeats(), 0u);
    probe->OnAllCombatOver();
    EXPECT_EQ(probe->actedOn, 0);
    probe->OnAllCombatOver();
    probe->OnAllCombatOver();
    EXPECT_EQ(probe->beats, (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(probe->actedOn, 2) << "from the second beat on";
    EXPECT_EQ(probe->chainHeard, 0) << "the chain's hook is not asked";
}

TEST(MapKindPredicate, AnswersTheSameForEveryMinionByTheMapKind) {
    CTestWorld world;
    CGroup* mine = world.PlaceGroup(0, {3, 3}, {Swordsman(), Monster(2, 6)});
    CGroup* theirs = world.PlaceRecruits(1, {7, 7}, 1);
    TCountedRef<SBeatProbe> spell(new SBeatProbe(world.Red()));
    const int kind = world.Kernel().GetMapKind();
    // The predicates below take their map kind at compile time, so the expected answers hold only
    // while the world's kind is 0; another kind stops the test here.
    ASSERT_EQ(kind, 0) << "the test world's map kind";
    for (CGroup* g : {mine, theirs})
        for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext()) {
            EXPECT_TRUE(TIsPhase<0>()(spell.Get(), m));
            EXPECT_FALSE(TIsPhase<1>()(spell.Get(), m));
        }
    // Without an owner the spell reaches no kernel, and the predicate answers false even for kind
    // 0, which would match the world's map. The null minion does no harm, since the predicate
    // never reads it.
    TCountedRef<SBeatProbe> unbound(new SBeatProbe(nullptr));
    EXPECT_FALSE(TIsPhase<0>()(unbound.Get(), nullptr)) << "no kernel: no map";
}

// A world spell with a quantity and remaining turns of its own.
class SGlobeMade final : public ESpell<CSpell, kSpellTypeConjuration, kTargetWorld> {
public:
    // The constructor's 2 and 3 differ from the 7 and 5 the source is given later, so a value
    // carried over by the recast would show.
    explicit SGlobeMade(CPlayer* owner) : ESpell(owner) {
        SetQuantity(2);
        SetRemainingTurns(3);
    }
    int GetId() const override { return kGlobeMadeId; }
};

// SCopyGlobe is the policy under test: the recast calls it with the new spell and the source, and
// it leaves the new one as it was built.
class SGlobeSource final : public TRecast<kGlobeMadeId, SCopyGlobe, TZoomDup<0, 1>,
                                          ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>> {
public:
    using TRecast::TRecast;
    int GetId() const override { return kGlobeSourceId; }
};

TEST(WorldSpellCopy, TheRecastSpellKeepsItsConstructorsState) {
    SSpellRegistryScope registry;
    // The recast knows its spell only by id, so a creator must stand under that id before the
    // source is activated.
    RegisterHelperCreator(kGlobeMadeId, [](CPlayer* owner) -> CSpell* { return new SGlobeMade(owner); });
    CTestWorld world;
    TCountedRef<CSpell> source(new SGlobeSource(world.Red()));
    source->SetQuantity(7);
    source->SetRemainingTurns(5);
    // Bit 0 is clear in 0x60, so the forced-cast bit found on the made spell at the end can't have
    // come from the source.
    source->SetCastFlags(0x60);
    // Activated directly rather than cast; the recast alone puts the made spell on the world
    // target, where it is looked up by id.
    source->Activate();
    CSpell* made = world.Kernel().GetWorldTarget()->FindSpell(kGlobeMadeId);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetQuantity(), 2);
    EXPECT_EQ(made->GetRemainingTurns(), 3);
    EXPECT_NE(made->GetCastFlags(), 0x60) << "the cast's own flags";
    EXPECT_TRUE((made->GetCastFlags() & 1) != 0) << "a forced cast";
}

} // namespace
