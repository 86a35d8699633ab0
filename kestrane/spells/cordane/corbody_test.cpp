// The body cards of the card set Cordane on the test world: one scenario per card, then the training
// that moves a town, the rift's eruption under a fixed seed, the bear's hunt, the mask's war paint and the
// pool's sight.
#include <set>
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
#include "kestrane/facades/random_facade.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/world/magedlg.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/walk.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

constexpr int kWaterWalking = 43;
constexpr int kChaosFeature = 710;
constexpr int kInstallBot = 4259;
constexpr int kChaosCounter = 4199; // what a Chaos Feature leaves on its minion
constexpr int kMaskChild = 4204;
constexpr int kPoolRule = 4229;

CSpell* NoSpell(CPlayer*) {
    return nullptr;
}

// The card on the world's rule target, if any.
CSpell* OnWorld(SCardWorld& w, int id) {
    return w.world.Kernel().GetWorldTarget()->FindSpell(id);
}

// A town of the player with free novices.
CRecruitFactory* TownWithNovices(SCardWorld& w, int player, CPoint cell) {
    CRecruitFactory* town = w.world.BuildStructure(player, cell, kStructureTown);
    town->AddNovices(3, 0, false);
    return town;
}

// Trains one recruit (+1) or takes one back (-1) at the town, as an order does.
YDCreature* Train(CRecruitFactory* town, int delta) {
    const int nation = town->GetNoviceAt(0)->GetNation();
    int index = -1;
    for (int i = 0; delta < 0 && i < town->GetNoviceCount(); ++i)
        if (town->GetNoviceAt(i)->GetRecruit())
            index = i;
    return town->OrderTrainingAt(index, nation, delta, 1);
}

void PreMovePhase(CSquare* square) {
    square->RaiseEvent(ON_PRE_MOVE_PHASE);
}

// Orders are carried out: trainees made now are not orders that may still change.
void Executing(SCardWorld& w, bool on) {
    w.world.Kernel().SetOrdering(false);
    w.world.Kernel().SetStateFlags(on ? kKernelExecuting : 0);
}

