// The life cards of the fourth set on the test world: one scenario each, with the edges that can go wrong.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/structure_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/houses.h"

namespace hellife_test {

// Wounds the minion by n.
void Wound(YDCreature* m, int n) {
    m->SetHitPoints(m->GetMaxHitPoints() - n);
}

// A blow that armour does not soak.
constexpr int kPastArmour = 8;

CSpell* CastOnWorld(SCardWorld& w, int id, int player = 0) {
    return CastSpell(w.Card(id, player), nullptr, 0);
}

TEST(HelLifeCards, EachCardPlaysAsItsRulesSay) {
    const SCardScenario scenarios[] = {
        // Two turns in which the group's minions refuse the minion and group spells that players cast;
        // a card's own forced cast still comes through.
        {"Adriel's Mantle",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()}));
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             EXPECT_EQ(SCardWorld::Carriers(g, card->GetId()), 2);
             std::string reason;
             EXPECT_FALSE(CardLetsIn(w, g->GetMinionAt(1), "Vivant", 1, &reason));
             EXPECT_EQ(reason, "Adriel's Mantle");
             EXPECT_FALSE(CardLetsIn(w, g->GetFirstMinion(), "Vivant", 0));
             EXPECT_NE(w.OnMinion(CardId("Vivant"), g->GetFirstMinion()), nullptr) << "a forced cast";
             StartTurnOnWorld(w);
             EXPECT_EQ(SCardWorld::Carriers(g, card->GetId()), 2);
             StartTurnOnWorld(w);
             EXPECT_EQ(SCardWorld::Carriers(g, card->GetId()), 0);
             EXPECT_TRUE(CardLetsIn(w, g->GetFirstMinion(), "Fae Gift", 1));
         }},
        // A colony on the structure ends; every recruit trained there has four more hit points, all of them
        // healed.
        {"Auberol's Grace",
         [](SCardWorld& w, int id) {
             CSquare* town = w.world.Square(5, 5);
             town->CreateTown(0);
             ChangeStructure(town, nullptr, 0, kStructureColonise, -1);
             EXPECT_NE(FindColony(town), nullptr);
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             EXPECT_EQ(FindColony(w.world.Square(5, 5)), nullptr);
             EXPECT_TRUE(w.world.Square(5, 5)->HasStructure());
             YDCreature* plain = CreateRecruit(w.world.Game(), w.world.Red(), w.world.Square(7, 7), 1,
                                               kHouseLifeBit, nullptr, -1);
             YDCreature* graced = CreateRecruit(w.world.Game(), w.world.Red(), w.world.Square(5, 5), 1,
                                                kHouseLifeBit, nullptr, -1);
             ASSERT_NE(plain, nullptr);
             ASSERT_NE(graced, nullptr);
             EXPECT_EQ(SCardWorld::SpellsOf(graced, HelperId("Auberol's Grace")), 1);
             EXPECT_EQ(graced->GetMaxHitPoints(), plain->GetMaxHitPoints() + 4);
             EXPECT_EQ(graced->GetHitPoints(), graced->GetMaxHitPoints());
         }},
        // The archers' copies shoot one harder at swordsmen only; the swordsman takes no copy.
        {"Cadre",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceGroup(0, {5, 5}, {Archer(), Swordsman(), Archer()}));
         },
         [](SCardWorld& w, CSpell* card) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             EXPECT_EQ(SCardWorld::Carriers(g, card->GetId()), 2);
             EXPECT_EQ(g->GetMinionAt(1)->FindSpell(card->GetId()), nullptr);
             CGroup* enemy = w.world.PlaceGroup(1, {5, 6}, {Swordsman(), Archer(), Monster(2, 10)});
             YDCreature* archer = g->GetMinionAt(2);
             const int missile = archer->GetMissileDamage();
             const struct {
                 int victim;
                 int bonus;
             } victims[] = {{0, 1}, {1, 0}, {2, 0}};
             for (const auto& v : victims) {
                 SCOPED_TRACE(v.victim);
                 archer->SetVictim(enemy->GetMinionAt(v.victim));
                 EXPECT_EQ(archer->GetMissileDamage(), missile + v.bonus);
             }
         }},
        // Five turns in which the recruits trained on the structure are seen by their own player only.
        {"Clandestine",
         [](SCardWorld& w, int id) {
             w.world.BuildStructure(0, {5, 5});
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             YDCreature* hidden = CreateRecruit(w.world.Game(), w.world.Red(), w.world.Square(5, 5), 2,
                                                kHouseLifeBit, nullptr, -1);
             ASSERT_NE(hidden, nullptr);
             EXPECT_TRUE(hidden->IsVisibleTo(w.world.Red()));
             EXPECT_FALSE(hidden->IsVisibleTo(w.world.Blue()));
             StartTurnOnWorld(w, 4);
             EXPECT_FALSE(card->IsDispelled());
             StartTurnOnWorld(w);
             EXPECT_TRUE(card->IsDispelled());
             EXPECT_FALSE(hidden->IsVisibleTo(w.world.Blue())) << "the helper stays";
         }},
        // Six more maximum hit points for every recruit outside monster groups, once each: a monster in a
        // recruit group and a monster group get none, and a second elixir adds nothing.
        {"Elixir Vitae",
         [](SCardWorld& w, int id) {
             w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Monster(2, 10)});
             w.world.PlaceGroup(1, {6, 6}, {Archer(), Ziggy()});
             w.world.PlaceGroup(2, {8, 8}, {Monster(2, 10)});
             return CastOnWorld(w, id);
         },
         [](SCardWorld& w, CSpell*) {
             const int helper = HelperId("Elixir Vitae");
             CGroup* red = w.world.Square(5, 5)->GetGroup();
             CGroup* blue = w.world.Square(6, 6)->GetGroup();
             CGroup* monsters = w.world.Square(8, 8)->GetGroup();
             EXPECT_EQ(SCardWorld::SpellsOf(red->GetFirstMinion(), helper), 1);
             EXPECT_EQ(SCardWorld::SpellsOf(red->GetMinionAt(1), helper), 0);
             EXPECT_EQ(SCardWorld::Carriers(blue, helper), 2);
             EXPECT_EQ(SCardWorld::Carriers(monsters, helper), 0);
             YDCreature* swordsman = red->GetFirstMinion();
             EXPECT_EQ(swordsman->GetMaxHitPoints(), swordsman->GetStats().m_maxHitPoints + 6);
             EXPECT_EQ(SCardWorld::Wounds(red)[0], 6) << "not healed";
             ASSERT_NE(CastOnWorld(w, CardId("Elixir Vitae"), 1), nullptr);
             EXPECT_EQ(SCardWorld::SpellsOf(swordsman, helper), 1);
             EXPECT_EQ(swordsman->GetMaxHitPoints(), swordsman->GetStats().m_maxHitPoints + 6);
         }},
        // Two turns: the four squares around are healed at once (the own square not), and no group led by a
        // minion may enter; a novice-led one may.
        {"Fae Quadrille",
         [](SCardWorld& w, int id) {
             for (CPoint cell :
                  {CPoint{5, 4}, CPoint{5, 6}, CPoint{4, 5}, CPoint{6, 5}, CPoint{5, 5}, CPoint{7, 5}})
                 for (YDCreature* m : SCardWorld::Minions(
                          w.world.PlaceGroup(cell.x == 6 ? 1 : 0, cell, {Swordsman(), Monster(2, 10)})))
                     Wound(m, 1);
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             for (CPoint cell : {CPoint{5, 4}, CPoint{5, 6}, CPoint{4, 5}, CPoint{6, 5}})
                 EXPECT_EQ(SCardWorld::Wounds(w.world.Square(cell)->GetGroup()), (std::vector<int>{0, 0}));
             EXPECT_EQ(SCardWorld::Wounds(w.world.Square(5, 5)->GetGroup()), (std::vector<int>{1, 1}));
             EXPECT_EQ(SCardWorld::Wounds(w.world.Square(7, 5)->GetGroup()), (std::vector<int>{1, 1}));
             CGroup* led = w.world.Square(4, 5)->GetGroup();
             EXPECT_EQ(card->OnPlanEnter(led, w.world.Square(5, 5)), kWalkRefuse);
             CGroup* novices = w.world.PlaceGroup(0, {9, 9}, {{8, RecruitStats(1, kHouseLifeBit), 0, {}}});
             ASSERT_NE(novices->GetFirstMinion(), nullptr);
             EXPECT_FALSE(MinionIsKind(novices->GetFirstMinion(), kAllHousesMask, kClassAnyMinion));
             EXPECT_EQ(card->OnPlanEnter(novices, w.world.Square(5, 5)), kWalkNeutral);
             StartTurnOnWorld(w);
             EXPECT_FALSE(card->IsDispelled());
             StartTurnOnWorld(w);
             EXPECT_TRUE(card->IsDispelled());
         }},
        // Three turns in which nobody may cast a group spell on anything; minion spells still go.
        {"Individualism", [](SCardWorld& w, int id) { return CastOnWorld(w, id); },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             CGroup* own = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()});
             CGroup* theirs = w.world.PlaceGroup(1, {7, 7}, {Swordsman()});
             std::string reason;
             EXPECT_FALSE(CardLetsIn(w, theirs, "Loose Bearings", 0, &reason));
             EXPECT_EQ(reason, "Individualism");
             EXPECT_FALSE(CardLetsIn(w, own, "Loose Bearings", 1));
             EXPECT_TRUE(CardLetsIn(w, own->GetFirstMinion(), "Warhammer", 0));
             StartTurnOnWorld(w, 2);
             EXPECT_FALSE(card->IsDispelled());
             StartTurnOnWorld(w);
             EXPECT_TRUE(card->IsDispelled());
             EXPECT_TRUE(CardLetsIn(w, theirs, "Loose Bearings", 0));
         }},
        // The group is ordered one square up and to the left; only a group of the caster or of nobody.
        {"Lienna's Steed",
         [](SCardWorld& w, int id) {
             CGroup* theirs = w.world.PlaceGroup(1, {7, 7}, {Swordsman()});
             EXPECT_EQ(w.OnGroup(id, theirs), nullptr) << "the opponent's group";
             return w.OnGroup(id, w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer(), Swordsman()}));
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             EXPECT_EQ(g->GetGroupMove()->GetToSquare(), w.world.Square(4, 4));
         }},
        // On another player's group only: its minions refuse group spells while it lasts.
        {"Seelie Favor",
         [](SCardWorld& w, int id) {
             EXPECT_EQ(w.OnGroup(id, w.world.PlaceGroup(0, {5, 5}, {Swordsman()})), nullptr)
                 << "the own group";
             return w.OnGroup(id, w.world.PlaceGroup(1, {7, 7}, {Swordsman(), Archer()}));
         },
         [](SCardWorld& w, CSpell* card) {
             CGroup* g = w.world.Square(7, 7)->GetGroup();
             EXPECT_EQ(SCardWorld::Carriers(g, card->GetId()), 2);
             std::string reason;
             EXPECT_FALSE(CardLetsIn(w, g, "Loose Bearings", 0, &reason));
             EXPECT_EQ(reason, "Seelie Favor");
             EXPECT_FALSE(CardLetsIn(w, g, "Loose Bearings", 1));
             EXPECT_TRUE(CardLetsIn(w, g->GetFirstMinion(), "Vivant", 0));
             StartTurnOnWorld(w, 5);
             EXPECT_EQ(SCardWorld::Carriers(g, card->GetId()), 2) << "no countdown";
         }},
        // The recruit deals nothing; each turn its group is healed fully, itself too; each round its most
        // wounded mate, the earlier of equals, is healed by three.
        {"Vivant",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer(), Swordsman(), Swordsman()});
             return w.OnMinion(id, g->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* vivant = card->GetCreature();
             EXPECT_EQ(vivant->GetMeleeDamage(), 0);
             EXPECT_EQ(vivant->GetMissileDamage(), 0);
             EXPECT_EQ(vivant->GetAttacks(), 0);
             CGroup* g = vivant->GetGroup();
             const int wounds[] = {9, 4, 5, 5};
             for (int i = 0; i < 4; ++i)
                 Wound(g->GetMinionAt(i), wounds[i]);
             vivant->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 1);
             EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{9, 4, 2, 5}));
             vivant->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 2);
             EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{9, 4, 2, 2}));
             StartTurnOnWorld(w);
             EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{0, 0, 0, 0}));
         }},
        // A monster group that enters leaves it be; the first recruit group heals every minion of both
        // players on the board, and the spring is gone.
        {"Wellspring",
         [](SCardWorld& w, int id) {
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             CGroup* red = w.world.PlaceGroup(0, {2, 2}, {Swordsman(), Archer()});
             CGroup* blue = w.world.PlaceGroup(1, {9, 9}, {Swordsman()});
             CGroup* monsters = w.world.PlaceGroup(2, {5, 6}, {Monster(2, 10)});
             for (CGroup* g : {red, blue, monsters})
                 for (YDCreature* m : SCardWorld::Minions(g))
                     Wound(m, 2);
             CSquare* spring = w.world.Square(5, 5);
             spring->RaiseEventWithGroupSquare(ON_ENTER, monsters, spring);
             EXPECT_FALSE(card->IsDispelled());
             EXPECT_EQ(SCardWorld::Wounds(blue), (std::vector<int>{2}));
             spring->RaiseEventWithGroupSquare(ON_ENTER, blue, spring);
             EXPECT_TRUE(card->IsDispelled());
             for (CGroup* g : {red, blue, monsters})
                 for (int wounds : SCardWorld::Wounds(g))
                     EXPECT_EQ(wounds, 0);
         }},
    };
    PlayCardScenarios(scenarios);
}

