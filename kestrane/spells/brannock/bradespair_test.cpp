// The despair cards of the set Brannock on the test world: one scenario per card, then the converts of
// Comrades in Dolor, Nihil's Touch's reach, Panic's structures, the Nightmare in combat, Lethargy twice,
// Pantogar's Failure's prices on each client and the night of Passing in the Night.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/walk.h"

namespace {

constexpr int kDespairTestOdarHero = 4349;
constexpr int kDespairTestOdarAlone = 4350;
constexpr int kDespairTestChangeOwner = 4258;
constexpr int kDespairTestSuspendBot = 4260;
constexpr int kDespairTestNightmare = 4351;
constexpr int kDespairTestNight = 4352;
constexpr int kDespairTestDespond = 528;
constexpr int kDespairTestDisorient = 55;

CSpell* CastDespairWorldCard(SCardWorld& w, int id, int player = 0) {
    return CastSpell(w.Card(id, player), nullptr, 0);
}
CSpellTarget* DespairWorldTarget(SCardWorld& w) {
    return w.world.Kernel().GetWorldTarget();
}
void LoadDespairNames(SCardWorld& w) {
    std::string error;
    ASSERT_TRUE(w.world.LoadCardSetData(&error)) << error;
}
// Every player's spells asked at once, combined as the asking side does.
int AskDespairPlayers(SCardWorld& w, int event) {
    int answer = kWalkNeutral;
    for (int i = 0; i < 3; ++i)
        CombineWalkInto(answer, w.world.Player(i)->RaiseEvent(event));
    return answer;
}
// The minion that carries the hero helper.
YDCreature* OdarHeroIn(CGroup* g) {
    for (YDCreature* m : SCardWorld::Minions(g))
        if (m->IsAlive() && m->FindSpell(kDespairTestOdarHero))
            return m;
    return nullptr;
}
int LivingOfHouseInDespairTest(CGroup* g, int houseBit) {
    int n = 0;
    for (YDCreature* m : SCardWorld::Minions(g))
        n += m->IsAlive() && m->GetHouse() == houseBit ? 1 : 0;
    return n;
}
// A disoriented group has been given a step to a neighbouring square.
bool DespairPlansAStep(CGroup* g) {
    CSquare* to = g ? g->GetGroupMove()->GetToSquare() : nullptr;
    return to != nullptr && to != g->GetSquare();
}
SMinionSpec DespairTestSwordsman(int houseBit, int level) {
    SMinionSpec spec = Swordsman(houseBit);
    spec.stats.m_level = level;
    return spec;
}

// The Nightmare's monsters come with its card.
TEST(BraDespairCards, TheNightmaresMonsterRowComesWithItsCard) {
    SGameSpellsScope spells;
    const MonsterDefn* nightmare = FindMonsterDefn(CardId("Nightmare"));
    ASSERT_NE(nightmare, nullptr);
    EXPECT_EQ(nightmare->m_house, 9);
    EXPECT_EQ(nightmare->m_stats, (CritterStats{3, 0, 10, 1, 1, 2, 0}));
    EXPECT_EQ(nightmare->m_move.m_moveRange, 1);
    EXPECT_EQ(nightmare->m_move.m_priorityRule, 4);
}

TEST(BraDespairCards, EachCardTakesEffect) {
    const SCardScenario scenarios[] = {
        // The one blue recruit turns Despair at the next turn start.
        {"Comrades in Dolor",
         [](SCardWorld& w, int id) {
             w.world.PlaceGroup(1, {5, 5}, {Swordsman(kHouseMakingBit)});
             return CastDespairWorldCard(w, id);
         },
         [](SCardWorld& w, CSpell* card) {
             EXPECT_EQ(card->GetRemainingTurns(), 4);
             StartTurnOnWorld(w);
             EXPECT_EQ(w.world.Square(5, 5)->GetGroup()->GetFirstMinion()->GetHouse(), kHouseDespairBit);
         }},
        {"Lethargy",
         [](SCardWorld& w, int id) {
             w.world.PlaceGroup(1, {5, 5}, {DespairTestSwordsman(kHouseMakingBit, 3)});
             return CastDespairWorldCard(w, id);
         },
         [](SCardWorld& w, CSpell*) {
             EXPECT_EQ(w.world.Square(5, 5)->GetGroup()->GetFirstMinion()->GetLevel(), 2);
         }},
        // One monster of ten hit points with the Nightmare's nature.
        {"Nightmare", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell*) {
             YDCreature* nightmare = LoneMinionAt(w, 5, 5);
             ASSERT_NE(nightmare, nullptr);
             EXPECT_EQ(nightmare->GetBaseArt(), CardId("Nightmare"));
             EXPECT_EQ(nightmare->GetMaxHitPoints(), 10);
             EXPECT_EQ(nightmare->GetLevel(), 2);
             EXPECT_EQ(SCardWorld::SpellsOf(nightmare, kDespairTestNightmare), 1);
         }},
        {"Nihil's Touch",
         [](SCardWorld& w, int id) {
             w.world.PlaceRecruits(0, {3, 3}, 1);
             w.world.PlaceRecruits(1, {5, 5}, 1);
             return CastDespairWorldCard(w, id);
         },
         [](SCardWorld& w, CSpell*) {
             EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
             ASSERT_NE(w.world.Square(3, 3)->GetGroup(), nullptr);
             EXPECT_EQ(w.world.Square(3, 3)->GetGroup()->GetSize(), 1);
         }},
        // The targeted recruit of a blue group of three gives its place to the hero, who kills one other.
        {"Odar",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(
                 1, {5, 5},
                 {Swordsman(kHouseMakingBit), Swordsman(kHouseMakingBit), Archer(kHouseMakingBit)});
             return PlayerCastOnMinion(w, id, g->GetFirstMinion()->GetNext());
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(g, nullptr);
             EXPECT_EQ(g->GetSize(), 2);
             YDCreature* hero = OdarHeroIn(g);
             ASSERT_NE(hero, nullptr);
             EXPECT_EQ(hero->GetHouse(), kHouseDespairBit);
             EXPECT_EQ(hero->FindSpell(kDespairTestOdarHero)->GetController(), w.world.Red());
             EXPECT_EQ(SCardWorld::SpellsOf(hero, kDespairTestOdarAlone), 1);
             EXPECT_EQ(RecruitTileFrom(hero, "plain"), "nations\\heroes\\1028\\");
         }},
        // The group in the town is disoriented: it plans a step of its own.
        {"Panic",
         [](SCardWorld& w, int id) {
             w.world.BuildStructure(1, {5, 5}, kStructureTown);
             w.world.PlaceRecruits(0, {5, 5}, 2);
             return CastDespairWorldCard(w, id);
         },
         [](SCardWorld& w, CSpell*) { EXPECT_TRUE(DespairPlansAStep(w.world.Square(5, 5)->GetGroup())); }},
        {"Pantogar's Failure",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id,
                               w.world.PlaceGroup(1, {5, 5}, {Swordsman(kHouseMakingBit)})->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             EXPECT_EQ(w.world.Square(5, 5)->GetGroup()->GetFirstMinion()->GetHouse(), kHouseDespairBit);
         }},
        // The night comes at the next turn start and goes at the one after.
        {"Passing in the Night", [](SCardWorld& w, int id) { return CastDespairWorldCard(w, id); },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             EXPECT_EQ(SCardWorld::SpellsOf(DespairWorldTarget(w), kDespairTestNight), 0);
             StartTurnOnWorld(w);
             EXPECT_EQ(SCardWorld::SpellsOf(DespairWorldTarget(w), kDespairTestNight), 1);
             StartTurnOnWorld(w);
             EXPECT_TRUE(card->IsDispelled());
             EXPECT_EQ(SCardWorld::SpellsOf(DespairWorldTarget(w), kDespairTestNight), 0);
         }},
    };
    PlayCardScenarios(scenarios);
}