TEST(CorBodyCards, EachCardTakesEffect) {
    const SCardScenario scenarios[] = {
        {"Ancestral Home",
         [](SCardWorld& w, int id) {
             w.world.BuildStructure(0, {5, 5}, kStructureTown);
             return w.OnSquare(id, {5, 5}, 1);
         },
         [](SCardWorld& w, CSpell* home) {
             EXPECT_EQ(w.world.Square(5, 5)->FindSpell(CardId("Ancestral Home")), home);
             EXPECT_EQ(home->GetController(), w.world.Blue());
         }},
        {"Blue Auk",
         [](SCardWorld& w, int id) {
             EXPECT_TRUE(SetSquareTerrain(w.world.Square(5, 5), kTerrainWater, w.world.Neutral(), 0, false));
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(g, nullptr);
             ASSERT_EQ(g->GetSize(), 1);
             YDCreature* auk = g->GetFirstMinion();
             EXPECT_EQ(g->GetController(), w.world.Red());
             EXPECT_TRUE(MinionIsKind(auk, kHouseBodyBit, kClassMonster));
             EXPECT_EQ(auk->GetMaxHitPoints(), 16);
             EXPECT_EQ(auk->GetMeleeDamage(), 3);
             EXPECT_EQ(SCardWorld::SpellsOf(auk, kWaterWalking), 1);
         }},
        {"Cessao Rift", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell* rift) {
             EXPECT_EQ(w.world.Square(5, 5)->FindSpell(CardId("Cessao Rift")), rift);
             EXPECT_EQ(rift->GetRemainingTurns(), 7);
             EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
         }},
        {"Great Bear", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell*) {
             YDCreature* bear = LoneMinionAt(w, 5, 5);
             ASSERT_NE(bear, nullptr);
             EXPECT_TRUE(MinionIsKind(bear, kHouseBodyBit, kClassMonster));
             EXPECT_EQ(bear->GetMaxHitPoints(), 18);
             EXPECT_EQ(bear->GetArmor(), 1);
             EXPECT_EQ(SCardWorld::SpellsOf(bear, HelperId("Great Bear")), 1);
         }},
        {"Immersion",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             EXPECT_NE(w.world.Square(5, 5)->GetGroup()->GetFirstMinion()->FindSpell(CardId("Immersion")),
                       nullptr);
         }},
        {"Mask of Woad",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(kHouseBodyBit), Archer(kHouseBodyBit)});
             for (YDCreature* m : SCardWorld::Minions(g))
                 m->BaseStats().m_melee = 2;
             return w.OnMinion(id, g->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* mask) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             YDCreature* wearer = g->GetFirstMinion();
             EXPECT_EQ(wearer->GetMeleeDamage(), 3);
             EXPECT_EQ(wearer->GetNext()->GetMeleeDamage(), 2);
             EXPECT_EQ(SCardWorld::Carriers(g, kMaskChild), 2);
             EXPECT_EQ(wearer->FindSpell(kMaskChild)->GetMother(), mask);
             EXPECT_EQ(wearer->FindSpell(kMaskChild)->GetController(), w.world.Red());
         }},
        // The block of nine becomes Plains, but not the town in it nor a keep's footprint.
        {"Savannah",
         [](SCardWorld& w, int id) {
             for (int x = 3; x <= 7; ++x)
                 for (int y = 3; y <= 7; ++y)
                     EXPECT_TRUE(
                         SetSquareTerrain(w.world.Square(x, y), kTerrainForest, w.world.Neutral(), 0, false));
             w.world.BuildStructure(1, {6, 6}, kStructureTown);
             w.world.BuildStructure(0, {3, 5}, kStructureKeep);
             EXPECT_TRUE(w.world.Square(3, 5)->MarkKeepFootprint(w.world.Red())); // (4, 5) among them
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             for (int x = 3; x <= 7; ++x)
                 for (int y = 3; y <= 7; ++y) {
                     SCOPED_TRACE(testing::Message() << x << "," << y);
                     const bool block =
                         x >= 4 && x <= 6 && y >= 4 && y <= 6 && !(x == 6 && y == 6) && !(x == 4 && y == 5);
                     EXPECT_EQ(w.world.Square(x, y)->GetTerrainOverride(),
                               block ? kTerrainPlains : kTerrainForest);
                 }
         }},
        {"Scrying Pool", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell* pool) {
             CSpell* rule = OnWorld(w, kPoolRule);
             ASSERT_NE(rule, nullptr);
             EXPECT_EQ(rule->GetMother(), pool);
             EXPECT_EQ(rule->GetController(), w.world.Red());
             TCountedRef<CSpell> kept(rule);
             pool->Dispel();
             EXPECT_TRUE(kept->IsDispelled());
             EXPECT_EQ(OnWorld(w, kPoolRule), nullptr);
         }},
    };
    PlayCardScenarios(scenarios);
}

