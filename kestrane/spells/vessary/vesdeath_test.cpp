// The death cards of the card set Vessary on the test world: one scenario per card, cast through the casting
// path, and the hero's rule, the touch's end and the plague turn by turn.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"

namespace {

constexpr int kKhobaiRuleId = 4165;        // made only by the hero's helper, so it has no factory entry
constexpr int kDesertTerrainHelper = 4118; // the terrain spell of desert squares

int KhobaiRules(SCardWorld& w) {
    return SCardWorld::SpellsOf(w.world.Kernel().GetWorldTarget(), kKhobaiRuleId);
}

// Each card cast once on a fresh world, and what the world shows afterwards.
TEST(VesDeathCards, EachCardTakesEffect) {
    const SCardScenario scenarios[] = {
        {"Khobai",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceRecruits(0, {5, 5}, 2));
         },
         [](SCardWorld& w, CSpell*) {
             YDCreature* hero = NewestMinion(w.world.Square(5, 5)->GetGroup());
             EXPECT_EQ(hero->GetHouse(), 0x80);
             EXPECT_EQ(hero->GetTrainingState(), 3);
             EXPECT_EQ(hero->GetStats().m_maxHitPoints, 1);
             EXPECT_EQ(SCardWorld::SpellsOf(hero, HelperId("Khobai")), 1);
             EXPECT_EQ(RecruitTileFrom(hero, "nations\\death\\"), "nations\\heroes\\416\\");
             EXPECT_EQ(KhobaiRules(w), 1);
         }},
        // A plain recruit, untrained, and castable again.
        {"Dark Minion",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceRecruits(0, {5, 5}, 1));
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_EQ(g->GetSize(), 2);
             YDCreature* recruit = NewestMinion(g);
             EXPECT_EQ(recruit->GetHouse(), 0x80);
             EXPECT_EQ(GetMinionClassCode(recruit), kClassSwordsman);
             EXPECT_NE(recruit->GetTrainingState(), 3);
             EXPECT_NE(PlayerCastOnGroup(w, CardId("Dark Minion"), g), nullptr);
             EXPECT_EQ(g->GetSize(), 3);
         }},
        // Its square turns to desert, and so does every square the sphinx walks into.
        {"Sand Sphinx", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell*) {
             CSquare* home = w.world.Square(5, 5);
             EXPECT_EQ(home->GetTerrainOverride(), kTerrainDesert);
             CGroup* g = home->GetGroup();
             ASSERT_NE(g, nullptr);
             YDCreature* sphinx = g->GetFirstMinion();
             EXPECT_TRUE(MinionIsKind(sphinx, kAllHousesMask, kClassMonster));
             EXPECT_EQ(SCardWorld::SpellsOf(sphinx, HelperId("Sand Sphinx's Tread")), 1);
             EXPECT_TRUE(sphinx->QueryFlag(kWalkDesert));
             CSquare* next = w.world.Square(5, 6);
             ASSERT_NE(next->GetTerrainOverride(), kTerrainDesert);
             g->RaiseEventWithGroupSquare(ON_MOVE, g, next);
             EXPECT_EQ(next->GetTerrainOverride(), kTerrainDesert);
             CSpell* paved = next->FindSpell(kDesertTerrainHelper);
             ASSERT_NE(paved, nullptr);
             EXPECT_EQ(paved->GetController(), w.world.Red());
             g->RaiseEventWithGroupSquare(ON_MOVE, g, next); // already desert: no second terrain
             EXPECT_EQ(SCardWorld::SpellsOf(next, kDesertTerrainHelper), 1);
         }},
        // Every minion it damages dies at once.
        {"Touch of Death",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             YDCreature* dealer = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
             YDCreature* victim = w.world.PlaceGroup(1, {5, 6}, {Monster(3, 30)})->GetFirstMinion();
             dealer->RaiseEventWithMinionNumber(ON_DEAL_DAMAGE, victim, 1);
             EXPECT_TRUE(victim->IsDead());
             EXPECT_TRUE(dealer->IsAlive());
         }},
        {"Wild Plague",
         [](SCardWorld& w, int id) {
             w.world.PlaceGroup(0, {3, 3}, {Monster(2, 10), Monster(2, 1)});
             w.world.PlaceGroup(1, {7, 7}, {Monster(2, 10)});
             w.world.PlaceRecruits(1, {5, 5}, 2);
             return CastSpell(w.Card(id), nullptr, 0);
         },
         [](SCardWorld& w, CSpell*) {
             StartTurnOnWorld(w);
             std::vector<YDCreature*> red = SCardWorld::Minions(w.world.Square(3, 3)->GetGroup());
             ASSERT_EQ(red.size(), 1u); // the one-point monster died, the other still took its point
             EXPECT_EQ(SCardWorld::Wounds(w.world.Square(3, 3)->GetGroup()), (std::vector<int>{1}));
             EXPECT_EQ(SCardWorld::Wounds(w.world.Square(7, 7)->GetGroup()), (std::vector<int>{1}));
             EXPECT_EQ(SCardWorld::Wounds(w.world.Square(5, 5)->GetGroup()), (std::vector<int>{0, 0}));
             StartTurnOnWorld(w);
             EXPECT_EQ(SCardWorld::Wounds(w.world.Square(7, 7)->GetGroup()), (std::vector<int>{2}));
         }},
    };
    PlayCardScenarios(scenarios);
}