// Odar takes the place of a recruit of another player's group of three or more.
TEST(BraDespairCards, OdarWantsAnotherPlayersGroupOfThree) {
    SCardWorld w;
    CGroup* own = w.world.PlaceRecruits(0, {2, 2}, 3);
    CGroup* pair = w.world.PlaceRecruits(1, {5, 5}, 2);
    CGroup* three = w.world.PlaceRecruits(1, {8, 8}, 3);
    EXPECT_FALSE(CardLetsIn(w, own->GetFirstMinion(), "Odar", 0));
    EXPECT_FALSE(CardLetsIn(w, pair->GetFirstMinion(), "Odar", 0));
    EXPECT_TRUE(CardLetsIn(w, three->GetFirstMinion(), "Odar", 0));
}

// The hero stays with one minion of the three; when that one dies in a combat, the group becomes red's as the
// combat ends and the hero's watch is over.
TEST(BraDespairCards, OdarsGroupTurnsToItsControllerWhenTheHeroStandsAlone) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(1, {5, 5}, 3);
    ASSERT_NE(PlayerCastOnMinion(w, CardId("Odar"), g->GetFirstMinion()), nullptr);
    YDCreature* hero = OdarHeroIn(g);
    ASSERT_NE(hero, nullptr);
    ASSERT_EQ(g->GetSize(), 2);
    StartTurnOnWorld(w);
    EXPECT_EQ(SCardWorld::SpellsOf(hero, kDespairTestOdarAlone), 1) << "not alone yet";
    CGroup* enemy = w.world.PlaceRecruits(0, {5, 6}, 1);
    SCardWorld::BeginCombat(g, enemy);
    for (YDCreature* m : SCardWorld::Minions(g))
        if (m != hero)
            m->Kick(nullptr, nullptr, kKillInCombat);
    EXPECT_EQ(SCardWorld::SpellsOf(hero, kDespairTestOdarAlone), 1);
    SCardWorld::EndCombat(g, enemy);
    EXPECT_EQ(SCardWorld::SpellsOf(hero, kDespairTestOdarAlone), 0);
    EXPECT_EQ(SCardWorld::SpellsOf(hero, kDespairTestChangeOwner), 1);
    EXPECT_EQ(SCardWorld::SpellsOf(hero, kDespairTestSuspendBot), 1);
    EXPECT_TRUE(w.world.Red()->OwnsGroup(g));
}

