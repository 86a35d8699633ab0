// The mind cards of the fourth set on the test world: one scenario each, with the edges that can go wrong.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/town.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/structure_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/owner_layers.h"
#include "kestrane/spells/_support/revhelper.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvdata/game_constants.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/spell_types.h"
#include "pombrel/ptdata/config_switches.h"

namespace {

constexpr int kBoardHop = 4128;
constexpr int kQuarrySide = 4210; // the hunted group's side of the Tindelhunden pact

CSpell* OnWorld(SCardWorld& w, int id, int player = 0) {
    return CastSpell(w.Card(id, player), nullptr, 0);
}

// Card enchantments laid on a minion as a player lays them (each stands for a card).
CSpell* MindCardSpellOn(SCardWorld& w, YDCreature* m, int id) {
    return CastSpellOnMinion(new CTestMinionSpell(w.world.Red(), id, nullptr), m, nullptr, 0);
}

int CardsShown(SCardWorld& w, int id) {
    int n = 0;
    for (const std::vector<int>& values : w.world.Presenter().ValuesOf("ShowSpellCard"))
        n += !values.empty() && values[0] == id ? 1 : 0;
    return n;
}

TEST(HelMindCards, EachCardPlaysAsItsRulesSay) {
    const SCardScenario scenarios[] = {
        // A summoning's monster group waits off the board for as long as Awaiting has left.
        {"Awaiting", [](SCardWorld& w, int id) { return OnWorld(w, id); },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             EXPECT_EQ(card->GetRemainingTurns(), 4);
             ASSERT_NE(w.OnSquare(CardId("Goldcaps"), {5, 5}, 1), nullptr);
             EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
             CSpell* hop = w.world.Square(5, 5)->FindSpell(kBoardHop);
             ASSERT_NE(hop, nullptr);
             EXPECT_EQ(hop->GetRemainingTurns(), 4);
             EXPECT_FALSE(hop->HasCard());
         }},
        // The target changes places with a minion of another player's recruit group; each serves the
        // group it joins.
        {"Ch'tai Exchange",
         [](SCardWorld& w, int id) {
             CGroup* own = w.world.PlaceRecruits(0, {5, 5}, 2);
             w.world.PlaceGroup(1, {8, 8}, {Archer(kHouseLifeBit)});
             return w.OnMinion(id, own->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* own = w.world.Square(5, 5)->GetGroup();
             CGroup* theirs = w.world.Square(8, 8)->GetGroup();
             ASSERT_EQ(own->GetSize(), 2);
             ASSERT_EQ(theirs->GetSize(), 1);
             YDCreature* newcomer = own->GetFirstMinion();
             EXPECT_EQ(newcomer->GetHouse(), kHouseLifeBit);
             EXPECT_EQ(newcomer->GetController(), w.world.Red());
             EXPECT_EQ(theirs->GetFirstMinion()->GetController(), w.world.Blue());
             EXPECT_NE(theirs->GetFirstMinion()->GetHouse(), kHouseLifeBit);
         }},
        // A swordsman's card; each minion it wounds gets one attack-cancelling helper, counted up on a second
        // blow; a blow that kills adds nothing.
        {"Flail of Sar'ul",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Archer(), Swordsman()});
             EXPECT_EQ(w.OnMinion(id, g->GetFirstMinion()), nullptr) << "an archer";
             return w.OnMinion(id, g->GetMinionAt(1));
         },
         [](SCardWorld& w, CSpell* card) {
             CGroup* foes = w.world.PlaceGroup(1, {5, 6}, {Monster(2, 20), Monster(2, 20)});
             const std::vector<YDCreature*> victims = SCardWorld::Minions(foes);
             card->OnDealDamage(victims[0], 2);
             card->OnDealDamage(victims[0], 2);
             ASSERT_EQ(SCardWorld::SpellsOf(victims[0], HCancelAttacks::kId), 1);
             EXPECT_EQ(dynamic_cast<HCancelAttacks*>(victims[0]->FindSpell(HCancelAttacks::kId))->GetCount(),
                       2);
             victims[1]->Kick(nullptr, nullptr, 3);
             card->OnDealDamage(victims[1], 20);
             EXPECT_EQ(SCardWorld::SpellsOf(victims[1], HCancelAttacks::kId), 0);
         }},
        // The square's group loses every card enchantment of its minions at once, the card shown once; a
        // group that enters later loses its own.
        {"Seal of Djai",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceRecruits(1, {5, 5}, 2);
             MindCardSpellOn(w, g->GetFirstMinion(), 4981);
             MindCardSpellOn(w, g->GetFirstMinion(), 4982);
             MindCardSpellOn(w, g->GetMinionAt(1), 4983);
             w.world.Presenter().ClearCalls();
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell* card) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             for (int id : {4981, 4982, 4983})
                 EXPECT_EQ(SCardWorld::Carriers(g, id), 0) << id;
             EXPECT_EQ(CardsShown(w, card->GetId()), 1);
             EXPECT_EQ(card->GetRemainingTurns(), 3);
             CGroup* late = w.world.PlaceRecruits(0, {5, 7}, 1);
             MindCardSpellOn(w, late->GetFirstMinion(), 4984);
             card->OnEnter(late, w.world.Square(5, 5));
             EXPECT_EQ(SCardWorld::Carriers(late, 4984), 0);
         }},
        // For the next turn a Mind caster's Will and Clarity income change places; the opponent's stays.
        {"Transubstantiation",
         [](SCardWorld& w, int id) {
             w.world.Red()->SetHouse(kHouseMind);
             w.world.Blue()->SetHouse(kHouseMind);
             return OnWorld(w, id);
         },
         [](SCardWorld& w, CSpell* card) {
             EXPECT_EQ(card->GetSpellType(), kSpellTypeConjuration);
             for (int player : {0, 1}) {
                 SCOPED_TRACE(player);
                 CSpellCost income;
                 income.AddCost(kManaWill, 3);
                 income.AddCost(kManaClarity, 1);
                 income.AddCost(kManaOrder, 2);
                 w.world.Kernel().GetWorldTarget()->RaiseEventWithPlayerCost(ALTER_MANA2,
                                                                             w.world.Player(player), &income);
                 EXPECT_EQ(income.GetCost(kManaWill), player == 0 ? 1 : 3);
                 EXPECT_EQ(income.GetCost(kManaClarity), player == 0 ? 3 : 1);
                 EXPECT_EQ(income.GetCost(kManaOrder), 2);
             }
         }},
        // The owner's Clarity from the town rises by the novices waiting there; nothing else changes.
        {"Usam University",
         [](SCardWorld& w, int id) {
             CRecruitFactory* town = w.world.Square(5, 5)->CreateTown(0);
             town->SetManaKind(kManaClarity);
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             CRecruitFactory* town = w.world.Square(5, 5)->GetStructure();
             CPlayer* red = w.world.Red();
             const int clarity = red->GetManaIncome(kManaClarity);
             const int will = red->GetManaIncome(kManaWill);
             const int blue = w.world.Blue()->GetManaIncome(kManaClarity);
             town->AddNovices(2, 0, false);
             ASSERT_EQ(town->GetNoviceCount(), 2);
             EXPECT_EQ(red->GetManaIncome(kManaClarity), clarity + 2);
             EXPECT_EQ(red->GetManaIncome(kManaWill), will);
             EXPECT_EQ(w.world.Blue()->GetManaIncome(kManaClarity), blue);
         }},
    };
    PlayCardScenarios(scenarios);
}

