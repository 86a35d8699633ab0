// The war cards of the fourth set on the test world: one scenario each, with the edges that can go wrong.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/sounds.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace helwar_test {

constexpr int kFirewalkingId = 607;

SMinionSpec Fighter(int type, int armor, int hitPoints = 20) {
    return {type,
            CritterStats{type == 1 ? 2 : 0, type == 2 ? 2 : 0, hitPoints, armor, 1, 1, kHouseWarBit},
            0,
            {}};
}

// A fresh recruit of the same kind and house, to read the numbers the card changed.
YDCreature* PlainLike(SCardWorld& w, YDCreature* m) {
    return CreateRecruit(w.world.Game(), w.world.Blue(), w.world.Square(8, 8), GetMinionClassCode(m) >> 12,
                         m->GetHouse(), nullptr, -1);
}

TEST(HelWarCards, EachCardPlaysAsItsRulesSay) {
    const SCardScenario scenarios[] = {
        // Only the wounded lose a maximum hit point; everyone ends whole. Not on an opponent's group.
        {"Field Surgery",
         [](SCardWorld& w, int id) {
             CGroup* enemy = w.world.PlaceRecruits(1, {7, 7}, 2);
             EXPECT_EQ(w.OnGroup(id, enemy), nullptr) << "an opponent's group";
             CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Fighter(1, 0), Fighter(1, 0)});
             g->GetFirstMinion()->Ding(nullptr, nullptr, 5, 12);
             return w.OnGroup(id, g);
         },
         [](SCardWorld& w, CSpell*) {
             const std::vector<YDCreature*> m = SCardWorld::Minions(w.world.Square(5, 5)->GetGroup());
             EXPECT_EQ(m[0]->GetMaxHitPoints(), 19);
             EXPECT_EQ(m[1]->GetMaxHitPoints(), 20);
             EXPECT_EQ(SCardWorld::Wounds(m[0]->GetGroup()), (std::vector<int>{0, 0}));
         }},
        // Every minion is hidden from both players for three turns; then the card shows and ends.
        {"Fog of War", [](SCardWorld& w, int id) { return CastSpell(w.Card(id), nullptr, 0); },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             YDCreature* m = w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
             for (int turn = 1; turn <= 3; ++turn) {
                 SCOPED_TRACE(turn);
                 for (int player : {0, 1}) {
                     int visible = 1;
                     card->AlterVisibility(w.world.Player(player), m, &visible);
                     EXPECT_EQ(visible, 0) << player;
                 }
                 EXPECT_TRUE(card->IsInPlay());
                 StartTurnOnWorld(w);
             }
             EXPECT_TRUE(card->IsDispelled());
             EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), 1);
         }},
        // Kills a friendly minion at once; never an opponent's.
        {"Good of the Many",
         [](SCardWorld& w, int id) {
             CGroup* enemy = w.world.PlaceRecruits(1, {7, 7}, 1);
             EXPECT_EQ(w.OnMinion(id, enemy->GetFirstMinion()), nullptr) << "an opponent's minion";
             EXPECT_TRUE(enemy->GetFirstMinion()->IsAlive());
             return w.OnMinion(id, w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) { EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr); }},
        // A lone swordsman: +3 melee, +1 armour, +6 hit points, healed with them; joins no one.
        {"Lone Wolf",
         [](SCardWorld& w, int id) {
             CGroup* pair = w.world.PlaceGroup(0, {7, 7}, {Fighter(1, 0), Fighter(1, 0)});
             EXPECT_EQ(w.OnMinion(id, pair->GetFirstMinion()), nullptr) << "not alone";
             CGroup* archer = w.world.PlaceGroup(0, {3, 3}, {Fighter(2, 0)});
             EXPECT_EQ(w.OnMinion(id, archer->GetFirstMinion()), nullptr) << "an archer";
             return w.OnMinion(id, w.world.PlaceGroup(0, {5, 5}, {Fighter(1, 1)})->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* wolf = card->GetCreature();
             EXPECT_EQ(wolf->GetMeleeDamage(), 5);
             EXPECT_EQ(wolf->GetArmor(), 2);
             EXPECT_EQ(wolf->GetMaxHitPoints(), 26);
             EXPECT_EQ(wolf->GetHitPoints(), 26);
             CGroup* other = w.world.PlaceRecruits(0, {5, 6}, 1);
             EXPECT_FALSE(other->CanAcceptMinion(wolf));
             EXPECT_TRUE(other->CanAcceptMinion(PlainLike(w, wolf)));
         }},
        // An archer: +1 missile, +1 attack, +4 hit points healed with them.
        {"Marksman",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Fighter(2, 0), Fighter(1, 0)});
             EXPECT_EQ(w.OnMinion(id, g->GetMinionAt(1)), nullptr) << "a swordsman";
             return w.OnMinion(id, g->GetFirstMinion());
         },
         [](SCardWorld&, CSpell* card) {
             YDCreature* archer = card->GetCreature();
             EXPECT_EQ(archer->GetMissileDamage(), 3);
             EXPECT_EQ(archer->GetAttacks(), 2);
             EXPECT_EQ(archer->GetMaxHitPoints(), 24);
             EXPECT_EQ(archer->GetHitPoints(), 24);
         }},
        // Archers on the square gain an armour point; swordsmen and monsters do not.
        {"Palisade",
         [](SCardWorld& w, int id) {
             w.world.PlaceGroup(0, {5, 5}, {Fighter(2, 1), Fighter(1, 1), Monster(2, 10, 8, 2, 1)});
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             const std::vector<YDCreature*> m = SCardWorld::Minions(w.world.Square(5, 5)->GetGroup());
             EXPECT_EQ(m[0]->GetArmor(), 2);
             EXPECT_EQ(m[1]->GetArmor(), 1);
             EXPECT_EQ(m[2]->GetArmor(), 1);
         }},
        // A swordsman's armour falls to 0 and its level rises by it; no armour, no level.
        {"Swashbuckler",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Fighter(1, 3), Fighter(1, 0), Fighter(2, 3)});
             EXPECT_EQ(w.OnMinion(id, g->GetMinionAt(2)), nullptr) << "an archer";
             return w.OnMinion(id, g->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* buckled = card->GetCreature();
             ASSERT_NE(buckled, nullptr);
             EXPECT_EQ(buckled->GetArmor(), 0);
             EXPECT_EQ(buckled->GetLevel(), 1 + 3);
             EXPECT_EQ(SCardWorld::SpellsOf(buckled, HelperId("Buckled")), 1);
             YDCreature* bare = buckled->GetGroup()->GetMinionAt(1);
             ASSERT_NE(w.OnMinion(CardId("Swashbuckler"), bare), nullptr);
             EXPECT_EQ(bare->GetArmor(), 0);
             EXPECT_EQ(bare->GetLevel(), 1);
         }},
    };
    PlayCardScenarios(scenarios);
}