// Odar's effect on a target bound without the casting check, as when its group shrank after the cast was
// allowed.
TCountedRef<CSpell> TakeOdarsEffect(SCardWorld& w, YDCreature* target) {
    TCountedRef<CSpell> card(w.Card(CardId("Odar")));
    card->SetGame(&w.world.Game());
    card->SetCreature(target);
    card->Activate();
    return card;
}

// A lone target: the placeholder holds the group until the hero stands and then goes; nobody else dies,
// and the hero's group turns at the next turn start.
TEST(BraDespairCards, OdarReplacingALoneRecruitLeavesNoPlaceholder) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(1, {5, 5}, {Swordsman(kHouseMakingBit)});
    EXPECT_FALSE(CardLetsIn(w, g->GetFirstMinion(), "Odar", 0)) << "a lone recruit is no target";
    TCountedRef<CSpell> odar = TakeOdarsEffect(w, g->GetFirstMinion());
    ASSERT_EQ(w.world.Square(5, 5)->GetGroup(), g);
    EXPECT_EQ(g->GetSize(), 1);
    YDCreature* hero = OdarHeroIn(g);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(LivingOfHouseInDespairTest(g, kHouseJusticeBit), 0) << "the placeholder is gone";
    EXPECT_EQ(SCardWorld::SpellsOf(hero, kDespairTestOdarAlone), 1);
    StartTurnOnWorld(w);
    EXPECT_EQ(SCardWorld::SpellsOf(hero, kDespairTestOdarAlone), 0);
    EXPECT_EQ(SCardWorld::SpellsOf(hero, kDespairTestChangeOwner), 1);
    EXPECT_EQ(SCardWorld::SpellsOf(hero, kDespairTestSuspendBot), 1);
}

// A new Despair recruit dies as it is made: the target is gone, but neither a hero nor a placeholder stays
// behind, and nobody else dies.
TEST(BraDespairCards, OdarWhoseHeroCannotBeMadeLeavesNoPlaceholder) {
    for (int size : {1, 3}) {
        SCOPED_TRACE(size);
        SCardWorld w;
        CGroup* g = w.world.PlaceGroup(1, {5, 5}, {Swordsman(kHouseMakingBit)});
        for (int i = 1; i < size; ++i)
            w.world.AddMinion(g, Archer(kHouseMakingBit));
        STestSpellScript stillborn;
        stillborn.action = [&w](CSpell*, int event) {
            if (event != ON_CREATE_RECRUIT)
                return;
            for (YDCreature* m : SCardWorld::Minions(w.world.Square(5, 5)->GetGroup()))
                if (m->IsAlive() && m->GetHouse() == kHouseDespairBit)
                    m->Kick(nullptr, nullptr, kKillRemove);
        };
        ASSERT_NE(CastSpell(new CTestWorldSpell(w.world.Blue(), 4982, &stillborn), nullptr, 0), nullptr);
        TCountedRef<CSpell> odar = TakeOdarsEffect(w, g->GetFirstMinion());
        CGroup* left = w.world.Square(5, 5)->GetGroup();
        EXPECT_EQ(left ? left->GetSize() : 0, size - 1);
        EXPECT_EQ(OdarHeroIn(left), nullptr);
        EXPECT_EQ(LivingOfHouseInDespairTest(left, kHouseJusticeBit), 0);
    }
}

