// The life cards of the set Brannock on the test world: one scenario per card, then Day of Mourning on one
// client only, the glade's helpers, the spies' successive cards, Standoff's moves and the seventh round.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/battle.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace bralife_test {

constexpr int kTown = 2;

CSpell* LifeOnWorld(SCardWorld& w, int id, int player = 0) {
    return CastSpell(w.Card(id, player), nullptr, 0);
}
void LoadLifeNames(SCardWorld& w) {
    std::string error;
    ASSERT_TRUE(w.world.LoadCardSetData(&error)) << error;
}
std::vector<int> LocalDeck(SCardWorld& w) {
    std::vector<int> ids;
    w.world.Kernel().PeekDeck(ids, 20);
    return ids;
}
// The square (x, y) given a pending move to the square above it.
CGroup* WithPendingMove(SCardWorld& w, CGroup* g) {
    const CPoint at = g->GetSquare()->GetBoardViewPos();
    g->GetGroupMove()->SetToSquare(w.world.Square(at.x, at.y - 1));
    return g;
}

TEST(BraLifeCards, EachCardTakesEffect) {
    const SCardScenario scenarios[] = {
        // Eight turns of no structure spells, of anyone.
        {"Adriel's Promise", [](SCardWorld& w, int id) { return LifeOnWorld(w, id); },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             LoadLifeNames(w);
             w.world.BuildStructure(1, {5, 5}, kTown);
             CSpellTarget* town = w.world.Square(5, 5);
             for (int player : {0, 1}) {
                 std::string reason;
                 EXPECT_FALSE(CardLetsIn(w, town, "Spy at Court", player, &reason));
                 EXPECT_EQ(reason, "Adriel's Promise");
             }
             EXPECT_TRUE(CardLetsIn(w, w.world.Square(6, 6), "Ebon Guardian", 1)) << "a square spell";
             StartTurnOnWorld(w, 7);
             EXPECT_FALSE(card->IsDispelled());
             StartTurnOnWorld(w);
             EXPECT_TRUE(card->IsDispelled());
             EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), 1);
         }},
        // For three turns its player's spells on its own minions are refused; then, quietly, a helper for
        // good that gives its player two more Clarity mana.
        {"Court Politics",
         [](SCardWorld& w, int id) {
             LoadLifeNames(w);
             return LifeOnWorld(w, id);
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             YDCreature* own = w.world.PlaceRecruits(0, {3, 3}, 1)->GetFirstMinion();
             YDCreature* enemy = w.world.PlaceRecruits(1, {8, 8}, 1)->GetFirstMinion();
             std::string reason;
             EXPECT_FALSE(CardLetsIn(w, own, "Filigreed Armor", 0, &reason));
             EXPECT_EQ(reason, "Court Politics");
             EXPECT_TRUE(CardLetsIn(w, enemy, "Filigreed Armor", 0));
             EXPECT_TRUE(CardLetsIn(w, enemy, "Filigreed Armor", 1));
             w.world.Presenter().ClearCalls();
             StartTurnOnWorld(w, 3);
             EXPECT_TRUE(card->IsDispelled());
             CSpell* helper = w.world.Kernel().GetWorldTarget()->FindSpell(HelperId("Court Politics"));
             ASSERT_NE(helper, nullptr);
             EXPECT_EQ(w.world.Presenter().ValuesOf("ShowSpellCard"),
                       (std::vector<std::vector<int>>{
                           {helper->GetId(), w.world.Presenter().ValuesOf("ShowSpellCard")[0][1]}}))
                 << "the helper's card only";
             EXPECT_TRUE(CardLetsIn(w, own, "Filigreed Armor", 0));
             for (int kind = 1; kind <= 32; kind <<= 1)
                 for (int player : {0, 1}) {
                     int amount = 1;
                     helper->AlterMana(w.world.Player(player), &amount, kind);
                     EXPECT_EQ(amount, 1 + ((player == 0 && kind == kManaClarity) ? 2 : 0))
                         << kind << " " << player;
                 }
         }},
        // A dying recruit of this client's player costs the top card of its deck.
        {"Day of Mourning",
         [](SCardWorld& w, int id) {
             w.world.Kernel().SetupDeck(kHouseLife, {{1048, kHouseLife}, {1054, kHouseLife}}, 0);
             return LifeOnWorld(w, id);
         },
         [](SCardWorld& w, CSpell*) {
             LoadLifeNames(w);
             CGroup* red = w.world.PlaceGroup(0, {3, 3}, {Swordsman(), Monster(2, 5)});
             CGroup* blue = w.world.PlaceRecruits(1, {8, 8}, 1);
             red->GetMinionAt(1)->Kick(nullptr, nullptr, 1);
             EXPECT_EQ(LocalDeck(w), (std::vector<int>{1048, 1054})) << "a monster costs nothing";
             blue->GetFirstMinion()->Kick(nullptr, nullptr, 1);
             EXPECT_EQ(LocalDeck(w), (std::vector<int>{1048, 1054})) << "the opponent's deck is not here";
             red->GetFirstMinion()->Kick(nullptr, nullptr, 1);
             EXPECT_EQ(LocalDeck(w), (std::vector<int>{1054}));
             EXPECT_EQ(w.world.Presenter().Texts(),
                       (std::vector<std::string>{"Adriel's Promise was removed."}));
             EXPECT_EQ(w.world.Presenter().ValuesOf("ShowSpeech"), (std::vector<std::vector<int>>{{2, 4}}));
         }},
        // The square becomes forest and carries a helper; enemy recruits there lose a level.
        {"Faerie Glade",
         [](SCardWorld& w, int id) {
             w.world.PlaceGroup(1, {5, 5}, {Swordsman(), Monster(2, 5)});
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell* card) {
             EXPECT_EQ(w.world.Square(5, 5)->GetTerrainOverride(), kTerrainForest);
             EXPECT_EQ(SCardWorld::SpellsOf(w.world.Square(5, 5), HelperId("Faerie Glade")), 1);
             EXPECT_FALSE(card->HasCard());
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             const int recruitLevel = g->GetFirstMinion()->GetLevel();
             const int monsterLevel = g->GetMinionAt(1)->GetLevel();
             TCountedRef<CSpell> keep(card);
             card->Dispel();
             EXPECT_EQ(SCardWorld::SpellsOf(w.world.Square(5, 5), HelperId("Faerie Glade")), 0);
             EXPECT_EQ(g->GetFirstMinion()->GetLevel(), recruitLevel + 1);
             EXPECT_EQ(g->GetMinionAt(1)->GetLevel(), monsterLevel);
         }},
        // An archer's missiles strike one harder, and a copy comes back to the hand; no one else may carry
        // it.
        {"Greater Clarity",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(0, {4, 4}, {Archer(), Swordsman(), Monster(2, 5)});
             CSpell* card = w.Card(id);
             card->SetGame(&w.world.Game());
             return ExecuteOnMinion(card, g->GetFirstMinion(), 0);
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(4, 4)->GetGroup();
             YDCreature* archer = g->GetFirstMinion();
             const int missile =
                 w.world.PlaceGroup(0, {8, 8}, {Archer()})->GetFirstMinion()->GetMissileDamage();
             EXPECT_EQ(archer->GetMissileDamage(), missile + 1);
             std::vector<int> hand;
             w.world.Kernel().GetHandCards(hand, 10);
             EXPECT_EQ(hand, (std::vector<int>{CardId("Greater Clarity")})) << "its copy";
             for (YDCreature* other : {g->GetMinionAt(1), g->GetMinionAt(2)}) {
                 TCountedRef<CSpell> probe(w.Card(CardId("Greater Clarity")));
                 probe->SetGame(&w.world.Game());
                 probe->SetCreature(other);
                 EXPECT_LT(probe->CheckRequirement(), kWalkNeutral);
             }
         }},
        // An opponent's spy on this client's town sends the top card of this client's deck.
        {"Spy at Court",
         [](SCardWorld& w, int id) {
             w.world.Kernel().SetupDeck(kHouseLife, {{1048, kHouseLife}, {1054, kHouseLife}}, 0);
             w.world.BuildStructure(0, {5, 5}, kTown);
             return w.OnSquare(id, {5, 5}, 1);
         },
         [](SCardWorld& w, CSpell*) {
             LoadLifeNames(w);
             StartTurnOnWorld(w);
             ASSERT_EQ(w.world.Presenter().Texts().size(), 1u)
                 << ::testing::PrintToString(w.world.Presenter().Texts());
             EXPECT_EQ(w.world.Presenter().Texts()[0], "Opponent's deck: Adriel's Promise.");
             EXPECT_EQ(w.world.Presenter().ValuesOf("ShowSpeech").back(), (std::vector<int>{4, 8}));
             for (int player = 0; player < 3; ++player)
                 w.world.Player(player)->RaiseEvent(ON_ALL_COMBAT_OVER);
         }},
        {"Standoff",
         [](SCardWorld& w, int id) {
             WithPendingMove(w, w.world.PlaceRecruits(1, {5, 5}, 2));
             WithPendingMove(w, w.world.PlaceGroup(0, {7, 7}, {Monster(2, 5), Swordsman()}));
             return LifeOnWorld(w, id);
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             EXPECT_EQ(w.world.Square(5, 5)->GetGroup()->PeekGroupMove(), nullptr);
             EXPECT_NE(w.world.Square(7, 7)->GetGroup()->PeekGroupMove(), nullptr) << "led by a monster";
             StartTurnOnWorld(w, 2);
             EXPECT_TRUE(card->IsDispelled());
         }},
        {"Strategic Withdrawals", [](SCardWorld& w, int id) { return LifeOnWorld(w, id); },
         [](SCardWorld&, CSpell* card) {
             EXPECT_EQ(card->OnBeginCombat(), kWalkNeutral);
             EXPECT_EQ(card->OnNewCombatRound(7), kWalkRefuse);
         }},
    };
    PlayCardScenarios(scenarios);
}