// The firewyrm's group, wherever it stands (null while it waits off the board).
CGroup* WyrmOnBoard(SCardWorld& w) {
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y)
            if (CSquare* s = w.world.Square(x, y))
                if (CGroup* g = s->GetGroup();
                    g && g->GetFirstMinion() && g->GetFirstMinion()->GetArt() == CardId("Firewyrm"))
                    return g;
    return nullptr;
}

void WarPhase(SCardWorld& w, int event) {
    for (int i = 0; i < 3; ++i)
        w.world.Player(i)->RaiseEvent(event);
}

// The wyrm waits off the board, walks through fire, lands for combat on a free Lava or Barren square, leaves
// it Lava, goes again after combat, and the card ends with its last monster.
TEST(HelWarCards, FirewyrmLandsOnlyForCombat) {
    SCardWorld w;
    TCountedRef<CSpell> card(CastSpell(w.Card(CardId("Firewyrm")), nullptr, 0));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->GetSpellType(), kSpellTypeConjuration);
    EXPECT_EQ(WyrmOnBoard(w), nullptr);
    WarPhase(w, ON_PRE_COMBAT_PHASE);
    EXPECT_EQ(WyrmOnBoard(w), nullptr) << "no lava, no barren land";
    WarPhase(w, ON_ALL_COMBAT_OVER);

    ASSERT_TRUE(SetSquareTerrain(w.world.Square(3, 3), kTerrainBarren, w.world.Neutral(), 0, false));
    w.world.PlaceRecruits(1, {3, 3}, 1);
    WarPhase(w, ON_PRE_COMBAT_PHASE);
    EXPECT_EQ(WyrmOnBoard(w), nullptr) << "a square taken";
    WarPhase(w, ON_ALL_COMBAT_OVER);

    CSquare* barren = w.world.Square(6, 6);
    ASSERT_TRUE(SetSquareTerrain(barren, kTerrainBarren, w.world.Neutral(), 0, false));
    WarPhase(w, ON_PRE_COMBAT_PHASE);
    EXPECT_EQ(WyrmOnBoard(w), nullptr) << "no enemy near";
    WarPhase(w, ON_ALL_COMBAT_OVER);
    w.world.PlaceRecruits(1, {6, 7}, 1);
    const int soundsBefore = w.world.Presenter().Count("PlayGameSound");
    WarPhase(w, ON_PRE_COMBAT_PHASE);
    CGroup* wyrm = WyrmOnBoard(w);
    ASSERT_NE(wyrm, nullptr);
    EXPECT_EQ(wyrm->GetSquare(), barren);
    EXPECT_EQ(wyrm->GetController(), w.world.Red());
    EXPECT_EQ(barren->GetTerrainOverride(), kTerrainLava);
    EXPECT_EQ(w.world.Presenter().Count("PlayGameSound"), soundsBefore + 1);
    EXPECT_EQ(w.world.Presenter().ValuesOf("PlayGameSound").back(), std::vector<int>{kSoundHopFirewyrm});
    ASSERT_EQ(wyrm->GetSize(), 1);
    YDCreature* monster = wyrm->GetFirstMinion();
    EXPECT_EQ(SCardWorld::Carriers(wyrm, kFirewalkingId), 1);
    EXPECT_TRUE(monster->QueryFlag(kWalkFlame));
    WarPhase(w, ON_ALL_COMBAT_OVER);
    EXPECT_EQ(WyrmOnBoard(w), nullptr);

    // Lava already: no second terrain spell.
    const int terrains = SCardWorld::SpellsOf(barren, 4155);
    WarPhase(w, ON_PRE_COMBAT_PHASE);
    ASSERT_EQ(WyrmOnBoard(w), wyrm);
    EXPECT_EQ(SCardWorld::SpellsOf(barren, 4155), terrains);
    monster->Kick(nullptr, nullptr, kKillRemove);
    EXPECT_TRUE(card->IsDispelled());
}

