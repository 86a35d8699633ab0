/*
 * Checks who strikes whom by setting up two small groups as each other's enemy, calling the victim
 * functions directly and reading back victims, attacks left and booked damage. Draws are measured
 * as the difference in the generator's roll count around a call, since an extra draw is as much a
 * failure as a wrong victim. Most tests share the fixture's world through Meet; the table of
 * victim orders builds a new world for each case so that bookings and rolls do not carry over.
 */
#include "kestrane/services/combat_victims.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/testing/combat_test_support.h"
#include "kestrane/testing/test_world.h"

namespace {

// Varies the values that the victim order and the attack split depend on; the rest are equal for
// all fighters, so they cannot break a tie.
SMinionSpec VictimFighter(int melee, int hitPoints, int armor = 0, int attacks = 1) {
    return {1, CritterStats{melee, 0, hitPoints, armor, attacks, 1, 0}, 0, {}};
}

class CombatVictimsTest : public ::testing::Test {
protected:
    // Red's group at (5, 5) against the neutral group at (5, 6), each the other's enemy.
    void Meet(std::initializer_list<SMinionSpec> red, std::initializer_list<SMinionSpec> neutral) {
        m_red = m_world.PlaceGroup(0, {5, 5}, red);
        m_neutral = m_world.PlaceGroup(2, {5, 6}, neutral);
        // Set in both directions because each side finds its candidates through its own group's
        // enemy.
        m_red->SetEnemy(m_neutral);
        m_neutral->SetEnemy(m_red);
        // The round is begun for both sides before any victim is chosen, as the choice reads
        // projected values besides the current ones.
        for (CGroup* g : {m_red, m_neutral})
            for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
                m->BeginCombatRound(2);
    }
    // Positions count from 0 and must lie within the group, since the walk does not stop at its
    // end.
    YDCreature* At(CGroup* group, int position) {
        YDCreature* m = group->GetFirstMinion();
        while (position-- > 0)
            m = m->GetNext();
        return m;
    }
    int Draws() { return m_world.Game().Random().GetRollCount(); }

    CTestWorld m_world;
    CGroup* m_red = nullptr;
    CGroup* m_neutral = nullptr;
};

TEST_F(CombatVictimsTest, TheVictimOrderDecidesAndDrawsOnlyAmongLeadingEquals) {
    struct Case {
        const char* what;
        std::vector<SMinionSpec> enemies;
        std::vector<int> allowed; // the group indices the victim may have
        int draws;
    };
    // The chooser strikes for 3, so 5 hit points survive and 2 do not. The later cases use 8 or
    // more, which keeps killable out of the comparison and lets the named field decide.
    const Case cases[] = {
        {"a sole candidate", {VictimFighter(1, 5)}, {0}, 0},
        {"two equals", {VictimFighter(1, 5), VictimFighter(1, 5)}, {0, 1}, 1},
        {"the killable one", {VictimFighter(1, 5), VictimFighter(1, 2)}, {1}, 0},
        {"more armour", {VictimFighter(1, 9), VictimFighter(1, 9, 2)}, {1}, 0},
        {"fewer hit points", {VictimFighter(1, 9), VictimFighter(1, 8)}, {1}, 0},
        {"more damage", {VictimFighter(1, 9), VictimFighter(4, 9)}, {1}, 0},
        {"equals behind others",
         {VictimFighter(1, 9), VictimFighter(1, 8), VictimFighter(1, 9), VictimFighter(1, 8)},
         {1, 3},
         1},
    };
    for (const Case& c : cases) {
        CTestWorld world;
        CGroup* red = world.PlaceGroup(0, {5, 5}, {VictimFighter(3, 5)});
        CGroup* enemy = world.PlaceGroup(2, {5, 6}, {c.enemies.front()});
        // The enemies come from a vector, so the group starts with the first and the others are
        // added in order, which is what the allowed indices refer to.
        for (size_t i = 1; i < c.enemies.size(); ++i)
            world.AddMinion(enemy, c.enemies[i]);
        red->SetEnemy(enemy);
        for (YDCreature* m = enemy->GetFirstMinion(); m; m = m->GetNext())
            m->BeginCombatRound(2);
        // Taken after the setup, so that just the draws of the choice are counted.
        const int before = world.Game().Random().GetRollCount();
        YDCreature* chooser = red->GetFirstMinion();
        ChooseBestVictim(chooser);
        EXPECT_EQ(world.Game().Random().GetRollCount() - before, c.draws) << c.what;
        const int index = enemy->IndexOf(chooser->GetVictim());
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), index), c.allowed.end())
            << c.what << ": " << index;
    }
}

