// The cards of the set Sibbal on the test world.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/town.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/sounds.h"
#include "orbhold/selements/walk.h"
#include "platform/loop/presenter.h"

namespace {

// The lava a Lava Flow lays on each square it reaches.
constexpr int kLavaOnASquare = 4238;

constexpr int kWalkKinds[] = {kWalkDesert, kWalkSwimming, kWalkClimbing, kWalkSwamp, kWalkFlame, kWalkFlying};

// The walk kinds each minion of the group has.
std::vector<std::vector<int>> WalksOf(CGroup* g) {
    std::vector<std::vector<int>> out;
    for (YDCreature* m : SCardWorld::Minions(g)) {
        std::vector<int> walks;
        for (int kind : kWalkKinds)
            if (m->QueryFlag(kind))
                walks.push_back(kind);
        out.push_back(walks);
    }
    return out;
}

// Every minion of a recruit or a monster group walks through fire besides what it walked before, and gains no
// other walk; another group gains nothing.
TEST(SibbalCards, FirewalkingGivesTheGroupFlamewalkOnly) {
    struct SCase {
        const char* what;
        bool monsters;
    } cases[] = {{"recruits", false}, {"monsters", true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        CGroup* g = c.monsters ? w.world.PlaceGroup(0, {5, 5}, {Monster(3, 10), Monster(2, 8)})
                               : w.world.PlaceRecruits(0, {5, 5}, 3);
        ASSERT_NE(g, nullptr);
        CGroup* other = w.world.PlaceRecruits(1, {8, 8}, 2);
        // Before: what the minions walk by themselves (a recruit may climb by its house).
        std::vector<std::vector<int>> expected = WalksOf(g);
        const std::vector<std::vector<int>> otherBefore = WalksOf(other);
        for (std::vector<int>& walks : expected) {
            EXPECT_EQ(std::count(walks.begin(), walks.end(), kWalkFlame), 0);
            walks.push_back(kWalkFlame);
            std::sort(walks.begin(), walks.end());
        }
        ASSERT_NE(w.OnGroup(CardId("Firewalking"), g), nullptr);
        EXPECT_EQ(WalksOf(g), expected);
        EXPECT_EQ(SCardWorld::Carriers(g, CardId("Firewalking")), static_cast<int>(expected.size()));
        EXPECT_EQ(WalksOf(other), otherBefore);
    }
}

// Salamander's monster walks through fire: the card it is given is made by id without a complaint.
TEST(SibbalCards, TheSalamandersMonsterCarriesFirewalking) {
    SCardWorld w;
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    ASSERT_NE(w.OnSquare(CardId("Salamander"), {5, 5}), nullptr);
    CGroup* g = w.world.Square(5, 5)->GetGroup();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Firewalking")), 1);
    EXPECT_EQ(WalksOf(g), std::vector<std::vector<int>>(1, {kWalkFlame}));
    for (const auto& box : presenter.Boxes())
        ADD_FAILURE() << "a box: " << box.caption << ": " << box.text;
}

// A phase start heard by every player's spells and groups.
void SibPhase(SCardWorld& w, int event) {
    for (int i = 0; i < 3; ++i)
        w.world.Player(i)->RaiseEvent(event);
}

TEST(SibbalCards, EachCardPlaysAsItsRulesSay) {
    CRecruitFactory* seelieTown = nullptr; // the town the court hides and brings back
    const SCardScenario scenarios[] = {
        // Water freezes as the movement phase starts, water made later at the next one; nothing else.
        {"Ice Age",
         [](SCardWorld& w, int id) {
             EXPECT_TRUE(SetSquareTerrain(w.world.Square(3, 3), kTerrainWater, w.world.Neutral(), 0, false));
             EXPECT_TRUE(SetSquareTerrain(w.world.Square(4, 4), kTerrainForest, w.world.Neutral(), 0, false));
             return CastSpell(w.Card(id), nullptr, 0);
         },
         [](SCardWorld& w, CSpell*) {
             EXPECT_EQ(w.world.Square(3, 3)->GetTerrainOverride(), kTerrainWater) << "not before the phase";
             SibPhase(w, ON_PRE_MOVE_PHASE);
             EXPECT_EQ(w.world.Square(3, 3)->GetTerrainOverride(), kTerrainIce);
             EXPECT_EQ(w.world.Square(4, 4)->GetTerrainOverride(), kTerrainForest);
             EXPECT_TRUE(SetSquareTerrain(w.world.Square(6, 6), kTerrainWater, w.world.Neutral(), 0, false));
             SibPhase(w, ON_PRE_MOVE_PHASE);
             EXPECT_EQ(w.world.Square(6, 6)->GetTerrainOverride(), kTerrainIce);
         }},
        // A monster group on the square dies at once or as it comes; a recruit group stays.
        {"Cessao Spiral",
         [](SCardWorld& w, int id) {
             w.world.PlaceGroup(1, {5, 5}, {Monster(3, 10), Monster(2, 8)});
             return w.OnSquare(id, {5, 5}, 0);
         },
         [](SCardWorld& w, CSpell* card) {
             EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
             EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), 1);
             CGroup* recruits = w.world.PlaceRecruits(1, {5, 5}, 2);
             SibPhase(w, ON_PRE_COMBAT_PHASE);
             EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), recruits);
             EXPECT_EQ(recruits->GetSize(), 2);
             EXPECT_TRUE(card->IsInPlay());
         }},
        // Makes no attack until an attacker hurts it; the copy on another minion still makes none.
        {"Oblivion",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceRecruits(0, {5, 5}, 2));
         },
         [](SCardWorld& w, CSpell*) {
             const std::vector<YDCreature*> minions = SCardWorld::Minions(w.world.Square(5, 5)->GetGroup());
             ASSERT_EQ(minions.size(), 2u);
             CGroup* enemy = w.world.PlaceRecruits(1, {5, 6}, 1);
             const int plain = enemy->GetFirstMinion()->GetAttacks();
             for (YDCreature* m : minions)
                 EXPECT_LE(m->GetAttacks(), 0);
             minions[0]->FindSpell(CardId("Oblivion"))->OnTakeDamage(nullptr, 2);
             EXPECT_LE(minions[0]->GetAttacks(), 0) << "no attacker, no change";
             minions[0]->FindSpell(CardId("Oblivion"))->OnTakeDamage(enemy->GetFirstMinion(), 2);
             EXPECT_EQ(minions[0]->GetAttacks(), plain);
             EXPECT_LE(minions[1]->GetAttacks(), 0);
             SCardWorld::BeginCombat(minions[0]->GetGroup(), enemy);
             SCardWorld::EndCombat(minions[0]->GetGroup(), enemy);
             EXPECT_EQ(SCardWorld::Carriers(minions[0]->GetGroup(), CardId("Oblivion")), 0);
         }},
        // Burns the swordsman's other enchantments, one melee damage for each.
        {"Pyre",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman()});
             YDCreature* m = g->GetFirstMinion();
             EXPECT_NE(w.OnMinion(CardId("Fuligin"), m), nullptr);
             EXPECT_NE(w.OnMinion(CardId("Shield of Vela"), m), nullptr);
             w.world.Presenter().ClearCalls();
             return w.OnMinion(id, m);
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* m = card->GetCreature();
             EXPECT_EQ(m->FindSpell(CardId("Fuligin")), nullptr);
             EXPECT_EQ(m->FindSpell(CardId("Shield of Vela")), nullptr);
             CGroup* plain = w.world.PlaceGroup(1, {8, 8}, {Swordsman()});
             EXPECT_EQ(m->GetMeleeDamage(), plain->GetFirstMinion()->GetMeleeDamage() + 2);
             EXPECT_FALSE(
                 CardLetsIn(w, w.world.PlaceGroup(0, {2, 2}, {Archer()})->GetFirstMinion(), "Pyre", 0));
         }},
        // A minion struck by Fuligin's minion loses its first card enchantment only.
        {"Fuligin",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* enemy = w.world.PlaceRecruits(1, {5, 6}, 1)->GetFirstMinion();
             ASSERT_NE(w.OnMinion(CardId("Pyre"), enemy, 1), nullptr);
             ASSERT_NE(w.OnMinion(CardId("Fuligin"), enemy, 1), nullptr);
             w.world.Presenter().ClearCalls();
             card->OnHitByEnemy(enemy);
             EXPECT_EQ(SCardWorld::SpellsOf(enemy, CardId("Pyre")) +
                           SCardWorld::SpellsOf(enemy, CardId("Fuligin")),
                       1);
             EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), 1);
         }},
        // Three strikes on one enemy kill it; one shield in the game at a time.
        {"Shield of Vela",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             CGroup* enemies = w.world.PlaceGroup(1, {5, 6}, {Monster(1, 30), Monster(1, 30)});
             YDCreature* enemy = enemies->GetFirstMinion();
             card->OnStrikeEnemy(enemy);
             card->OnStrikeEnemy(enemy);
             EXPECT_TRUE(enemy->IsAlive());
             card->OnStrikeEnemy(enemy);
             EXPECT_FALSE(enemy->IsAlive());
             YDCreature* other = w.world.PlaceRecruits(1, {8, 8}, 1)->GetFirstMinion();
             std::string reason;
             EXPECT_FALSE(CardLetsIn(w, other, "Shield of Vela", 1, &reason));
         }},
        // Nobody discards while it lies on the world; it goes after its four turns.
        {"Destiny Manifest", [](SCardWorld& w, int id) { return CastSpell(w.Card(id, 0), nullptr, 0); },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             TCountedRef<CSpell> discarded(w.Card(CardId("Pyre"), 0));
             CStringList reasons;
             EXPECT_EQ(card->OnAllowDiscard(discarded.Get(), &reasons), kWalkRefuse)
                 << "its own player's too";
             EXPECT_EQ(reasons, CStringList{"Destiny Manifest"});
             StartTurnOnWorld(w, 3);
             EXPECT_TRUE(card->IsInPlay());
             StartTurnOnWorld(w);
             EXPECT_FALSE(card->IsInPlay());
         }},
        // The maw shrinks by one each turn and throws each group beside it to a bare square out of its
        // reach.
        {"Gatemouth", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell*) {
             CGroup* maw = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(maw, nullptr);
             EXPECT_EQ(maw->GetController(), w.world.Neutral());
             YDCreature* monster = maw->GetFirstMinion();
             const int hp = monster->GetMaxHitPoints();
             StartTurnOnWorld(w, 2);
             EXPECT_EQ(monster->GetMaxHitPoints(), hp - 2);
             CGroup* near = w.world.PlaceRecruits(0, {5, 6}, 2);
             CGroup* far = w.world.PlaceRecruits(1, {9, 9}, 1);
             w.world.Square(2, 2)->CreateTown(1);
             w.world.Presenter().ClearCalls();
             SibPhase(w, ON_PRE_COMBAT_PHASE);
             EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), maw);
             EXPECT_EQ(far->GetSquare(), w.world.Square(9, 9));
             CSquare* landed = near->GetSquare();
             ASSERT_NE(landed, nullptr);
             EXPECT_NE(landed, w.world.Square(5, 6));
             EXPECT_FALSE(SquaresAreAdjacent(w.world.Square(5, 5), landed));
             EXPECT_FALSE(landed->HasStructure());
             EXPECT_EQ(landed->GetGroup(), near);
             EXPECT_EQ(w.world.Presenter().ValuesOf("PlayGameSound"),
                       (std::vector<std::vector<int>>{{kSoundMoveGatemouth}}));
         }},
        // The court takes the town off the board and puts it back after one to three turns, not while a
        // group stands on the square; hidden, the town still makes its owner's mana.
        {"Seelie Court",
         [&seelieTown](SCardWorld& w, int id) {
             seelieTown = w.world.Square(5, 5)->CreateTown(0);
             EXPECT_NE(seelieTown, nullptr);
             return w.OnSquare(id, {5, 5});
         },
         [&seelieTown](SCardWorld& w, CSpell* court) {
             TCountedRef<CSpell> keep(court);
             CSquare* square = w.world.Square(5, 5);
             CRecruitFactory* town = seelieTown;
             ASSERT_NE(town, nullptr);
             EXPECT_FALSE(square->HasStructure());
             EXPECT_EQ(court->GetTargetType(), kTargetSquare);
             EXPECT_EQ(town->GetOwner(), w.world.Red());
             const int kind = town->GetManaKind() > 0 ? town->GetManaKind() : kManaOrder;
             int own = 0, other = 0;
             court->AlterMana(w.world.Red(), &own, kind);
             court->AlterMana(w.world.Blue(), &other, kManaOrder);
             EXPECT_EQ(own, town->GetManaProduction(kind));
             EXPECT_EQ(other, 0);
             // A group on the square keeps the town away.
             CGroup* g = w.world.PlaceRecruits(1, {5, 5}, 1);
             StartTurnOnWorld(w, 4);
             EXPECT_FALSE(square->HasStructure());
             g->KickAll(nullptr, nullptr, 4, nullptr);
             ASSERT_EQ(square->GetGroup(), nullptr);
             StartTurnOnWorld(w);
             ASSERT_TRUE(square->HasStructure());
             EXPECT_EQ(square->GetStructure(), town);
             EXPECT_EQ(court->GetTargetType(), kTargetStructure);
             EXPECT_TRUE(court->IsInPlay());
             EXPECT_EQ(square->FindSpell(CardId("Seelie Court")), court);
             // Square and structure spells stay off while it lies there.
             EXPECT_FALSE(CardLetsIn(w, square, "Cessao Spiral", 1));
         }},
        // A group on the structure as a movement phase starts is sent astray; the structure's own turns are
        // four.
        {"Zurzavar",
         [](SCardWorld& w, int id) {
             w.world.Square(5, 5)->CreateTown(0);
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             SibPhase(w, ON_PRE_MOVE_PHASE);
             CGroup* g = w.world.PlaceRecruits(1, {5, 5}, 2);
             const auto plannedAway = [g] {
                 const CGroupMove* move = g->GetGroupMove();
                 return move && move->GetToSquare() && !move->IsStationary();
             };
             EXPECT_FALSE(plannedAway());
             SibPhase(w, ON_PRE_MOVE_PHASE);
             EXPECT_TRUE(plannedAway());
             StartTurnOnWorld(w, 3);
             EXPECT_TRUE(card->IsInPlay());
             StartTurnOnWorld(w);
             EXPECT_FALSE(card->IsInPlay());
         }},
        // As the battle begins the doppelganger becomes a random enemy monster and kills it; against
        // recruits nothing happens.
        {"Doppelganger", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell*) {
             CGroup* own = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(own, nullptr);
             EXPECT_EQ(own->GetController(), w.world.Red());
             YDCreature* doppel = own->GetFirstMinion();
             EXPECT_EQ(SCardWorld::Carriers(own, HelperId("Doppelganger")), 1);
             const CritterStats before = doppel->GetStats();

             CGroup* recruits = w.world.PlaceRecruits(1, {5, 6}, 2);
             SCardWorld::BeginCombat(own, recruits);
             EXPECT_EQ(doppel->GetStats(), before);
             EXPECT_EQ(recruits->GetSize(), 2);
             SCardWorld::EndCombat(own, recruits);

             CGroup* monsters = w.world.PlaceGroup(1, {6, 5}, {Monster(4, 22)});
             YDCreature* victim = monsters->GetFirstMinion();
             const CritterStats copied = victim->GetStats();
             doppel->SetHitPoints(doppel->GetHitPoints() - 3);
             SCardWorld::BeginCombat(own, monsters);
             EXPECT_EQ(doppel->GetStats(), copied);
             EXPECT_EQ(doppel->GetMaxHitPoints(), 22);
             EXPECT_EQ(doppel->GetHitPoints(), 22);
             EXPECT_FALSE(victim->IsAlive());
         }},
        // Every minion of the group walks through fire.
        {"Firewalking",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceRecruits(0, {5, 5}, 3));
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             for (YDCreature* m : SCardWorld::Minions(g))
                 EXPECT_TRUE(m->QueryFlag(kWalkFlame));
             EXPECT_EQ(SCardWorld::Carriers(g, CardId("Firewalking")), 3);
         }},
        // Cast on a volcano, or a mountain that becomes one; the lava runs onto free squares beside it, never
        // onto a mountain or a structure, stays three turns and leaves barren rock. The lava shows as the
        // card: its name and picture.
        {"Lava Flow",
         [](SCardWorld& w, int id) {
             std::string error;
             EXPECT_TRUE(w.world.LoadCardSetData(&error)) << error;
             // As a card in the hand asks.
             const auto letsIn = [&w, id](CSquare* square) {
                 TCountedRef<CSpell> probe(w.Card(id));
                 probe->SetGame(&w.world.Game());
                 probe->SetState(kSpellInHand);
                 return square->IC(probe.Get(), 0, nullptr);
             };
             EXPECT_FALSE(letsIn(w.world.Square(5, 5)));
             EXPECT_TRUE(
                 SetSquareTerrain(w.world.Square(5, 5), kTerrainMountain, w.world.Neutral(), 0, false));
             EXPECT_TRUE(
                 SetSquareTerrain(w.world.Square(5, 6), kTerrainMountain, w.world.Neutral(), 0, false));
             w.world.Square(6, 5)->CreateTown(1);
             EXPECT_TRUE(letsIn(w.world.Square(5, 5)));
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell* flow) {
             TCountedRef<CSpell> keep(flow);
             EXPECT_EQ(w.world.Square(5, 5)->GetTerrainOverride(), kTerrainVolcano);
             const CPoint open[] = {{4, 5}, {5, 4}};
             bool flowed = false;
             for (int turn = 0; turn < 40; ++turn) {
                 StartTurnOnWorld(w);
                 EXPECT_EQ(w.world.Square(5, 6)->GetTerrainOverride(), kTerrainMountain);
                 EXPECT_EQ(w.world.Square(5, 5)->GetTerrainOverride(), kTerrainVolcano);
                 EXPECT_EQ(SCardWorld::SpellsOf(w.world.Square(6, 5), kLavaOnASquare), 0);
                 for (CPoint cell : open) {
                     CSquare* square = w.world.Square(cell);
                     if (square->GetTerrainOverride() != kTerrainLava)
                         continue;
                     if (const CSpell* lava = square->FindSpell(kLavaOnASquare); lava && !flowed) {
                         EXPECT_EQ(lava->GetArtId(), CardId("Lava Flow"));
                         EXPECT_EQ(lava->GetName(), "Lava Flow");
                     }
                     flowed = true;
                 }
             }
             EXPECT_TRUE(flowed);
             // With no more flows, every lava square turns barren within three turns.
             flow->Dispel();
             StartTurnOnWorld(w, 3);
             for (CPoint cell : open) {
                 const int terrain = w.world.Square(cell)->GetTerrainOverride();
                 EXPECT_TRUE(terrain == kTerrainBarren || terrain == kTerrainPlains) << terrain;
             }
         }},
        // For the next turn the caster's house costs one less in each of its two mana kinds.
        {"Syzygy",
         [](SCardWorld& w, int id) {
             w.world.Red()->SetHouse(kHouseMaking);
             w.world.Kernel().SetTurn(5);
             return CastSpell(w.Card(id), nullptr, 0);
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             TCountedRef<CSpell> held(new CTestSquareSpell(w.world.Red(), 4980, nullptr));
             CSpellCost cost;
             cost.SetForHouse(kHouseMaking, 2, 1, 0);
             held->SetCost(cost);
             held->SetState(kSpellInHand);
             const auto costs = [&held] {
                 const CSpellCost now = held->GetCurrentCost();
                 return std::vector<int>{now.GetCost(kHouseFirstMana), now.GetCost(kHouseSecondMana)};
             };
             EXPECT_EQ(costs(), (std::vector<int>{2, 1})) << "not in the turn it is cast";
             w.world.Kernel().SetTurn(6);
             StartTurnOnWorld(w);
             EXPECT_EQ(costs(), (std::vector<int>{1, 0}));
             SibPhase(w, ON_PRE_MOVE_PHASE);
             EXPECT_TRUE(card->IsDispelled());
             EXPECT_EQ(costs(), (std::vector<int>{2, 1}));
         }},
    };
    PlayCardScenarios(scenarios);
}

