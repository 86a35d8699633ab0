// The making cards of the set Brannock on the test world: one scenario each, with the edges that can go
// wrong (the deck reordering on both clients, copies of played cards on their player's client only, the
// airship's landings and fall, the armorer's one copy per minion).
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/_support/prehelper_classes.h"
#include "kestrane/spells/_support/recurse_cost.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "orbhold/scard/card_quantity.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/minions.h"
#include "orbhold/selements/walk.h"

namespace {

// The helpers the making cards leave on their groups besides their own.
constexpr int kMakingGroupCantMove = 4254;
constexpr int kMakingInstallBot = 4259;
constexpr int kMakingMountainHelper = 4105;

CSpell* MakingOnWorld(SCardWorld& w, int id, int player = 0) {
    return CastSpell(w.Card(id, player), nullptr, 0);
}

// A card of the player's hand asked about the target, without casting it.
bool MakingCanCast(SCardWorld& w, int id, CSpellTarget* target, int player = 0) {
    TCountedRef<CSpell> card(w.Card(id, player));
    card->SetGame(&w.world.Game());
    card->SetState(kSpellInHand);
    SCastVerdict verdict;
    return target->IC(card.Get(), 0, &verdict);
}

int MakingLiving(const CGroup* g) {
    int n = 0;
    for (YDCreature* m = g ? g->GetFirstMinion() : nullptr; m; m = m->GetNext())
        n += m->IsAlive() ? 1 : 0;
    return n;
}

std::vector<SCardRef> MakingDeckOf(const std::vector<int>& ids) {
    std::vector<SCardRef> cards;
    for (int id : ids)
        cards.push_back({id, 0});
    return cards;
}

int MakingHandCount(CTestWorld& world, int id) {
    int n = 0;
    for (int slot = 0; slot < CHand::kSize; ++slot)
        if (CSpell* card = world.Kernel().GetHand().GetAt(slot); card && card->GetId() == id)
            ++n;
    return n;
}

TEST(BraMakingCards, EachCardPlaysAsItsRulesSay) {
    const SCardScenario scenarios[] = {
        // Only on an empty keep or town of the caster's: a neutral crowd of four swordsmen, then four
        // archers,
        // of Hope, that cannot move, runs under the computer and carries the appellant on every minion.
        {"Appeal to Hope",
         [](SCardWorld& w, int id) {
             w.world.BuildStructure(0, {5, 5});
             w.world.BuildStructure(1, {7, 7});
             w.world.BuildStructure(0, {3, 3});
             w.world.PlaceRecruits(0, {3, 3}, 1);
             EXPECT_EQ(w.OnSquare(id, {6, 6}), nullptr) << "no structure";
             EXPECT_EQ(w.OnSquare(id, {7, 7}), nullptr) << "the opponent's town";
             EXPECT_EQ(w.OnSquare(id, {3, 3}), nullptr) << "a group stands there";
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(g, nullptr);
             EXPECT_EQ(g->GetController(), w.world.Neutral());
             std::vector<int> kinds;
             for (YDCreature* m : SCardWorld::Minions(g)) {
                 kinds.push_back(m->GetMinionType());
                 EXPECT_TRUE(MinionIsKind(m, kHouseHopeBit, kClassAnyRecruit));
             }
             const int s = kMinionSwordsman;
             const int a = kMinionArcher;
             EXPECT_EQ(kinds, (std::vector<int>{s, s, s, s, a, a, a, a}));
             const int appellant = HelperId("Appellant of Hope");
             EXPECT_EQ(SCardWorld::Carriers(g, appellant), 8);
             EXPECT_EQ(SCardWorld::Carriers(g, kMakingGroupCantMove), 8);
             EXPECT_EQ(SCardWorld::Carriers(g, kMakingInstallBot), 8);
             CSpell* helper = g->GetFirstMinion()->FindSpell(appellant);
             ASSERT_NE(helper, nullptr);
             ASSERT_NE(helper->GetHeroName(), nullptr);
             EXPECT_EQ(std::string(helper->GetHeroName()), "Appellant of Hope");
             EXPECT_EQ(helper->GetArtId(), CardId("Appeal to Hope"));
         }},
        // For two turns each card a player plays comes back, a new copy, at the bottom of that player's deck,
        // on that player's client: here red's. Blue's cards, forced casts and helpers are not copied here.
        {"Boret'hu's Influence",
         [](SCardWorld& w, int id) {
             std::string error;
             EXPECT_TRUE(w.world.LoadCardSetData(&error)) << error;
             w.world.Kernel().SetupDeck(0, MakingDeckOf({CardId("Natural Defenses")}), 0);
             return MakingOnWorld(w, id);
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             const int airship = CardId("Dwarven Airship");
             const int defenses = CardId("Natural Defenses");
             CGroup* red = w.world.PlaceRecruits(0, {5, 5}, 2);
             CGroup* blue = w.world.PlaceRecruits(1, {1, 7}, 2);
             ASSERT_NE(PlayerCastOnGroup(w, airship, red, 0), nullptr);
             EXPECT_EQ(PeekDeckCards(w.world.Kernel(), 5), (std::vector<int>{defenses, airship}))
                 << "one copy for the group, at the bottom";
             EXPECT_EQ(w.world.Kernel().GetDeck().Peek(1).house, kHouseMaking);
             EXPECT_EQ(
                 w.world.Presenter().Texts(),
                 std::vector<std::string>{"Dwarven Airship has been added to the bottom of your deck."});
             ASSERT_NE(PlayerCastOnGroup(w, airship, blue, 1), nullptr);
             ASSERT_NE(w.OnGroup(airship, w.world.PlaceRecruits(0, {2, 2}, 1)), nullptr);
             EXPECT_EQ(PeekDeckCards(w.world.Kernel(), 5), (std::vector<int>{defenses, airship}))
                 << "the opponent's card and a forced cast";
             StartTurnOnWorld(w, 2);
             EXPECT_TRUE(card->IsDispelled());
             ASSERT_NE(PlayerCastOnGroup(w, airship, w.world.PlaceRecruits(0, {3, 7}, 1), 0), nullptr);
             EXPECT_EQ(PeekDeckCards(w.world.Kernel(), 5), (std::vector<int>{defenses, airship}));
         }},
        // A friendly group flies and passes every terrain; landing at a keep or town gives it ten turns
        // again,
        // also with three left;
        // when they run out the card shows, the spell goes and every minion of the group dies.
        {"Dwarven Airship",
         [](SCardWorld& w, int id) {
             CGroup* blue = w.world.PlaceRecruits(1, {1, 7}, 1);
             EXPECT_FALSE(MakingCanCast(w, id, blue, 0)) << "the opponent's group";
             EXPECT_TRUE(MakingCanCast(w, id, blue, 1));
             return w.OnGroup(id, w.world.PlaceRecruits(0, {5, 5}, 3));
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             for (YDCreature* m : SCardWorld::Minions(g))
                 for (const int walk :
                      {kWalkDesert, kWalkSwimming, kWalkClimbing, kWalkSwamp, kWalkFlame, kWalkFlying})
                     EXPECT_TRUE(m->QueryFlag(walk)) << "terrain ability " << walk;
             EXPECT_EQ(SCardWorld::Carriers(g, card->GetId()), 3);
             // Each minion's copy counts for itself.
             const auto turnsLeft = [&] {
                 std::vector<int> left;
                 for (YDCreature* m : SCardWorld::Minions(g))
                     left.push_back(m->FindSpell(card->GetId())->GetRemainingTurns());
                 return left;
             };
             StartTurnOnWorld(w, 7);
             EXPECT_EQ(turnsLeft(), std::vector<int>(3, 3));
             g->RaiseEventWithGroupSquare(ON_MOVE, g, w.world.Square(5, 6));
             EXPECT_EQ(turnsLeft(), std::vector<int>(3, 3)) << "no structure there";
             w.world.BuildStructure(1, {6, 6});
             g->RaiseEventWithGroupSquare(ON_MOVE, g, w.world.Square(6, 6));
             EXPECT_EQ(turnsLeft(), std::vector<int>(3, 10));
             StartTurnOnWorld(w, 9);
             EXPECT_EQ(MakingLiving(g), 3);
             CSpell* ship = g->GetFirstMinion()->FindSpell(card->GetId());
             TCountedRef<CSpell> keepShip(ship);
             StartTurnOnWorld(w);
             EXPECT_TRUE(ship->IsDispelled());
             EXPECT_EQ(SCardWorld::Carriers(g, card->GetId()), 0);
             EXPECT_EQ(MakingLiving(g), 0);
         }},
        // Each turn one random minion of the caster's recruit groups beside the armorer's gains one armor,
        // never twice; monster groups, the opponent's groups and groups further off get none.
        {"Field Armorer",
         [](SCardWorld& w, int id) {
             CGroup* own = w.world.PlaceRecruits(0, {5, 5}, 1);
             w.world.PlaceRecruits(0, {5, 6}, 2);
             w.world.PlaceGroup(0, {6, 5}, {Monster(3, 10)});
             w.world.PlaceRecruits(1, {4, 5}, 2);
             w.world.PlaceRecruits(0, {6, 6}, 1);
             YDCreature* theirs = w.world.Square(4, 5)->GetGroup()->GetFirstMinion();
             EXPECT_FALSE(MakingCanCast(w, id, theirs, 0)) << "the opponent's recruit";
             EXPECT_TRUE(MakingCanCast(w, id, theirs, 1));
             return w.OnMinion(id, own->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             const int armor = HelperId("Field Armorer");
             CGroup* beside = w.world.Square(5, 6)->GetGroup();
             const int bare = beside->GetFirstMinion()->GetArmor();
             for (int turn = 1; turn <= 3; ++turn) {
                 SCOPED_TRACE(turn);
                 StartTurnOnWorld(w);
                 EXPECT_EQ(SCardWorld::Carriers(beside, armor), std::min(turn, 2));
             }
             for (YDCreature* m : SCardWorld::Minions(beside)) {
                 EXPECT_EQ(SCardWorld::SpellsOf(m, armor), 1);
                 EXPECT_EQ(m->GetArmor(), bare + 1);
             }
             for (CPoint cell : {CPoint{5, 5}, CPoint{6, 5}, CPoint{4, 5}, CPoint{6, 6}})
                 EXPECT_EQ(SCardWorld::Carriers(w.world.Square(cell)->GetGroup(), armor), 0);
             CSpell* given = beside->GetFirstMinion()->FindSpell(armor);
             EXPECT_EQ(given->GetArtId(), CardId("Field Armorer"));
         }},
        // Beside a keep or town of the caster's a square becomes a mountain; elsewhere the card is refused.
        {"Natural Defenses",
         [](SCardWorld& w, int id) {
             w.world.BuildStructure(0, {5, 5});
             w.world.BuildStructure(1, {1, 1});
             EXPECT_EQ(w.OnSquare(id, {3, 7}), nullptr) << "no structure beside";
             EXPECT_EQ(w.OnSquare(id, {1, 2}), nullptr) << "beside the opponent's town";
             return w.OnSquare(id, {5, 6});
         },
         [](SCardWorld& w, CSpell*) {
             CSquare* square = w.world.Square(5, 6);
             EXPECT_EQ(square->GetTerrainOverride(), kTerrainMountain);
             EXPECT_EQ(SCardWorld::SpellsOf(square, kMakingMountainHelper), 1);
             ASSERT_NE(w.OnSquare(CardId("Natural Defenses"), {5, 6}), nullptr);
             EXPECT_EQ(SCardWorld::SpellsOf(square, kMakingMountainHelper), 1) << "already a mountain";
         }},
        // One more armor; cast by a spell it puts no copy into the hand.
        {"Pinnacle of Order",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 1);
             w.world.Kernel().GetHand().Clear();
             return w.OnMinion(id, g->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             YDCreature* m = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
             const int armored = m->GetArmor();
             EXPECT_EQ(MakingHandCount(w.world, card->GetId()), 0);
             card->Dispel();
             EXPECT_EQ(m->GetArmor(), armored - 1);
         }},
        // The caster's deck: the cards paid in one kind of mana first, the cards put on top merged first.
        {"Quantum Mechanic",
         [](SCardWorld& w, int id) {
             std::string error;
             EXPECT_TRUE(w.world.LoadCardSetData(&error)) << error;
             w.world.Kernel().SetupDeck(
                 0, MakingDeckOf({CardId("Dwarven Airship"), CardId("Natural Defenses")}), 0);
             w.world.Kernel().PushCardOnDeck(CardId("Quantum Mechanic"), 0);
             return MakingOnWorld(w, id);
         },
         [](SCardWorld& w, CSpell*) {
             EXPECT_EQ(PeekDeckCards(w.world.Kernel(), 5),
                       (std::vector<int>{CardId("Natural Defenses"), CardId("Quantum Mechanic"),
                                         CardId("Dwarven Airship")}));
         }},
        // Once a game, on the caster's town: a trained Making swordsman joins, carrying the hero helper.
        {"Theralda Glaivesforge",
         [](SCardWorld& w, int id) {
             w.world.BuildStructure(0, {5, 5}, kStructureTown);
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             YDCreature* hero = LoneMinionAt(w, 5, 5);
             ASSERT_NE(hero, nullptr);
             EXPECT_EQ(hero->GetHouse(), kHouseMakingBit);
             EXPECT_EQ(GetMinionClassCode(hero), kClassSwordsman);
             EXPECT_EQ(SCardWorld::SpellsOf(hero, HelperId("Theralda Glaivesforge")), 1);
             w.world.BuildStructure(0, {2, 2}, kStructureTown);
             EXPECT_FALSE(CardLetsIn(w, w.world.Square(2, 2), "Theralda Glaivesforge", 0)) << "a second one";
         }},
    };
    PlayCardScenarios(scenarios);
}

// Each client holds only its own deck: a Quantum Mechanic of either player reorders the deck of the client
// it runs on, so both decks end up partitioned; the pile drawn next joins the front first, and the order
// within the one-kind cards and within the others stays.
TEST(BraMakingCards, QuantumMechanicReordersTheDeckOnBothClients) {
    for (const bool localIsRed : {true, false}) {
        for (const int caster : {0, 1}) {
            SCOPED_TRACE(std::to_string(localIsRed) + " " + std::to_string(caster));
            SGameSpellsScope spells;
            CTestWorld world(localIsRed);
            std::string error;
            ASSERT_TRUE(world.LoadCardSetData(&error)) << error;
            // Two kinds: Appeal to Hope (1056), Dwarven Airship (1058); one kind: Natural Defenses (1060),
            // Mountain (85).
            world.Kernel().SetupDeck(kHouseMaking, MakingDeckOf({1056, 1060, 1058, 85}), 0);
            world.Kernel().PushCardOnDeck(1058, 0);
            world.Kernel().PushCardOnDeck(85, 0);
            ASSERT_NE(
                CastSpell(CreateSpellById(CardId("Quantum Mechanic"), world.Player(caster)), nullptr, 0),
                nullptr);
            EXPECT_EQ(PeekDeckCards(world.Kernel(), 10), (std::vector<int>{85, 1060, 85, 1058, 1056, 1058}));
            world.Kernel().PushCardOnDeck(1, 0);
            EXPECT_EQ(PeekDeckCards(world.Kernel(), 1), std::vector<int>{1})
                << "the pile drawn next is empty";
        }
    }
}

// The neutral player's Quantum Mechanic concerns neither deck.
TEST(BraMakingCards, QuantumMechanicOfTheNeutralPlayerMovesNothing) {
    SGameSpellsScope spells;
    CTestWorld world;
    std::string error;
    ASSERT_TRUE(world.LoadCardSetData(&error)) << error;
    world.Kernel().SetupDeck(kHouseMaking, MakingDeckOf({1056, 1060}), 0);
    CastSpell(CreateSpellById(CardId("Quantum Mechanic"), world.Neutral()), nullptr, 0);
    EXPECT_EQ(PeekDeckCards(world.Kernel(), 10), (std::vector<int>{1056, 1060}));
}

// Boret'hu's Influence of either player copies a card to its player's deck on that player's client only.
TEST(BraMakingCards, BorethusInfluenceCopiesOnThePlayersClientOnly) {
    for (const bool localIsRed : {true, false}) {
        SCOPED_TRACE(localIsRed);
        SGameSpellsScope spells;
        CTestWorld world(localIsRed);
        std::string error;
        ASSERT_TRUE(world.LoadCardSetData(&error)) << error;
        ASSERT_NE(CastSpell(CreateSpellById(CardId("Boret'hu's Influence"), world.Blue()), nullptr, 0),
                  nullptr);
        TCountedRef<CSpell> card(CreateSpellById(CardId("Dwarven Airship"), world.Red()));
        card->SetGame(&world.Game());
        ASSERT_NE(ExecuteOnGroup(card.Get(), world.PlaceRecruits(0, {5, 5}, 1), 0), nullptr);
        EXPECT_EQ(PeekDeckCards(world.Kernel(), 5),
                  localIsRed ? std::vector<int>{CardId("Dwarven Airship")} : std::vector<int>{});
        EXPECT_EQ(world.Presenter().Texts().size(), localIsRed ? 1u : 0u);
    }
}

// Once a game, on a keep or town of the caster's or nobody's with room: a trained Making swordsman at the end
// of the group, carrying the hero helper with the card's pictures.
TEST(BraMakingCards, TheraldaGlaivesforgeArrivesOnceAGame) {
    for (const SHeroArrivalCase& c : kHeroArrivalCases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        const int id = CardId("Theralda Glaivesforge");
        w.world.BuildStructure(c.owner, {5, 5}, kStructureTown);
        if (c.groupSize)
            w.world.PlaceRecruits(0, {5, 5}, c.groupSize);
        CSpell* card = w.OnSquare(id, {5, 5});
        CGroup* g = w.world.Square(5, 5)->GetGroup();
        if (!c.cast) {
            EXPECT_EQ(card, nullptr);
            EXPECT_FALSE(CardLetsIn(w, w.world.Square(5, 5), "Theralda Glaivesforge", 0));
            EXPECT_EQ(g ? g->GetSize() : 0, c.groupSize);
            EXPECT_FALSE(GetOneInSetHelper(w.world.Square(5, 5))->Contains(id));
            continue;
        }
        ASSERT_NE(card, nullptr);
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->GetSize(), c.groupSize + 1);
        YDCreature* hero = NewestMinion(g);
        EXPECT_EQ(hero->GetHouse(), kHouseMakingBit);
        EXPECT_EQ(GetMinionClassCode(hero), kClassSwordsman);
        EXPECT_EQ(hero->GetTrainingState(), 3);
        const int helper = HelperId("Theralda Glaivesforge");
        ASSERT_EQ(SCardWorld::SpellsOf(hero, helper), 1);
        EXPECT_EQ(hero->FindSpell(helper)->GetArtId(), id);
        EXPECT_EQ(RecruitTileFrom(hero, "nations\\making\\"), "nations\\heroes\\1063\\");
        EXPECT_TRUE(GetOneInSetHelper(g)->Contains(id));
        w.world.BuildStructure(0, {2, 2}, kStructureTown);
        w.world.BuildStructure(1, {6, 1}, kStructureTown);
        EXPECT_FALSE(CardLetsIn(w, w.world.Square(2, 2), "Theralda Glaivesforge", 0))
            << "a second one this game";
        EXPECT_FALSE(CardLetsIn(w, w.world.Square(6, 1), "Theralda Glaivesforge", 1)) << "by either player";
    }
}

