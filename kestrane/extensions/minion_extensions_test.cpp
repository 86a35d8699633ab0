/*
 * Checks the minion extension functions against small worlds built for the purpose: attack splits
 * and their texts, stat swaps, class changes, shields, healing, kind masks and spell targets. The
 * fixture gives each test a fresh spell registry scope and world, and registers a bow creator up
 * front because exchanging a class asks for that helper spell. Most tests place a minion, change
 * it directly or by casting a scripted spell on it, then compare both the answer and the minion's
 * state afterwards.
 */
#include "kestrane/extensions/minion_extensions.h"

#include <gtest/gtest.h>

#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_kinds.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/spell_placement.h"
#include "kestrane/extensions/minion_attacks.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/internal_error_counter.h"

namespace {

// The bow: a minion spell that makes its minion fight with its missile weapon.
class CTestBow : public CTestMinionSpell {
public:
    CTestBow(CPlayer* owner) : CTestMinionSpell(owner, kBowHelper, nullptr) { SetHasCard(false); }
    bool GivesMissileAttack() const override { return true; }
};

class MinionExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Exchanging a swordsman's class looks for a spell with this helper id on the minion
        // afterwards, so a creator must be registered before any test body runs.
        RegisterHelperCreator(kBowHelper, [](CPlayer* owner) -> CSpell* { return new CTestBow(owner); });
    }
    YDCreature* Place(const SMinionSpec& spec) {
        return m_world.PlaceGroup(0, {5, 5}, {spec})->GetFirstMinion();
    }

    // Members are destroyed in reverse order, so the world and the spells in it go before the
    // registry scope does.
    SSpellRegistryScope m_registry;
    CTestWorld m_world;
};

TEST_F(MinionExtensionsTest, AttacksSplitByTheTypeSpellsGiveAndByTheMissileWeapon) {
    struct Case {
        SMinionSpec spec;
        int attacks;
        // Added to the minion's type by a cast spell; 0 means that no spell is cast at all.
        int typeDelta; // from spells
        // Melee attacks first, missile attacks second.
        std::pair<int, int> split;
    };
    // When spells give type 3, the attacks are halved and the odd one goes to the missile side: 1
    // splits into 0 and 1, 4 into 2 and 2, 5 into 2 and 3. Without a type from spells, the whole
    // number goes to one side, so an archer's 3 become 0 and 3.
    const Case cases[] = {
        {Swordsman(), 3, 0, {3, 0}},
        {Archer(), 3, 0, {0, 3}},
        {Ziggy(), 1, 3, {0, 1}},
        {Ziggy(), 4, 3, {2, 2}},
        {Swordsman(), 5, 3, {2, 3}},
        {Ziggy(), 4, 0, {0, 4}}, // its spells leave it at 0: its bow alone decides
    };
    for (const Case& c : cases) {
        // A new world for each row keeps the attack count and the spell of one case from leaking
        // into the next.
        CTestWorld world;
        SSpellRegistryScope registry;
        RegisterHelperCreator(kBowHelper, [](CPlayer* owner) -> CSpell* { return new CTestBow(owner); });
        YDCreature* minion = world.PlaceGroup(0, {5, 5}, {c.spec})->GetFirstMinion();
        minion->BaseStats().m_attacks = c.attacks;
        STestSpellScript script;
        script.deltas[ALTER_TYPE] = c.typeDelta;
        if (c.typeDelta != 0) {
            ASSERT_TRUE(
                CastSpellOnMinion(new CTestMinionSpell(world.Red(), 900, &script), minion, nullptr, 0));
        }
        EXPECT_EQ(MinionAttackSplit(minion), c.split)
            << c.spec.type << " x" << c.attacks << " +" << c.typeDelta;
    }
}