// Nobody discards while it lies on the world, on either client; its picture holds the lower right corner
// until its four turns are over.
TEST(SibbalCards, DestinyManifestForbidsDiscardsForFourTurns) {
    for (const bool localIsRed : {true, false}) {
        SCOPED_TRACE(localIsRed);
        SCardWorld w{{}, CTestWorld(localIsRed)};
        TCountedRef<CSpell> card(CastSpell(w.Card(CardId("Destiny Manifest"), 0), nullptr, 0));
        ASSERT_TRUE(card);
        EXPECT_EQ(w.world.Presenter().ValuesOf("PushBoardArt"), (std::vector<std::vector<int>>{{3}}));
        TCountedRef<CSpell> discarded(w.Card(CardId("Pyre"), 1));
        CStringList reasons;
        EXPECT_EQ(card->OnAllowDiscard(discarded.Get(), &reasons), kWalkRefuse);
        EXPECT_EQ(reasons, CStringList{"Destiny Manifest"});
        StartTurnOnWorld(w, 3);
        EXPECT_TRUE(card->IsInPlay());
        EXPECT_EQ(w.world.Presenter().Count("PopBoardArt"), 0);
        StartTurnOnWorld(w);
        EXPECT_FALSE(card->IsInPlay());
        EXPECT_EQ(w.world.Presenter().ValuesOf("PopBoardArt"), (std::vector<std::vector<int>>{{3}}));
    }
}