// Two spies of the opponent on this client's towns send the first and then the second card of the deck,
// and again so the next turn; a spy on its own player's town shows the sixth card of hand and deck here.
TEST(BraLifeCards, SpiesRevealSuccessiveCards) {
    SCardWorld w;
    LoadLifeNames(w);
    w.world.Kernel().SetupDeck(kHouseLife, {{1048, kHouseLife}, {1054, kHouseLife}, {1050, kHouseLife}}, 0);
    for (int x : {3, 6}) {
        w.world.BuildStructure(0, {x, 3}, kTown);
        ASSERT_NE(w.OnSquare(CardId("Spy at Court"), {x, 3}, 1), nullptr);
    }
    // The counts live as long as the program: the first all-combat-over puts them back.
    for (int player = 0; player < 3; ++player)
        w.world.Player(player)->RaiseEvent(ON_ALL_COMBAT_OVER);
    for (int turn = 0; turn < 2; ++turn) {
        w.world.Presenter().ClearCalls();
        StartTurnOnWorld(w);
        SCOPED_TRACE(turn);
        const std::vector<std::string>& texts = w.world.Presenter().Texts();
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[texts.size() - 2], "Opponent's deck: Adriel's Promise.");
        EXPECT_EQ(texts.back(), "Opponent's deck: Standoff.");
        for (int player = 0; player < 3; ++player)
            w.world.Player(player)->RaiseEvent(ON_ALL_COMBAT_OVER);
    }
    // A second spy on a town that holds one is refused, whoever's it is.
    EXPECT_FALSE(CardLetsIn(w, w.world.Square(3, 3), "Spy at Court", 1));
    EXPECT_FALSE(CardLetsIn(w, w.world.Square(3, 3), "Spy at Court", 0));

    // Red's own spy: with no hand, the sixth card of the deck is past its end.
    w.world.BuildStructure(0, {9, 9}, kTown);
    ASSERT_NE(w.OnSquare(CardId("Spy at Court"), {9, 9}, 0), nullptr);
    const size_t before = w.world.Presenter().Texts().size();
    StartTurnOnWorld(w);
    const std::vector<std::string>& texts = w.world.Presenter().Texts();
    ASSERT_EQ(texts.size(), before + 3);
    EXPECT_EQ(texts[before], "Your deck: (End of deck).");
}

