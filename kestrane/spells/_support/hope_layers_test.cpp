// The hope and justice layers where the cards do not show them: the weapon pair's switch, a crossing that
// gives way to another spell's refusal, and damage zeroed for every kind of blow.
#include <string>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/justice_layers.h"
#include "kestrane/testing/combat_test_support.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"

namespace {

// The two names differ so that GetArtName, which reads only the stored switch, reveals which
// weapon is shown.
class CPairSpell final
    : public TWeaponPairArt<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>> {
public:
    using TWeaponPairArt::TWeaponPairArt;
    int GetId() const override { return 4991; }
    std::string GetFirstWeaponName() override { return "club"; }
    std::string GetSecondWeaponName() override { return "bow"; }
};

TEST(HopeLayers, TheWeaponPairFollowsTheMissileAttackAtTheNextWeaponRequest) {
    CTestWorld world;
    YDCreature* m = world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
    auto* pair = new CPairSpell(world.Red());
    pair->SetHasCard(false);
    // The reference keeps the spell alive for the reads below, whatever becomes of it on the
    // minion.
    TCountedRef<CSpell> keep(pair);
    ASSERT_NE(CastSpellOnMinion(pair, m, nullptr, 0), nullptr);
    // Activate turns the switch to the second weapon while it requests both pictures, then sets it
    // from the minion's missile attack, which is still absent here.
    EXPECT_EQ(pair->GetArtName(), "club");
    GiveCombatSpell(m, 4097, nullptr, true);
    EXPECT_EQ(pair->GetArtName(), "club") << "only a weapon request switches";
    // Flavour 0 lacks the 0x100 bit and request 1 lacks bit 2, so GetArt passes straight to its
    // base without looking at the minion again.
    pair->GetArt(0, 1);
    EXPECT_EQ(pair->GetArtName(), "club");
    // The 0x100 bit alone is enough: the minion now has a missile attack while the switch still
    // says first, so GetArt flips it and drops the trophy picture.
    pair->GetArt(0x100, 0);
    EXPECT_EQ(pair->GetArtName(), "bow");
}

// A square spell that answers the entry test from its script.
class CEnterSpell : public CTestSquareSpell {
public:
    using CTestSquareSpell::CTestSquareSpell;
    WalkAnswerName OnPlanEnter(CGroup*, CSquare*) override { return Hook_(ON_PLAN_ENTER, "OnPlanEnter"); }
};

// The group's controller is matched against the controller of the spell's target, or the spell's
// own.
class CCrossSpell final : public TAllowCross<TTestGroup<kMatchSame, kClassAnyMinion>,
                                             ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>> {
public:
    using TAllowCross::TAllowCross;
    int GetId() const override { return 4992; }
};

TEST(HopeLayers, ACrossingPassesTheTerrainButNotARefusal) {
    SGameSpellsScope spells;
    CTestWorld world;
    CSquare* peak = world.Square(5, 5);
    CSquare* from = world.Square(5, 4);
    ASSERT_TRUE(SetSquareTerrain(peak, kTerrainMountain, world.Neutral(), 0, false));
    CGroup* own = world.PlaceGroup(0, {5, 4}, {Monster(1, 5)});
    CGroup* theirs = world.PlaceGroup(1, {5, 4}, {Monster(1, 5)});
    // Without this refusal beforehand, the step allowed below would prove nothing about the spell.
    ASSERT_FALSE(own->CanStep(from, peak)) << "monsters do not climb";
    auto* cross = new CCrossSpell(world.Red());
    cross->SetHasCard(false);
    ASSERT_NE(CastSpellOnSquare(cross, peak, nullptr, 0), nullptr);
    EXPECT_TRUE(own->CanStep(from, peak));
    // The group test rejects blue, so Cross_ answers neutral and the mountain's own refusal
    // decides.
    EXPECT_FALSE(theirs->CanStep(from, peak));
    STestSpellScript refuse;
    refuse.answers[ON_PLAN_ENTER] = 4;
    // The refusal comes from a second spell on the square, not from a layer under the crossing, so
    // Cross_ never sees it as its answer from below. The outcome rests on how the square's spells
    // are weighed together.
    auto* wall = new CEnterSpell(world.Red(), 4994, &refuse);
    wall->SetHasCard(false);
    ASSERT_NE(CastSpellOnSquare(wall, peak, nullptr, 0), nullptr);
    EXPECT_FALSE(own->CanStep(from, peak));
}

template <int kKind>
class TZeroSpell final
    : public TAlterDamageZero<kKind, kAllHousesMask, kClassAnyRecruit,
                              ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>> {
public:
    using TAlterDamageZero<kKind, kAllHousesMask, kClassAnyRecruit,
                           ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>::TAlterDamageZero;
    int GetId() const override { return 4995; }
};

TEST(JusticeLayers, DamageIsZeroedForTheKindsAndAttackersChosen) {
    struct SCase {
        int kind;
        bool monsterAttacks;
        int flags;
        int loss;
    };
    // A loss of 0 means the blow was zeroed, 3 that it landed in full. Kind 0 stops flags 1 and 2
    // but not 12, kind 1 lets flag 2 through, and a monster's blow lands because the layer names
    // recruits only.
    for (const SCase& c : {SCase{0, false, 1, 0}, SCase{0, false, 2, 0}, SCase{1, false, 2, 3},
                           SCase{0, false, 12, 3}, SCase{0, true, 1, 3}}) {
        // A new world for each case keeps earlier spells and wounds out of the count.
        CTestWorld world;
        YDCreature* m = world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
        CGroup* foes = world.PlaceGroup(1, {5, 6}, {Swordsman(), Monster(3, 10)});
        // The order in the group matters: the swordsman is first, the monster next.
        YDCreature* attacker = c.monsterAttacks ? foes->GetFirstMinion()->GetNext() : foes->GetFirstMinion();
        // The two instantiations are unrelated pointer types, so both branches need the cast to
        // their common base.
        CSpell* spell = c.kind == 0 ? static_cast<CSpell*>(new TZeroSpell<0>(world.Red()))
                                    : static_cast<CSpell*>(new TZeroSpell<1>(world.Red()));
        spell->SetHasCard(false);
        ASSERT_NE(CastSpellOnMinion(spell, m, nullptr, 0), nullptr);
        // Read after the cast, so that only the blow is measured.
        const int before = m->GetHitPoints();
        // Bit 8 joins every case: flags 1 arrive as 9 and 2 as 10, while 12 already holds it.
        m->TakeDamage_(attacker, 3, c.flags | 8);
        EXPECT_EQ(before - m->GetHitPoints(), c.loss) << c.kind << " " << c.monsterAttacks << " " << c.flags;
    }
}

} // namespace