// Monsters' blows and shots do the recruit no harm; spell damage and recruits' blows do.
TEST(CorBodyCards, ImmersionTakesAwayOnlyMonsterDamage) {
    SCardWorld w;
    YDCreature* immersed = w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
    YDCreature* plain = w.world.PlaceRecruits(0, {3, 3}, 1)->GetFirstMinion();
    ASSERT_NE(w.OnMinion(CardId("Immersion"), immersed), nullptr);
    CGroup* foes = w.world.PlaceGroup(1, {5, 6}, {Monster(2, 8), Swordsman()});
    immersed->SetArmor(0);
    plain->SetArmor(0);
    struct SCase {
        const char* name;
        YDCreature* attacker;
        int flags;
        bool harmed;
    } cases[] = {
        {"a monster's blow", foes->GetFirstMinion(), 1, false},
        {"a monster's shot", foes->GetFirstMinion(), 2, false},
        {"a monster's spell damage", foes->GetFirstMinion(), 4, true},
        {"a recruit's blow", foes->GetFirstMinion()->GetNext(), 1, true},
        {"no attacker", nullptr, 1, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        immersed->SetHitPoints(immersed->GetMaxHitPoints());
        plain->SetHitPoints(plain->GetMaxHitPoints());
        immersed->SetArmorLeft(0);
        plain->SetArmorLeft(0);
        immersed->TakeDamage_(c.attacker, 3, c.flags);
        plain->TakeDamage_(c.attacker, 3, c.flags);
        const int lost = plain->GetMaxHitPoints() - plain->GetHitPoints();
        ASSERT_GT(lost, 0);
        EXPECT_EQ(immersed->GetMaxHitPoints() - immersed->GetHitPoints(), c.harmed ? lost : 0);
    }
}

// A town that trained a recruit moves at the movement phase to a free square beside it, with a fresh home;
// a recruit ordered and taken back in the same orders, or made while orders are carried out, moves nothing.
TEST(CorBodyCards, AncestralHomeMovesATownThatTrained) {
    const std::set<std::pair<int, int>> around = {{4, 5}, {6, 5}, {5, 4}, {5, 6}};
    struct SCase {
        const char* name;
        bool order, cancel, executing;
        bool moves;
    } cases[] = {
        {"ordered", true, false, false, true},
        {"ordered, then taken back", true, true, false, false},
        {"made while orders are carried out", true, false, true, false},
        {"nothing trained", false, false, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        CRecruitFactory* town = TownWithNovices(w, 1, {5, 5});
        CSpell* home = w.OnSquare(CardId("Ancestral Home"), {5, 5});
        ASSERT_NE(home, nullptr);
        TCountedRef<CSpell> kept(home);
        Executing(w, c.executing);
        if (c.order) {
            ASSERT_NE(Train(town, 1), nullptr);
        }
        Executing(w, false);
        if (c.cancel) {
            ASSERT_NE(Train(town, -1), nullptr);
        }
        PreMovePhase(w.world.Square(5, 5));
        if (!c.moves) {
            EXPECT_EQ(town->GetSquare(), w.world.Square(5, 5));
            EXPECT_FALSE(kept->IsDispelled());
            EXPECT_EQ(w.world.Square(5, 5)->FindSpell(CardId("Ancestral Home")), home);
            continue;
        }
        CSquare* now = town->GetSquare();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(around.count({now->GetPos().x, now->GetPos().y}), 1u);
        EXPECT_FALSE(w.world.Square(5, 5)->HasStructure());
        EXPECT_EQ(now->GetStructure(), town);
        EXPECT_EQ(town->GetOwner(), w.world.Blue());
        EXPECT_TRUE(kept->IsDispelled());
        EXPECT_EQ(w.world.Square(5, 5)->FindSpell(CardId("Ancestral Home")), nullptr);
        CSpell* fresh = now->FindSpell(CardId("Ancestral Home"));
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->GetController(), w.world.Red());
        // The trainee stayed behind; the fresh home starts counting from nothing.
        EXPECT_NE(w.world.Square(5, 5)->GetGroup(), nullptr);
        PreMovePhase(now);
        EXPECT_EQ(town->GetSquare(), now);
        EXPECT_EQ(now->FindSpell(CardId("Ancestral Home")), fresh);
    }
}

// A recruit taken back lowers the count whenever it is taken back, and a count at or below 0 at the
// movement phase moves nothing and is cleared.
TEST(CorBodyCards, AncestralHomeCountsEveryRecruitTakenBack) {
    SCardWorld w;
    CRecruitFactory* town = TownWithNovices(w, 0, {5, 5});
    ASSERT_NE(w.OnSquare(CardId("Ancestral Home"), {5, 5}), nullptr);
    Executing(w, true);
    ASSERT_NE(Train(town, 1), nullptr); // not counted
    Executing(w, false);
    ASSERT_NE(Train(town, -1), nullptr); // counted all the same: -1
    ASSERT_NE(Train(town, 1), nullptr);  // 0
    PreMovePhase(w.world.Square(5, 5));
    EXPECT_EQ(town->GetSquare(), w.world.Square(5, 5));
    // Cleared: one trainee of the next orders is enough.
    ASSERT_NE(Train(town, 1), nullptr);
    PreMovePhase(w.world.Square(5, 5));
    EXPECT_NE(town->GetSquare(), w.world.Square(5, 5));
}

// A keep never moves, nor a town with no free square beside it: the home stays in play.
TEST(CorBodyCards, AncestralHomeStaysWhereTheStructureCannotMove) {
    struct SCase {
        const char* name;
        int kind;
        bool blocked;
    } cases[] = {{"keep", kStructureKeep, false}, {"town hemmed in", kStructureTown, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        CRecruitFactory* structure = w.world.BuildStructure(0, {5, 5}, c.kind);
        structure->AddNovices(3, 0, false);
        if (c.blocked) {
            w.world.PlaceRecruits(1, {4, 5}, 1);
            w.world.PlaceRecruits(1, {6, 5}, 1);
            w.world.BuildStructure(1, {5, 4}, kStructureTown);
            w.world.PlaceGroup(2, {5, 6}, {Monster(1, 5)});
        }
        CSpell* home = w.OnSquare(CardId("Ancestral Home"), {5, 5});
        ASSERT_NE(home, nullptr);
        TCountedRef<CSpell> kept(home);
        ASSERT_NE(Train(structure, 1), nullptr);
        PreMovePhase(w.world.Square(5, 5));
        EXPECT_EQ(structure->GetSquare(), w.world.Square(5, 5));
        EXPECT_EQ(w.world.Square(5, 5)->GetStructure(), structure);
        EXPECT_FALSE(kept->IsDispelled());
        EXPECT_EQ(w.world.Square(5, 5)->FindSpell(CardId("Ancestral Home")), home);
    }
}

// No other structure spell takes hold beside the home, and the home clears those already there.
TEST(CorBodyCards, AncestralHomeKeepsOtherStructureSpellsAway) {
    SCardWorld w;
    w.world.BuildStructure(0, {5, 5}, kStructureTown);
    CSpell* fertility = w.OnSquare(CardId("Fertility"), {5, 5});
    ASSERT_NE(fertility, nullptr);
    TCountedRef<CSpell> keptFertility(fertility);
    ASSERT_NE(w.OnSquare(CardId("Ancestral Home"), {5, 5}, 1), nullptr);
    EXPECT_TRUE(keptFertility->IsDispelled());
    EXPECT_EQ(w.world.Square(5, 5)->FindSpell(CardId("Fertility")), nullptr);

    TCountedRef<CSpell> again(w.Card(CardId("Fertility")));
    again->SetGame(&w.world.Game());
    SCastVerdict verdict;
    EXPECT_FALSE(w.world.Square(5, 5)->IC(again.Get(), 0, &verdict));
    EXPECT_NE(verdict.text.find("Ancestral Home"), std::string::npos) << verdict.text;
    EXPECT_EQ(ExecuteOnSquare(w.Card(CardId("Fertility")), w.world.Square(5, 5), 0), nullptr);
}

// Water on the square itself or one of its eight neighbours; no candidate passes.
TEST(CorBodyCards, BlueAukNeedsWaterNearby) {
    struct SCase {
        CPoint water; // (-1, -1): none
        CPoint candidate;
        int code;
    } cases[] = {
        {{5, 5}, {5, 5}, kWalkNeutral}, {{6, 6}, {5, 5}, kWalkNeutral},  {{4, 5}, {5, 5}, kWalkNeutral},
        {{7, 5}, {5, 5}, kWalkRefuse},  {{-1, -1}, {5, 5}, kWalkRefuse},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.water.x << "," << c.water.y);
        SCardWorld w;
        if (c.water.x >= 0) {
            ASSERT_TRUE(
                SetSquareTerrain(w.world.Square(c.water), kTerrainWater, w.world.Neutral(), 0, false));
        }
        TCountedRef<CSpell> auk(w.Card(CardId("Blue Auk")));
        auk->SetGame(&w.world.Game());
        EXPECT_EQ(auk->CheckRequirementOn(w.world.Square(c.candidate)), c.code);
        EXPECT_EQ(auk->CheckRequirementOn(nullptr), kWalkNeutral);
    }
}

// The auk comes with Water Walking on its group: it lives on the water where a monster without it drowns,
// until that spell is taken from it.
TEST(CorBodyCards, BlueAukWalksOnWaterWhileItKeepsWaterWalking) {
    SCardWorld w;
    for (CPoint cell : {CPoint(5, 5), CPoint(8, 8)}) {
        ASSERT_TRUE(SetSquareTerrain(w.world.Square(cell), kTerrainWater, w.world.Neutral(), 0, false));
    }
    ASSERT_NE(w.OnSquare(CardId("Blue Auk"), {5, 5}), nullptr);
    CGroup* g = w.world.Square(5, 5)->GetGroup();
    ASSERT_NE(g, nullptr);
    YDCreature* auk = g->GetFirstMinion();
    CSpell* walking = auk->FindSpell(kWaterWalking);
    ASSERT_NE(walking, nullptr);
    EXPECT_EQ(walking->GetName(), "Water Walking");
    EXPECT_EQ(walking->GetController(), w.world.Red());
    EXPECT_TRUE(auk->QueryFlag(kWalkSwimming));
    YDCreature* drowning = w.world.PlaceGroup(1, {8, 8}, {Monster(2, 10)})->GetFirstMinion();
    const auto waterTakesItsToll = [&w] {
        for (int i = 0; i < 3; ++i)
            w.world.Player(i)->RaiseEvent(ON_POST_COMMENCE_PHASE);
    };
    waterTakesItsToll();
    EXPECT_TRUE(auk->IsAlive());
    EXPECT_FALSE(drowning->IsAlive());
    walking->Dispel();
    EXPECT_EQ(auk->FindSpell(kWaterWalking), nullptr);
    EXPECT_FALSE(auk->QueryFlag(kWalkSwimming));
    waterTakesItsToll();
    EXPECT_FALSE(auk->IsAlive());
}

// The thresholds of the rift's recruits: a float chance times 100 in double precision, truncated.
TEST(CorBodyCards, CessaoRiftChancesTruncateInDoublePrecision) {
    EXPECT_EQ(ProbabilityPercent(0.7f), 69);
    EXPECT_EQ(ProbabilityPercent(0.09f), 9);
}

// Under a fixed seed the eruption draws and logs as it always has: the band's size, each recruit's nation
// and class (a swordsman below 69), each wound and each Chaos Feature roll. The Chaos Features themselves
// are left out here (they draw from the card pool, which grows with the game's cards).
TEST(CorBodyCards, CessaoRiftEruptsUnderAFixedSeed) {
    SCardWorld w;
    SSpellRegistryScope withoutFeatures;
    RegisterSpellCreator(kChaosFeature, NoSpell);
    w.world.Game().SeedRandom(346);
    CSpell* rift = w.OnSquare(CardId("Cessao Rift"), {5, 5});
    ASSERT_NE(rift, nullptr);
    TCountedRef<CSpell> kept(rift);
    orbtest::LogCapture log(kLogDetail);
    // At most three turns until the countdown erupts, if the chance does not come first.
    for (int turn = 0; turn < 3 && !w.world.Square(5, 5)->GetGroup(); ++turn)
        StartTurnOnWorld(w);
    CGroup* band = w.world.Square(5, 5)->GetGroup();
    ASSERT_NE(band, nullptr);
    std::vector<std::string> trace;
    for (const std::string& line : log.Bodies())
        if (line.rfind("Cessao Rift", 0) == 0 || line.rfind("  ", 0) == 0 || line.rfind("SCR", 0) == 0)
            trace.push_back(line);
    const std::vector<std::string> expected = {
        "Cessao Rift @Square <05, 05>:",
        "  SCRG-ing 6 recruits:",
        "SCRG: random nation = 2 (Djinn)",
        "SCR: other nation: fo 9: rolled a 34",
        "SCR: swordsman: fs 69: rolled a 69 ==> archer",
        "SCR: other nation: fo 9: rolled a 94",
        "SCR: swordsman: fs 69: rolled a 64 ==> swordsman",
        "SCR: other nation: fo 9: rolled a 8",
        "SCR: random nation = 1024 (Shadow)",
        "SCR: swordsman: fs 69: rolled a 27 ==> swordsman",
        "SCR: other nation: fo 9: rolled a 30",
        "SCR: swordsman: fs 69: rolled a 1 ==> swordsman",
        "SCR: other nation: fo 9: rolled a 25",
        "SCR: swordsman: fs 69: rolled a 47 ==> swordsman",
        "SCR: other nation: fo 9: rolled a 24",
        "SCR: swordsman: fs 69: rolled a 25 ==> swordsman",
        "  [0]: 0 damage",
        "  [0, 0]: no more Chaos Features.",
        "  [1]: 4 damage",
        "  [1, 0]: no more Chaos Features.",
        "  [2]: 3 damage",
        "  [2, 0]: no more Chaos Features.",
        "  [3]: 4 damage",
        "  [3, 0]: no more Chaos Features.",
        "  [4]: 0 damage",
        "  [4, 0]: no more Chaos Features.",
        "  [5]: 2 damage",
        "  [5, 0]: casting a Chaos Feature:",
        "  [5, 1]: no more Chaos Features.",
    };
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(band->GetController(), w.world.Neutral());
    EXPECT_EQ(SCardWorld::Wounds(band), (std::vector<int>{0, 4, 3, 4, 0, 2}));
    std::vector<int> classes, houses;
    for (YDCreature* m : SCardWorld::Minions(band)) {
        classes.push_back(GetMinionClassCode(m));
        houses.push_back(m->GetHouse());
        EXPECT_GT(m->GetHitPoints(), 0);
        EXPECT_NE(m->FindSpell(kInstallBot), nullptr);
    }
    // A roll of 69 makes an archer; a roll of 8 another nation.
    EXPECT_EQ(classes, (std::vector<int>{kClassArcher, kClassSwordsman, kClassSwordsman, kClassSwordsman,
                                         kClassSwordsman, kClassSwordsman}));
    EXPECT_EQ(houses, (std::vector<int>{kHouseMindBit, kHouseMindBit, kHouseDespairBit, kHouseMindBit,
                                        kHouseMindBit, kHouseMindBit}));
}

// With the game's cards, the first recruit of that band gets its Chaos Feature (its counter shows it).
TEST(CorBodyCards, CessaoRiftCastsChaosFeatures) {
    SCardWorld w;
    w.world.Game().SeedRandom(11);
    ASSERT_NE(w.OnSquare(CardId("Cessao Rift"), {5, 5}), nullptr);
    for (int turn = 0; turn < 3 && !w.world.Square(5, 5)->GetGroup(); ++turn)
        StartTurnOnWorld(w);
    CGroup* band = w.world.Square(5, 5)->GetGroup();
    ASSERT_NE(band, nullptr);
    EXPECT_NE(band->GetFirstMinion()->FindSpell(kChaosCounter), nullptr);
}

// While a group stands on the rift the eruption waits, turn after turn; then it comes at the next turn
// start. Each wound leaves its recruit alive, whatever the features do after. Seven turns end the rift.
TEST(CorBodyCards, CessaoRiftWaitsForAnEmptySquareAndEndsAfterSevenTurns) {
    SCardWorld w;
    w.world.Game().SeedRandom(17);
    CSpell* rift = w.OnSquare(CardId("Cessao Rift"), {5, 5});
    ASSERT_NE(rift, nullptr);
    TCountedRef<CSpell> kept(rift);
    CGroup* sitter = w.world.PlaceRecruits(1, {5, 5}, 1);
    for (int turn = 1; turn <= 3; ++turn) {
        StartTurnOnWorld(w);
        EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), sitter);
        EXPECT_EQ(CSquare::CountGroups(w.world.Square(5, 5)->GetGroups()), 1);
    }
    sitter->GetFirstMinion()->Kick(nullptr, nullptr, 4);
    ASSERT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
    StartTurnOnWorld(w);
    CGroup* band = w.world.Square(5, 5)->GetGroup();
    ASSERT_NE(band, nullptr);
    EXPECT_GE(band->GetSize(), 1);
    EXPECT_LE(band->GetSize(), 6);
    EXPECT_EQ(band->GetController(), w.world.Neutral());
    for (int turn = 5; turn <= 6; ++turn) {
        StartTurnOnWorld(w);
        EXPECT_FALSE(kept->IsDispelled()) << turn;
    }
    StartTurnOnWorld(w);
    EXPECT_TRUE(kept->IsDispelled());
    EXPECT_EQ(w.world.Square(5, 5)->FindSpell(CardId("Cessao Rift")), nullptr);
}

