// The abomination cards of the set Brannock on the test world.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/headless/headless_world.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/services/battle.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/_support/board_hop.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/combat_test_support.h"
#include "kestrane/world/magedlg.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"

namespace {

const int kSlaverGate = 4340;

int AbomFirstKind() {
    return GetHouseManaPair(kHouseAbomination).first;
}
int AbomSecondKind() {
    return GetHouseManaPair(kHouseAbomination).second;
}

int AbomCardsInHand(CMageDlg& kernel) {
    int cards = 0;
    for (int slot = 0; slot < CHand::kSize; ++slot)
        cards += kernel.GetHand().GetAt(slot) != nullptr ? 1 : 0;
    return cards;
}

// A battle between the two groups, run to its end.
void AbomFight(SCardWorld& w, CGroup* a, CGroup* b) {
    a->SetEnemy(b);
    b->SetEnemy(a);
    CTestBattleHost host(true);
    CBattle battle(&host, a, b);
    w.world.Kernel().SetBattle(&battle);
    battle.Begin();
    for (int runs = 0; battle.GetState() != CBattle::kFinished && runs < 1000; ++runs)
        battle.Run();
    w.world.Kernel().SetBattle(nullptr);
    EXPECT_EQ(battle.GetState(), CBattle::kFinished);
}

// Hits hard and is hard to kill; and one that falls at the first blow.
SMinionSpec AbomBrute() {
    return {1, CritterStats{30, 0, 200, 0, 3, 3, 4}, 0, {}};
}
SMinionSpec AbomWeakling(int type = 1) {
    return {type, CritterStats{0, 0, 1, 0, 1, 1, 4}, 0, {}};
}

int AbomSpellsOn(CSquare* square, int id) {
    return SCardWorld::SpellsOf(square, id);
}

void AbomPostCommence(SCardWorld& w) {
    for (int i = 0; i < 3; ++i)
        w.world.Player(i)->RaiseEvent(ON_POST_COMMENCE_PHASE);
}
// The second turn-start pass as the crucible's controller hears it (lava and volcano burn their minions
// in the neutral player's pass).
void AbomRedPostCommence(SCardWorld& w) {
    w.world.Red()->RaiseEvent(ON_POST_COMMENCE_PHASE);
}
void AbomCombatOver(SCardWorld& w) {
    for (int i = 0; i < 3; ++i)
        w.world.Player(i)->RaiseEvent(ON_ALL_COMBAT_OVER);
}

// A wounded abomination recruit alone on the square of the terrain.
YDCreature* AbomWoundedOn(SCardWorld& w, CPoint cell, int terrain, int player = 0) {
    EXPECT_TRUE(SetSquareTerrain(w.world.Square(cell), terrain, w.world.Neutral(), 0, false));
    YDCreature* m = w.world.PlaceGroup(player, cell, {Swordsman(kHouseAbominationBit)})->GetFirstMinion();
    m->SetHitPoints(1);
    return m;
}

TEST(BraAbominationCards, EachCardOnTheTestWorld) {
    const SCardScenario scenarios[] = {
        // Blue's unrest: red's empty town makes nothing, blue's own town its mana.
        {"Civil Unrest",
         [](SCardWorld& w, int id) {
             w.world.BuildStructure(0, {3, 3}, kStructureTown, 1);
             w.world.BuildStructure(1, {8, 8}, kStructureTown, 1);
             return CastSpell(w.Card(id, 1), nullptr, 0);
         },
         [](SCardWorld& w, CSpell* card) {
             EXPECT_TRUE(card->IsMirageProof());
             EXPECT_EQ(w.world.Square(3, 3)->GetStructure()->GetManaProduction(kManaOrder), 0);
             EXPECT_EQ(w.world.Square(8, 8)->GetStructure()->GetManaProduction(kManaOrder), 1);
         }},
        // The heal waits for the start of the next turn.
        {"Crucible",
         [](SCardWorld& w, int id) {
             AbomWoundedOn(w, {5, 5}, kTerrainLava);
             return CastSpell(w.Card(id, 0), nullptr, 0);
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* m = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
             EXPECT_EQ(m->GetHitPoints(), 1);
             EXPECT_FALSE(m->QueryFlag(kWalkFlame)) << "not on a map of the first kind";
             AbomCombatOver(w);
             AbomRedPostCommence(w);
             EXPECT_EQ(m->GetWounds(), 0);
             EXPECT_FALSE(card->HasCard());
         }},
        // The whole group dies; the caster's pact stays on the world.
        {"Maloch's Pact",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceGroup(1, {5, 5}, {Swordsman(), Archer()}));
         },
         [](SCardWorld& w, CSpell*) {
             EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
             CSpell* pact = w.world.Kernel().GetWorldTarget()->FindSpell(HelperId("Maloch's Pact"));
             ASSERT_NE(pact, nullptr);
             EXPECT_EQ(pact->GetController(), w.world.Red());
         }},
        // One more attack, 3 fewer hit points at most, on every minion of the group.
        {"Perverse Speed",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()}));
         },
         [](SCardWorld& w, CSpell*) {
             std::vector<YDCreature*> m = SCardWorld::Minions(w.world.Square(5, 5)->GetGroup());
             ASSERT_EQ(m.size(), 2u);
             EXPECT_EQ(m[0]->GetAttacks(), RecruitStats(1, 4).m_attacks + 1);
             EXPECT_EQ(m[0]->GetMaxHitPoints(), RecruitStats(1, 4).m_maxHitPoints - 3);
             EXPECT_EQ(m[1]->GetAttacks(), RecruitStats(2, 4).m_attacks + 1);
             EXPECT_EQ(m[1]->GetMaxHitPoints(), RecruitStats(2, 4).m_maxHitPoints - 3);
         }},
        // A copy on each minion; no extra attack outside combat.
        {"Slavers",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()}));
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             EXPECT_EQ(SCardWorld::Carriers(g, CardId("Slavers")), 2);
             EXPECT_EQ(g->GetFirstMinion()->GetAttacks(), RecruitStats(1, 4).m_attacks);
         }},
        // A death before the first mana: each Will amount of the caster is one higher from then on.
        {"Song of the Doomed",
         [](SCardWorld& w, int id) {
             CSpell* song = CastSpell(w.Card(id, 0), nullptr, 0);
             w.world.PlaceGroup(1, {6, 6}, {Swordsman()})
                 ->GetFirstMinion()
                 ->Kick(nullptr, nullptr, kKillPreventable);
             return song;
         },
         [](SCardWorld& w, CSpell* card) {
             EXPECT_EQ(card->GetSpellType(), kSpellTypeConjuration);
             EXPECT_EQ(card->GetQuantity(), 1);
             w.world.BuildStructure(0, {3, 3}, kStructureTown, 1);
             EXPECT_EQ(w.world.Red()->GetManaIncome(kManaWill), 2);
             EXPECT_EQ(w.world.Red()->GetManaIncome(kManaOrder), 1);
             EXPECT_FALSE(card->IsDispelled());
         }},
        // Both players' hands: this client empties its own.
        {"Wild Abandon",
         [](SCardWorld& w, int id) {
             CMageDlg& kernel = w.world.Kernel();
             for (int cardId : {12, 11, 80})
                 EXPECT_NE(kernel.AddCardToHand(kernel.GetLocalPlayer(), cardId, 0), nullptr);
             return CastSpell(w.Card(id, 1), nullptr, 0);
         },
         [](SCardWorld& w, CSpell*) { EXPECT_EQ(AbomCardsInHand(w.world.Kernel()), 0); }},
        // Two minions on the structure: one more of each abomination kind, none of the others.
        {"Willing Supplicants",
         [](SCardWorld& w, int id) {
             w.world.BuildStructure(0, {3, 3}, kStructureTown, 1);
             w.world.PlaceRecruits(0, {3, 3}, 2);
             return w.OnSquare(id, {3, 3});
         },
         [](SCardWorld& w, CSpell*) {
             EXPECT_EQ(w.world.Red()->GetManaIncome(AbomFirstKind()), 2);
             EXPECT_EQ(w.world.Red()->GetManaIncome(AbomSecondKind()), 2);
             const int other =
                 AbomFirstKind() == kManaOrder || AbomSecondKind() == kManaOrder ? kManaWorld : kManaOrder;
             EXPECT_EQ(w.world.Red()->GetManaIncome(other), 1);
         }},
    };
    PlayCardScenarios(scenarios);
}

