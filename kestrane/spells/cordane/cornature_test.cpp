// The nature cards of the third set on the test world: one scenario each, with the edges that can go wrong.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/minion_kinds.h"
#include "kestrane/entities/square.h"
#include "kestrane/headless/headless_world.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/walk.h"

namespace {

constexpr int kBell = 4230;
constexpr int kWard = 4231;

// A player's cast on a group that must be refused, with the reason.
SCastVerdict TryOnGroup(SCardWorld& w, const char* card, CGroup* g, int player) {
    TCountedRef<CSpell> spell(w.Card(CardId(card), player));
    spell->SetGame(&w.world.Game());
    SCastVerdict verdict;
    EXPECT_FALSE(g->IC(spell.Get(), 0, &verdict));
    return verdict;
}

// One scenario per card, in the order of the data rows.
TEST(CorNatureCards, EachCardTakesEffect) {
    const SCardScenario scenarios[] = {
        // The bellwether joins a group that has room: a harmless Nature swordsman that looks like a cow; a
        // full
        // group refuses it.
        {"Bellwether",
         [](SCardWorld& w, int id) {
             CGroup* full = w.world.PlaceRecruits(0, {2, 2}, 8);
             EXPECT_EQ(w.OnGroup(id, full), nullptr) << "a full group";
             EXPECT_EQ(full->GetSize(), 8);
             return w.OnGroup(id, w.world.PlaceRecruits(0, {5, 5}, 7));
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_EQ(g->GetSize(), 8);
             YDCreature* bell = NewestMinion(g);
             EXPECT_EQ(bell->GetHouse(), kHouseNatureBit);
             EXPECT_EQ(GetMinionClassCode(bell), kClassSwordsman);
             EXPECT_EQ(bell->GetMeleeDamage(), 0);
             EXPECT_EQ(bell->GetMissileDamage(), 0);
             EXPECT_EQ(bell->GetAttacks(), 0);
             EXPECT_EQ(bell->GetLevel(), 0);
             EXPECT_EQ(bell->GetArmor(), 0);
             EXPECT_EQ(bell->GetMaxHitPoints(), 10);
             EXPECT_EQ(bell->FindSpell(kNationAbilityHelper), nullptr);
             EXPECT_NE(bell->FindSpell(kBell), nullptr);
             EXPECT_EQ(RecruitTileFrom(bell, "nations\\nature\\"), "nations\\cow\\");
             EXPECT_EQ(SCardWorld::Carriers(g, kWard), g->GetSize());
         }},
        // On plains the square turns to water under one swimming dragon of the caster's that never moves; it
        // takes an enemy's Abomination recruit in its combat.
        {"Jade Dragon", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell*) {
             EXPECT_EQ(w.world.Square(5, 5)->GetTerrainOverride(), kTerrainWater);
             YDCreature* dragon = LoneMinionAt(w, 5, 5);
             ASSERT_NE(dragon, nullptr);
             CGroup* g = dragon->GetGroup();
             EXPECT_EQ(g->GetController(), w.world.Red());
             EXPECT_NE(dragon->FindSpell(HelperId("Jade Dragon")), nullptr);
             EXPECT_TRUE(dragon->QueryFlag(kWalkSwimming));
             EXPECT_EQ(g->RaiseEventWithGroupSquare(ON_PLAN_MOVE, g, w.world.Square(5, 6)), kWalkRefuse);
             CGroup* vile = w.world.PlaceGroup(1, {4, 5}, {Archer(kHouseAbominationBit)});
             YDCreature* recruit = vile->GetFirstMinion();
             SCardWorld::BeginCombat(g, vile);
             EXPECT_FALSE(recruit->IsAlive());
             SCardWorld::EndCombat(g, vile);
         }},
        // Three Goldcaps for the neutral player, not for the caster.
        {"Goldcaps", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(g, nullptr);
             EXPECT_EQ(g->GetSize(), 3);
             EXPECT_EQ(g->GetController(), w.world.Neutral());
             for (YDCreature* m : SCardWorld::Minions(g)) {
                 EXPECT_EQ(m->GetController(), w.world.Neutral());
                 EXPECT_EQ(m->GetMaxHitPoints(), 3);
             }
         }},
        // A copy on each recruit of the group, and no recruit keeps its nation ability.
        {"Revelers",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 3);
             EXPECT_EQ(SCardWorld::Carriers(g, kNationAbilityHelper), 3);
             return w.OnGroup(id, g);
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             EXPECT_EQ(SCardWorld::Carriers(g, CardId("Revelers")), 3);
             EXPECT_EQ(SCardWorld::Carriers(g, kNationAbilityHelper), 0);
         }},
        // Forest over the three by three block around the square, but not on a town or its footprint.
        {"Seed on the Wind",
         [](SCardWorld& w, int id) {
             w.world.BuildStructure(1, {5, 5}, kStructureTown);
             return w.OnSquare(id, {5, 6});
         },
         [](SCardWorld& w, CSpell*) {
             int forests = 0;
             for (int x = 4; x <= 6; ++x)
                 for (int y = 5; y <= 7; ++y) {
                     CSquare* square = w.world.Square(x, y);
                     SCOPED_TRACE(testing::Message() << x << "," << y);
                     const bool built = square->HasStructure() || square->GetStructurePart() != -1;
                     EXPECT_EQ(square->GetTerrainOverride(), built ? kTerrainPlains : kTerrainForest);
                     forests += built ? 0 : 1;
                 }
             EXPECT_GT(forests, 0);
             EXPECT_LT(forests, 9);
             EXPECT_EQ(w.world.Square(5, 8)->GetTerrainOverride(), kTerrainPlains);
         }},
        // The forest a spell gave the square goes onto one of its neighbours, and the square is left barren.
        {"Tornado",
         [](SCardWorld& w, int id) {
             SetSquareTerrain(w.world.Square(5, 5), kTerrainForest, w.world.Red(), 0, true);
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             EXPECT_EQ(w.world.Square(5, 5)->GetTerrainOverride(), kTerrainBarren);
             int forests = 0;
             for (int x = 4; x <= 6; ++x)
                 for (int y = 4; y <= 6; ++y)
                     forests += w.world.Square(x, y)->GetTerrainOverride() == kTerrainForest ? 1 : 0;
             EXPECT_EQ(forests, 1);
         }},
        // The covered recruit strikes no blow, and a swordsman's blow does nothing to it.
        {"Protective Cover",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceGroup(0, {5, 5}, {Swordsman()})->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* covered = card->GetCreature();
             ASSERT_NE(covered, nullptr);
             EXPECT_EQ(covered->GetAttacks(), 0);
             EXPECT_EQ(covered->GetMeleeDamage(), 0);
             YDCreature* striker =
                 w.world.PlaceGroup(1, {5, 6}, {Swordsman(kHouseNatureBit)})->GetFirstMinion();
             int amount = 2;
             covered->RaiseEventWithDamage(ALTER_DAMAGE_TAKEN, covered, striker, &amount, kWeaponHand);
             EXPECT_EQ(amount, 0);
         }},
    };
    PlayCardScenarios(scenarios);
}