// The bear goes for the first Mind recruit of the enemy group, and otherwise keeps the victim it has;
// each strike also hurts every other Mind minion of the struck minion's group with its melee damage.
TEST(CorBodyCards, GreatBearHuntsMindRecruits) {
    SCardWorld w;
    ASSERT_NE(w.OnSquare(CardId("Great Bear"), {5, 5}), nullptr);
    CGroup* bears = w.world.Square(5, 5)->GetGroup();
    YDCreature* bear = bears->GetFirstMinion();
    CGroup* mixed = w.world.PlaceGroup(1, {5, 6},
                                       {Swordsman(kHouseBodyBit), Archer(kHouseMindBit),
                                        Swordsman(kHouseMindBit), Swordsman(kHouseLifeBit)});
    const std::vector<YDCreature*> foes = SCardWorld::Minions(mixed);
    for (YDCreature* m : foes)
        m->SetArmorLeft(0);
    SCardWorld::BeginCombat(bears, mixed);
    bear->SetVictim(foes[0]);
    bear->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 1);
    EXPECT_EQ(bear->GetVictim(), foes[1]);

    const std::vector<int> before = SCardWorld::Wounds(mixed);
    const int damage = bear->GetMeleeDamage();
    bear->RaiseEventWithMinion(ON_STRIKE_ENEMY, foes[0]);
    std::vector<int> after = SCardWorld::Wounds(mixed);
    EXPECT_EQ(after[0], before[0]);          // the struck one takes only the blow itself
    EXPECT_EQ(after[1], before[1] + damage); // the Mind recruits
    EXPECT_EQ(after[2], before[2] + damage);
    EXPECT_EQ(after[3], before[3]);
    // Struck itself, a Mind recruit is not hurt twice.
    bear->RaiseEventWithMinion(ON_STRIKE_ENEMY, foes[1]);
    std::vector<int> again = SCardWorld::Wounds(mixed);
    EXPECT_EQ(again[1], after[1]);
    EXPECT_EQ(again[2], after[2] + damage);
    SCardWorld::EndCombat(bears, mixed);

    CGroup* plain = w.world.PlaceGroup(1, {4, 5}, {Swordsman(kHouseBodyBit), Archer(kHouseBodyBit)});
    SCardWorld::BeginCombat(bears, plain);
    bear->SetVictim(plain->GetFirstMinion()->GetNext());
    bear->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 1);
    EXPECT_EQ(bear->GetVictim(), plain->GetFirstMinion()->GetNext());
}