// A summoning led by a recruit is left alone; a monster group with two turns of Awaiting left waits two
// turns off the board and then comes back.
TEST(HelMindCards, AwaitingHoldsMonsterGroupsForItsRemainingTurns) {
    SCardWorld w;
    TCountedRef<CSpell> awaiting(OnWorld(w, CardId("Awaiting")));
    ASSERT_TRUE(awaiting);
    CGroup* recruits = w.world.PlaceRecruits(1, {3, 3}, 2);
    w.world.Square(3, 3)->RaiseEventWithSquare(ON_SUMMONING, w.world.Square(3, 3));
    EXPECT_EQ(w.world.Square(3, 3)->GetGroup(), recruits);
    EXPECT_EQ(w.world.Square(3, 3)->FindSpell(kBoardHop), nullptr);

    StartTurnOnWorld(w, 2);
    ASSERT_EQ(awaiting->GetRemainingTurns(), 2);
    ASSERT_NE(w.OnSquare(CardId("Goldcaps"), {5, 5}, 0), nullptr) << "the caster's own summoning too";
    EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
    StartTurnOnWorld(w);
    EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
    StartTurnOnWorld(w);
    ASSERT_NE(w.world.Square(5, 5)->GetGroup(), nullptr);
    EXPECT_EQ(w.world.Square(5, 5)->GetGroup()->GetSize(), 3);
    EXPECT_TRUE(awaiting->IsDispelled());
}