// The glade ends with its last helper.
TEST(BraLifeCards, FaerieGladeEndsWithItsLastHelper) {
    SCardWorld w;
    ASSERT_TRUE(SetSquareTerrain(w.world.Square(6, 5), kTerrainForest, w.world.Neutral(), 0, false));
    TCountedRef<CSpell> glade(w.OnSquare(CardId("Faerie Glade"), {5, 5}));
    ASSERT_TRUE(glade);
    TCountedRef<CSpell> first(w.world.Square(5, 5)->FindSpell(HelperId("Faerie Glade")));
    TCountedRef<CSpell> second(w.world.Square(6, 5)->FindSpell(HelperId("Faerie Glade")));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetMother(), glade.Get());
    CGroup* enemy = w.world.PlaceGroup(1, {6, 5}, {Swordsman(), Monster(2, 5)});
    CGroup* friends = w.world.PlaceRecruits(0, {5, 5}, 1);
    CGroup* away = w.world.PlaceRecruits(1, {9, 9}, 1);
    EXPECT_EQ(enemy->GetFirstMinion()->GetLevel(), away->GetFirstMinion()->GetLevel() - 1);
    EXPECT_EQ(friends->GetFirstMinion()->GetLevel(), away->GetFirstMinion()->GetLevel());
    first->Dispel();
    EXPECT_FALSE(glade->IsDispelled());
    second->Dispel();
    EXPECT_TRUE(glade->IsDispelled());
    EXPECT_EQ(enemy->GetFirstMinion()->GetLevel(), away->GetFirstMinion()->GetLevel());
}