// Heals once, at the start of the turn after its cast, the abomination recruits of recruit groups on lava or
// a volcano; gone after that turn's combat.
TEST(BraAbominationCards, CrucibleHealsOnceOnLavaAndVolcanoThenGoes) {
    SCardWorld w;
    YDCreature* onLava = AbomWoundedOn(w, {5, 5}, kTerrainLava);
    YDCreature* onVolcano = AbomWoundedOn(w, {7, 7}, kTerrainVolcano, 1);
    YDCreature* onPlains = AbomWoundedOn(w, {3, 3}, kTerrainPlains);
    ASSERT_TRUE(SetSquareTerrain(w.world.Square(8, 3), kTerrainLava, w.world.Neutral(), 0, false));
    YDCreature* otherHouse = w.world.PlaceGroup(0, {8, 3}, {Swordsman()})->GetFirstMinion();
    otherHouse->SetHitPoints(1);
    TCountedRef<CSpell> crucible(CastSpell(w.Card(CardId("Crucible"), 0), nullptr, 0));
    ASSERT_TRUE(crucible);

    AbomCombatOver(w);
    EXPECT_FALSE(crucible->IsDispelled());
    AbomRedPostCommence(w);
    EXPECT_EQ(onLava->GetWounds(), 0);
    EXPECT_EQ(onVolcano->GetWounds(), 0);
    EXPECT_EQ(onPlains->GetHitPoints(), 1);
    EXPECT_EQ(otherHouse->GetHitPoints(), 1);

    onLava->SetHitPoints(1);
    AbomCombatOver(w);
    EXPECT_TRUE(crucible->IsDispelled());
    AbomRedPostCommence(w);
    EXPECT_EQ(onLava->GetHitPoints(), 1);
}