// A card that makes its partner monsters and binds them to its target finds them taken away by Awaiting at
// once: neither side is bound, so the target names no partner that could vanish unannounced.
TEST(HelMindCards, AwaitingLeavesAPactWithMonstersItTookAwayUnmade) {
    SCardWorld w;
    ASSERT_NE(OnWorld(w, CardId("Awaiting")), nullptr);
    CGroup* quarry = w.world.PlaceRecruits(1, {5, 5}, 1);
    ASSERT_NE(w.OnGroup(CardId("Tindelhunden"), quarry), nullptr);
    EXPECT_EQ(SCardWorld::Carriers(quarry, kQuarrySide), 0);
    quarry->GetFirstMinion()->Kick(nullptr, nullptr, 3);
    EXPECT_FALSE(GroupHasLivingMinion(quarry));
}

// A structure of the player with Bestiary on it, its trainees made while orders can change.
struct SBestiaryWorld {
    explicit SBestiaryWorld(bool localIsRed, int owner) : world(localIsRed) {
        std::string error;
        EXPECT_TRUE(world.LoadCardSetData(&error)) << error;
        options.SetOptions(kAllCardSetsMask);
        world.Game().SetOptions(&options);
        world.Square(5, 5)->CreateTown(owner);
        bestiary = TCountedRef<CSpell>(CastSpellOnSquare(
            CreateSpellById(CardId("Bestiary"), world.Player(owner)), world.Square(5, 5), nullptr, 0));
    }
    void Train(int created, int uncreated) {
        CGroup* g = world.PlaceRecruits(0, {5, 5}, created);
        const std::vector<YDCreature*> recruits = SCardWorld::Minions(g);
        for (int i = 0; i < created; ++i)
            world.Square(5, 5)->RaiseEventWithMinion(ON_CREATE_RECRUIT, recruits[static_cast<size_t>(i)]);
        for (int i = 0; i < uncreated; ++i)
            world.Square(5, 5)->RaiseEventWithMinion(ON_UNCREATE_RECRUIT, recruits[static_cast<size_t>(i)]);
        world.Square(5, 5)->RaiseEvent(ON_PRE_MOVE_PHASE);
    }
    ~SBestiaryWorld() { world.Game().SetOptions(nullptr); }
    SGameSpellsScope spells;
    CTestWorld world;
    SLocalManager_ options;
    TCountedRef<CSpell> bestiary;
};

// One summoning card a turn on the owner's deck however many trained, none when the only trainee was taken
// back; only the owner's client changes its deck, both draw alike; Bestiary stays.
TEST(HelMindCards, BestiaryPutsOneSummoningOnItsOwnersDeckPerTrainingTurn) {
    struct SCase {
        const char* name;
        bool localIsRed;
        int owner;
        int created;
        int uncreated;
        int cards;
    } cases[] = {
        {"three trained", true, 0, 3, 0, 1},
        {"one trained and taken back", true, 0, 1, 1, 0},
        {"the opponent's structure", true, 1, 3, 0, 0},
        {"seen from the owner's client", false, 1, 3, 0, 1},
    };
    std::vector<int> after;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SBestiaryWorld w(c.localIsRed, c.owner);
        ASSERT_TRUE(w.bestiary);
        w.world.Game().SeedRandom(77);
        w.Train(c.created, c.uncreated);
        const std::vector<int> deck = PeekDeckCards(w.world.Kernel(), 5);
        ASSERT_EQ(static_cast<int>(deck.size()), c.cards);
        for (int id : deck) {
            EXPECT_EQ(GetCardManager().GetCardDefn(id).GetSpellType(), kSpellTypeSummoning);
            const TCountedRef<CSpell> card(CreateSpellById(id, w.world.Red()));
            EXPECT_NE(card.Get(), nullptr) << "a card the game can make";
        }
        EXPECT_FALSE(w.bestiary->IsDispelled());
        if (c.cards == 1 || c.owner == 1)
            after.push_back(RandomIndex(w.world.Game(), 1000));
    }
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], after[1]) << "the opponent's client draws as the owner's does";
    EXPECT_EQ(after[1], after[2]);
}

