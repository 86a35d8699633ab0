// The hope cards of the fourth set on the test world: one scenario each, with the edges that can go wrong.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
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
#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/headless/orders_driver.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/aldren/card_lockstep_testing.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "mirovane/mvutilities/randomizer.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/rarity.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"
#include "platform/loop/presenter.h"

namespace {

constexpr int kHopeTestGroupSpell = 4991;

SMinionSpec SturdySwordsman(int houseBit = kHouseHopeBit) {
    SMinionSpec spec = Swordsman(houseBit);
    spec.stats.m_maxHitPoints = 30;
    return spec;
}

int SpellsOn(const CSpellTarget* target) {
    int n = 0;
    for (CSpellNode* node = target->GetFirstSpellNode(true); node; node = node->GetNext(true, true))
        ++n;
    return n;
}

// A group spell whose copies keep its cost (a card's copies read theirs from the card data).
class CCostlyGroupSpell final : public CTestGroupSpell {
public:
    using CTestGroupSpell::CTestGroupSpell;
    CSpell* Clone() override {
        auto* copy = new CCostlyGroupSpell(GetController(), m_id, m_script);
        copy->SetInfectiousFlag(GetInfectiousFlag());
        copy->SetCost(GetCost());
        return copy;
    }
};

// A Hope group spell that stands for a card, with a cost; not yet cast.
CSpell* HostileGroupSpell(SCardWorld& w, int player, int order, int clarity) {
    auto* spell = new CCostlyGroupSpell(w.world.Player(player), kHopeTestGroupSpell, nullptr);
    spell->SetGame(&w.world.Game());
    spell->SetTargetType(kTargetRecruitGroup);
    CSpellCost cost;
    cost.SetForHouse(kHouseHope, clarity, order, kRarityCommon);
    spell->SetCost(cost);
    return spell;
}

const SCardScenario kHopeScenarios[] = {
    {"Emancipation",
     [](SCardWorld& w, int id) {
         w.world.PlaceGroup(0, {2, 2}, {Monster(1, 5), Monster(1, 5)});
         w.world.PlaceRecruits(0, {3, 3}, 2);
         w.world.PlaceGroup(1, {8, 8}, {Monster(1, 5)});
         w.world.PlaceGroup(2, {7, 7}, {Monster(1, 5)});
         // A monster group one of whose minions is free already is passed over.
         CGroup* freed = w.world.PlaceGroup(1, {6, 6}, {Monster(1, 5), Monster(1, 5)});
         CastTestHelper(NewestMinion(freed), HelperId("Emancipation"), nullptr);
         return CastSpell(w.Card(id), nullptr, 0);
     },
     [](SCardWorld& w, CSpell*) {
         const int freedom = HelperId("Emancipation");
         for (const CPoint cell : {CPoint{2, 2}, CPoint{8, 8}, CPoint{7, 7}}) {
             CGroup* g = w.world.Square(cell)->GetGroup();
             EXPECT_EQ(g->GetController(), w.world.Neutral()) << cell.x;
             EXPECT_EQ(SCardWorld::Carriers(g, freedom), g->GetSize()) << cell.x;
         }
         EXPECT_EQ(w.world.Square(3, 3)->GetGroup()->GetController(), w.world.Red());
         EXPECT_EQ(SCardWorld::Carriers(w.world.Square(3, 3)->GetGroup(), freedom), 0);
         CGroup* freed = w.world.Square(6, 6)->GetGroup();
         EXPECT_EQ(SCardWorld::Carriers(freed, freedom), 1);
         EXPECT_EQ(freed->GetController(), w.world.Blue());
     }},
    {"Empathy",
     [](SCardWorld& w, int id) {
         CGroup* g = w.world.PlaceGroup(0, {4, 4}, {SturdySwordsman(), SturdySwordsman()});
         return w.OnMinion(id, g->GetFirstMinion());
     },
     [](SCardWorld& w, CSpell*) {
         CGroup* g = w.world.Square(4, 4)->GetGroup();
         EXPECT_EQ(SCardWorld::Carriers(g, 4304), 2);
         TCountedRef<CSpell> hostile(HostileGroupSpell(w, 1, 3, 2));
         EXPECT_EQ(ExecuteOnGroup(hostile.Get(), g, 0), nullptr);
         EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{5, 0}));
     }},
    {"Hand of Zana",
     [](SCardWorld& w, int id) {
         w.world.PlaceRecruits(0, {3, 3}, 1);
         w.world.PlaceRecruits(1, {7, 7}, 1);
         return CastSpell(w.Card(id), nullptr, 0);
     },
     [](SCardWorld& w, CSpell* card) {
         EXPECT_TRUE(Flies(w.world.Square(3, 3)->GetGroup()->GetFirstMinion()));
         EXPECT_FALSE(Flies(w.world.Square(7, 7)->GetGroup()->GetFirstMinion()));
         EXPECT_EQ(card->GetRemainingTurns(), card->GetCost().GetTotal());
     }},
    {"Illender",
     [](SCardWorld& w, int id) {
         SetSquareTerrain(w.world.Square(6, 6), kTerrainVolcano, w.world.Neutral(), 0, false);
         return w.OnSquare(id, {6, 6});
     },
     [](SCardWorld& w, CSpell*) { EXPECT_EQ(w.world.Square(6, 6)->GetTerrainOverride(), kTerrainMountain); }},
    {"Perfection",
     [](SCardWorld& w, int id) {
         w.world.BuildStructure(0, {5, 5});
         return w.OnSquare(id, {5, 5});
     },
     [](SCardWorld& w, CSpell*) {
         TCountedRef<CSpell> later(w.Card(CardId("Sublimity")));
         later->SetGame(&w.world.Game());
         EXPECT_EQ(ExecuteOnSquare(later.Get(), w.world.Square(5, 5), 0), nullptr);
     }},
    {"Sublimity",
     [](SCardWorld& w, int id) {
         w.world.Red()->SetHouse(kHouseHope);
         w.world.BuildStructure(0, {5, 5});
         w.world.PlaceRecruits(0, {5, 5}, 3);
         return w.OnSquare(id, {5, 5});
     },
     [](SCardWorld& w, CSpell* card) {
         w.world.Red()->RaiseEvent(ON_ALL_COMBAT_OVER);
         EXPECT_EQ(card->GetQuantity(), 3);
         int clarity = 2;
         w.world.Square(5, 5)->RaiseEventWithPlayerValueNumber(ALTER_MANA, w.world.Red(), &clarity,
                                                               kManaClarity);
         EXPECT_EQ(clarity, 5);
     }},
    {"Deva's Quiver",
     [](SCardWorld& w, int id) {
         return w.OnMinion(id, w.world.PlaceGroup(0, {4, 4}, {Archer()})->GetFirstMinion());
     },
     [](SCardWorld& w, CSpell*) {
         YDCreature* archer = w.world.Square(4, 4)->GetGroup()->GetFirstMinion();
         const CritterStats plain = RecruitStats(2, Archer().stats.m_house);
         EXPECT_EQ(archer->GetMissileDamage(), plain.m_missile + 2);
         EXPECT_EQ(archer->GetLevel(), plain.m_level + 1);
     }},
    {"Vale of Peace",
     [](SCardWorld& w, int id) {
         w.world.BuildStructure(0, {5, 5});
         return w.OnSquare(id, {5, 5});
     },
     [](SCardWorld& w, CSpell*) {
         int squares = 0;
         for (int x = 0; x < 12; ++x)
             for (int y = 0; y < 12; ++y)
                 if (CSquare* s = w.world.Square(x, y))
                     squares += s->FindSpell(HelperId("Vale of Peace")) ? 1 : 0;
         EXPECT_GT(squares, 0);
         EXPECT_EQ(w.world.Square(5, 5)->FindSpell(HelperId("Vale of Peace")), nullptr)
             << "not the structure";
     }},
    {"Volunteers", [](SCardWorld& w, int id) { return CastSpell(w.Card(id), nullptr, 0); },
     [](SCardWorld& w, CSpell* card) {
         CGroup* g = w.world.PlaceRecruits(1, {4, 4}, 1);
         w.world.Square(4, 4)->RaiseEventWithMinion(ON_CREATE_RECRUIT, g->GetFirstMinion());
         w.world.Kernel().GetWorldTarget()->RaiseEvent(ON_PRE_MOVE_PHASE);
         ASSERT_EQ(g->GetSize(), 2);
         EXPECT_TRUE(MinionIsKind(NewestMinion(g), kHouseHopeBit, kClassArcher));
         EXPECT_EQ(card->GetRemainingTurns(), 3);
     }},
    {"Zana's Champion",
     [](SCardWorld& w, int id) {
         w.world.BuildStructure(0, {5, 5});
         return w.OnSquare(id, {5, 5});
     },
     [](SCardWorld& w, CSpell*) {
         CGroup* g = w.world.Square(5, 5)->GetGroup();
         ASSERT_NE(g, nullptr);
         YDCreature* champion = g->GetFirstMinion();
         EXPECT_TRUE(MinionIsKind(champion, kHouseHopeBit, kClassSwordsman));
         EXPECT_NE(champion->FindSpell(HelperId("Zana's Champion")), nullptr);
         EXPECT_EQ(w.world.Square(5, 5)->GetStructure(), nullptr);
     }},
};