// The archer shoots one harder, four harder at a victim in Forest or on a town; a struck forest burns once
// and is Barren when all combat is over, its fire gone by the next turn.
TEST(HelWarCards, FlamingArrowsSetTheForestOnFire) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Fighter(2, 0), Fighter(1, 0)});
    EXPECT_EQ(w.OnMinion(CardId("Flaming Arrows"), g->GetMinionAt(1)), nullptr) << "a swordsman";
    YDCreature* archer = g->GetFirstMinion();
    CSpell* arrows = w.OnMinion(CardId("Flaming Arrows"), archer);
    ASSERT_NE(arrows, nullptr);
    CSquare* forest = w.world.Square(5, 6);
    ASSERT_TRUE(SetSquareTerrain(forest, kTerrainForest, w.world.Neutral(), 0, false));
    w.world.BuildStructure(1, {7, 7}, kStructureTown);
    struct SCase {
        const char* name;
        CPoint cell;
        int missile;
    } cases[] = {{"plains", {3, 3}, 3}, {"forest", {5, 6}, 6}, {"town", {7, 7}, 6}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        YDCreature* victim = w.world.PlaceRecruits(1, c.cell, 1)->GetFirstMinion();
        archer->SetVictim(victim);
        EXPECT_EQ(archer->GetMissileDamage(), c.missile);
    }
    archer->SetVictim(nullptr);
    EXPECT_EQ(archer->GetMissileDamage(), 3);

    YDCreature* inPlains = w.world.Square(3, 3)->GetGroup()->GetFirstMinion();
    YDCreature* inForest = forest->GetGroup()->GetFirstMinion();
    archer->RaiseEventWithMinion(ON_STRIKE_ENEMY, inPlains);
    EXPECT_EQ(SCardWorld::SpellsOf(w.world.Square(3, 3), HelperId("Burning Forest")), 0);
    archer->RaiseEventWithMinion(ON_STRIKE_ENEMY, inForest);
    archer->RaiseEventWithMinion(ON_STRIKE_ENEMY, inForest);
    EXPECT_EQ(SCardWorld::SpellsOf(forest, HelperId("Burning Forest")), 1);
    EXPECT_EQ(forest->GetTerrainOverride(), kTerrainForest);
    WarPhase(w, ON_ALL_COMBAT_OVER);
    EXPECT_EQ(forest->GetTerrainOverride(), kTerrainBarren);
    StartTurnOnWorld(w);
    EXPECT_EQ(SCardWorld::SpellsOf(forest, HelperId("Burning Forest")), 0);
}