TEST_F(MinionExtensionsTest, AttackTexts) {
    // The pair is the number of attacks, then the damage of each. A single attack shows just its
    // damage, several add the count, and none give an empty text whatever the damage.
    EXPECT_EQ(AttackPartText({1, 4}), "4");
    EXPECT_EQ(AttackPartText({3, 2}), "2(x3)");
    EXPECT_EQ(AttackPartText({0, 5}), "");
    struct Case {
        SAttackProfile profile;
        int armor;
        const char* text;
    };
    // The summary lists the damage of the sides that have attacks, then the armor, and leaves out
    // the attack count: two missile attacks of 2 with armor 1 read "2/1". With no attacks on
    // either side the damages stand in brackets, as in "(3,2)/2", and two zero damages shrink to
    // one "(0)".
    const Case cases[] = {
        {{{1, 3}, {1, 2}}, 4, "3,2/4"},   {{{0, 3}, {2, 2}}, 1, "2/1"},   {{{2, 3}, {0, 0}}, 0, "3/0"},
        {{{0, 3}, {0, 2}}, 2, "(3,2)/2"}, {{{0, 0}, {0, 0}}, 5, "(0)/5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.profile.SummaryText(c.armor), c.text) << c.text;
    // The same text built from a live minion: an archer has no melee attacks, so its missile
    // damage stands alone before the slash.
    YDCreature* archer = Place(Archer());
    EXPECT_EQ(SAttackProfile::FromMinion(archer).SummaryText(archer->GetArmor()),
              std::to_string(archer->GetMissileDamage()) + "/" + std::to_string(archer->GetArmor()));
}

TEST_F(MinionExtensionsTest, SwappingABlockBackRestoresTheStatsAndKeepsTheWounds) {
    YDCreature* minion = Place(Swordsman());
    const CritterStats original = minion->GetStats();
    // Two wounds are dealt first, so the swap has something to carry over: under the new maximum
    // of 20 the minion must stand at 18, not at its old hit points.
    minion->SetHitPoints(minion->GetMaxHitPoints() - 2);
    // The third value is the maximum hit points; the house is kept from the original block.
    CritterStats block{7, 1, 20, 3, 2, 4, original.m_house};
    CreatureSwapStats(minion, block);
    EXPECT_EQ(block, original); // the old block came back in the record
    EXPECT_EQ(minion->GetStats().m_maxHitPoints, 20);
    EXPECT_EQ(minion->GetHitPoints(), 18);
    // The record now holds the original stats, so the same call a second time undoes the first.
    CreatureSwapStats(minion, block);
    EXPECT_EQ(minion->GetStats(), original);
    EXPECT_EQ(minion->GetWounds(), 2);
}

TEST_F(MinionExtensionsTest, ClassesAreGrantedOnceAndSwappedWithTheirBow) {
    YDCreature* archer = Place(Archer());
    const CritterStats archerStats = archer->GetStats();
    // The archer already has class bit 0x2000, so the grant answers false and must not add the
    // recruit stats a second time.
    EXPECT_FALSE(GrantMinionClass(archer, 0x2000));
    EXPECT_EQ(archer->GetStats(), archerStats);

    YDCreature* swordsman = m_world.PlaceGroup(0, {6, 6}, {Swordsman()})->GetFirstMinion();
    const CritterStats before = swordsman->GetStats();
    EXPECT_TRUE(GrantMinionClass(swordsman, 0x2000));
    CritterStats expected = before;
    // A new class adds the full stats of its recruit type on top of the old ones; type 2 belongs
    // to class bit 0x2000.
    expected.Add(GetRecruitStats(2));
    EXPECT_EQ(swordsman->GetStats(), expected);
    // The grant left the minion with both bits. The first revoke takes 0x1000 away, and the second
    // is refused when it asks for the class that remains.
    EXPECT_TRUE(RevokeMinionClass(swordsman, 0x1000));
    EXPECT_FALSE(RevokeMinionClass(swordsman, 0x2000));

    YDCreature* recruit = m_world.PlaceGroup(0, {4, 4}, {Swordsman()})->GetFirstMinion();
    const CritterStats first = recruit->GetStats();
    // Type 1 becomes type 2 and gains the bow spell, which gives it the missile attack. The way
    // back must remove that spell and restore the exact stats, so repeated exchanges leave nothing
    // behind.
    ASSERT_TRUE(ExchangeMinionClass(recruit));
    EXPECT_EQ(recruit->GetMinionType(), 2);
    EXPECT_NE(recruit->FindSpell(kBowHelper), nullptr);
    EXPECT_TRUE(recruit->HasMissileAttack());
    ASSERT_TRUE(ExchangeMinionClass(recruit));
    EXPECT_EQ(recruit->GetMinionType(), 1);
    EXPECT_EQ(recruit->FindSpell(kBowHelper), nullptr);
    EXPECT_EQ(recruit->GetStats(), first);
    // A ziggy has both weapon bits: there is no other class to swap to.
    YDCreature* ziggy = m_world.PlaceGroup(0, {3, 3}, {Ziggy()})->GetFirstMinion();
    const CritterStats ziggyStats = ziggy->GetStats();
    EXPECT_FALSE(ExchangeMinionClass(ziggy));
    EXPECT_EQ(ziggy->GetStats(), ziggyStats);
}

TEST_F(MinionExtensionsTest, ShieldsCountOnlyAgainstMissilesThatDoNotIgnoreThem) {
    YDCreature* minion = Place(Swordsman());
    EXPECT_FALSE(IsMinionShielded(minion, 2));
    ASSERT_TRUE(CastSpellOnMinion(new CTestMinionSpell(m_world.Red(), 867, nullptr), minion, nullptr, 0));
    EXPECT_TRUE(IsMinionShielded(minion, 2));
    // Bit 2 has to be set and bit 4 clear: 3 passes, 6 fails on bit 4, and 1 fails because bit 2
    // is missing.
    EXPECT_TRUE(IsMinionShielded(minion, 2 | 1));
    EXPECT_FALSE(IsMinionShielded(minion, 2 | 4));
    EXPECT_FALSE(IsMinionShielded(minion, 1));
    EXPECT_FALSE(IsMinionShielded(nullptr, 2));
}

TEST_F(MinionExtensionsTest, HousesAndHealing) {
    // Must exist before the call with no minion, since that call is expected to raise exactly one
    // internal error.
    CInternalErrorCounter errors;
    EXPECT_FALSE(SetMinionHouse(nullptr, 4));
    EXPECT_EQ(errors.Count(), 1);
    YDCreature* minion = Place(Swordsman(4));
    EXPECT_TRUE(SetMinionHouse(minion, 16));
    EXPECT_EQ(minion->GetHouse(), 16);
    minion->SetHitPoints(minion->GetMaxHitPoints() - 5);
    // Healing answers the points really restored. Of 5 wounds the first call takes 2, the second
    // asks for 9 but finds 3, and the third finds none.
    EXPECT_EQ(HealMinion(minion, 2), 2);
    EXPECT_EQ(HealMinion(minion, 9), 3);
    EXPECT_EQ(HealMinion(minion, 1), 0);
    minion->SetHitPoints(1);
    // A negative amount heals everything, here from 1 hit point up to the maximum.
    EXPECT_EQ(HealMinion(minion, -1), minion->GetMaxHitPoints() - 1);

    // Through a spell: the spell's own minion, nothing for a spell on none.
    CSpell* spell = CastSpellOnMinion(new CTestMinionSpell(m_world.Red(), 901, nullptr), minion, nullptr, 0);
    ASSERT_NE(spell, nullptr);
    minion->SetHitPoints(minion->GetMaxHitPoints() - 4);
    EXPECT_EQ(HealSpellMinion(spell, 3), 3);
    EXPECT_EQ(HealSpellMinion(spell, -1), 1);
    EXPECT_EQ(minion->GetWounds(), 0);
    // This spell is never cast, so it has no minion to heal and the counted reference is what
    // holds it.
    TCountedRef<CTestMinionSpell> loose(new CTestMinionSpell(m_world.Red(), 902, nullptr));
    EXPECT_EQ(HealSpellMinion(loose.Get(), 2), 0);
    EXPECT_EQ(HealSpellMinion(nullptr, 2), 0);
}

TEST_F(MinionExtensionsTest, KindsByClassAndHouse) {
    CGroup* group = m_world.PlaceGroup(0, {5, 5}, {Swordsman(4), Archer(2), Ziggy(8)});
    YDCreature* monster = m_world.PlaceGroup(2, {3, 3}, {Monster(2, 5, 7)})->GetFirstMinion();
    for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext()) {
        EXPECT_FALSE(MinionIsKind(m, 4095, 0x4000));
        EXPECT_TRUE(MinionIsKind(m, 4095, 0x3000));
    }
    // Both masks must match: the swordsman of house 4 fails with house mask 2 although its class
    // bit is right.
    EXPECT_TRUE(MinionIsKind(group->GetFirstMinion(), 4, 0x1000));
    EXPECT_FALSE(MinionIsKind(group->GetFirstMinion(), 2, 0x1000));
    EXPECT_TRUE(MinionIsKind(monster, 4095, 0x4000));
    EXPECT_FALSE(MinionIsKind(monster, 4095, 0x3000));
}

TEST_F(MinionExtensionsTest, SpellStatesAndTargets) {
    TCountedRef<CTestMinionSpell> spell(new CTestMinionSpell(m_world.Red(), 1, nullptr));
    EXPECT_TRUE(SpellHasState(0, spell.Get()));
    // Zero bits hold for any spell, but a missing spell fails even then.
    EXPECT_FALSE(SpellHasState(0, nullptr));
    CSquare* square = m_world.Square(2, 2);
    TCountedRef<CTestSquareSpell> squareSpell(new CTestSquareSpell(m_world.Blue(), 2, nullptr));
    squareSpell->SetSquare(square);
    // The square spell has no minion or group to take a controller from, so the answer falls back
    // to the spell's own.
    EXPECT_EQ(GetTargetControllerOrOwn(squareSpell.Get()), m_world.Blue());
    TCountedRef<CTestWorldSpell> worldSpell(new CTestWorldSpell(m_world.Red(), 3, nullptr));
    EXPECT_EQ(GetSpellTarget(worldSpell.Get()), m_world.Kernel().GetWorldTarget());
    EXPECT_EQ(GetSpellTargetObject(worldSpell.Get()), m_world.Kernel().GetWorldTarget());
    EXPECT_EQ(GetSpellTargetSquare(worldSpell.Get()), nullptr);

    // A spell whose requirement no longer holds is dropped once.
    STestSpellScript script;
    CSpell* cast = CastSpellOnSquare(new CTestSquareSpell(m_world.Red(), 4, &script), square, nullptr, 0);
    ASSERT_NE(cast, nullptr);
    // Keeps the spell alive after it is dropped, so that its state can still be read.
    TCountedRef<CSpell> keep(cast);
    // Set after the cast, so the spell enters play normally and fails its requirement later.
    script.requirement = 4;
    EXPECT_NE(DropIfRequirementFails(cast), 0);
    EXPECT_TRUE(cast->IsDispelled());
    // The second call finds the spell already dispelled and answers 0, and the script still counts
    // one deactivation.
    EXPECT_EQ(DropIfRequirementFails(cast), 0);
    EXPECT_EQ(script.deactivations, 1);
}

} // namespace

// Only the tail of a group's list is last; a lone minion is, a missing one is not.
TEST_F(MinionExtensionsTest, OnlyTheTailOfAGroupIsLastAndUnflagged) {
    CGroup* group = m_world.PlaceGroup(0, {5, 5}, {Swordsman(4), Archer(2), Ziggy(8)});
    YDCreature* lone = m_world.PlaceGroup(1, {3, 3}, {Monster(2, 5, 7)})->GetFirstMinion();
    YDCreature* first = group->GetFirstMinion();
    struct Case {
        const char* what;
        const YDCreature* minion;
        bool last;
    };
    const Case cases[] = {
        {"head", first, false},
        {"middle", first->GetNext(), false},
        {"tail", first->GetNext()->GetNext(), true},
        {"alone", lone, true},
        {"none", nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MinionIsLastAndUnflagged(c.minion), c.last) << c.what;
        // None of these minions is flagged, so the flag makes no difference and both functions
        // must agree.
        EXPECT_EQ(MinionIsLastAndUnflagged(c.minion), MinionIsLastInGroup(c.minion)) << c.what;
    }
}