TEST(HelHopeCards, EachCardOnTheTestWorld) {
    PlayCardScenarios(kHopeScenarios);
}

// A card lasts as many turns as its cost adds up to; one that costs nothing still takes effect for the turn
// it is cast in and ends at the next turn's start.
TEST(HelHopeCards, HandOfZanaLastsItsCostInTurns) {
    struct SCase {
        int clarity;
        int order;
        int turns;
    };
    for (const SCase c : {SCase{3, 1, 4}, SCase{1, 0, 1}, SCase{0, 0, 0}, SCase{6, 4, 10}}) {
        SCOPED_TRACE(c.turns);
        SCardWorld w;
        YDCreature* red = w.world.PlaceRecruits(0, {3, 3}, 1)->GetFirstMinion();
        TCountedRef<CSpell> card(w.Card(CardId("Hand of Zana")));
        CSpellCost cost;
        cost.SetForHouse(kHouseHope, c.clarity, c.order, kRarityRare);
        card->SetCost(cost);
        ASSERT_TRUE(CastSpell(card.Get(), nullptr, 0));
        EXPECT_TRUE(Flies(red));
        for (int turn = 1; turn < c.turns; ++turn) {
            StartTurnOnWorld(w);
            EXPECT_TRUE(card->IsInPlay()) << turn;
        }
        StartTurnOnWorld(w);
        EXPECT_TRUE(card->IsDispelled());
        EXPECT_FALSE(Flies(red));
    }
}