// For the next turn the caster's house costs one less in each of its two mana kinds, on the caster's client
// only (the other client reckons none of his costs); a cost never falls below 0.
TEST(SibbalCards, SyzygyLowersTheCastersCostsForTheNextTurn) {
    struct SCase {
        const char* name;
        bool localIsRed;
        std::vector<int> duringNextTurn;
    } cases[] = {{"the caster's client", true, {1, 0}}, {"the opponent's client", false, {2, 1}}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SGameSpellsScope spells;
        CTestWorld world(c.localIsRed);
        world.Red()->SetHouse(kHouseMaking);
        TCountedRef<CSpell> redCard(new CTestSquareSpell(world.Red(), 4980, nullptr));
        CSpellCost cost;
        cost.SetForHouse(kHouseMaking, 2, 1, 0);
        redCard->SetCost(cost);
        redCard->SetState(kSpellInHand);
        const auto costs = [&] {
            const CSpellCost now = redCard->GetCurrentCost();
            return std::vector<int>{now.GetCost(kHouseFirstMana), now.GetCost(kHouseSecondMana)};
        };
        world.Kernel().SetTurn(5);
        TCountedRef<CSpell> syzygy(CastSpell(CreateSpellById(CardId("Syzygy"), world.Red()), nullptr, 0));
        ASSERT_TRUE(syzygy);
        EXPECT_EQ(costs(), (std::vector<int>{2, 1}));
        world.Kernel().SetTurn(6);
        for (int i = 0; i < 3; ++i)
            world.Player(i)->RaiseEvent(ON_COMMENCE_PHASE);
        EXPECT_EQ(costs(), c.duringNextTurn);
        for (int i = 0; i < 3; ++i)
            world.Player(i)->RaiseEvent(ON_PRE_MOVE_PHASE);
        EXPECT_TRUE(syzygy->IsDispelled());
        EXPECT_EQ(costs(), (std::vector<int>{2, 1}));
    }
}