// The gifted swordsman becomes a Life recruit for good; while the card lasts its blows heal the victim by
// what they would have dealt; once it is gone they harm again. Other minions' blows harm all along.
TEST(HelLifeCards, FaeGiftHealsWithItsBlowsWhileItLasts) {
    SCardWorld w;
    CGroup* g =
        w.world.PlaceGroup(0, {5, 5}, {Swordsman(kHouseMakingBit), Archer(kHouseMakingBit), Swordsman()});
    EXPECT_EQ(w.OnMinion(CardId("Fae Gift"), g->GetMinionAt(1)), nullptr) << "an archer";
    YDCreature* gifted = g->GetFirstMinion();
    TCountedRef<CSpell> gift(w.OnMinion(CardId("Fae Gift"), gifted));
    ASSERT_TRUE(gift);
    EXPECT_EQ(gifted->GetHouse(), kHouseLifeBit);
    YDCreature* victim = w.world.PlaceGroup(1, {5, 6}, {Swordsman()})->GetFirstMinion();
    YDCreature* other = g->GetMinionAt(2);
    other->SetVictim(victim);
    gifted->SetVictim(victim);
    Wound(victim, 5);
    victim->TakeDamage_(gifted, 2, kPastArmour);
    EXPECT_EQ(victim->GetWounds(), 3) << "healed by the blow";
    victim->TakeDamage_(other, 2, kPastArmour);
    EXPECT_EQ(victim->GetWounds(), 5) << "another minion's blow";
    const int wounds = victim->GetWounds();
    gift->Dispel();
    EXPECT_EQ(gifted->GetHouse(), kHouseLifeBit);
    victim->TakeDamage_(gifted, 2, kPastArmour);
    EXPECT_EQ(victim->GetWounds(), wounds + 2) << "it harms again";
}