// Its first strike kills outright and spends the blade: one less melee and a new name; the next kills
// nothing.
TEST(HelWarCards, ShatteringBlowStrikesOnce) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Fighter(1, 0), Fighter(2, 0)});
    EXPECT_EQ(w.OnMinion(CardId("Shattering Blow"), g->GetMinionAt(1)), nullptr) << "an archer";
    YDCreature* swordsman = g->GetFirstMinion();
    CSpell* blow = w.OnMinion(CardId("Shattering Blow"), swordsman);
    ASSERT_NE(blow, nullptr);
    EXPECT_EQ(blow->GetName(), "Shattering Blow");
    const int melee = swordsman->GetMeleeDamage();
    const std::vector<YDCreature*> foes =
        SCardWorld::Minions(w.world.PlaceGroup(1, {5, 6}, {Monster(3, 60), Monster(3, 60)}));
    swordsman->RaiseEventWithMinion(ON_STRIKE_ENEMY, foes[0]);
    EXPECT_FALSE(foes[0]->IsAlive());
    EXPECT_EQ(w.world.Presenter().ValuesOf("PlayGameSound").back(), std::vector<int>{kSoundWarShatter});
    EXPECT_EQ(blow->GetName(), "Shattered Sword");
    EXPECT_EQ(swordsman->GetMeleeDamage(), melee - 1);
    swordsman->RaiseEventWithMinion(ON_STRIKE_ENEMY, foes[1]);
    EXPECT_TRUE(foes[1]->IsAlive());
}

// Lone Wolf refuses what its own side aims at its swordsman, not what the opponent does.
TEST(HelWarCards, LoneWolfRefusesItsOwnSidesSpells) {
    SCardWorld w;
    YDCreature* wolf = w.world.PlaceGroup(0, {5, 5}, {Fighter(1, 0)})->GetFirstMinion();
    ASSERT_NE(w.OnMinion(CardId("Lone Wolf"), wolf), nullptr);
    EXPECT_EQ(PlayerCastOnMinion(w, CardId("Marksman"), wolf, 0), nullptr);
    EXPECT_EQ(PlayerCastOnMinion(w, CardId("Cruel Greaves"), wolf, 0), nullptr);
    EXPECT_NE(PlayerCastOnMinion(w, CardId("Cruel Greaves"), wolf, 1), nullptr);
}

} // namespace helwar_test