// No candidate: the summons is answered by nobody, and said so; monsters of a recruit-led group are
// candidates.
TEST(HelMindCards, ChtaiExchangeNeedsAWillingGroup) {
    {
        SCardWorld w;
        CGroup* own = w.world.PlaceRecruits(0, {5, 5}, 2);
        CGroup* theirs = w.world.PlaceRecruits(1, {8, 8}, 2);
        STestSpellScript refuse;
        refuse.answers[ON_PLAN_RECRUIT_JOIN_GROUP] = 4;
        ASSERT_NE(CastTestHelper(theirs->GetFirstMinion(), 4985, &refuse), nullptr);
        w.world.PlaceGroup(1, {2, 8}, {Monster(2, 10), Swordsman()});
        ASSERT_NE(w.OnMinion(CardId("Ch'tai Exchange"), own->GetFirstMinion()), nullptr);
        EXPECT_EQ(w.world.Presenter().Texts(),
                  std::vector<std::string>{"No eligible recruits answered the Ch'tai's summons!"});
        EXPECT_EQ(w.world.Presenter().ValuesOf("ShowSpeech"), (std::vector<std::vector<int>>{{2, 20}}));
        EXPECT_EQ(own->GetSize(), 2);
    }
    // Either minion of the enemy group may come; over a few seeds the monster does.
    int monsterPicked = 0;
    for (uint32_t seed = 1; seed <= 6 && monsterPicked == 0; ++seed) {
        SCOPED_TRACE(seed);
        SCardWorld w;
        CGroup* mine = w.world.PlaceRecruits(0, {5, 5}, 1);
        CGroup* foes = w.world.PlaceGroup(1, {8, 8}, {Swordsman(), Monster(2, 10)});
        w.world.Game().SeedRandom(seed);
        ASSERT_NE(w.OnMinion(CardId("Ch'tai Exchange"), mine->GetFirstMinion()), nullptr);
        monsterPicked += mine->GetFirstMinion()->IsMonster() ? 1 : 0;
        EXPECT_EQ(foes->GetSize(), 2);
        EXPECT_EQ(mine->GetSize(), 1);
    }
    EXPECT_EQ(monsterPicked, 1);
}