// Every death on the board reaches the hero: unwounded it grows a point of maximum and stands full,
// wounded it heals a point. Without its helper, deaths change nothing and the rule is gone.
TEST(VesDeathCards, KhobaiGrowsWithEveryDeath) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 1);
    ASSERT_NE(w.OnGroup(CardId("Khobai"), g), nullptr);
    YDCreature* hero = NewestMinion(g);
    const int start = hero->GetMaxHitPoints();
    ASSERT_EQ(hero->GetWounds(), 0);
    CGroup* blue = w.world.PlaceGroup(1, {8, 8}, {Monster(2, 5), Swordsman(4), Archer(4)});
    std::vector<YDCreature*> victims = SCardWorld::Minions(blue);
    victims[0]->Kick(nullptr, nullptr, 3);
    EXPECT_EQ(hero->GetMaxHitPoints(), start + 1);
    EXPECT_EQ(hero->GetWounds(), 0);
    g->GetFirstMinion()->Kick(nullptr, nullptr, 3); // its own side counts too
    EXPECT_EQ(hero->GetMaxHitPoints(), start + 2);
    hero->SetHitPoints(hero->GetStoredHitPoints() - 2);
    victims[1]->Kick(nullptr, nullptr, 3);
    EXPECT_EQ(hero->GetMaxHitPoints(), start + 2);
    EXPECT_EQ(hero->GetWounds(), 1);

    hero->FindSpell(HelperId("Khobai"))->Dispel();
    EXPECT_EQ(KhobaiRules(w), 0);
    const int after = hero->GetMaxHitPoints();
    victims[2]->Kick(nullptr, nullptr, 3);
    EXPECT_EQ(hero->GetMaxHitPoints(), after);
    EXPECT_TRUE(hero->IsAlive());
}

// Refused on an opponent's minion and on an archer; on the caster's swordsman it lasts three turns and then
// kills its minion, which never fought, and leaves play.
TEST(VesDeathCards, TouchOfDeathKillsItsOwnMinionAtTheEnd) {
    SCardWorld w;
    YDCreature* enemy = w.world.PlaceRecruits(1, {7, 7}, 1)->GetFirstMinion();
    YDCreature* archer = w.world.PlaceGroup(0, {3, 3}, {Archer(4)})->GetFirstMinion();
    EXPECT_EQ(w.OnMinion(CardId("Touch of Death"), enemy), nullptr);
    EXPECT_EQ(w.OnMinion(CardId("Touch of Death"), archer), nullptr);
    YDCreature* own = w.world.PlaceRecruits(0, {5, 5}, 2)->GetFirstMinion();
    TCountedRef<CSpell> card(w.OnMinion(CardId("Touch of Death"), own));
    ASSERT_TRUE(card);
    StartTurnOnWorld(w, 2);
    EXPECT_TRUE(own->IsAlive());
    EXPECT_FALSE(card->IsDispelled());
    StartTurnOnWorld(w);
    EXPECT_TRUE(own->IsDead());
    EXPECT_TRUE(card->IsDispelled());
    EXPECT_TRUE(enemy->IsAlive());
}

// With no monster group on the board the plague touches nobody.
TEST(VesDeathCards, WildPlagueWithoutMonstersDoesNothing) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
    ASSERT_NE(CastSpell(w.Card(CardId("Wild Plague")), nullptr, 0), nullptr);
    StartTurnOnWorld(w, 3);
    EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{0, 0}));
}

} // namespace
