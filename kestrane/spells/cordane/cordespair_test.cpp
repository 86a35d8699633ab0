// The despair cards of the card set Cordane on the test world: one scenario per card, then the class swap,
// the harder blows of Despond, the two turns of Nihil's Minion against Penumbra's lasting change, the
// Shadowmasque's mark and the phantom's gifts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/critter_stats.h"
#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/minions.h"

namespace {

constexpr int kBow = 4097;
constexpr int kFlight = 371;

// How much a blow of the attacker on the minion comes to after the minion's spells.
int BlowOn(YDCreature* minion, YDCreature* attacker, int amount, int flags) {
    minion->RaiseEventWithDamage(ALTER_DAMAGE_TAKEN, minion, attacker, &amount, flags);
    return amount;
}

TEST(CorDespairCards, EachCardTakesEffect) {
    const SCardScenario scenarios[] = {
        {"Cruel Whim",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceGroup(0, {5, 5}, {Swordsman()})->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             YDCreature* m = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
             EXPECT_EQ(m->GetMinionType(), kMinionArcher);
             EXPECT_NE(m->FindSpell(kBow), nullptr);
             EXPECT_EQ(m->FindSpell(CardId("Cruel Whim")), nullptr);
         }},
        {"Despond",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceRecruits(1, {5, 5}, 3));
         },
         [](SCardWorld& w, CSpell*) {
             EXPECT_EQ(SCardWorld::Carriers(w.world.Square(5, 5)->GetGroup(), CardId("Despond")), 3);
         }},
        // Its Flight is made for a whole group.
        {"Makva", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell*) {
             YDCreature* makva = LoneMinionAt(w, 5, 5);
             ASSERT_NE(makva, nullptr);
             EXPECT_TRUE(MinionIsKind(makva, kHouseDespairBit, kClassMonster));
             EXPECT_EQ(makva->GetMaxHitPoints(), 10);
             EXPECT_EQ(makva->GetController(), w.world.Red());
             CSpell* flight = makva->FindSpell(kFlight);
             ASSERT_NE(flight, nullptr);
             EXPECT_EQ(flight->GetTargetType(), kTargetGroup);
             EXPECT_TRUE(makva->QueryFlag(kWalkFlying));
         }},
        {"Nihil's Minion",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id,
                               w.world.PlaceGroup(1, {5, 5}, {Swordsman(kHouseLifeBit)})->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* m = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
             EXPECT_EQ(m->GetHouse(), kHouseDespairBit);
             EXPECT_EQ(card->GetRemainingTurns(), 2);
         }},
        {"Penumbra",
         [](SCardWorld& w, int id) {
             return w.OnGroup(
                 id, w.world.PlaceGroup(1, {5, 5}, {Swordsman(kHouseLifeBit), Archer(kHouseHopeBit)}));
         },
         [](SCardWorld& w, CSpell*) {
             for (YDCreature* m : SCardWorld::Minions(w.world.Square(5, 5)->GetGroup()))
                 EXPECT_EQ(m->GetHouse(), kHouseDespairBit);
         }},
        // A bowman that climbs.
        {"Phantom", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell*) {
             YDCreature* phantom = LoneMinionAt(w, 5, 5);
             ASSERT_NE(phantom, nullptr);
             EXPECT_TRUE(MinionIsKind(phantom, kHouseDespairBit, kClassMonster));
             EXPECT_EQ(phantom->GetMaxHitPoints(), 14);
             EXPECT_EQ(SCardWorld::SpellsOf(phantom, kBow), 1);
             EXPECT_EQ(SCardWorld::SpellsOf(phantom, HelperId("Phantom")), 1);
             EXPECT_TRUE(phantom->HasMissileAttack());
             EXPECT_TRUE(phantom->QueryFlag(kWalkClimbing));
         }},
        {"Shadowmasque",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             EXPECT_EQ(w.world.Square(5, 5)->GetGroup()->GetFirstMinion()->FindSpell(CardId("Shadowmasque")),
                       card);
         }},
    };
    PlayCardScenarios(scenarios);
}