// The target's group must have room, whoever casts the card: a full one refuses it, and nothing changes. The
// exchange is one for one, so a full group of the other side still gives its minion.
TEST(HelMindCards, ChtaiExchangeWithAFullGroup) {
    struct SCase {
        const char* what;
        int own;   // the size of the target's group
        int their; // the size of the other side's group
        bool fromHand;
        bool cast;
        bool exchanged;
    };
    const SCase cases[] = {
        {"room on both sides", 2, 2, true, true, true},
        {"the target's group full, from the hand", kMaxGroupSize, 2, true, false, false},
        {"the target's group full, cast by a spell", kMaxGroupSize, 2, false, false, false},
        {"the other group full", 2, kMaxGroupSize, true, true, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        CGroup* own = w.world.PlaceRecruits(0, {5, 5}, c.own);
        CGroup* theirs = w.world.PlaceGroup(1, {8, 8}, {});
        for (int i = 0; i < c.their; ++i)
            w.world.AddMinion(theirs, Archer(kHouseLifeBit));
        ASSERT_EQ(own->GetSize(), c.own);
        ASSERT_EQ(theirs->GetSize(), c.their);
        YDCreature* target = own->GetFirstMinion();
        const int id = CardId("Ch'tai Exchange");
        CSpell* card = c.fromHand ? PlayerCastOnMinion(w, id, target) : w.OnMinion(id, target);
        EXPECT_EQ(card != nullptr, c.cast);
        EXPECT_EQ(own->GetSize(), c.own);
        EXPECT_EQ(theirs->GetSize(), c.their);
        EXPECT_EQ(target->GetGroup(), c.exchanged ? theirs : own);
        int newcomers = 0;
        for (YDCreature* m : SCardWorld::Minions(own))
            newcomers += m->GetHouse() == kHouseLifeBit ? 1 : 0;
        EXPECT_EQ(newcomers, c.exchanged ? 1 : 0);
        EXPECT_TRUE(w.world.Presenter().Texts().empty()) << "nobody is told of no candidate";
    }
}

// The opponent's income of each kind, as the opponent's client knows it, sent to the caster; the caster's
// own client says nothing.
TEST(HelMindCards, FarseeingIsToldByTheOpponentsClient) {
    for (const bool localIsRed : {true, false}) {
        SCOPED_TRACE(localIsRed ? "red's client" : "blue's client");
        SGameSpellsScope spells;
        CTestWorld world(localIsRed);
        world.BuildStructure(1, {8, 8}, kStructureTown, 0)->SetManaKind(kManaClarity);
        TCountedRef<CSpell> card(CastSpell(CreateSpellById(CardId("Farseeing"), world.Red()), nullptr, 0));
        ASSERT_TRUE(card);
        if (localIsRed) {
            EXPECT_EQ(world.Presenter().Count("ShowSpeech"), 0);
            continue;
        }
        const int clarity = world.Blue()->GetManaIncome(kManaClarity);
        EXPECT_GT(clarity, 0);
        EXPECT_EQ(world.Presenter().Texts(),
                  std::vector<std::string>{"0 Order, 0 Strife, " + std::to_string(clarity) +
                                           " Clarity, 0 Mystery, 0 Will, 0 World."});
        EXPECT_EQ(world.Presenter().ValuesOf("ShowSpeech"), (std::vector<std::vector<int>>{{4, 8}}));
    }
}

// Each copy of the archers' card hurts one living enemy minion for 2 as the battle begins; the card shows
// once; a group whose minions are all dead is never struck.
TEST(HelMindCards, ForesightStrikesOnceForEachArcherAsTheBattleBegins) {
    SCardWorld w;
    CGroup* archers = w.world.PlaceGroup(0, {5, 5}, {Archer(), Archer()});
    CSpell* card = w.OnGroup(CardId("Foresight"), archers);
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(SCardWorld::Carriers(archers, CardId("Foresight")), 2);
    CGroup* foes = w.world.PlaceGroup(1, {5, 6}, {Monster(2, 20), Monster(2, 20), Monster(2, 20)});
    w.world.Presenter().ClearCalls();
    SCardWorld::BeginCombat(archers, foes);
    int wounds = 0;
    for (int n : SCardWorld::Wounds(foes))
        wounds += n;
    EXPECT_EQ(wounds, 4);
    EXPECT_EQ(CardsShown(w, CardId("Foresight")), 1);
    SCardWorld::EndCombat(archers, foes);

    CGroup* swordsmen = w.world.PlaceGroup(0, {2, 2}, {Swordsman()});
    EXPECT_EQ(w.OnGroup(CardId("Foresight"), swordsmen), nullptr) << "archers only";
}

// Teleportation's structure: fresh trainees of its owner at his other towns come to it with their group;
// those at his keep and at another player's town stay; a group already there takes them in; one per player.
TEST(HelMindCards, TeleportationBringsTheOwnersTraineesFromHisTowns) {
    for (const bool occupied : {false, true}) {
        SCOPED_TRACE(occupied ? "a group stands on the structure" : "the structure is free");
        SCardWorld w;
        CSquare* home = w.world.Square(5, 5);
        home->CreateTown(0);
        w.world.Square(8, 8)->CreateTown(0);
        w.world.Square(2, 8)->CreateTown(1);
        w.world.BuildStructure(0, {8, 2}, kStructureKeep);
        TCountedRef<CSpell> card(w.OnSquare(CardId("Teleportation"), {5, 5}));
        ASSERT_TRUE(card);
        TCountedRef<CSpell> second(w.Card(CardId("Teleportation")));
        second->SetGame(&w.world.Game());
        EXPECT_EQ(ExecuteOnSquare(second.Get(), w.world.Square(8, 8), 0), nullptr) << "one per player";
        CGroup* waiting = occupied ? w.world.PlaceRecruits(0, {5, 5}, 1) : nullptr;
        CGroup* town = w.world.PlaceRecruits(0, {8, 8}, 2);
        CGroup* keep = w.world.PlaceRecruits(0, {8, 2}, 1);
        CGroup* foreign = w.world.PlaceRecruits(0, {2, 8}, 1);
        for (CGroup* g : {town, keep, foreign})
            for (YDCreature* m : SCardWorld::Minions(g))
                g->GetSquare()->RaiseEventWithMinion(ON_CREATE_RECRUIT, m);
        w.world.Kernel().GetWorldTarget()->RaiseEvent(ON_PRE_MOVE_PHASE);
        EXPECT_EQ(w.world.Square(8, 8)->GetGroup(), nullptr);
        ASSERT_NE(home->GetGroup(), nullptr);
        EXPECT_EQ(home->GetGroup()->GetSize(), occupied ? 3 : 2);
        if (occupied) {
            EXPECT_EQ(home->GetGroup(), waiting);
        }
        EXPECT_EQ(w.world.Square(8, 2)->GetGroup(), keep);
        EXPECT_EQ(w.world.Square(2, 8)->GetGroup(), foreign);
        EXPECT_FALSE(card->IsDispelled());
    }
}

// The one group the neutral player has on the board, or null.
CGroup* NeutralGroup(CTestWorld& world) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (CSquare* square = world.Square(x, y))
                if (CGroup* g = square->GetGroup(); g && g->GetController() == world.Neutral())
                    return g;
    return nullptr;
}