// The whole table: each ruined terrain one step back, every other terrain left as it is.
TEST(HelHopeCards, IllenderRestoresByItsTable) {
    struct SCase {
        int before;
        int after;
    };
    const SCase cases[] = {
        {kTerrainPlains, kTerrainPlains},
        {kTerrainForest, kTerrainForest},
        {kTerrainWater, kTerrainWater},
        {kTerrainMountain, kTerrainMountain},
        {kTerrainDesert, kTerrainBarren},
        {kTerrainVolcano, kTerrainMountain},
        {kTerrainVoid, kTerrainBarren},
        {kTerrainSwamp, kTerrainForest},
        {kTerrainWhirlpool, kTerrainWhirlpool},
        {kTerrainGlobe, kTerrainGlobe},
        {kTerrainIce, kTerrainIce},
        {kTerrainLava, kTerrainBarren},
        {kTerrainBarren, kTerrainPlains},
        {kTerrainNone, kTerrainPlains},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.before);
        SCardWorld w;
        CSquare* square = w.world.Square(6, 6);
        if (c.before != kTerrainNone) {
            ASSERT_TRUE(CastSpellOnSquare(new CTestTerrainSpell(w.world.Neutral(), 4992, c.before), square,
                                          nullptr, kCastForced));
        }
        const int spells = SpellsOn(square);
        w.OnSquare(CardId("Illender"), {6, 6});
        EXPECT_EQ(square->GetTerrainOverride(), c.after);
        if (c.after == c.before || c.before == kTerrainNone) {
            EXPECT_EQ(SpellsOn(square), spells) << "nothing cast";
        }
        // A second card restores by the same table.
        w.OnSquare(CardId("Illender"), {6, 6});
        EXPECT_EQ(square->GetTerrainOverride(), c.after == kTerrainBarren ? kTerrainPlains : c.after);
    }
}