// No Mind spell takes hold of the bear; a spell of another house does.
TEST(CorBodyCards, GreatBearRefusesMindSpells) {
    SCardWorld w;
    ASSERT_TRUE(w.world.LoadCardSetData());
    ASSERT_NE(w.OnSquare(CardId("Great Bear"), {5, 5}), nullptr);
    YDCreature* bear = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
    TCountedRef<CSpell> power(w.Card(CardId("Power")));
    power->SetGame(&w.world.Game());
    SCastVerdict verdict;
    EXPECT_FALSE(bear->IC(power.Get(), 0, &verdict));
    EXPECT_EQ(verdict.text, "Great Bear");
    EXPECT_EQ(PlayerCastOnMinion(w, CardId("Power"), bear), nullptr);
    EXPECT_NE(PlayerCastOnMinion(w, CardId("Rite of Growth"), bear), nullptr);
}

// The mask fits swordsmen only. Its paint gives +1 only while a Body recruit fights a Mind recruit; when the
// wearer leaves the game, the paint goes from the whole group.
TEST(CorBodyCards, MaskOfWoadPaintsTheGroupForMindFoes) {
    {
        SCardWorld w;
        YDCreature* archer = w.world.PlaceGroup(0, {5, 5}, {Archer(kHouseBodyBit)})->GetFirstMinion();
        // The archer passes as a candidate; bound to it, the mask fails its own check.
        TCountedRef<CSpell> card(w.Card(CardId("Mask of Woad")));
        card->SetGame(&w.world.Game());
        EXPECT_EQ(card->CheckRequirementOn(archer), kWalkNeutral);
        EXPECT_EQ(w.OnMinion(CardId("Mask of Woad"), archer), nullptr);
        EXPECT_EQ(archer->FindSpell(CardId("Mask of Woad")), nullptr);
        EXPECT_EQ(archer->FindSpell(kMaskChild), nullptr);
    }
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(
        0, {5, 5}, {Swordsman(kHouseBodyBit), Archer(kHouseBodyBit), Swordsman(kHouseLifeBit)});
    for (YDCreature* m : SCardWorld::Minions(g))
        m->BaseStats().m_melee = 2;
    CSpell* mask = w.OnMinion(CardId("Mask of Woad"), g->GetFirstMinion());
    ASSERT_NE(mask, nullptr);
    TCountedRef<CSpell> kept(mask);
    EXPECT_EQ(mask->CheckRequirementOn(nullptr), kWalkNeutral);
    CGroup* foes =
        w.world.PlaceGroup(1, {5, 6}, {Swordsman(kHouseMindBit), Monster(1, 9), Archer(kHouseDeathBit)});
    const std::vector<YDCreature*> mine = SCardWorld::Minions(g), theirs = SCardWorld::Minions(foes);
    struct SCase {
        size_t minion, victim; // victim 9: none
        int melee;
    } cases[] = {
        {0, 0, 4}, {1, 0, 3}, {2, 0, 2}, {1, 1, 2}, {1, 2, 2}, {1, 9, 2}, {0, 9, 3},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minion << " against " << c.victim);
        mine[c.minion]->SetVictim(c.victim < theirs.size() ? theirs[c.victim] : nullptr);
        EXPECT_EQ(mine[c.minion]->GetMeleeDamage(), c.melee);
    }
    g->GetFirstMinion()->Kick(nullptr, nullptr, 4);
    EXPECT_EQ(SCardWorld::Carriers(g, kMaskChild), 0);
    mine[1]->SetVictim(theirs[0]);
    EXPECT_EQ(mine[1]->GetMeleeDamage(), 2);
}