// A world where the random card pools hold every card set's cards.
struct SNarhuhaWorld {
    explicit SNarhuhaWorld(bool localIsRed = true) : world(localIsRed) {
        std::string error;
        EXPECT_TRUE(world.LoadCardSetData(&error)) << error;
        options.SetOptions(kAllCardSetsMask);
        world.Game().SetOptions(&options);
    }
    ~SNarhuhaWorld() { world.Game().SetOptions(nullptr); }
    CSpell* Cast(int player) {
        return CastSpell(CreateSpellById(CardId("Narh'u'ha"), world.Player(player)), nullptr, 0);
    }
    SGameSpellsScope spells;
    CTestWorld world;
    SLocalManager_ options;
};

// A trained neutral Mind archer of the bowyers, under the computer's command, drawn as its card's monster.
TEST(HelMindCards, NarhuhaIsANeutralBowyerUnderTheComputer) {
    SNarhuhaWorld w;
    ASSERT_NE(w.Cast(0), nullptr);
    CGroup* group = NeutralGroup(w.world);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetSize(), 1);
    YDCreature* archer = group->GetFirstMinion();
    EXPECT_EQ(archer->GetHouse(), kHouseMindBit);
    EXPECT_EQ(GetMinionClassCode(archer), kClassArcher);
    EXPECT_EQ(archer->GetTrainingState(), 3);
    CSpell* helper = archer->FindSpell(HelperId("Narh'u'ha"));
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->GetNameId(), CardId("Narh'u'ha"));
    CSpell* bowyer = archer->FindSpell(4130);
    ASSERT_NE(bowyer, nullptr);
    EXPECT_EQ(bowyer->GetArtId(), CardId("Master Bowyer"));
    EXPECT_EQ(bowyer->GetCost().GetTotal(), 4);
    EXPECT_NE(archer->FindSpell(CardId("Kumatru Archer")), nullptr);
    EXPECT_NE(archer->FindSpell(CardId("Mirrored Armor")), nullptr);
    EXPECT_EQ(SCardWorld::Carriers(group, HInstallBot::kId), 1);
    EXPECT_EQ(RecruitTileFrom(archer, "nations\\mind\\"), "nations\\narhuha\\");
    std::string picture = "nations\\mind";
    archer->RaiseEventWithText(ALTER_GROUP_BMP_STRING, &picture);
    EXPECT_EQ(picture, "monsters\\891\\891");
    EXPECT_EQ(archer->RaiseEvent(ON_PLAN_RECRUIT_JOIN_GROUP), kWalkRefuse) << "alone in its group";
}