// In the hand its first costed kind climbs at each of its owner's turns and wraps from 10 to 1.
TEST(HelHopeCards, HandOfZanaRevolvesInTheHand) {
    SCardWorld w;
    TCountedRef<CSpell> card(w.Card(CardId("Hand of Zana")));
    CSpellCost cost;
    cost.SetForHouse(kHouseHope, 2, 10, kRarityRare); // Order comes before Clarity
    card->SetCost(cost);
    EXPECT_TRUE(card->UpdateCostInHand());
    EXPECT_EQ(card->GetCost().GetCost(kManaOrder), 1);
    EXPECT_EQ(card->GetCost().GetCost(kManaClarity), 2);
    EXPECT_EQ(card->GetRemainingTurns(), 3);
}

// The cost revolves in its owner's hand only: a card drawn from the deck after those turns comes with its
// printed cost, and a card in play keeps the cost it was cast with, and so the turns it lasts.
TEST(HelHopeCards, HandOfZanaRevolvesOnlyInTheHand) {
    enum EWhere { kInTheHand, kInTheDeck, kInPlay };
    struct SCase {
        const char* what;
        EWhere where;
        int climbed; // by how much the first costed kind has climbed after two turns
    };
    const SCase cases[] = {
        {"in the hand", kInTheHand, 2},
        {"in the deck", kInTheDeck, 0},
        {"in play", kInPlay, 0},
    };
    constexpr int kTurns = 2;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        std::string error;
        ASSERT_TRUE(w.world.LoadCardSetData(&error)) << error;
        CTestKernel& kernel = w.world.Kernel();
        CPlayer* local = kernel.GetLocalPlayer();
        ASSERT_EQ(local, w.world.Red());
        const int id = CardId("Hand of Zana");
        const CSpellCost printed = GetCardManager().GetSpellCost(id);
        const ManaType kind = printed.GetFirstManaType();
        ASSERT_NE(kind, kNoMana);
        kernel.ClearHand(nullptr);
        TCountedRef<CSpell> card;
        int turnsLeft = 0;
        if (c.where == kInTheHand) {
            card = kernel.AddCardToHand(local, id, 0);
        } else if (c.where == kInTheDeck) {
            kernel.SetupDeck(kHouseHope, {{id, 0}}, 0);
        } else {
            CSpell* cast = w.Card(id);
            cast->SetCost(printed);
            card = CastSpell(cast, nullptr, 0);
            ASSERT_TRUE(card);
            turnsLeft = card->GetRemainingTurns();
            ASSERT_EQ(turnsLeft, printed.GetTotal());
        }
        for (int turn = 0; turn < kTurns; ++turn)
            local->BeginTurn();
        if (c.where == kInTheDeck) {
            kernel.SetHandMode(true);
            kernel.RefillHand();
            card = kernel.GetHand().GetAt(0);
        }
        ASSERT_TRUE(card);
        ASSERT_EQ(card->GetId(), id);
        EXPECT_EQ(card->GetCost().GetCost(kind), printed.GetCost(kind) + c.climbed);
        EXPECT_EQ(card->GetCost().GetTotal(), printed.GetTotal() + c.climbed);
        if (c.where == kInPlay) {
            EXPECT_EQ(card->GetRemainingTurns(), turnsLeft);
        }
    }
}