// Each pact takes 2 of each abomination kind from its caster's structures, for good; the others' mana and
// other kinds stay.
TEST(BraAbominationCards, EachMalochsPactCostsItsCasterTwoOfEachAbominationKind) {
    for (const int pacts : {1, 2}) {
        SCOPED_TRACE(pacts);
        SCardWorld w;
        w.world.BuildStructure(0, {3, 3}, kStructureTown, 5);
        w.world.BuildStructure(1, {8, 8}, kStructureTown, 5);
        for (int i = 0; i < pacts; ++i)
            ASSERT_TRUE(w.OnGroup(CardId("Maloch's Pact"), w.world.PlaceRecruits(1, {5, 5}, 2)));
        EXPECT_EQ(w.world.Red()->GetManaIncome(AbomFirstKind()), 5 - 2 * pacts);
        EXPECT_EQ(w.world.Red()->GetManaIncome(AbomSecondKind()), 5 - 2 * pacts);
        EXPECT_EQ(w.world.Blue()->GetManaIncome(AbomFirstKind()), 5);
        StartTurnOnWorld(w, 3);
        EXPECT_EQ(w.world.Red()->GetManaIncome(AbomFirstKind()), 5 - 2 * pacts);
    }
}

// Red's town against blue's copies: it makes mana only with a garrison as large as their number; a keep
// always does; red's own copies never count against it.
TEST(BraAbominationCards, CivilUnrestStopsTownsByGarrisonSize) {
    struct SCase {
        const char* what;
        int kind;
        int garrison;
        int blueCopies;
        int redCopies;
        bool makesMana;
    } cases[] = {
        {"no opposing copy", kStructureTown, 0, 0, 1, true},
        {"one copy, empty town", kStructureTown, 0, 1, 0, false},
        {"one copy, one minion", kStructureTown, 1, 1, 0, true},
        {"two copies, one minion", kStructureTown, 1, 2, 0, false},
        {"two copies, two minions", kStructureTown, 2, 2, 0, true},
        {"own copies do not count", kStructureTown, 0, 0, 3, true},
        {"a keep, empty", kStructureKeep, 0, 2, 0, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        CManaStructure* town = w.world.BuildStructure(0, {3, 3}, c.kind, 1);
        if (c.garrison > 0)
            w.world.PlaceRecruits(0, {3, 3}, c.garrison);
        for (int i = 0; i < c.blueCopies; ++i)
            ASSERT_TRUE(CastSpell(w.Card(CardId("Civil Unrest"), 1), nullptr, 0));
        for (int i = 0; i < c.redCopies; ++i)
            ASSERT_TRUE(CastSpell(w.Card(CardId("Civil Unrest"), 0), nullptr, 0));
        EXPECT_EQ(town->GetManaProduction(kManaOrder), c.makesMana ? 1 : 0);
    }
}

// What a game left in the counts is gone when a game is set up: the next mana counts the copies in play.
TEST(BraAbominationCards, CivilUnrestCountsStartOverWithEachGame) {
    SCardWorld w;
    CManaStructure* town = w.world.BuildStructure(0, {3, 3}, kStructureTown, 1);
    w.world.PlaceRecruits(0, {3, 3}, 1);
    const auto counts = [&w] { return w.world.Game().CardPlayerCounters(CardId("Civil Unrest")); };
    w.world.Game().CardPlayerCounters(CardId("Civil Unrest")) = {0, 4, 0}; // as an earlier game left them
    w.world.Game().ResetForNewGame();
    EXPECT_EQ(counts(), (std::array<uint32_t, 3>{0, 0, 0}));
    EXPECT_EQ(town->GetManaProduction(kManaOrder), 1) << "no copy in play";
    ASSERT_TRUE(CastSpell(w.Card(CardId("Civil Unrest"), 1), nullptr, 0));
    EXPECT_EQ(town->GetManaProduction(kManaOrder), 1) << "counted already this turn";
    for (int i = 0; i < 3; ++i)
        w.world.Player(i)->RaiseEvent(ON_ALL_COMBAT_OVER);
    ASSERT_TRUE(CastSpell(w.Card(CardId("Civil Unrest"), 1), nullptr, 0));
    EXPECT_EQ(town->GetManaProduction(kManaOrder), 0) << "two copies, one minion";
    EXPECT_EQ(counts(), (std::array<uint32_t, 3>{0, 2, 0}));
}

// Perverse Speed is refused on the opponent's group while it is in the hand or played, not once in play;
// Slavers always.
TEST(BraAbominationCards, PerverseSpeedAndSlaversGoOnlyOnTheCastersGroups) {
    struct SCase {
        const char* card;
        int state;
        bool onOwn;
        bool onTheirs;
    } cases[] = {
        {"Perverse Speed", kSpellInHand, true, false}, {"Perverse Speed", kSpellPlayed, true, false},
        {"Perverse Speed", kSpellInPlay, true, true},  {"Slavers", kSpellInHand, true, false},
        {"Slavers", kSpellInPlay, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.card) + " in state " + std::to_string(c.state));
        SCardWorld w;
        CGroup* own = w.world.PlaceGroup(0, {5, 5}, {Swordsman()});
        CGroup* theirs = w.world.PlaceGroup(1, {7, 7}, {Swordsman()});
        const auto letsIn = [&](CGroup* g) {
            TCountedRef<CSpell> probe(w.Card(CardId(c.card), 0));
            probe->SetGame(&w.world.Game());
            probe->SetState(c.state);
            SCastVerdict verdict;
            return g->GetFirstMinion()->IC(probe.Get(), 0, &verdict);
        };
        EXPECT_EQ(letsIn(own), c.onOwn);
        EXPECT_EQ(letsIn(theirs), c.onTheirs);
    }
}