// While the hero lives, on her player's client only, the cards of other houses that ask for Order or Will
// cost one less in each mana kind of their house, never below 0; Making cards and cards wholly in other
// kinds keep their cost; the costs come back when she goes.
TEST(BraMakingCards, TheraldaCutsCostsOnHerPlayersClientOnly) {
    const struct {
        const char* name;
        int cut; // the total when cut
    } cards[] = {
        {"Emancipation", 2}, // Hope: 3 Clarity, 1 Order -> 2, 0
        {"Sublimity", 2},    // Hope: 2 Clarity only
        {"Reaper", 0},       // Death: 1 Mystery, 1 Will -> 0, 0
        {"Sandstorm", 2},    // Death: 2 Mystery only
        {"Cadre", 2},        // Life: Clarity and World
        {"Domed City", 3},   // Making
    };
    for (const bool localIsRed : {true, false}) {
        SCOPED_TRACE(localIsRed);
        SGameSpellsScope spells;
        CTestWorld world(localIsRed);
        std::string error;
        ASSERT_TRUE(world.LoadCardSetData(&error)) << error;
        std::vector<TCountedRef<CSpell>> hand;
        std::vector<int> totals;
        for (const auto& c : cards) {
            hand.emplace_back(CreateSpellById(CardId(c.name), world.Red()));
            hand.back()->SetState(kSpellInHand);
            totals.push_back(hand.back()->GetCurrentCost().GetTotal());
            ASSERT_GT(totals.back(), 0) << c.name;
        }
        world.BuildStructure(0, {5, 5}, kStructureTown);
        ASSERT_NE(CastSpellOnSquare(CreateSpellById(CardId("Theralda Glaivesforge"), world.Red()),
                                    world.Square(5, 5), nullptr, 0),
                  nullptr);
        CSpell* hero =
            NewestMinion(world.Square(5, 5)->GetGroup())->FindSpell(HelperId("Theralda Glaivesforge"));
        ASSERT_NE(hero, nullptr);
        for (size_t i = 0; i < hand.size(); ++i) {
            SCOPED_TRACE(cards[i].name);
            const CSpellCost cost = hand[i]->GetCurrentCost();
            EXPECT_EQ(cost.GetTotal(), localIsRed ? cards[i].cut : totals[i]);
            for (ManaType kind = kManaOrder; kind <= kManaWorld; kind <<= 1)
                EXPECT_GE(cost.GetCost(kind), 0);
        }
        hero->Dispel();
        for (size_t i = 0; i < hand.size(); ++i)
            EXPECT_EQ(hand[i]->GetCurrentCost().GetTotal(), totals[i]) << cards[i].name;
    }
}