// While the bell lives, the other side's group spells do not reach its group (the ward is named); the
// owner's do, and so does a spell on one recruit. The wards go with the bell.
TEST(CorNatureCards, BellwethersWardTurnsAwayTheOtherSidesGroupSpells) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
    ASSERT_NE(w.OnGroup(CardId("Bellwether"), g), nullptr);
    CSpell* ward = g->GetFirstMinion()->FindSpell(kWard);
    ASSERT_NE(ward, nullptr);

    const SCastVerdict enemy = TryOnGroup(w, "Revelers", g, 1);
    EXPECT_EQ(enemy.text, ward->GetName());
    EXPECT_EQ(PlayerCastOnGroup(w, CardId("Revelers"), g, 1), nullptr);
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Revelers")), 0);
    EXPECT_NE(PlayerCastOnMinion(w, CardId("Protective Cover"), g->GetFirstMinion(), 1), nullptr);
    EXPECT_NE(PlayerCastOnGroup(w, CardId("Revelers"), g, 0), nullptr);
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Revelers")), g->GetSize());

    // The bell's minion leaves the game: the wards go with the bell, and the group is open again.
    YDCreature* bell = NewestMinion(g);
    bell->Kick(nullptr, nullptr, kKillRemove);
    EXPECT_EQ(SCardWorld::Carriers(g, kWard), 0);
    CGroup* other = w.world.PlaceRecruits(0, {7, 7}, 2);
    ASSERT_NE(w.OnGroup(CardId("Bellwether"), other), nullptr);
    TCountedRef<CSpell> bellSpell(NewestMinion(other)->FindSpell(kBell));
    ASSERT_TRUE(bellSpell);
    bellSpell->Dispel();
    EXPECT_EQ(SCardWorld::Carriers(other, kWard), 0);
    EXPECT_NE(PlayerCastOnGroup(w, CardId("Revelers"), other, 1), nullptr);
}