// The extra attack: archers in rounds 1 and 11, the others in rounds 2 and 12.
TEST(BraAbominationCards, SlaversStrikeOnceMoreInTheirFirstRoundAndEveryTenthAfter) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()});
    ASSERT_TRUE(w.OnGroup(CardId("Slavers"), g));
    for (YDCreature* m : SCardWorld::Minions(g)) {
        const bool archer = m->HasMissileAttack();
        SCOPED_TRACE(archer ? "archer" : "swordsman");
        const int plain = m->GetAttacks();
        std::vector<int> extra;
        m->RaiseEvent(ON_BEGIN_COMBAT);
        for (int round = 1; round <= 12; ++round) {
            m->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, round);
            if (m->GetAttacks() == plain + 1)
                extra.push_back(round);
        }
        m->RaiseEvent(ON_END_COMBAT);
        EXPECT_EQ(extra, archer ? (std::vector<int>{1, 11}) : (std::vector<int>{2, 12}));
    }
}

// Three blue recruits fall to the slavers: they are taken off the board in one group with 1 hit point each;
// they come back enslaved onto the slavers' square as soon as it is free, and on a red town they die into
// three novices.
TEST(BraAbominationCards, SlaversCaptureReturnAndTrainTheirSlaves) {
    SCardWorld w;
    CGroup* slavers = w.world.PlaceGroup(0, {5, 5}, {AbomBrute(), AbomBrute()});
    CGroup* victims = w.world.PlaceGroup(1, {5, 6}, {AbomWeakling(), AbomWeakling(), AbomWeakling(2)});
    ASSERT_TRUE(w.OnGroup(CardId("Slavers"), slavers));
    AbomFight(w, slavers, victims);

    CSquare* battlefield = w.world.Square(5, 6);
    CSquare* home = w.world.Square(5, 5);
    EXPECT_EQ(battlefield->GetGroup(), nullptr);
    EXPECT_EQ(AbomSpellsOn(battlefield, kSlaverGate), 0) << "the gate goes with the combat";
    CSpell* hop = battlefield->FindSpell(HelperId("Slaver Hop"));
    ASSERT_NE(hop, nullptr);
    EXPECT_EQ(hop->GetController(), w.world.Red());

    // The slavers still stand at home: the slaves wait.
    StartTurnOnWorld(w);
    EXPECT_EQ(home->GetGroup(), slavers);
    ASSERT_EQ(battlefield->FindSpell(HelperId("Slaver Hop")), hop);

    // The slavers leave: the next turn brings the slaves, red's now.
    slavers->KickAll(nullptr, nullptr, kKillRemove, nullptr);
    StartTurnOnWorld(w);
    CGroup* slaves = home->GetGroup();
    ASSERT_NE(slaves, nullptr);
    EXPECT_EQ(AbomSpellsOn(battlefield, HelperId("Slaver Hop")), 0);
    EXPECT_EQ(slaves->GetSize(), 3);
    EXPECT_EQ(slaves->GetController(), w.world.Red());
    EXPECT_EQ(SCardWorld::Carriers(slaves, HelperId("Enslaved")), 3);
    for (YDCreature* m : SCardWorld::Minions(slaves)) {
        EXPECT_EQ(m->GetHitPoints(), 1);
        EXPECT_EQ(m->GetMeleeDamage(), 0);
        EXPECT_EQ(m->GetAttacks(), 0);
    }

    // Not on a structure: nothing happens; on a red town they become its novices.
    AbomPostCommence(w);
    EXPECT_EQ(home->GetGroup(), slaves);
    CManaStructure* town = w.world.BuildStructure(0, {5, 5}, kStructureTown, 1);
    const int novices = town->GetNoviceCount();
    AbomPostCommence(w);
    EXPECT_EQ(home->GetGroup(), nullptr);
    EXPECT_EQ(town->GetNoviceCount(), novices + 3);
}