// Only the group spells of another player, while they are being played, are turned away; their whole cost
// hurts the Empathy recruit once, however many minions refused them.
TEST(HelHopeCards, EmpathyAbsorbsHostileGroupSpells) {
    struct SCase {
        const char* what;
        int caster;
        bool groupSpell;
        bool refused;
    };
    const SCase cases[] = {
        {"the opponent's group spell", 1, true, true},
        {"the group's own controller's group spell", 0, true, false},
        {"the opponent's minion spell", 1, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        CGroup* g = w.world.PlaceGroup(0, {4, 4}, {SturdySwordsman(), SturdySwordsman(), SturdySwordsman()});
        ASSERT_NE(w.OnMinion(CardId("Empathy"), g->GetFirstMinion()), nullptr);
        CSpell* cast = nullptr;
        if (c.groupSpell) {
            TCountedRef<CSpell> spell(HostileGroupSpell(w, c.caster, 3, 2));
            cast = ExecuteOnGroup(spell.Get(), g, 0);
        } else {
            auto* spell = new CTestMinionSpell(w.world.Player(c.caster), kHopeTestGroupSpell, nullptr);
            spell->SetGame(&w.world.Game());
            CSpellCost cost;
            cost.SetForHouse(kHouseHope, 4, 0, kRarityCommon);
            spell->SetCost(cost);
            TCountedRef<CSpell> keep(spell);
            cast = ExecuteOnMinion(spell, NewestMinion(g), 0);
        }
        EXPECT_EQ(cast == nullptr, c.refused);
        EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{c.refused ? 5 : 0, 0, 0}));
    }

    // A spell not being played (in a hand, in play) is let through by the ward itself.
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(0, {4, 4}, {SturdySwordsman(), SturdySwordsman()});
    ASSERT_NE(w.OnMinion(CardId("Empathy"), g->GetFirstMinion()), nullptr);
    CSpell* ward = NewestMinion(g)->FindSpell(4304);
    ASSERT_NE(ward, nullptr);
    TCountedRef<CSpell> hostile(HostileGroupSpell(w, 1, 3, 2));
    hostile->SetCreature(NewestMinion(g));
    for (const int state : {1, 8}) {
        hostile->SetState(state);
        CStringList reasons;
        EXPECT_EQ(ward->OnAllowEnchant(hostile.Get(), &reasons), kWalkNeutral) << state;
    }
    hostile->SetState(2);
    CStringList reasons;
    EXPECT_EQ(ward->OnAllowEnchant(hostile.Get(), &reasons), kWalkRefuse);
    EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{5, 0})) << "refused on the last minion";
    hostile->SetCreature(g->GetFirstMinion());
    EXPECT_EQ(ward->OnAllowEnchant(hostile.Get(), &reasons), kWalkRefuse);
    EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{5, 0})) << "not the last minion: no damage";
}

// The structure's other card enchantments go, the colony and the other card's helper stay; afterwards no
// structure card is cast there, the caster's own or the opponent's.
TEST(HelHopeCards, PerfectionKeepsOnlyTheColonyAndTheFellowHelper) {
    SCardWorld w;
    w.world.BuildStructure(0, {5, 5});
    CSquare* square = w.world.Square(5, 5);
    struct SPut {
        int id;
        bool stays;
    };
    const SPut puts[] = {{4971, false}, {kColonyHelper, true}, {4219, true}};
    std::vector<TCountedRef<CSpell>> spells;
    for (const SPut& p : puts) {
        auto* spell = new CTestStructureSpell(w.world.Player(p.id == 4971 ? 1 : 0), p.id, nullptr);
        spells.emplace_back(CastSpellOnSquare(spell, square, nullptr, 1));
        ASSERT_TRUE(spells.back());
    }
    ASSERT_NE(w.OnSquare(CardId("Perfection"), {5, 5}), nullptr);
    for (size_t i = 0; i < std::size(puts); ++i)
        EXPECT_EQ(square->FindSpell(puts[i].id) != nullptr, puts[i].stays) << puts[i].id;
    for (const int player : {0, 1}) {
        TCountedRef<CSpell> vale(w.Card(CardId("Vale of Peace"), player));
        vale->SetGame(&w.world.Game());
        EXPECT_EQ(ExecuteOnSquare(vale.Get(), square, 0), nullptr) << player;
    }
}