// Each player's group steps up and to the left as its own controller sees the board: seen from red, a blue
// group steps down and to the right; a group at the edge with no square there has its move cancelled.
TEST(HelLifeCards, LiennasSteedStepsInItsControllersView) {
    struct SCase {
        const char* name;
        bool localIsRed;
        int player;
        CPoint from;
        CPoint to; // (-1, -1): the move cancelled
    } cases[] = {
        {"red group, red client", true, 0, {5, 5}, {4, 4}},
        {"blue group, red client", true, 1, {5, 5}, {6, 6}},
        {"blue group, blue client", false, 1, {5, 5}, {6, 6}},
        {"red group, blue client", false, 0, {5, 5}, {4, 4}},
        {"at the edge", true, 0, {4, 0}, {-1, -1}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SGameSpellsScope spells;
        CTestWorld world(c.localIsRed);
        CGroup* g = world.PlaceGroup(c.player, c.from, {Swordsman(), Swordsman()});
        CSquare* planned = world.Square(c.from.x, c.from.y + 1);
        g->GetGroupMove()->SetToSquare(planned);
        CSpell* steed = CreateSpellById(CardId("Lienna's Steed"), world.Player(c.player));
        ASSERT_NE(CastSpellOnGroup(steed, g, nullptr, 0), nullptr);
        CSquare* expected = c.to.x < 0 ? nullptr : world.Square(c.to);
        if (expected) {
            EXPECT_EQ(g->GetGroupMove()->GetToSquare(), expected);
        } else {
            EXPECT_NE(g->GetGroupMove()->GetToSquare(), planned);
        }
    }
}

// Alone in its group, Vivant finds nobody to heal in a round, but the turn's heal still reaches itself.
TEST(HelLifeCards, VivantAloneHealsOnlyItselfEachTurn) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman()});
    ASSERT_NE(w.OnMinion(CardId("Vivant"), g->GetFirstMinion()), nullptr);
    Wound(g->GetFirstMinion(), 3);
    g->GetFirstMinion()->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 1);
    EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{3}));
    StartTurnOnWorld(w);
    EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{0}));
}

} // namespace hellife_test