// The pool's holder sees the concealed minions, whoever holds it at the moment of asking; nobody does while
// the square is empty.
TEST(CorBodyCards, ScryingPoolShowsItsHolderEveryMinion) {
    SCardWorld w;
    ASSERT_NE(w.OnSquare(CardId("Scrying Pool"), {5, 5}), nullptr);
    CGroup* hidden = w.world.PlaceRecruits(1, {8, 8}, 1);
    STestSpellScript hides;
    hides.deltas[ALTER_VISIBILITY] = -1;
    CastTestHelper(hidden->GetFirstMinion(), 4900, &hides);
    YDCreature* secret = hidden->GetFirstMinion();
    EXPECT_FALSE(secret->IsVisibleTo(w.world.Red()));
    EXPECT_FALSE(secret->IsVisibleTo(w.world.Blue()));

    CGroup* holder = w.world.PlaceRecruits(0, {5, 5}, 1);
    EXPECT_TRUE(secret->IsVisibleTo(w.world.Red()));
    EXPECT_FALSE(secret->IsVisibleTo(w.world.Blue()));

    STestSpellScript charm;
    charm.deltas[ALTER_OWNER] = 1;
    CastTestHelper(holder->GetFirstMinion(), 4901, &charm);
    ASSERT_EQ(holder->GetController(), w.world.Blue());
    EXPECT_FALSE(secret->IsVisibleTo(w.world.Red()));
    EXPECT_TRUE(secret->IsVisibleTo(w.world.Blue()));
}

} // namespace