// At each end of combat the quantity follows the minions standing there and each pays two maximum hit
// points more; with nobody there the spell ends.
TEST(HelHopeCards, SublimityTakesItsTollEveryTurn) {
    SCardWorld w;
    w.world.Red()->SetHouse(kHouseHope);
    w.world.BuildStructure(0, {5, 5});
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {SturdySwordsman(), SturdySwordsman(), SturdySwordsman()});
    TCountedRef<CSpell> card(w.OnSquare(CardId("Sublimity"), {5, 5}));
    ASSERT_TRUE(card);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        w.world.Red()->RaiseEvent(ON_ALL_COMBAT_OVER);
        EXPECT_EQ(card->GetQuantity(), 3);
        for (YDCreature* m : SCardWorld::Minions(g)) {
            EXPECT_EQ(m->GetMaxHitPoints(), 30 - 2 * round);
            EXPECT_EQ(SCardWorld::SpellsOf(m, 4308), round);
        }
        for (const auto& [kind, gain] : {std::pair{kManaClarity, 3}, std::pair{kManaOrder, 0}}) {
            int amount = 1;
            w.world.Square(5, 5)->RaiseEventWithPlayerValueNumber(ALTER_MANA, w.world.Red(), &amount, kind);
            EXPECT_EQ(amount, 1 + gain) << kind;
        }
    }
    w.world.Square(5, 5)->GetGroup()->KickAll(nullptr, nullptr, 4, nullptr);
    w.world.Red()->RaiseEvent(ON_ALL_COMBAT_OVER);
    EXPECT_TRUE(card->IsDispelled());
}

TEST(HelHopeCards, DevasQuiverOnArchersOnly) {
    SCardWorld w;
    YDCreature* swordsman = w.world.PlaceGroup(0, {3, 3}, {Swordsman()})->GetFirstMinion();
    EXPECT_EQ(PlayerCastOnMinion(w, CardId("Deva's Quiver"), swordsman), nullptr);
    YDCreature* archer = w.world.PlaceGroup(0, {4, 4}, {Archer(kHouseMindBit)})->GetFirstMinion();
    const int flavour = archer->GetWeaponFlavor(1);
    ASSERT_NE(flavour & kWeaponMissile, 0);
    ASSERT_NE(PlayerCastOnMinion(w, CardId("Deva's Quiver"), archer), nullptr);
    EXPECT_EQ(archer->GetWeaponFlavor(1), flavour | 8);
}

// Around the structure: a monster-led group may not enter, a recruit-led one may; no summoning is cast on
// those squares or on whoever stands there.
TEST(HelHopeCards, ValeOfPeaceKeepsMonstersAndSummoningsOut) {
    SCardWorld w;
    w.world.BuildStructure(0, {5, 5});
    ASSERT_NE(w.OnSquare(CardId("Vale of Peace"), {5, 5}), nullptr);
    CSquare* vale = nullptr;
    for (int x = 0; x < 12 && !vale; ++x)
        for (int y = 0; y < 12 && !vale; ++y)
            if (CSquare* s = w.world.Square(x, y); s && s->FindSpell(HelperId("Vale of Peace")))
                vale = s;
    ASSERT_NE(vale, nullptr);
    CSpell* guard = vale->FindSpell(HelperId("Vale of Peace"));
    CGroup* monsters = w.world.PlaceGroup(1, {8, 8}, {Monster(1, 5), Monster(1, 5)});
    CGroup* recruits = w.world.PlaceGroup(1, {7, 7}, {Swordsman(), Archer()});
    EXPECT_EQ(guard->OnPlanEnter(monsters, vale), kWalkRefuse);
    EXPECT_EQ(guard->OnPlanEnter(recruits, vale), kWalkNeutral);

    TCountedRef<CSpell> summoning(w.Card(CardId("Centaurs"), 1));
    CStringList reasons;
    EXPECT_EQ(guard->OnAllowEnchant(summoning.Get(), &reasons), kWalkRefuse);
    TCountedRef<CSpell> quiver(w.Card(CardId("Deva's Quiver"), 1));
    EXPECT_EQ(guard->OnAllowEnchant(quiver.Get(), &reasons), kWalkNeutral);
}

