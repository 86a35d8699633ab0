// Spells that cast made spells: on a group once, on their own minion, on every
// new recruit of a structure.
#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/cast_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

// Makes every minion of the group on its structure's square unable to move,
// once per group.
class CGroupCaster final
    : public TCastOnGroup<SGroupAlways, SCastGroupOnce, TMakeGroupSpell<HGroupCantMove::kId, kOwnTargetType>,
                          ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>> {
public:
    using TCastOnGroup::TCastOnGroup;
    int GetId() const override { return 4970; }
    // Runs once a target group is chosen, even if no spell could be made or cast, so cast may be
    // null and m_casts counts groups chosen, not spells landed.
    void OnCastOnGroup(CGroup* group, CSpell* cast) override {
        ++m_casts;
        m_lastGroup = group;
        m_lastCast = cast;
    }
    int m_casts = 0;
    CGroup* m_lastGroup = nullptr;
    CSpell* m_lastCast = nullptr;
};

// Counts a minion once however many copies of the spell it carries; g must not be null.
int Carriers(CGroup* g, int id) {
    int n = 0;
    for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
        n += m->FindSpell(id) ? 1 : 0;
    return n;
}

TEST(CastLayers, AGroupGetsTheMadeSpellOnceWhateverCastsIt) {
    SGameSpellsScope spells;
    CTestWorld world;
    world.BuildStructure(0, {5, 5}, kStructureKeep);
    CGroup* g = world.PlaceRecruits(0, {5, 5}, 3);
    // The counted reference keeps the caster alive after the cast, so that its counters can be
    // read and it can be asked again.
    TCountedRef<CGroupCaster> first(new CGroupCaster(world.Red()));
    ASSERT_NE(CastSpellOnSquare(first.Get(), world.Square(5, 5), nullptr, 0), nullptr);
    EXPECT_EQ(Carriers(g, 4254), 3);
    EXPECT_EQ(first->m_casts, 1);
    EXPECT_EQ(first->m_lastGroup, g);
    ASSERT_NE(first->m_lastCast, nullptr);

    // Here the policy is asked directly: the minions now carry 4254, so the group is refused,
    // while none carries 4253 and g comes back.
    EXPECT_EQ(SCastGroupOnce()(first.Get(), g, 4254), nullptr);
    EXPECT_EQ(SCastGroupOnce()(first.Get(), g, 4253), g);
    // Asked again, the group already carries the helper: nothing is made.
    EXPECT_EQ(first->CastsOnGroup(nullptr), nullptr);
    // The refusal comes before a spell is made and before the hook runs, so the count does not
    // move.
    EXPECT_EQ(first->m_casts, 1);
}

TEST(CastLayers, NoGroupNoCast) {
    SGameSpellsScope spells;
    CTestWorld world;
    world.BuildStructure(0, {5, 5}, kStructureKeep);
    TCountedRef<CGroupCaster> caster(new CGroupCaster(world.Red()));
    // The cast itself succeeds on the empty structure. GetCastGroup then finds no group, and
    // CastOnGroupWith returns before it asks the predicate or makes a spell.
    ASSERT_NE(CastSpellOnSquare(caster.Get(), world.Square(5, 5), nullptr, 0), nullptr);
    EXPECT_EQ(caster->m_casts, 0);
}

// After the chain's own activation, a made spell with quantity -1 goes on the minion this spell
// sits on.
class CSelfLowerer final
    : public TCastOnMinion<SIsTrue, TSetNData<TMakeSpell<HLevelByQuantity::kId, kOwnTargetType>, -1>,
                           ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetMinion>> {
public:
    using TCastOnMinion::TCastOnMinion;
    int GetId() const override { return 4971; }
};

TEST(CastLayers, TheMadeSpellLandsOnTheSpellsOwnMinion) {
    SGameSpellsScope spells;
    CTestWorld world;
    CGroup* g = world.PlaceGroup(1, {5, 5}, {Monster(3, 10), Monster(3, 10)});
    // The second minion is the target, so a spell landing on the group's first one by mistake
    // would show.
    YDCreature* target = g->GetMinionAt(1);
    CastSpellOnMinion(new CSelfLowerer(world.Red()), target, nullptr, 0);
    ASSERT_NE(target->FindSpell(4111), nullptr);
    EXPECT_EQ(target->FindSpell(4111)->GetQuantity(), -1);
    // Level 3 with a quantity of -1 gives 2, while the neighbour stays at 3.
    EXPECT_EQ(target->GetLevel(), 2);
    EXPECT_EQ(g->GetFirstMinion()->GetLevel(), 3);
}

class CTrainer final
    : public TEquipTrainee<HMaxHpByQuantity::kId, ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>> {
public:
    using TEquipTrainee::TEquipTrainee;
    int GetId() const override { return 4972; }
};

TEST(CastLayers, EachNewRecruitGetsTheHelperOfTheId) {
    SGameSpellsScope spells;
    CTestWorld world;
    world.BuildStructure(0, {5, 5}, kStructureKeep);
    TCountedRef<CTrainer> trainer(new CTrainer(world.Red()));
    EXPECT_EQ(trainer->GetHelperId(), 4256);
    ASSERT_NE(CastSpellOnSquare(trainer.Get(), world.Square(5, 5), nullptr, 0), nullptr);
    // The recruits are made only after the trainer is cast on the structure, since it equips new
    // ones as they appear.
    YDCreature* a = CreateRecruit(world.Game(), world.Red(), world.Square(5, 5), 1, 4, nullptr, -1);
    YDCreature* b = CreateRecruit(world.Game(), world.Red(), world.Square(5, 5), 1, 4, nullptr, -1);
    ASSERT_TRUE(a && b);
    ASSERT_NE(a->FindSpell(4256), nullptr);
    ASSERT_NE(b->FindSpell(4256), nullptr);
    // The two recruits must carry separate helper objects, not share a single one.
    EXPECT_NE(a->FindSpell(4256), b->FindSpell(4256));
    EXPECT_EQ(a->FindSpell(4256)->GetController(), world.Red());
}

} // namespace