// A swordsman becomes an archer with a bow and an archer a swordsman without; the stats move by the
// difference of the two kinds. A ziggy has no other kind to become.
TEST(CorDespairCards, CruelWhimSwapsTheRecruitsClass) {
    struct SCase {
        const char* name;
        SMinionSpec spec;
        int type;
        bool bow;
    } cases[] = {
        {"swordsman", Swordsman(), kMinionArcher, true},
        {"archer", Archer(), kMinionSwordsman, false},
        {"ziggy", Ziggy(), kMinionZiggy, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        YDCreature* m = w.world.PlaceGroup(0, {5, 5}, {c.spec})->GetFirstMinion();
        const int before = m->GetMinionType();
        CritterStats expected = m->GetStats();
        if (c.type != before) {
            expected.Subtract(GetRecruitStats(before));
            expected.Add(GetRecruitStats(c.type));
        }
        ASSERT_NE(w.OnMinion(CardId("Cruel Whim"), m), nullptr);
        EXPECT_EQ(m->GetMinionType(), c.type);
        EXPECT_EQ(m->GetStats(), expected);
        EXPECT_EQ(m->FindSpell(kBow) != nullptr, c.bow);
    }
}

// Every blow of a Despair recruit on a minion of the group does 1 more, and 2 more on a Hope recruit;
// nothing changes without an attacker, for spell damage, or for blows of others.
TEST(CorDespairCards, DespondHardensDespairBlows) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(kHouseLifeBit), Archer(kHouseHopeBit)});
    ASSERT_NE(w.OnGroup(CardId("Despond"), g), nullptr);
    CGroup* foes = w.world.PlaceGroup(1, {5, 6},
                                      {Swordsman(kHouseDespairBit), Archer(kHouseDespairBit),
                                       Swordsman(kHouseHopeBit), Monster(1, 5, kHouseDespair)});
    const std::vector<YDCreature*> victims = SCardWorld::Minions(g), attackers = SCardWorld::Minions(foes);
    struct SCase {
        const char* name;
        YDCreature* attacker;
        size_t victim;
        int flags;
        int amount;
    } cases[] = {
        {"Despair swordsman on Life", attackers[0], 0, 1, 4},
        {"Despair archer on Life", attackers[1], 0, 2, 4},
        {"Despair swordsman on Hope", attackers[0], 1, 1, 5},
        {"spell damage", attackers[0], 1, 4, 3},
        {"no attacker", nullptr, 1, 1, 3},
        {"Hope swordsman", attackers[2], 1, 1, 3},
        {"Despair monster", attackers[3], 1, 1, 3},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BlowOn(victims[c.victim], c.attacker, 3, c.flags), c.amount);
    }
}

// Nihil's Minion holds its recruit for exactly two turns: Despair's, without damage or armour, then its own
// house and stats again. Penumbra's recruits stay Despair's.
TEST(CorDespairCards, NihilsMinionLastsTwoTurnsAndPenumbraForGood) {
    SCardWorld w;
    YDCreature* m = w.world.PlaceGroup(1, {5, 5}, {Swordsman(kHouseLifeBit)})->GetFirstMinion();
    m->BaseStats().m_melee = 4;
    m->BaseStats().m_armor = 2;
    CGroup* shadowed = w.world.PlaceGroup(1, {3, 3}, {Swordsman(kHouseLifeBit), Archer(kHouseHopeBit)});
    CSpell* nihil = w.OnMinion(CardId("Nihil's Minion"), m);
    ASSERT_NE(nihil, nullptr);
    TCountedRef<CSpell> kept(nihil);
    ASSERT_NE(w.OnGroup(CardId("Penumbra"), shadowed), nullptr);
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        EXPECT_EQ(m->GetHouse(), kHouseDespairBit);
        EXPECT_LE(m->GetMeleeDamage(), 0);
        EXPECT_LE(m->GetMissileDamage(), 0);
        EXPECT_LE(m->GetArmor(), 0);
        EXPECT_FALSE(kept->IsDispelled());
        StartTurnOnWorld(w);
    }
    EXPECT_TRUE(kept->IsDispelled());
    EXPECT_EQ(m->GetHouse(), kHouseLifeBit);
    EXPECT_EQ(m->GetMeleeDamage(), 4);
    EXPECT_EQ(m->GetArmor(), 2);
    for (YDCreature* s : SCardWorld::Minions(shadowed)) {
        EXPECT_EQ(s->GetHouse(), kHouseDespairBit);
        EXPECT_EQ(s->FindSpell(CardId("Penumbra")), nullptr);
    }
}