// On anyone else's structure the slaves go free.
TEST(BraAbominationCards, SlavesOnAnotherPlayersStructureGoFree) {
    SCardWorld w;
    CGroup* slavers = w.world.PlaceGroup(0, {5, 5}, {AbomBrute()});
    CGroup* victims = w.world.PlaceGroup(1, {5, 6}, {AbomWeakling()});
    ASSERT_TRUE(w.OnGroup(CardId("Slavers"), slavers));
    AbomFight(w, slavers, victims);
    slavers->KickAll(nullptr, nullptr, kKillRemove, nullptr);
    StartTurnOnWorld(w);
    CGroup* slaves = w.world.Square(5, 5)->GetGroup();
    ASSERT_NE(slaves, nullptr);
    ASSERT_EQ(slaves->GetController(), w.world.Red());
    CManaStructure* town = w.world.BuildStructure(1, {5, 5}, kStructureTown, 1);
    const int novices = town->GetNoviceCount();
    AbomPostCommence(w);
    EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), slaves);
    EXPECT_EQ(SCardWorld::Carriers(slaves, HelperId("Enslaved")), 0);
    EXPECT_EQ(slaves->GetController(), w.world.Blue());
    EXPECT_EQ(town->GetNoviceCount(), novices);
}

// Against a group led by a monster no gate is cast: the monster and the recruits behind it die.
TEST(BraAbominationCards, SlaversTakeNoOneFromAGroupLedByAMonster) {
    SCardWorld w;
    CGroup* slavers = w.world.PlaceGroup(0, {5, 5}, {AbomBrute(), AbomBrute()});
    CGroup* victims = w.world.PlaceGroup(1, {5, 6}, {Monster(1, 1, 8, 0), AbomWeakling()});
    ASSERT_TRUE(w.OnGroup(CardId("Slavers"), slavers));
    slavers->RaiseEventWithGroups(ON_CREATE_BATTLE, slavers, victims);
    EXPECT_EQ(AbomSpellsOn(w.world.Square(5, 6), kSlaverGate), 0);
    AbomFight(w, slavers, victims);
    EXPECT_EQ(w.world.Square(5, 6)->GetGroup(), nullptr);
    EXPECT_EQ(AbomSpellsOn(w.world.Square(5, 6), HelperId("Slaver Hop")), 0);
}