// The champion rises where the structure stood (a keep stays), counts its controller one structure more,
// keeps every spell off its group, and no second champion comes while it lives.
TEST(HelHopeCards, ZanasChampionRisesFromTheStructure) {
    struct SCase {
        const char* what;
        int kind;
        bool stays;
    };
    const SCase cases[] = {{"a keep", kStructureKeep, true}, {"a town", kStructureTown, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        w.world.BuildStructure(0, {5, 5}, c.kind);
        w.world.BuildStructure(0, {2, 2});
        w.world.BuildStructure(1, {8, 8});
        w.world.Red()->TakeEdgeClaim();
        TCountedRef<CSpell> card(w.Card(CardId("Zana's Champion")));
        card->SetGame(&w.world.Game());
        ASSERT_NE(ExecuteOnSquare(card.Get(), w.world.Square(5, 5), 0), nullptr);
        EXPECT_EQ(w.world.Square(5, 5)->GetStructure() != nullptr, c.stays);
        CGroup* g = w.world.Square(5, 5)->GetGroup();
        ASSERT_NE(g, nullptr);
        YDCreature* champion = g->GetFirstMinion();
        EXPECT_EQ(champion->GetController(), w.world.Red());
        EXPECT_EQ(w.world.Red()->TakeEdgeClaim(), c.stays ? 1 : 0) << "one structure more, a town less";

        // Every minion or group spell on the champion's group is refused, friendly or hostile.
        for (const int player : {0, 1}) {
            TCountedRef<CSpell> quiver(w.Card(CardId("Deva's Quiver"), player));
            EXPECT_EQ(PlayerCastOnMinion(w, CardId("Empathy"), champion, player), nullptr) << player;
            TCountedRef<CSpell> hostile(HostileGroupSpell(w, player, 1, 1));
            EXPECT_EQ(ExecuteOnGroup(hostile.Get(), g, 0), nullptr) << player;
        }

        // A second champion is refused while the first lives, on a friendly empty structure too.
        TCountedRef<CSpell> second(w.Card(CardId("Zana's Champion")));
        second->SetGame(&w.world.Game());
        EXPECT_EQ(ExecuteOnSquare(second.Get(), w.world.Square(2, 2), 0), nullptr);
        EXPECT_NE(w.world.Square(2, 2)->GetStructure(), nullptr);

        // Not on a hostile structure, nor on one where a group stands.
        TCountedRef<CSpell> hostileSite(w.Card(CardId("Zana's Champion")));
        hostileSite->SetGame(&w.world.Game());
        EXPECT_EQ(ExecuteOnSquare(hostileSite.Get(), w.world.Square(8, 8), 0), nullptr);
        EXPECT_NE(w.world.Square(8, 8)->GetStructure(), nullptr);

        champion->Kick(nullptr, nullptr, 4);
        EXPECT_EQ(w.world.Red()->TakeEdgeClaim(), -1) << "the champion's claim goes with it";
        TCountedRef<CSpell> third(w.Card(CardId("Zana's Champion")));
        third->SetGame(&w.world.Game());
        EXPECT_NE(ExecuteOnSquare(third.Get(), w.world.Square(2, 2), 0), nullptr) << "the champion is gone";
    }
}

// Archers for the trainees: at once while the turn runs; gathered while orders are given and served at the
// movement phase, by the trainees' shared numbers, not by the order in which this client made them.
class HelHopeVolunteers : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(CastSpell(w.Card(CardId("Volunteers")), nullptr, 0), nullptr); }
    void Trained(YDCreature* m) { m->GetGroup()->GetSquare()->RaiseEventWithMinion(ON_CREATE_RECRUIT, m); }
    void MovementPhase() { w.world.Kernel().GetWorldTarget()->RaiseEvent(ON_PRE_MOVE_PHASE); }
    static int Archers(CGroup* g) {
        int n = 0;
        for (YDCreature* m : SCardWorld::Minions(g))
            n += MinionIsKind(m, kHouseHopeBit, kClassArcher) ? 1 : 0;
        return n;
    }

    SCardWorld w;
};