// One convert per turn start for four turns, never from the caster's groups nor from monster groups; a
// pick that is of Despair already wastes the turn.
TEST(BraDespairCards, ComradesInDolorConvertsOneOtherRecruitEachTurn) {
    SCardWorld w;
    CGroup* own = w.world.PlaceGroup(0, {2, 2}, {Swordsman(kHouseMakingBit)});
    CGroup* monsters = w.world.PlaceGroup(1, {8, 8}, {Monster(1, 10)});
    CGroup* theirs = w.world.PlaceGroup(1, {5, 5},
                                        {Swordsman(kHouseDespairBit), Archer(kHouseMakingBit),
                                         Archer(kHouseMakingBit), Swordsman(kHouseMakingBit)});
    TCountedRef<CSpell> comrades(CastDespairWorldCard(w, CardId("Comrades in Dolor")));
    ASSERT_TRUE(comrades);
    std::vector<int> converted;
    for (int turn = 0; turn < 4; ++turn) {
        StartTurnOnWorld(w);
        int despair = 0;
        for (YDCreature* m : SCardWorld::Minions(theirs))
            despair += m->GetHouse() == kHouseDespairBit ? 1 : 0;
        converted.push_back(despair);
    }
    for (size_t i = 1; i < converted.size(); ++i)
        EXPECT_LE(converted[i] - converted[i - 1], 1) << "at most one a turn";
    EXPECT_GE(converted.back(), 2) << "one Despair recruit to begin with";
    EXPECT_TRUE(comrades->IsDispelled());
    EXPECT_EQ(own->GetFirstMinion()->GetHouse(), kHouseMakingBit);
    EXPECT_NE(monsters->GetFirstMinion()->GetHouse(), kHouseDespairBit);
}

// A pick that is of Despair already wastes the turn: over several seeds the first turn start converts either
// the other recruit or nobody, never both nor a second pick.
TEST(BraDespairCards, ComradesInDolorMakesNoSecondPick) {
    std::vector<int> firstTurn;
    for (int seed = 0; seed < 8; ++seed) {
        SCardWorld w;
        for (int i = 0; i < seed; ++i)
            w.world.Game().Random().Roll(7);
        CGroup* theirs =
            w.world.PlaceGroup(1, {5, 5}, {Swordsman(kHouseDespairBit), Archer(kHouseMakingBit)});
        ASSERT_NE(CastDespairWorldCard(w, CardId("Comrades in Dolor")), nullptr);
        StartTurnOnWorld(w);
        firstTurn.push_back(LivingOfHouseInDespairTest(theirs, kHouseDespairBit) - 1);
    }
    EXPECT_NE(std::find(firstTurn.begin(), firstTurn.end(), 0), firstTurn.end()) << "a wasted turn";
    EXPECT_NE(std::find(firstTurn.begin(), firstTurn.end(), 1), firstTurn.end()) << "a convert";
    EXPECT_EQ(std::count(firstTurn.begin(), firstTurn.end(), 0) +
                  std::count(firstTurn.begin(), firstTurn.end(), 1),
              static_cast<long>(firstTurn.size()));
}

TEST(BraDespairCards, ComradesInDolorIsOncePerPlayerAndSparesDespairBlows) {
    SCardWorld w;
    LoadDespairNames(w);
    YDCreature* victim = w.world.PlaceGroup(0, {5, 5}, {Swordsman(kHouseDespairBit)})->GetFirstMinion();
    YDCreature* attacker = w.world.PlaceGroup(1, {5, 6}, {Archer(kHouseDespairBit)})->GetFirstMinion();
    TCountedRef<CSpell> comrades(CastDespairWorldCard(w, CardId("Comrades in Dolor")));
    ASSERT_TRUE(comrades);
    std::string reason;
    EXPECT_FALSE(CardLetsIn(w, DespairWorldTarget(w), "Comrades in Dolor", 0, &reason));
    EXPECT_EQ(reason, "Comrades in Dolor");
    victim->SetHitPoints(3);
    EXPECT_EQ(victim->TakeDamage_(attacker, 2, 8).second, 0);
    EXPECT_EQ(victim->TakeDamage_(attacker, 2, 12).second, 2) << "spell damage passes";
    comrades->Dispel();
    EXPECT_EQ(victim->TakeDamage_(nullptr, 0, 8).second, 0);
}