// A dragon on a plains square: the square turns to water, the dragon swims and never moves; it takes one
// Abomination recruit of an enemy and nobody of another; it is gone at the next turn, fought or not.
TEST(CorNatureCards, JadeDragonTakesAnAbominationRecruitAndIsGoneNextTurn) {
    for (const bool fights : {true, false}) {
        SCOPED_TRACE(fights ? "after a fight" : "without a fight");
        SCardWorld w;
        ASSERT_EQ(w.world.Square(5, 5)->GetTerrainOverride(), kTerrainPlains);
        ASSERT_NE(w.OnSquare(CardId("Jade Dragon"), {5, 5}), nullptr);
        EXPECT_EQ(w.world.Square(5, 5)->GetTerrainOverride(), kTerrainWater);
        CGroup* g = w.world.Square(5, 5)->GetGroup();
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->GetSize(), 1);
        YDCreature* dragon = g->GetFirstMinion();
        EXPECT_EQ(g->GetController(), w.world.Red());
        EXPECT_NE(dragon->FindSpell(HelperId("Jade Dragon")), nullptr);
        EXPECT_TRUE(dragon->QueryFlag(kWalkSwimming));
        EXPECT_FALSE(dragon->QueryFlag(kWalkFlying));
        EXPECT_EQ(g->RaiseEventWithGroupSquare(ON_PLAN_MOVE, g, w.world.Square(5, 6)), kWalkRefuse);
        if (fights) {
            CGroup* plain =
                w.world.PlaceGroup(1, {5, 6}, {Swordsman(kHouseNatureBit), Archer(kHouseLifeBit)});
            SCardWorld::BeginCombat(g, plain);
            for (YDCreature* m : SCardWorld::Minions(plain))
                EXPECT_TRUE(m->IsAlive());
            SCardWorld::EndCombat(g, plain);
            CGroup* vile = w.world.PlaceGroup(1, {4, 5},
                                              {Swordsman(kHouseNatureBit), Archer(kHouseAbominationBit),
                                               Monster(2, 10, kHouseAbomination)});
            const std::vector<YDCreature*> foes = SCardWorld::Minions(vile);
            SCardWorld::BeginCombat(g, vile);
            EXPECT_TRUE(foes[0]->IsAlive());
            EXPECT_FALSE(foes[1]->IsAlive());
            EXPECT_TRUE(foes[2]->IsAlive());
            SCardWorld::EndCombat(g, vile);
        }
        StartTurnOnWorld(w);
        EXPECT_FALSE(GroupHasLivingMinion(w.world.Square(5, 5)->GetGroup()));
    }
}