// The gate on the enemy's square takes only the enemy's recruits; with its hop gone, a rescued recruit
// stays in its group, with 1 hit point.
TEST(BraAbominationCards, WithoutAHopARescuedRecruitStaysInItsGroupWithOneHitPoint) {
    SCardWorld w;
    CGroup* slavers = w.world.PlaceGroup(0, {5, 5}, {AbomBrute()});
    CGroup* victims = w.world.PlaceGroup(1, {5, 6}, {Swordsman(), Swordsman(), Swordsman()});
    ASSERT_TRUE(w.OnGroup(CardId("Slavers"), slavers));
    CBattle battle(nullptr, slavers, victims);
    w.world.Kernel().SetBattle(&battle);
    slavers->RaiseEventWithGroups(ON_CREATE_BATTLE, slavers, victims);
    CSquare* square = w.world.Square(5, 6);
    ASSERT_EQ(AbomSpellsOn(square, kSlaverGate), 1);
    std::vector<YDCreature*> m = SCardWorld::Minions(victims);

    m[0]->Kick(nullptr, nullptr, kKillInCombat);
    EXPECT_TRUE(m[0]->IsAlive());
    CSpell* hop = square->FindSpell(HelperId("Slaver Hop"));
    ASSERT_NE(hop, nullptr);
    TCountedRef<CSpell> keepHop(hop);
    hop->Dispel(); // the captured group goes with it

    m[1]->SetHitPoints(2);
    m[1]->Kick(nullptr, nullptr, kKillInCombat);
    EXPECT_TRUE(m[1]->IsAlive());
    EXPECT_EQ(m[1]->GetHitPoints(), 1);
    EXPECT_EQ(m[1]->GetGroup(), victims);
    EXPECT_EQ(CSquare::CountGroups(square->GetGroups()), 1) << "a second group of one player on one square";
    EXPECT_EQ(AbomSpellsOn(square, HelperId("Slaver Hop")), 0);

    // The gate goes at the end of the combat, taking nobody else.
    square->RaiseEvent(ON_END_COMBAT);
    EXPECT_EQ(AbomSpellsOn(square, kSlaverGate), 0);
    w.world.Kernel().SetBattle(nullptr);
}

// While a spell forbids joining, the recruits rescued after the first one cannot join the group carried off:
// they stay in their group with 1 hit point instead of standing beside it as groups of their own.
TEST(BraAbominationCards, RescuedRecruitsThatMayNotJoinTheCarriedGroupStayInTheirs) {
    SCardWorld w;
    CGroup* slavers = w.world.PlaceGroup(0, {5, 5}, {AbomBrute()});
    CGroup* victims = w.world.PlaceGroup(1, {5, 6}, {Swordsman(), Swordsman(), Swordsman()});
    ASSERT_TRUE(w.OnGroup(CardId("Slavers"), slavers));
    TCountedRef<CSpell> paranoia(CastSpell(w.Card(CardId("Paranoia"), 1), nullptr, 0));
    ASSERT_NE(paranoia.Get(), nullptr);
    CBattle battle(nullptr, slavers, victims);
    w.world.Kernel().SetBattle(&battle);
    slavers->RaiseEventWithGroups(ON_CREATE_BATTLE, slavers, victims);
    CSquare* square = w.world.Square(5, 6);
    std::vector<YDCreature*> m = SCardWorld::Minions(victims);

    m[0]->Kick(nullptr, nullptr, kKillInCombat);
    ASSERT_TRUE(m[0]->IsAlive());
    ASSERT_NE(m[0]->GetGroup(), victims) << "the first rescued recruit is carried off";
    for (YDCreature* rescued : {m[1], m[2]}) {
        rescued->Kick(nullptr, nullptr, kKillInCombat);
        EXPECT_TRUE(rescued->IsAlive());
        EXPECT_EQ(rescued->GetHitPoints(), 1);
        EXPECT_EQ(rescued->GetGroup(), victims);
    }
    EXPECT_EQ(CSquare::CountGroups(square->GetGroups()), 1) << "a second group of one player on one square";
    EXPECT_EQ(SCardWorld::Minions(m[0]->GetGroup()).size(), 1u);

    square->RaiseEvent(ON_END_COMBAT);
    w.world.Kernel().SetBattle(nullptr);
}