TEST_F(HelHopeVolunteers, RoomDecidesHowManyArchersCome) {
    struct SCase {
        const char* what;
        int before;   // swordsmen already in the group
        int trainees; // the last ones of them, trained while orders are given
        int archers;
    };
    const SCase cases[] = {
        {"one trainee", 1, 1, 1},
        {"two trainees of one group", 3, 2, 2},
        {"two trainees, one place left", 7, 2, 1},
        {"a full group", 8, 1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CGroup* g = w.world.PlaceRecruits(1, {2, 2}, c.before);
        const std::vector<YDCreature*> minions = SCardWorld::Minions(g);
        for (int i = c.before - c.trainees; i < c.before; ++i)
            Trained(minions[static_cast<size_t>(i)]);
        EXPECT_EQ(Archers(g), 0) << "nothing before the movement phase";
        MovementPhase();
        EXPECT_EQ(Archers(g), c.archers);
        EXPECT_EQ(g->GetSize(), c.before + c.archers);
        g->KickAll(nullptr, nullptr, 4, nullptr);
        MovementPhase();
    }
}

TEST_F(HelHopeVolunteers, WhileTheTurnRunsTheArcherComesAtOnceAndBringsNoOther) {
    w.world.Kernel().SetOrdering(false);
    w.world.Kernel().SetStateFlags(kKernelExecuting);
    ASSERT_FALSE(w.world.Kernel().CanChangeOrders());
    CGroup* g = w.world.PlaceRecruits(0, {3, 3}, 1);
    Trained(g->GetFirstMinion());
    // The archer's own creation, heard while the card serves, brings no other.
    ASSERT_EQ(g->GetSize(), 2);
    YDCreature* archer = NewestMinion(g);
    EXPECT_TRUE(MinionIsKind(archer, kHouseHopeBit, kClassArcher));
    EXPECT_EQ(archer->GetController(), w.world.Red());
    CGroup* monsters = w.world.PlaceGroup(0, {4, 4}, {Monster(1, 5)});
    Trained(monsters->GetFirstMinion());
    EXPECT_EQ(monsters->GetSize(), 1);
}

// A recruit renewed off the board in a group of its own takes along the archer that joined it: a second
// group of one player left on one square would refuse that player's next move orders.
TEST_F(HelHopeVolunteers, TheArcherOfARecruitRenewedOffTheBoardGoesWithIt) {
    w.world.Kernel().SetOrdering(false);
    w.world.Kernel().SetStateFlags(kKernelExecuting);
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 3);
    ASSERT_NE(w.OnMinion(CardId("Dryad's Favors"), g->GetFirstMinion()), nullptr);
    CSquare* square = w.world.Square(5, 5);
    EXPECT_EQ(CSquare::CountGroups(square->GetGroups()), 1);
    EXPECT_EQ(square->GetGroup(), g);
    EXPECT_EQ(g->GetSize(), 2);
    EXPECT_EQ(Archers(g), 0);
}

TEST_F(HelHopeVolunteers, GroupsAreServedByTheTraineesNumbers) {
    CGroup* first = w.world.PlaceRecruits(0, {2, 2}, 1);
    CGroup* second = w.world.PlaceRecruits(1, {8, 8}, 1);
    YDCreature* early = first->GetFirstMinion();
    YDCreature* late = second->GetFirstMinion();
    ASSERT_LT(early->GetIndex(), late->GetIndex());
    // This client made them in this order, but the turn numbered the first one after the second.
    early->SetIndex(late->GetIndex() + 10);
    Trained(early);
    Trained(late);
    MovementPhase();
    ASSERT_EQ(first->GetSize(), 2);
    ASSERT_EQ(second->GetSize(), 2);
    EXPECT_LT(NewestMinion(second)->GetIndex(), NewestMinion(first)->GetIndex());
}

// Two-kernel games of the sphere's cards stay in step, and every card is cast. The card data is there
// before the hands are dealt, as in a game: a card that lasts as long as it costs counts its cost from the
// hand on the caster's side and from the order on the other.
TEST(HelHopeLockstep, GamesOfTheSphereStayInStep) {
    const std::vector<int> hope = {841, 842, 843, 844, 845, 846, 847, 848, 849, 850};
    ExpectSeededGamesCastInStep(hope, {5u, 23u, 61u, 97u}, 20);
}

} // namespace