// Played from the hand, on the caster's client only, the card comes back with two tokens, costing one Order
// more.
TEST(BraMakingCards, PinnacleOfOrderComesBackWithOneMoreToken) {
    for (const bool localIsRed : {true, false}) {
        SCOPED_TRACE(localIsRed);
        SGameSpellsScope spells;
        CTestWorld world(localIsRed);
        std::string error;
        ASSERT_TRUE(world.LoadCardSetData(&error)) << error;
        const int id = CardId("Pinnacle of Order");
        world.Kernel().GetHand().Clear();
        CGroup* g = world.PlaceRecruits(0, {5, 5}, 1);
        TCountedRef<CSpell> card(CreateSpellById(id, world.Red()));
        card->SetGame(&world.Game());
        const int bare = g->GetFirstMinion()->GetArmor();
        ASSERT_NE(ExecuteOnMinion(card.Get(), g->GetFirstMinion(), 0), nullptr);
        EXPECT_EQ(g->GetFirstMinion()->GetArmor(), bare + 1);
        ASSERT_EQ(MakingHandCount(world, id), localIsRed ? 1 : 0);
        if (!localIsRed)
            continue;
        CSpell* copy = nullptr;
        for (int slot = 0; slot < CHand::kSize; ++slot)
            if (CSpell* held = world.Kernel().GetHand().GetAt(slot); held && held->GetId() == id)
                copy = held;
        ASSERT_NE(copy, nullptr);
        auto* tokens = dynamic_cast<IHasTokens*>(copy);
        ASSERT_NE(tokens, nullptr);
        EXPECT_EQ(tokens->GetTokens(), 2);
        EXPECT_EQ(copy->GetBaseCost().GetCost(kManaOrder), 2);
        EXPECT_EQ(copy->GetBaseCost().GetTotal(), 2);
    }
}

} // namespace