// The covered recruit strikes no blow and takes no weapon damage; an Abomination striker takes its own
// blow; damage carrying the spell bit, or no weapon bit, or without a striker passes; the cover ends with
// the combat.
TEST(CorNatureCards, ProtectiveCoverTurnsBlowsAndSendsAbominationsTheirOwn) {
    SCardWorld w;
    CGroup* own = w.world.PlaceGroup(0, {5, 5}, {Swordsman()});
    YDCreature* covered = own->GetFirstMinion();
    CSpell* cover = w.OnMinion(CardId("Protective Cover"), covered);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(covered->GetAttacks(), 0);
    EXPECT_EQ(covered->GetMeleeDamage(), 0);
    CGroup* enemy = w.world.PlaceGroup(
        1, {5, 6},
        {Swordsman(kHouseAbominationBit), Archer(kHouseNatureBit), Monster(2, 30, kHouseAbomination)});
    const std::vector<YDCreature*> foes = SCardWorld::Minions(enemy);
    struct SCase {
        const char* name;
        YDCreature* source;
        int flags;
        int taken;
        int sentBack;
    } cases[] = {
        {"an Abomination swordsman's blow", foes[0], kWeaponHand, 0, 2},
        {"an Abomination swordsman's shot", foes[0], kWeaponMissile, 0, 2},
        {"a Nature archer's shot", foes[1], kWeaponMissile, 0, 0},
        {"a monster of the Abomination house", foes[2], kWeaponHand, 0, 0},
        {"a spell's damage", foes[0], kWeaponHand | 4, 2, 0},
        {"no weapon", foes[0], 0, 2, 0},
        {"no striker", nullptr, kWeaponHand, 2, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = c.source ? c.source->GetHitPoints() : 0;
        int amount = 2;
        covered->RaiseEventWithDamage(ALTER_DAMAGE_TAKEN, covered, c.source, &amount, c.flags);
        EXPECT_EQ(amount, c.taken);
        if (c.source) {
            EXPECT_EQ(before - c.source->GetHitPoints(), c.sentBack);
        }
    }
    TCountedRef<CSpell> keep(cover);
    SCardWorld::BeginCombat(own, enemy);
    EXPECT_FALSE(cover->IsDispelled());
    SCardWorld::EndCombat(own, enemy);
    EXPECT_TRUE(cover->IsDispelled());
    EXPECT_GT(covered->GetAttacks(), 0);
}

// Each copy strips its minion's nation ability; when the copies go, the living get theirs back and the
// dead none.
TEST(CorNatureCards, RevelersTakeTheNationAbilitiesWhileTheyLast) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 3);
    ASSERT_EQ(SCardWorld::Carriers(g, kNationAbilityHelper), 3);
    CSpell* card = w.OnGroup(CardId("Revelers"), g);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Revelers")), 3);
    EXPECT_EQ(SCardWorld::Carriers(g, kNationAbilityHelper), 0);
    const std::vector<YDCreature*> minions = SCardWorld::Minions(g);
    minions[1]->Kick(nullptr, nullptr, kKillInCombat);
    TCountedRef<CSpell> copy(minions[0]->FindSpell(CardId("Revelers")));
    copy->Dispel();
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Revelers")), 0);
    EXPECT_EQ(SCardWorld::SpellsOf(minions[0], kNationAbilityHelper), 1);
    EXPECT_EQ(SCardWorld::SpellsOf(minions[1], kNationAbilityHelper), 0);
    EXPECT_EQ(SCardWorld::SpellsOf(minions[2], kNationAbilityHelper), 1);
}

// The tornado blows the terrain that spells gave its square onto one neighbour that holds no structure and
// leaves its square barren; with no such terrain a plain neighbour stays as it is and a neighbour made swamp
// turns to plains.
TEST(CorNatureCards, TornadoBlowsItsSquaresTerrainToANeighbour) {
    struct SCase {
        const char* name;
        int own;
        int neighbour;
        int after;
    } cases[] = {
        {"nothing given anywhere", kTerrainNone, kTerrainNone, kTerrainPlains},
        {"a swamp beside plains", kTerrainNone, kTerrainSwamp, kTerrainPlains},
        {"a forest beside a swamp", kTerrainForest, kTerrainSwamp, kTerrainForest},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        // Towns on three sides: the fourth neighbour is the only one the wind can reach.
        for (const CPoint town : {CPoint{4, 5}, CPoint{6, 5}, CPoint{5, 4}})
            w.world.BuildStructure(1, town, kStructureTown);
        CSquare* own = w.world.Square(5, 5);
        CSquare* open = w.world.Square(5, 6);
        if (c.own != kTerrainNone)
            SetSquareTerrain(own, c.own, w.world.Red(), 0, true);
        if (c.neighbour != kTerrainNone)
            SetSquareTerrain(open, c.neighbour, w.world.Red(), 0, true);
        ASSERT_NE(w.OnSquare(CardId("Tornado"), {5, 5}), nullptr);
        EXPECT_EQ(own->GetTerrainOverride(), kTerrainBarren);
        EXPECT_EQ(open->GetTerrainOverride(), c.after);
        for (const CPoint town : {CPoint{4, 5}, CPoint{6, 5}, CPoint{5, 4}})
            EXPECT_EQ(w.world.Square(town)->GetTerrainOverride(), kTerrainPlains);
    }
}

} // namespace
