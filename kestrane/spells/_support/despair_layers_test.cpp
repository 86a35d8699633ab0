// The layers of the despair cards: damage around the host, the flags of a hit, novices removed, the random
// step, recruits equipped on a structure, the quantity maker and the structure and attack checks.
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/despair_layers.h"
#include "kestrane/testing/combat_test_support.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/internal_error_counter.h"

namespace {

// Spares its host on both sides through SGrHost. The amounts stay template parameters, so one
// class serves each pairing of own and enemy damage.
template <int kOwn, int kEnemy, class Base>
class TTestDamager final : public TDamagesGroupsSkip<kOwn, kEnemy, SGrHost, Base> {
public:
    using TDamagesGroupsSkip<kOwn, kEnemy, SGrHost, Base>::TDamagesGroupsSkip;
    int GetId() const override { return 4960; }
};
using CHostGroupDamager = TTestDamager<1, 0, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>;

// Own amount 0 and enemy amount 1: the own side returns before any damage, and the enemy side has
// no spared minion.
class CEnemyDamager final
    : public TDamagesGroups<0, 1, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>> {
public:
    using TDamagesGroups::TDamagesGroups;
    int GetId() const override { return 4961; }
};
// Own amount -1 stands for the quantity. No skip is overridden, so the host is hurt along with its
// group.
class CQuantityDamager final
    : public TDamagesGroups<-1, 0, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>> {
public:
    using TDamagesGroups::TDamagesGroups;
    int GetId() const override { return 4962; }
};

// Lists the hit points each minion lacks, in group order. A null group gives an empty list, and a
// minion that has left the group no longer has an entry, so the length matters in comparisons too.
std::vector<int> Wounds(CGroup* group) {
    std::vector<int> out;
    for (YDCreature* m = group ? group->GetFirstMinion() : nullptr; m; m = m->GetNext())
        out.push_back(m->GetMaxHitPoints() - m->GetHitPoints());
    return out;
}

// The host is the first minion, so its entry stays 0 while each companion loses 1: a group of four
// gives 0, 1, 1, 1, and a lone host gives just 0.
TEST(DespairLayers, TheHostsGroupIsHurtAroundTheHostAndNeverTheEnemy) {
    struct SCase {
        int size;
        bool fighting;
        std::vector<int> wounds;
    };
    for (const SCase& c :
         {SCase{1, false, {0}}, SCase{4, false, {0, 1, 1, 1}}, SCase{4, true, {0, 1, 1, 1}}}) {
        CTestWorld world;
        CGroup* group = world.PlaceRecruits(0, {5, 5}, c.size);
        CGroup* enemy = world.PlaceRecruits(1, {5, 6}, 2);
        for (YDCreature* m : {group->GetFirstMinion()})
            m->SetHitPoints(m->GetMaxHitPoints());
        // In the fighting case GetEnemy returns a real group, which shows that the enemy amount of
        // 0 is what protects it, not the lack of an enemy.
        if (c.fighting) {
            group->SetEnemy(enemy);
            enemy->SetEnemy(group);
        }
        TCountedRef<CHostGroupDamager> spell(new CHostGroupDamager(world.Red()));
        ASSERT_NE(CastSpellOnMinion(spell.Get(), group->GetFirstMinion(), nullptr, 0), nullptr);
        // Forgets what the cast itself presented, so the count below covers DamageHostGroups
        // alone.
        world.Presenter().ClearCalls();
        spell->DamageHostGroups();
        EXPECT_EQ(Wounds(group), c.wounds) << c.size << c.fighting;
        EXPECT_EQ(Wounds(enemy), (std::vector<int>{0, 0}));
        // The card depends on an enemy amount above 0, so it stays hidden even in the fighting
        // case.
        EXPECT_EQ(world.Presenter().Count("ShowSpellCard"), 0);
    }
}

// The same spell is used twice, first with no enemy set and then in combat, so the difference
// comes from the group's enemy alone.
TEST(DespairLayers, TheEnemyIsHurtOnlyInCombatWithTheCardShown) {
    CTestWorld world;
    CGroup* group = world.PlaceRecruits(0, {5, 5}, 2);
    CGroup* enemy = world.PlaceRecruits(1, {5, 6}, 2);
    TCountedRef<CEnemyDamager> spell(new CEnemyDamager(world.Red()));
    ASSERT_NE(CastSpellOnMinion(spell.Get(), group->GetFirstMinion(), nullptr, 0), nullptr);
    world.Presenter().ClearCalls();
    const CInternalErrorCounter errors;
    spell->DamageHostGroups();
    // The one error is the failed check for a null enemy group in Damage_. The own side adds none,
    // because its amount of 0 returns before the group is checked.
    EXPECT_EQ(errors.Count(), 1);
    EXPECT_EQ(world.Presenter().Count("ShowSpellCard"), 0);

    // Standing on neighbouring squares was not enough: DamageHostGroups finds the other side
    // through GetEnemy.
    group->SetEnemy(enemy);
    enemy->SetEnemy(group);
    spell->DamageHostGroups();
    EXPECT_EQ(Wounds(group), (std::vector<int>{0, 0}));
    EXPECT_EQ(Wounds(enemy), (std::vector<int>{1, 1}));
    EXPECT_EQ(world.Presenter().Count("ShowSpellCard"), 1);
}

// The quantity is set after the cast and before the damage, so the result shows that the amount is
// looked up when DamageHostGroups runs.
TEST(DespairLayers, AnAmountOfMinusOneIsTheQuantityAtTheTimeOfTheCall) {
    for (const int quantity : {0, 2}) {
        CTestWorld world;
        CGroup* group = world.PlaceRecruits(0, {5, 5}, 2);
        TCountedRef<CQuantityDamager> spell(new CQuantityDamager(world.Red()));
        ASSERT_NE(CastSpellOnMinion(spell.Get(), group->GetFirstMinion(), nullptr, 0), nullptr);
        spell->SetQuantity(quantity);
        spell->DamageHostGroups();
        // With 0 the damage returns early and both minions keep their hit points; with 2 each
        // loses 2, the host included.
        EXPECT_EQ(Wounds(group), (std::vector<int>{quantity, quantity}));
    }
}

// Adds only an id, so the layer's own hook and getter are what the test exercises.
class CFlagSaver final
    : public TSavesEnumDamage<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>> {
public:
    using TSavesEnumDamage::TSavesEnumDamage;
    int GetId() const override { return 4963; }
};

TEST(DespairLayers, TheFlagsOfEachHitAreKept) {
    CTestWorld world;
    YDCreature* m = world.PlaceGroup(0, {5, 5}, {Monster(3, 20)})->GetFirstMinion();
    TCountedRef<CFlagSaver> spell(new CFlagSaver(world.Red()));
    ASSERT_NE(CastSpellOnMinion(spell.Get(), m, nullptr, 0), nullptr);
    // Being cast on the minion is no hit, so the initial 0 is still there.
    EXPECT_EQ(spell->GetSavedDamageFlags(), 0);
    // The values neither rise nor fall throughout, so a maximum or a combination of flags would
    // fail: after 12 the saved value must be 2, not 14.
    for (const int flags : {1, 12, 2}) {
        m->Ding(nullptr, nullptr, 1, flags);
        EXPECT_EQ(spell->GetSavedDamageFlags(), flags);
    }
}

// Targets a structure, since Activate looks for one on the spell's square and reports a failed
// check when there is none.
class CNoviceRemover final
    : public TEliminateNovices<ESpell<CSpell, kSpellTypeConjuration, kTargetStructure>> {
public:
    using TEliminateNovices::TEliminateNovices;
    int GetId() const override { return 4964; }
};

TEST(DespairLayers, EveryNoviceOfTheStructureGoes) {
    CTestWorld world;
    CTestStructure* keep = world.BuildStructure(0, {5, 5}, kStructureKeep);
    keep->AddNovices(2, 0, false);
    // Makes sure there is something to remove; otherwise the zero below would prove nothing.
    ASSERT_EQ(keep->GetNoviceCount(), 2);
    TCountedRef<CNoviceRemover> spell(new CNoviceRemover(world.Red()));
    // The cast alone must do it: the removal sits in Activate, and the test makes no further call.
    ASSERT_NE(CastSpellOnSquare(spell.Get(), world.Square(5, 5), nullptr, 0), nullptr);
    EXPECT_EQ(keep->GetNoviceCount(), 0);
    EXPECT_TRUE(keep->GetNovices().empty());
}

// Counts its steps in AdjustMoveSquare, which runs only after a random square was found and just
// before the group is ordered there.
class CRandomStep final
    : public TRandomMove<kGatherAdjacent, 0,
                         ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetGroup>> {
public:
    using TRandomMove::TRandomMove;
    int GetId() const override { return 4965; }
    // A copy must be of this same class to keep the override, and it gets the controller of the
    // spell it was cloned from.
    CSpell* Clone() override { return ReturnClone(new CRandomStep(GetController())); }
    CSquare* AdjustMoveSquare(CSquare* square, CGroup*) override {
        ++s_steps;
        return square;
    }
    // Static, so steps taken by clones are counted together with those of the first spell. Each
    // test must set it back to 0.
    static int s_steps;
};
int CRandomStep::s_steps = 0;

// Three minions but one step and one order: a step for each minion would show as 3 in both counts.
TEST(DespairLayers, ARandomStepOrdersTheGroupOnceOntoANeighbour) {
    CTestWorld world;
    CGroup* group = world.PlaceRecruits(0, {5, 5}, 3);
    CSquare* start = world.Square(5, 5);
    CRandomStep::s_steps = 0;
    ASSERT_NE(CastSpellOnGroup(new CRandomStep(world.Red()), group, nullptr, 0), nullptr);
    EXPECT_EQ(CRandomStep::s_steps, 1);
    CSquare* to = group->GetGroupMove()->GetToSquare();
    EXPECT_NE(to, start);
    EXPECT_TRUE(SquaresAreAdjacent(start, to));
    EXPECT_EQ(world.Red()->GetOrders().CountMoves(), 1);
}

// Calls Activate directly with the minion and cast flags set by hand, so nothing but the flag
// check decides whether the group steps.
TEST(DespairLayers, AGroupsLaterCopyDoesNotStep) {
    CTestWorld world;
    CGroup* group = world.PlaceRecruits(0, {5, 5}, 1);
    TCountedRef<CRandomStep> spell(new CRandomStep(world.Red()));
    spell->SetCreature(group->GetFirstMinion());
    // 0x20 is bit 5 alone, the one case in which the layer skips the step and goes straight to the
    // activation below it.
    spell->SetCastFlags(0x20);
    CRandomStep::s_steps = 0;
    // The roll count must stay the same as well, since the flags are checked before a random
    // square is sought and a skipped step may not use up a random number.
    const int rolls = world.Game().Random().GetRollCount();
    spell->Activate();
    EXPECT_EQ(group->GetGroupMove()->GetToSquare(), world.Square(5, 5));
    EXPECT_EQ(world.Game().Random().GetRollCount(), rolls);
    EXPECT_EQ(world.Red()->GetOrders().CountMoves(), 0);
    EXPECT_EQ(CRandomStep::s_steps, 0);
}

// Gives every recruit its helper, as ShouldEquipTrainee is left at its default of true.
class CEquipper final : public TEquipsTrainee<ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>> {
public:
    using TEquipsTrainee::TEquipsTrainee;
    int GetId() const override { return 4966; }
    // Returns a new spell at each call, so that recruits do not share a helper.
    CSpell* MakeTraineeHelper(CPlayer* player) override {
        auto* helper = new CTestMinionSpell(player, 5400, nullptr);
        helper->SetHasCard(false);
        return helper;
    }
};

// Covers both limits of the effect: a recruit made before the cast and one made on another square
// go without the helper.
TEST(DespairLayers, RecruitsMadeOnTheStructureAfterTheSpellAreEquipped) {
    CTestWorld world;
    world.BuildStructure(0, {5, 5}, kStructureKeep);
    YDCreature* before = CreateRecruit(world.Game(), world.Red(), world.Square(5, 5), 1, 4, nullptr, -1);
    ASSERT_NE(CastSpellOnSquare(new CEquipper(world.Red()), world.Square(5, 5), nullptr, 0), nullptr);
    YDCreature* first = CreateRecruit(world.Game(), world.Red(), world.Square(5, 5), 1, 4, nullptr, -1);
    YDCreature* second = CreateRecruit(world.Game(), world.Red(), world.Square(5, 5), 2, 4, nullptr, -1);
    YDCreature* elsewhere = CreateRecruit(world.Game(), world.Red(), world.Square(7, 7), 1, 4, nullptr, -1);
    ASSERT_TRUE(before && first && second && elsewhere);
    EXPECT_EQ(before->FindSpell(5400), nullptr);
    ASSERT_NE(first->FindSpell(5400), nullptr);
    ASSERT_NE(second->FindSpell(5400), nullptr);
    // Two recruits hold two separate spells, not one spell found on both.
    EXPECT_NE(first->FindSpell(5400), second->FindSpell(5400));
    EXPECT_EQ(elsewhere->FindSpell(5400), nullptr);
}

struct SMakeTestHelper {
    CSpell* operator()(CPlayer* player) const { return new CTestMinionSpell(player, 5401, nullptr); }
};
// An inner maker that fails: TSetNData must pass its null on without setting a quantity.
struct SMakeNothing {
    CSpell* operator()(CPlayer*) const { return nullptr; }
};

TEST(DespairLayers, TheQuantityMakerPresetsWhatItMade) {
    CTestWorld world;
    // The extra parentheses keep this from being read as a function declaration. The counted
    // reference then owns the spell, which is never cast.
    TCountedRef<CSpell> made((TSetNData<SMakeTestHelper, -1>()(world.Red())));
    ASSERT_NE(made.Get(), nullptr);
    EXPECT_EQ(made->GetQuantity(), -1);
    EXPECT_EQ((TSetNData<SMakeNothing, -1>()(world.Red())), nullptr);
}

// A town or a colony of either player; a keep is no town.
TEST(DespairLayers, TheTownMustBelongToEitherPlayer) {
    CTestWorld world;
    world.BuildStructure(0, {3, 3}, kStructureKeep);
    world.BuildStructure(1, {8, 8}, kStructureTown);
    world.BuildStructure(2, {5, 5}, kStructureTown);
    world.BuildStructure(0, {2, 7}, kStructureColony);
    TCountedRef<CTestStructureSpell> spell(new CTestStructureSpell(world.Red(), 5402, nullptr));
    struct SCase {
        CSpellTarget* candidate;
        bool passes;
    };
    // In order: no candidate passes, red's keep fails, blue's town and red's colony pass, the
    // neutral town fails for its owner, and a square without a structure fails.
    for (const SCase& c : {SCase{nullptr, true}, SCase{world.Square(3, 3), false},
                           SCase{world.Square(8, 8), true}, SCase{world.Square(2, 7), true},
                           SCase{world.Square(5, 5), false}, SCase{world.Square(6, 6), false}})
        EXPECT_EQ(TCheckStructureWhose<kMatchSide>()(spell.Get(), c.candidate), c.passes);
}

// Each minion is asked under two checks, one that requires the attack and one with -1 in both
// places that lets all three through.
TEST(DespairLayers, AMeleeAttackIsRequired) {
    CTestWorld world;
    CGroup* group = world.PlaceGroup(0, {5, 5}, {Swordsman(), Swordsman(), Monster(2, 8, 8, 0)});
    YDCreature* sword = group->GetFirstMinion();
    YDCreature* bowman = sword->GetNext();
    YDCreature* harmless = bowman->GetNext();
    // The bowman starts as a second swordsman; this spell is the difference that makes the check
    // refuse him.
    GiveCombatSpell(bowman, 4097, nullptr, true);
    struct SCase {
        YDCreature* minion;
        bool passes;
    };
    // The last expectation is read from the minion's own attack count, so it follows what Monster
    // builds and not a fixed answer.
    for (const SCase& c :
         {SCase{sword, true}, SCase{bowman, false}, SCase{harmless, harmless->GetAttacks() > 0}}) {
        TCountedRef<CTestMinionSpell> spell(new CTestMinionSpell(world.Red(), 5403, nullptr));
        // The minion is set without a cast, and the candidate is null, so the check has only the
        // spell's own minion to go by.
        spell->SetCreature(c.minion);
        EXPECT_EQ((TCheckAttacks<1, -1>()(spell.Get(), nullptr)), c.passes);
        EXPECT_TRUE((TCheckAttacks<-1, -1>()(spell.Get(), nullptr)));
    }
}

} // namespace
