/*
 * Checks single steps of a blow between two minions on a test world, from the level test through
 * damage and death to the projections. Most tests let Meet place the pair and begin their round,
 * then set the counts they depend on by hand and call one step directly. Spells come in through
 * the support helpers, either to change a weapon or to answer an event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/testing/combat_test_support.h"
#include "kestrane/testing/test_world.h"

namespace {

SMinionSpec Fighter(int melee, int hitPoints, int armor = 0, int level = 1) {
    return {1, CritterStats{melee, 0, hitPoints, armor, 1, level, 0}, 0, {}};
}

// A red attacker at (5, 5) facing a neutral victim at (5, 6), both begun their combat round.
class MinionCombatTest : public ::testing::Test {
protected:
    // Beginning the round fills the armour left, the attacks and the projections, whose initial
    // value is 0. Only the attacker gets a victim.
    void Meet(const SMinionSpec& attacker, const SMinionSpec& victim) {
        m_attacker = m_world.PlaceGroup(0, {5, 5}, {attacker})->GetFirstMinion();
        m_victim = m_world.PlaceGroup(2, {5, 6}, {victim})->GetFirstMinion();
        m_attacker->GetGroup()->SetEnemy(m_victim->GetGroup());
        m_victim->GetGroup()->SetEnemy(m_attacker->GetGroup());
        m_attacker->BeginCombatRound(2);
        m_victim->BeginCombatRound(2);
        m_attacker->SetVictim(m_victim);
    }
    int HitPoints() { return m_victim->GetHitPoints(); }

    CTestWorld m_world;
    YDCreature* m_attacker = nullptr;
    YDCreature* m_victim = nullptr;
};

TEST_F(MinionCombatTest, DamageByRoundAndWeapon) {
    // The last field is the hit points lost out of 9. The archers are type 1 like the swordsmen;
    // the helper spell gives them the bow.
    struct Case {
        const char* what;
        int melee, missile;
        bool bow;
        int flavorBits, round, lost;
    };
    const Case cases[] = {
        {"an archer loses a point in round 1", 0, 3, true, 0, 1, 2},
        {"an archer in round 2", 0, 3, true, 0, 2, 3},
        {"a swordsman waits in round 1", 4, 0, false, 0, 1, 0},
        {"a first-strike swordsman", 4, 0, false, 32, 1, 4},
        {"a swordsman in round 2", 4, 0, false, 0, 2, 4},
        {"a missile of 0 in round 1 stays 0", 0, 0, true, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // A new world for each case: the same tiles are used again, and no spell carries over.
        CTestWorld world;
        YDCreature* a =
            world.PlaceGroup(0, {5, 5}, {{1, CritterStats{c.melee, c.missile, 9, 0, 1, 1, 0}, 0, {}}})
                ->GetFirstMinion();
        YDCreature* v = world.PlaceGroup(2, {5, 6}, {Fighter(1, 9)})->GetFirstMinion();
        if (c.bow || c.flavorBits)
            GiveCombatSpell(a, 4097, nullptr, c.bow, c.flavorBits);
        v->BeginCombatRound(c.round);
        a->SetVictim(v);
        a->DealDamage_(c.round);
        EXPECT_EQ(9 - v->GetHitPoints(), c.lost) << c.what;
    }
}

TEST_F(MinionCombatTest, ArmourStandsOncePerRoundAndFlag8GoesPastIt) {
    Meet(Fighter(3, 9), Fighter(1, 9, 2));
    m_attacker->DealDamage_(2);
    EXPECT_EQ(m_victim->GetArmorLeft(), 0);
    // Armour 2 takes two of the 3 points, so 9 falls to 8; the second blow finds no armour left
    // and takes all 3.
    EXPECT_EQ(HitPoints(), 8);
    m_attacker->DealDamage_(2);
    EXPECT_EQ(HitPoints(), 5);
    m_victim->BeginCombatRound(3);
    EXPECT_EQ(m_victim->GetArmorLeft(), 2);
    EXPECT_EQ(m_victim->TakeDamage_(m_attacker, 3, 8), std::make_pair(kBlowWounded, 3));
    EXPECT_EQ(m_victim->GetArmorLeft(), 2);
}

TEST_F(MinionCombatTest, AKillingBlowTakesOnlyTheHitPointsLeftAndTrainsTheKiller) {
    Meet(Fighter(5, 9), Fighter(1, 3));
    // Set by hand because a kill moves only state 1 on to 2.
    m_attacker->SetTrainingState(1);
    m_attacker->DealDamage_(2);
    EXPECT_FALSE(m_victim->IsAlive());
    // Damage 5 against 3 hit points stops at 0 instead of -2.
    EXPECT_EQ(m_victim->GetStoredHitPoints(), 0);
    EXPECT_EQ(m_attacker->GetTrainingState(), 2);
    EXPECT_EQ(m_attacker->GetVictim(), nullptr);
}

TEST_F(MinionCombatTest, TheMissCountWorksOffTheLevelGap) {
    Meet(Fighter(1, 9, 0, 1), Fighter(1, 9, 0, 4));
    m_attacker->SetMissCount(0);
    std::vector<bool> hits;
    for (int i = 0; i < 5; ++i)
        hits.push_back(m_attacker->AttackWillHit(m_victim));
    // The hit cleared the count, so the fifth attack misses again.
    EXPECT_EQ(hits, (std::vector<bool>{false, false, false, true, false}));
    // At a battle's start the count is full: the first attack passes the level test.
    m_attacker->SetMissCount(5);
    EXPECT_TRUE(m_attacker->AttackWillHit(m_victim));
}

TEST_F(MinionCombatTest, AnAttackUsesOneAttackAndAMissReportsTheMiss) {
    Meet(Fighter(2, 9, 0, 1), Fighter(1, 9, 0, 3));
    m_attacker->SetMissCount(0);
    m_attacker->SetAttacksLeft(2);
    // Drops the earlier calls, so the one sound counted below belongs to the miss.
    m_world.Presenter().ClearCalls();
    m_attacker->AttackVictim(2);
    EXPECT_EQ(m_attacker->GetAttacksLeft(), 1);
    EXPECT_EQ(HitPoints(), 9);
    EXPECT_EQ(m_world.Presenter().Count("PlayGameSound"), 1);
}

TEST_F(MinionCombatTest, ARefusalOfTheHitTestOrTheStrikeStopsTheDamage) {
    Meet(Fighter(2, 9), Fighter(1, 9));
    STestSpellScript refuses;
    // 4 is just under the 5 that lets the attack go on.
    refuses.answers[ON_ATTACK_WILL_HIT] = 4;
    CastTestHelper(m_attacker, 30, &refuses);
    // The levels are equal, so any count from 0 up would pass; 5 makes the reset to 0 visible
    // although the spell refuses the hit.
    m_attacker->SetMissCount(5);
    EXPECT_FALSE(m_attacker->AttackWillHit(m_victim));
    EXPECT_EQ(m_attacker->GetMissCount(), 0);
}

TEST_F(MinionCombatTest, ProjectionsTakeArmourFirstAndStrikesBookByFlavour) {
    Meet(Fighter(3, 9), Fighter(1, 5, 2));
    m_victim->ProjectDamage(1);
    EXPECT_EQ(m_victim->GetProjectedArmor(), 1);
    EXPECT_EQ(m_victim->GetProjectedHitPoints(), 5);
    m_attacker->ProjectStrike(2); // a melee weapon books nothing against the missile mask
    EXPECT_EQ(m_victim->GetProjectedHitPoints(), 5);
    m_attacker->ProjectStrike(1);
    // The 3 points meet the 1 armour left by the first projection, and the other 2 bring the hit
    // points from 5 to 3.
    EXPECT_EQ(m_victim->GetProjectedArmor(), 0);
    EXPECT_EQ(m_victim->GetProjectedHitPoints(), 3);
}

TEST_F(MinionCombatTest, AZiggyFightsWithItsLargerDamage) {
    YDCreature* ziggy =
        m_world.PlaceGroup(0, {5, 5}, {{3, CritterStats{2, 3, 9, 0, 2, 1, 0}, 0, {}}})->GetFirstMinion();
    // Type 3 takes the larger of melee 2 and missile 3 without asking for a missile attack;
    // raising melee to 4 turns the choice round at once.
    EXPECT_EQ(ziggy->GetCombatDamage(), 3);
    ziggy->BaseStats().m_melee = 4;
    EXPECT_EQ(ziggy->GetCombatDamage(), 4);
}

} // namespace