// A colony town refuses the court from the hand; on a keep the court holds nothing: the keep stays and the
// court only guards the square.
TEST(SibbalCards, SeelieCourtCannotTakeAColonyOrAKeep) {
    SCardWorld w;
    const auto letsIn = [&w](CSquare* target) {
        TCountedRef<CSpell> probe(w.Card(CardId("Seelie Court")));
        probe->SetGame(&w.world.Game());
        probe->SetState(kSpellInHand);
        return target->IC(probe.Get(), 0, nullptr);
    };
    TCountedRef<CSpell> founder(w.Card(CardId("Seelie Court")));
    w.world.Square(8, 8)->CreateColony(0, founder.Get());
    w.world.Square(2, 2)->CreateTown(0);
    EXPECT_FALSE(letsIn(w.world.Square(8, 8)));
    EXPECT_TRUE(letsIn(w.world.Square(2, 2)));
    CSquare* square = w.world.Square(5, 5);
    ASSERT_NE(square->CreateKeep(0), nullptr);
    TCountedRef<CSpell> court(w.OnSquare(CardId("Seelie Court"), {5, 5}));
    ASSERT_TRUE(court);
    EXPECT_TRUE(square->HasStructure());
    StartTurnOnWorld(w, 4);
    EXPECT_TRUE(square->HasStructure());
    EXPECT_TRUE(court->IsInPlay());
}