// A gate the kernel refuses (the enemy stands off the board, where nothing can be cast) takes no one, and
// the slavers carry on.
TEST(BraAbominationCards, ARefusedSlaverGateTakesNoOne) {
    SCardWorld w;
    CGroup* slavers = w.world.PlaceGroup(0, {5, 5}, {AbomBrute()});
    CGroup* victims = w.world.PlaceGroup(1, {5, 6}, {Swordsman()});
    ASSERT_TRUE(w.OnGroup(CardId("Slavers"), slavers));
    ASSERT_TRUE(HopGroupOffBoard(victims, kHopForget));
    CSquare* away = victims->GetSquare();
    ASSERT_NE(away, nullptr);
    ASSERT_EQ(CastSpellOnSquare(CreateHelperById(HelperId("Slaver Hop"), w.world.Red()), away, nullptr, 0),
              nullptr)
        << "a square spell is refused there";
    slavers->RaiseEventWithGroups(ON_CREATE_BATTLE, slavers, victims);
    EXPECT_EQ(AbomSpellsOn(away, kSlaverGate), 0);
    EXPECT_EQ(AbomSpellsOn(w.world.Square(5, 6), kSlaverGate), 0);
    EXPECT_EQ(SCardWorld::Carriers(slavers, CardId("Slavers")), 1);
    ListAwayGroupAgain(victims);
}

// Without a death before the first mana it ends there; deaths after the first mana change nothing. An income
// asked for before it (a town's pane, on one client only) decides nothing: the turn's production does, on
// both clients alike.
TEST(BraAbominationCards, SongOfTheDoomedCountsOnlyUntilTheFirstMana) {
    for (const bool death : {false, true}) {
        SCOPED_TRACE(death ? "a death" : "no death");
        SCardWorld w;
        w.world.BuildStructure(0, {3, 3}, kStructureTown, 1);
        TCountedRef<CSpell> song(CastSpell(w.Card(CardId("Song of the Doomed"), 0), nullptr, 0));
        ASSERT_TRUE(song);
        EXPECT_EQ(w.world.Red()->GetManaIncome(kManaWill), 1);
        EXPECT_FALSE(song->IsDispelled()) << "a pane's question ended it";
        if (death)
            w.world.PlaceGroup(1, {6, 6}, {Swordsman()})
                ->GetFirstMinion()
                ->Kick(nullptr, nullptr, kKillPreventable);
        EXPECT_EQ(w.world.Red()->GetManaIncome(kManaWill), death ? 2 : 1);
        w.world.Blue()->ProduceMana();
        w.world.Red()->ProduceMana();
        EXPECT_EQ(w.world.Red()->GetManaPool().GetRawCost(kManaWill), death ? 2 : 1);
        EXPECT_EQ(song->IsDispelled(), !death);
        w.world.PlaceGroup(1, {7, 7}, {Swordsman()})
            ->GetFirstMinion()
            ->Kick(nullptr, nullptr, kKillPreventable);
        EXPECT_EQ(song->GetQuantity(), death ? 1 : 0);
        EXPECT_EQ(w.world.Red()->GetManaIncome(kManaWill), death ? 2 : 1);
        EXPECT_EQ(w.world.Blue()->GetManaIncome(kManaWill), 0) << "only its controller's structures";
    }
}

// With a single minion on the structure there is no bonus.
TEST(BraAbominationCards, WillingSupplicantsNeedTwoLivingMinions) {
    for (const int minions : {0, 1, 2, 3}) {
        SCOPED_TRACE(minions);
        SCardWorld w;
        w.world.BuildStructure(0, {3, 3}, kStructureTown, 1);
        if (minions > 0)
            w.world.PlaceRecruits(0, {3, 3}, minions);
        ASSERT_TRUE(w.OnSquare(CardId("Willing Supplicants"), {3, 3}));
        EXPECT_EQ(w.world.Red()->GetManaIncome(AbomFirstKind()), minions >= 2 ? 2 : 1);
    }
}

} // namespace