// Monster groups are in reach, the caster's own groups are not.
TEST(BraDespairCards, NihilsTouchKillsAmongTheOtherPlayersMinionsOnly) {
    SCardWorld w;
    CGroup* own = w.world.PlaceRecruits(0, {3, 3}, 3);
    w.world.PlaceGroup(2, {5, 5}, {Monster(1, 10)});
    ASSERT_NE(CastDespairWorldCard(w, CardId("Nihil's Touch")), nullptr);
    EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
    EXPECT_EQ(own->GetSize(), 3);
    // Nothing to take: nothing happens.
    EXPECT_NE(CastDespairWorldCard(w, CardId("Nihil's Touch")), nullptr);
    EXPECT_EQ(own->GetSize(), 3);
}

// Only recruit groups on a structure other than a keep, whoever controls them, the caster's too.
TEST(BraDespairCards, PanicDisorientsTheGroupsOnStructuresButKeeps) {
    SCardWorld w;
    w.world.BuildStructure(1, {2, 2}, kStructureTown);
    w.world.BuildStructure(0, {8, 8}, kStructureKeep);
    w.world.BuildStructure(0, {2, 8}, kStructureTown);
    CGroup* inTown = w.world.PlaceRecruits(0, {2, 2}, 1);
    CGroup* ownInTown = w.world.PlaceRecruits(1, {2, 8}, 1);
    CGroup* inKeep = w.world.PlaceRecruits(1, {8, 8}, 1);
    CGroup* outside = w.world.PlaceRecruits(1, {5, 5}, 1);
    w.world.BuildStructure(1, {8, 2}, kStructureTown);
    CGroup* monsters = w.world.PlaceGroup(2, {8, 2}, {Monster(1, 10)});
    ASSERT_NE(CastDespairWorldCard(w, CardId("Panic"), 1), nullptr);
    EXPECT_TRUE(DespairPlansAStep(inTown));
    EXPECT_TRUE(DespairPlansAStep(ownInTown));
    EXPECT_FALSE(DespairPlansAStep(inKeep));
    EXPECT_FALSE(DespairPlansAStep(outside));
    EXPECT_FALSE(DespairPlansAStep(monsters));
}