// The court's countdown is the spell's remaining turns: one to three, drawn as it hides the structure and
// again as it brings it back, and counted down once a turn.
TEST(SibbalCards, SeelieCourtCountsItsRemainingTurnsFromOneToThree) {
    std::set<int> drawn;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SCardWorld w;
        w.world.Game().Random().SetSeed(seed);
        CSquare* square = w.world.Square(5, 5);
        ASSERT_NE(square->CreateTown(0), nullptr);
        TCountedRef<CSpell> court(w.OnSquare(CardId("Seelie Court"), {5, 5}));
        ASSERT_TRUE(court);
        ASSERT_FALSE(square->HasStructure());
        const int hidden = court->GetRemainingTurns();
        EXPECT_GE(hidden, 1);
        EXPECT_LE(hidden, 3);
        drawn.insert(hidden);
        for (int left = hidden - 1; left > 0; --left) {
            StartTurnOnWorld(w);
            EXPECT_EQ(court->GetRemainingTurns(), left);
            EXPECT_FALSE(square->HasStructure());
        }
        StartTurnOnWorld(w);
        EXPECT_TRUE(square->HasStructure()) << "back once the countdown ran out";
        EXPECT_GE(court->GetRemainingTurns(), 1);
        EXPECT_LE(court->GetRemainingTurns(), 3);
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3}));
}

} // namespace