// Archers, monsters and blows of 0 leave no mark. A swordsman's wounding blow marks it for one turn, 1
// less melee damage; a second blow by it deepens the one mark by a turn, 2 less; the turns then run out.
TEST(CorDespairCards, ShadowmasqueMarksTheSwordsmenThatWoundIt) {
    SCardWorld w;
    YDCreature* masked = w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
    ASSERT_NE(w.OnMinion(CardId("Shadowmasque"), masked), nullptr);
    CGroup* foes = w.world.PlaceGroup(1, {5, 6}, {Swordsman(), Archer(), Monster(1, 5), Swordsman()});
    const std::vector<YDCreature*> attackers = SCardWorld::Minions(foes);
    for (YDCreature* a : attackers)
        a->BaseStats().m_melee = 5;
    const int mark = HelperId("Shadowmasque");
    EXPECT_EQ(BlowOn(masked, attackers[1], 3, 2), 3);
    EXPECT_EQ(BlowOn(masked, attackers[2], 3, 1), 3);
    EXPECT_EQ(BlowOn(masked, attackers[3], 0, 1), 0);
    for (YDCreature* a : {attackers[1], attackers[2], attackers[3]})
        EXPECT_EQ(a->FindSpell(mark), nullptr);

    YDCreature* swordsman = attackers[0];
    EXPECT_EQ(BlowOn(masked, swordsman, 3, 1), 3);
    CSpell* first = swordsman->FindSpell(mark);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetController(), w.world.Red());
    EXPECT_EQ(first->GetRemainingTurns(), 1);
    EXPECT_EQ(swordsman->GetMeleeDamage(), 4);
    BlowOn(masked, swordsman, 2, 1);
    EXPECT_EQ(SCardWorld::SpellsOf(swordsman, mark), 1);
    EXPECT_EQ(first->GetRemainingTurns(), 2);
    EXPECT_EQ(swordsman->GetMeleeDamage(), 3);
    TCountedRef<CSpell> kept(first);
    StartTurnOnWorld(w);
    EXPECT_EQ(swordsman->GetMeleeDamage(), 4);
    StartTurnOnWorld(w);
    EXPECT_TRUE(kept->IsDispelled());
    EXPECT_EQ(swordsman->FindSpell(mark), nullptr);
    EXPECT_EQ(swordsman->GetMeleeDamage(), 5);
}

// The phantom shoots 3 harder while its victim is a Hope recruit, and its missile flavour gains the bits 4
// and 8.
TEST(CorDespairCards, PhantomShootsHopeHarder) {
    SCardWorld w;
    ASSERT_NE(w.OnSquare(CardId("Phantom"), {5, 5}), nullptr);
    YDCreature* phantom = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
    CGroup* foes =
        w.world.PlaceGroup(1, {5, 6}, {Archer(kHouseHopeBit), Archer(kHouseDespairBit), Monster(1, 5)});
    const std::vector<YDCreature*> victims = SCardWorld::Minions(foes);
    const int base = phantom->GetMissileDamage();
    struct SCase {
        YDCreature* victim;
        int missile;
    } cases[] = {{victims[0], base + 3}, {victims[1], base}, {victims[2], base}, {nullptr, base}};
    for (const SCase& c : cases) {
        phantom->SetVictim(c.victim);
        EXPECT_EQ(phantom->GetMissileDamage(), c.missile);
    }
    const int flavor = phantom->GetWeaponFlavor(0);
    EXPECT_NE(flavor & kWeaponMissile, 0);
    EXPECT_EQ(flavor & 12, 12);
}

} // namespace