// While an archer carries the helper, a second Narh'u'ha of either player is refused (3) with the marker's
// name; once the archer is gone the card may be cast again.
TEST(HelMindCards, NarhuhaIsRefusedWhileItsArcherLives) {
    SNarhuhaWorld w;
    ASSERT_NE(w.Cast(0), nullptr);
    CSpell* marker = w.world.Kernel().GetWorldTarget()->FindSpell(4265);
    ASSERT_NE(marker, nullptr);
    for (int player : {0, 1}) {
        SCOPED_TRACE(player);
        TCountedRef<CSpell> again(CreateSpellById(CardId("Narh'u'ha"), w.world.Player(player)));
        again->SetGame(&w.world.Game());
        CStringList reasons;
        EXPECT_EQ(marker->OnAllowEnchant(again.Get(), &reasons), kWalkStrongRefuse);
        EXPECT_EQ(reasons.size(), 1u);
        SCastVerdict verdict;
        EXPECT_FALSE(w.world.Kernel().GetWorldTarget()->IC(again.Get(), 0, &verdict));
    }
    NeutralGroup(w.world)->GetFirstMinion()->Kick(nullptr, nullptr, 3);
    EXPECT_EQ(w.world.Kernel().GetWorldTarget()->FindSpell(4265), nullptr);
    TCountedRef<CSpell> later(CreateSpellById(CardId("Narh'u'ha"), w.world.Blue()));
    later->SetGame(&w.world.Game());
    SCastVerdict verdict;
    EXPECT_TRUE(w.world.Kernel().GetWorldTarget()->IC(later.Get(), 0, &verdict)) << verdict.text;
}

// A card played at the archer is refused and its caster finds a card of the same total cost on top of his
// deck; only his own client changes its deck, both clients draw alike. A forced cast passes.
TEST(HelMindCards, NarhuhaSendsARefusedSpellsCasterACardOfItsCost) {
    std::vector<int> after;
    for (const bool localIsRed : {true, false}) {
        SCOPED_TRACE(localIsRed ? "red's client" : "blue's client");
        SNarhuhaWorld w(localIsRed);
        ASSERT_NE(w.Cast(1), nullptr);
        YDCreature* archer = NeutralGroup(w.world)->GetFirstMinion();
        CSpell* helper = archer->FindSpell(HelperId("Narh'u'ha"));
        TCountedRef<CSpell> arrow(CreateSpellById(CardId("Straight Arrow"), w.world.Red()));
        arrow->SetGame(&w.world.Game());
        arrow->SetState(kSpellPlayed);
        const int total = arrow->GetCurrentCost().GetTotal();
        ASSERT_GT(total, 0);
        w.world.Game().SeedRandom(31);
        CStringList reasons;
        EXPECT_EQ(helper->OnAllowEnchant(arrow.Get(), &reasons), kWalkRefuse);
        EXPECT_EQ(reasons, CStringList{helper->GetName()});
        const std::vector<int> deck = PeekDeckCards(w.world.Kernel(), 5);
        if (localIsRed) {
            ASSERT_EQ(deck.size(), 1u);
            EXPECT_EQ(GetCardManager().GetSpellCost(deck[0]).GetTotal(), total);
        } else {
            EXPECT_TRUE(deck.empty());
        }
        after.push_back(RandomIndex(w.world.Game(), 1000));
        arrow->SetState(kSpellInHand);
        CStringList none;
        EXPECT_EQ(helper->OnAllowEnchant(arrow.Get(), &none), kWalkNeutral) << "a card not played";
        EXPECT_NE(
            CastSpellOnMinion(CreateSpellById(CardId("Straight Arrow"), w.world.Red()), archer, nullptr, 0),
            nullptr)
            << "a forced cast";
    }
    EXPECT_EQ(after[0], after[1]);
}

} // namespace
