// Damage between Despair recruits taken away by a world spell, and the group cast that casts again where
// the spell is already.

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_support/cast_layers.h"
#include "kestrane/spells/_support/damage_zero_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/houses.h"

namespace {

using HDespairTruce = THelper<4947, 0,
                              TAlterTheirDamageZeroIf<0, kHouseDespairBit, kClassAnyRecruit,
                                                      TMinionHouse<kHouseDespairBit, kClassAnyRecruit>,
                                                      ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>;

// Hit points taken by a blow of 3 past the armour (flag 8), with or without the spell-damage flag 4.
int TruceBlowTaken(YDCreature* victim, YDCreature* attacker, bool spellDamage) {
    // Flag 8 is set in both cases; 12 is 8 + 4, so the spell-damage case differs from the plain
    // one by flag 4 alone.
    return victim->TakeDamage_(attacker, 3, spellDamage ? 12 : 8).second;
}

// Each row after the first two breaks one condition of the truce: the attacker's kind, the
// attacker's house, the victim's house, the missing flag 4 or the presence of an attacker. Any one
// of them is enough to let the full 3 through.
TEST(DamageZeroLayers, OnlyDespairRecruitsStrikingDespairRecruitsAreSpared) {
    struct SCase {
        const char* name;
        SMinionSpec attacker;
        int attackerPlayer;
        SMinionSpec victim;
        bool spellDamage;
        // The attacker is still placed on the board; only the pointer handed to the blow is null,
        // which the layer turns down before it asks Pred.
        bool noAttacker;
        // Damage expected while the truce is in play; without it the blow takes 3 in every row.
        int taken;
    } cases[] = {
        {"opponents' recruits", Swordsman(kHouseDespairBit), 1, Archer(kHouseDespairBit), false, false, 0},
        {"one player's recruits", Archer(kHouseDespairBit), 0, Swordsman(kHouseDespairBit), false, false, 0},
        {"a monster strikes", Monster(1, 10), 1, Swordsman(kHouseDespairBit), false, false, 3},
        {"a recruit of another house strikes", Swordsman(kHouseMakingBit), 1, Swordsman(kHouseDespairBit),
         false, false, 3},
        {"a recruit of another house is struck", Swordsman(kHouseDespairBit), 1, Swordsman(kHouseMakingBit),
         false, false, 3},
        {"spell damage", Swordsman(kHouseDespairBit), 1, Swordsman(kHouseDespairBit), true, false, 3},
        {"no attacker", Swordsman(kHouseDespairBit), 1, Swordsman(kHouseDespairBit), false, true, 3},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the world, so it is destroyed after it.
        SGameSpellsScope spells;
        CTestWorld world;
        // The row is const, so the victim's spec is copied before its maximum is raised. With 10
        // hit points, restored before each blow, a blow of 3 leaves the victim at 7 and alive for
        // the next one.
        SMinionSpec sturdy = c.victim;
        sturdy.stats.m_maxHitPoints = 10;
        YDCreature* victim = world.PlaceGroup(0, {5, 5}, {sturdy})->GetFirstMinion();
        victim->SetHitPoints(10);
        YDCreature* attacker = world.PlaceGroup(c.attackerPlayer, {5, 6}, {c.attacker})->GetFirstMinion();
        // This baseline shows that a later 0 comes from the truce and not from a blow that never
        // took anything.
        EXPECT_EQ(TruceBlowTaken(victim, c.noAttacker ? nullptr : attacker, c.spellDamage), 3)
            << "before the spell";
        victim->SetHitPoints(10);
        // The counted reference keeps the spell object valid through the Dispel below.
        TCountedRef<CSpell> truce(CastSpell(new HDespairTruce(world.Red()), nullptr, 0));
        ASSERT_TRUE(truce);
        EXPECT_EQ(TruceBlowTaken(victim, c.noAttacker ? nullptr : attacker, c.spellDamage), c.taken);
        // Once the spell has ended the same blow must take 3 again, so the truce may leave no
        // lasting mark on the minions.
        truce->Dispel();
        victim->SetHitPoints(10);
        EXPECT_EQ(TruceBlowTaken(victim, c.noAttacker ? nullptr : attacker, c.spellDamage), 3)
            << "after the spell";
    }
}

// Casts the group helper on the group of its square's group each time it takes effect.
class CGroupRecaster final : public TCastOnGroup<SGroupAlways, SCastGroupAlways,
                                                 TMakeGroupSpell<HGroupCantMove::kId, kOwnTargetType>,
                                                 ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>> {
public:
    using TCastOnGroup::TCastOnGroup;
    int GetId() const override { return 4948; }
};

TEST(DamageZeroLayers, TheAlwaysPolicyCastsWhereTheSpellIsAlready) {
    SGameSpellsScope spells;
    CTestWorld world;
    world.BuildStructure(0, {5, 5}, kStructureKeep);
    // The recruits must stand on the square before the cast, because the recaster looks for their
    // group as soon as it takes effect.
    CGroup* g = world.PlaceRecruits(0, {5, 5}, 2);
    TCountedRef<CGroupRecaster> caster(new CGroupRecaster(world.Red()));
    ASSERT_NE(CastSpellOnSquare(caster.Get(), world.Square(5, 5), nullptr, 0), nullptr);
    // The policy is only asked here, and casts nothing, so these two checks add no copies to the
    // count below.
    EXPECT_EQ(SCastGroupAlways()(caster.Get(), g, HGroupCantMove::kId), g);
    EXPECT_EQ(SCastGroupAlways()(caster.Get(), nullptr, HGroupCantMove::kId), nullptr);
    // The second cast: given no group, the recaster falls back on the one at its own square, which
    // already carries the helper from the first.
    EXPECT_EQ(caster->CastsOnGroup(nullptr), g);
    int copies = 0;
    for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
        for (CSpellNode* node = m->GetFirstSpellNode(true); node; node = node->GetNext(true, true))
            copies += node->GetSpell()->GetId() == HGroupCantMove::kId ? 1 : 0;
    // Two casts on two recruits give 2 * 2 = 4; a policy that passed over a group already carrying
    // the spell would leave 2.
    EXPECT_EQ(copies, 4);
}

} // namespace