// At each combat start the enemy group despairs when its first minion is a recruit.
TEST(BraDespairCards, TheNightmareMakesTheEnemyDespondWhenARecruitLeads) {
    struct SCase {
        const char* name;
        bool recruitFirst;
        int desponding;
    } cases[] = {{"a recruit leads", true, 2}, {"a monster leads", false, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        ASSERT_NE(w.OnSquare(CardId("Nightmare"), {5, 5}), nullptr);
        CGroup* nightmare = w.world.Square(5, 5)->GetGroup();
        CGroup* enemy = c.recruitFirst ? w.world.PlaceGroup(1, {5, 6}, {Swordsman(), Monster(1, 10)})
                                       : w.world.PlaceGroup(1, {5, 6}, {Monster(1, 10), Swordsman()});
        SCardWorld::BeginCombat(nightmare, enemy);
        EXPECT_EQ(SCardWorld::Carriers(enemy, kDespairTestDespond), c.desponding);
        SCardWorld::EndCombat(nightmare, enemy);
    }
}

TEST(BraDespairCards, TwoLethargiesLowerEveryRecruitTwice) {
    SCardWorld w;
    YDCreature* recruit =
        w.world.PlaceGroup(1, {5, 5}, {DespairTestSwordsman(kHouseMakingBit, 3)})->GetFirstMinion();
    SMinionSpec strong = Monster(3, 10);
    YDCreature* monster = w.world.PlaceGroup(1, {7, 7}, {strong})->GetFirstMinion();
    ASSERT_NE(CastDespairWorldCard(w, CardId("Lethargy"), 0), nullptr);
    // A second card of the id is kept off the world unless it is proof against that (a mirage's copy).
    CSpell* second = w.Card(CardId("Lethargy"), 1);
    second->SetMirageProof(true);
    ASSERT_NE(CastSpell(second, nullptr, 0), nullptr);
    EXPECT_EQ(recruit->GetLevel(), 1);
    EXPECT_EQ(monster->GetLevel(), 3) << "monsters are not touched";
}

// Red's card on a blue recruit: on blue's client blue's spells that ask for blue's first kind cost one more
// of it while the card lasts; on red's client nothing changes. The recruit stays of Despair afterwards.
TEST(BraDespairCards, PantogarsFailureRaisesPricesOnTheOpponentsClientOnly) {
    struct SCase {
        const char* name;
        bool localIsRed;
        std::vector<int> whileInPlay;
    } cases[] = {{"blue's client", false, {3, 1}}, {"red's client", true, {2, 1}}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SGameSpellsScope spells;
        CTestWorld world(c.localIsRed);
        world.Blue()->SetHouse(kHouseMind);
        world.Red()->SetHouse(kHouseDespair);
        TCountedRef<CSpell> blueCard(new CTestSquareSpell(world.Blue(), 4980, nullptr));
        CSpellCost cost;
        cost.SetForHouse(kHouseMind, 2, 1, 0);
        blueCard->SetCost(cost);
        blueCard->SetState(kSpellInHand);
        const auto costs = [&] {
            const CSpellCost now = blueCard->GetCurrentCost();
            return std::vector<int>{now.GetCost(kHouseFirstMana), now.GetCost(kHouseSecondMana)};
        };
        YDCreature* recruit = world.PlaceGroup(1, {5, 5}, {Swordsman(kHouseMindBit)})->GetFirstMinion();
        TCountedRef<CSpell> failure(CastSpellOnMinion(
            CreateSpellById(CardId("Pantogar's Failure"), world.Red()), recruit, nullptr, 0));
        ASSERT_TRUE(failure);
        EXPECT_EQ(costs(), c.whileInPlay);
        EXPECT_EQ(recruit->GetHouse(), kHouseDespairBit);
        failure->Dispel();
        EXPECT_EQ(costs(), (std::vector<int>{2, 1}));
        EXPECT_EQ(recruit->GetHouse(), kHouseDespairBit) << "the old house does not come back";
    }
}

// Cast in turn T: in T+1 no combat, and every enchantment and discard that asks is refused with the card's
// name; in T+2 all is as before.
TEST(BraDespairCards, PassingInTheNightStopsCombatEnchantmentsAndDiscardsForOneTurn) {
    SCardWorld w;
    LoadDespairNames(w);
    CGroup* blue = w.world.PlaceGroup(1, {5, 5}, {Swordsman(kHouseMakingBit)});
    TCountedRef<CSpell> night(CastDespairWorldCard(w, CardId("Passing in the Night")));
    ASSERT_TRUE(night);
    TCountedRef<CSpell> discarded(new CTestSquareSpell(w.world.Red(), 4981, nullptr));
    const auto discardAnswer = [&] {
        int answer = kWalkNeutral;
        CStringList reasons;
        for (int i = 0; i < 3; ++i)
            CombineWalkInto(
                answer, w.world.Player(i)->RaiseSpellListEvent(ON_ALLOW_DISCARD, discarded.Get(), &reasons));
        return std::make_pair(answer, reasons);
    };
    const auto allowed = [&](int player, std::string* reason) {
        return CardLetsIn(w, blue->GetFirstMinion(), "Pantogar's Failure", player, reason);
    };
    std::string reason;
    EXPECT_EQ(AskDespairPlayers(w, ON_PRE_COMBAT_PHASE), kWalkNeutral) << "turn T";
    EXPECT_TRUE(allowed(0, &reason));
    StartTurnOnWorld(w);
    EXPECT_EQ(AskDespairPlayers(w, ON_PRE_COMBAT_PHASE), kWalkRefuse) << "turn T+1";
    for (int player : {0, 1}) {
        EXPECT_FALSE(allowed(player, &reason)) << player;
        EXPECT_EQ(reason, "Passing in the Night");
    }
    const auto [answer, reasons] = discardAnswer();
    EXPECT_EQ(answer, kWalkRefuse);
    EXPECT_EQ(reasons, (CStringList{"Passing in the Night"}));
    StartTurnOnWorld(w);
    EXPECT_EQ(AskDespairPlayers(w, ON_PRE_COMBAT_PHASE), kWalkNeutral) << "turn T+2";
    EXPECT_TRUE(allowed(0, &reason));
    EXPECT_EQ(discardAnswer().first, kWalkNeutral);
}

} // namespace