TEST_F(CombatVictimsTest, AMissileChooserPrefersTheUnshieldedEvenOverTheKillable) {
    Meet({VictimFighter(0, 5)}, {VictimFighter(1, 2), VictimFighter(1, 9)});
    YDCreature* archer = m_red->GetFirstMinion();
    GiveCombatSpell(archer, 4097, nullptr, true);
    archer->BaseStats().m_missile = 3;
    // The shielded minion has 2 hit points and would die from the strike of 3, yet the shield is
    // compared first and the one with 9 is taken.
    GiveCombatSpell(At(m_neutral, 0), 124, nullptr, false);
    ChooseBestVictim(archer);
    EXPECT_EQ(archer->GetVictim(), At(m_neutral, 1));
    // Booked: 9 hit points less the 3 of the strike.
    EXPECT_EQ(At(m_neutral, 1)->GetProjectedHitPoints(), 6);
}

TEST_F(CombatVictimsTest, PairingShufflesTheShorterListOnceForEachPlaceAfterTheFirst) {
    Meet({VictimFighter(1, 5), VictimFighter(1, 5), VictimFighter(1, 5)}, {VictimFighter(1, 5)});
    int before = Draws();
    PairMeleeFighters(m_red, m_neutral);
    // The shorter list has one fighter, so there is nothing to shuffle.
    EXPECT_EQ(Draws(), before);
    EXPECT_EQ(At(m_red, 0)->GetVictim(), At(m_neutral, 0));
    EXPECT_EQ(At(m_neutral, 0)->GetVictim(), At(m_red, 0));
    // The red fighters beyond the shorter list's end get no victim.
    EXPECT_EQ(At(m_red, 1)->GetVictim(), nullptr);

    m_world.AddMinion(m_neutral, VictimFighter(1, 5));
    m_world.AddMinion(m_neutral, VictimFighter(1, 5));
    before = Draws();
    PairMeleeFighters(m_red, m_neutral);
    // Three against three is a tie: the neutral list is shuffled, with one draw for the second
    // place and one for the third.
    EXPECT_EQ(Draws() - before, 2);
    // The shuffle may match anyone with anyone, so the check is that each pair is mutual.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(At(m_red, i)->GetVictim()->GetVictim(), At(m_red, i));
}

TEST_F(CombatVictimsTest, AMeleeMinionThatNoEnemyStrikesFindsNoVictimAndLosesItsAttacks) {
    Meet({VictimFighter(1, 5, 0, 2)}, {VictimFighter(1, 5)});
    YDCreature* fighter = m_red->GetFirstMinion();
    // An enemy is present, but a melee minion's own choice finds nobody while no one strikes it.
    EXPECT_FALSE(EnsureVictim(fighter));
    EXPECT_EQ(fighter->GetAttacksLeft(), 0);
    // Whoever strikes it becomes its victim.
    At(m_neutral, 0)->SetVictim(fighter);
    // The failed attempt above took the attacks away, so they are restored before the next one.
    fighter->SetAttacksLeft(2);
    EXPECT_TRUE(EnsureVictim(fighter));
    EXPECT_EQ(fighter->GetVictim(), At(m_neutral, 0));
}

TEST_F(CombatVictimsTest, FirstRoundAttacksAreTheMissileShareAndTheFirstStrikeMelee) {
    Meet({VictimFighter(1, 5, 0, 2), VictimFighter(1, 5, 0, 2), VictimFighter(1, 5, 0, 3)},
         {VictimFighter(1, 5)});
    // This spell turns the second fighter's two attacks into missile attacks, while the third gets
    // bit 32 and keeps its melee ones.
    GiveCombatSpell(At(m_red, 1), 4097, nullptr, true);
    GiveCombatSpell(At(m_red, 2), 901, nullptr, false, 32);
    for (int i = 0; i < 3; ++i)
        SetFirstRoundAttacks(At(m_red, i));
    // The plain fighter has two melee attacks but neither missiles nor the bit, so it gets none in
    // the first round.
    EXPECT_EQ(At(m_red, 0)->GetAttacksLeft(), 0);
    EXPECT_EQ(At(m_red, 1)->GetAttacksLeft(), 2);
    EXPECT_EQ(At(m_red, 2)->GetAttacksLeft(), 3);
    ResetMinionForBattle(At(m_red, 1));
    EXPECT_EQ(At(m_red, 1)->GetMissCount(), 5);
    // Both fighters get the same victim, so the difference after the drop comes from the missile
    // attack alone.
    At(m_red, 1)->SetVictim(At(m_neutral, 0));
    At(m_red, 0)->SetVictim(At(m_neutral, 0));
    DropMissileVictim(At(m_red, 0));
    DropMissileVictim(At(m_red, 1));
    EXPECT_NE(At(m_red, 0)->GetVictim(), nullptr);
    EXPECT_EQ(At(m_red, 1)->GetVictim(), nullptr);
}

} // namespace