// A group with a living recruit cannot plan a move while Standoff lasts; monsters alone can.
TEST(BraLifeCards, StandoffHoldsGroupsWithRecruits) {
    SCardWorld w;
    TCountedRef<CSpell> card(LifeOnWorld(w, CardId("Standoff")));
    ASSERT_TRUE(card);
    CGroup* mixed = w.world.PlaceGroup(0, {3, 3}, {Monster(2, 5), Archer()});
    CGroup* monsters = w.world.PlaceGroup(1, {7, 7}, {Monster(2, 5), Monster(2, 5)});
    EXPECT_EQ(card->OnPlanMove(mixed, w.world.Square(3, 2)), kWalkRefuse);
    EXPECT_EQ(card->OnPlanMove(monsters, w.world.Square(7, 6)), kWalkNeutral);
    mixed->GetMinionAt(1)->SetDying();
    EXPECT_EQ(card->OnPlanMove(mixed, w.world.Square(3, 2)), kWalkNeutral) << "its recruit is dying";
}

// Each battle is heard from both sides: only the first side's delivery counts, the battle breaks off at
// round 7, and the card shows for the first battle of the turn only.
TEST(BraLifeCards, StrategicWithdrawalsBreaksOffAtTheSeventhRound) {
    SCardWorld w;
    TCountedRef<CSpell> card(LifeOnWorld(w, CardId("Strategic Withdrawals")));
    ASSERT_TRUE(card);
    CBattle battle(nullptr, w.world.PlaceRecruits(0, {4, 4}, 1), w.world.PlaceRecruits(1, {4, 5}, 1));
    w.world.Kernel().SetBattle(&battle);
    const int shownBefore = w.world.Presenter().Count("ShowSpellCard");
    for (int fight = 0; fight < 2; ++fight) {
        SCOPED_TRACE(fight);
        EXPECT_EQ(card->OnBeginCombat(), kWalkNeutral);
        EXPECT_EQ(card->OnBeginCombat(), kWalkNeutral);
        for (int round = 1; round <= 6; ++round)
            for (int side = 0; side < 2; ++side)
                EXPECT_EQ(card->OnNewCombatRound(round), kWalkNeutral) << round;
        EXPECT_EQ(card->OnNewCombatRound(7), kWalkRefuse);
        EXPECT_EQ(card->OnNewCombatRound(7), kWalkNeutral) << "the other side";
        card->OnEndCombat();
        card->OnEndCombat();
    }
    EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), shownBefore + 1);
    StartTurnOnWorld(w);
    card->OnBeginCombat();
    card->OnNewCombatRound(7);
    EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), shownBefore + 2) << "a new turn shows it again";
    w.world.Kernel().SetBattle(nullptr);
}

} // namespace bralife_test
