// The nature cards on the test world: one scenario each, with the edges that can go wrong.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/squarearray.h"

namespace {

constexpr int kPlains = 0;
constexpr int kForest = 1;
constexpr int kWater = 2;

void Terrain(SCardWorld& w, CPoint cell, int kind) {
    ASSERT_TRUE(SetSquareTerrain(w.world.Square(cell), kind, w.world.Neutral(), 0, true));
}
int TerrainAt(SCardWorld& w, CPoint cell) {
    return w.world.Square(cell)->GetTerrainOverride();
}
void TurnStart(SCardWorld& w) {
    for (int i = 0; i < 3; ++i)
        w.world.Player(i)->RaiseEvent(ON_COMMENCE_PHASE);
}
int Floods(SCardWorld& w, CPoint cell) {
    int n = 0;
    for (const CSpellNode* node = w.world.Square(cell)->GetFirstSpellNode(true); node;
         node = node->GetNext(true, false))
        n += node->GetSpell() && node->GetSpell()->GetId() == 4278 ? 1 : 0;
    return n;
}

// Water at (5,5) and (5,7); (5,6) touches both, (6,6) only diagonally, (4,5) is Forest, (6,5) a town.
TEST(NatureCards, DelugeFloodsTheShoresForTwoTurns) {
    SCardWorld w;
    Terrain(w, {5, 5}, kWater);
    Terrain(w, {5, 7}, kWater);
    Terrain(w, {4, 5}, kForest);
    w.world.BuildStructure(1, {6, 5}, kStructureTown);
    TCountedRef<CSpell> deluge(CastSpell(w.Card(CardId("Deluge")), nullptr, 0));
    ASSERT_TRUE(deluge);
    EXPECT_EQ(deluge->GetHelperId(), 4100);
    struct SCase {
        CPoint cell;
        int floods;
        int during;
        int after;
    } cases[] = {
        {{5, 6}, 1, kWater, kPlains},  {{4, 5}, 1, kWater, kPlains},  {{5, 4}, 1, kWater, kPlains},
        {{6, 6}, 0, kPlains, kPlains}, {{6, 5}, 0, kPlains, kPlains}, {{5, 5}, 0, kWater, kWater},
        {{4, 7}, 1, kWater, kPlains},  {{9, 9}, 0, kPlains, kPlains},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(Floods(w, c.cell), c.floods) << c.cell.x << "," << c.cell.y;
        EXPECT_EQ(TerrainAt(w, c.cell), c.during) << c.cell.x << "," << c.cell.y;
    }
    TurnStart(w);
    EXPECT_EQ(TerrainAt(w, {5, 6}), kWater);
    EXPECT_FALSE(deluge->IsDispelled());
    TurnStart(w);
    EXPECT_TRUE(deluge->IsDispelled());
    for (const SCase& c : cases) {
        EXPECT_EQ(Floods(w, c.cell), 0) << c.cell.x << "," << c.cell.y;
        EXPECT_EQ(TerrainAt(w, c.cell), c.after) << c.cell.x << "," << c.cell.y;
    }
}

// The floods go out in the order their squares were found: the water squares in board order, around each
// its dry neighbours in their own order, a shore of two waters at its first. Both clients cast them alike.
TEST(NatureCards, DelugeFloodsTheShoresInTheOrderFound) {
    const std::vector<CPoint> expected = {{5, 6}, {5, 4}, {4, 5}, {5, 8}, {4, 7}, {6, 7}};
    for (bool red : {true, false}) {
        SGameSpellsScope spells;
        CTestWorld world(red);
        for (CPoint cell : {CPoint(5, 7), CPoint(5, 5)})
            ASSERT_TRUE(SetSquareTerrain(world.Square(cell), kWater, world.Neutral(), 0, true));
        ASSERT_TRUE(SetSquareTerrain(world.Square({4, 5}), kForest, world.Neutral(), 0, true));
        world.BuildStructure(1, {6, 5}, kStructureTown);
        TCountedRef<CSpell> deluge(CastSpell(CreateSpellById(CardId("Deluge"), world.Red()), nullptr, 0));
        ASSERT_TRUE(deluge);
        std::vector<std::pair<int, CPoint>> floods;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                if (CSquare* square = IsBoardSquareCell(x, y) ? world.Square({x, y}) : nullptr)
                    if (const CSpell* flood = square->FindSpell(HelperId("Flood")))
                        floods.emplace_back(flood->GetIndex(), CPoint(x, y));
        std::sort(floods.begin(), floods.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<CPoint> cast;
        for (const auto& [index, cell] : floods)
            cast.push_back(cell);
        EXPECT_EQ(cast, expected) << (red ? "red" : "blue");
    }
}

// Without water nothing floods; the card still lasts its two turns.
TEST(NatureCards, DelugeWithoutWater) {
    SCardWorld w;
    TCountedRef<CSpell> deluge(CastSpell(w.Card(CardId("Deluge")), nullptr, 0));
    ASSERT_TRUE(deluge);
    EXPECT_EQ(Floods(w, {5, 5}), 0);
    TurnStart(w);
    EXPECT_FALSE(deluge->IsDispelled());
    TurnStart(w);
    EXPECT_TRUE(deluge->IsDispelled());
}

// A flood dispelled before its time leaves the water; only the expiry dries the square.
TEST(NatureCards, AFloodDispelledEarlyLeavesItsWater) {
    SCardWorld w;
    Terrain(w, {5, 5}, kWater);
    ASSERT_NE(CastSpell(w.Card(CardId("Deluge")), nullptr, 0), nullptr);
    CSpell* flood = w.world.Square(5, 6)->FindSpell(HelperId("Flood"));
    ASSERT_NE(flood, nullptr);
    flood->Dispel();
    TurnStart(w);
    TurnStart(w);
    EXPECT_EQ(TerrainAt(w, {5, 6}), kWater);
}

// The recruit leaves the game; a fresh one of its kind, in a group of its own, is away four turns.
TEST(NatureCards, DryadsFavorsRenewsTheRecruitOffTheBoard) {
    for (const int mates : {0, 2}) {
        SCOPED_TRACE(mates);
        SCardWorld w;
        CGroup* g = w.world.PlaceGroup(1, {5, 5}, {Archer(32)});
        for (int i = 0; i < mates; ++i)
            w.world.AddMinion(g, Swordsman());
        YDCreature* target = g->GetFirstMinion();
        ASSERT_NE(w.OnMinion(CardId("Dryad's Favors"), target), nullptr);
        CGroup* left = w.world.Square(5, 5)->GetGroup();
        if (mates == 0) {
            EXPECT_EQ(left, nullptr);
        } else {
            ASSERT_EQ(left, g);
            EXPECT_EQ(g->GetSize(), mates);
        }
        for (int turn = 0; turn < 3; ++turn)
            TurnStart(w);
        EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), left);
        if (mates)
            continue; // the square stays taken by the mates, so the fresh recruit waits
        TurnStart(w);
        CGroup* back = w.world.Square(5, 5)->GetGroup();
        ASSERT_NE(back, nullptr);
        EXPECT_NE(back, g);
        EXPECT_EQ(back->GetController(), w.world.Blue());
        ASSERT_EQ(back->GetSize(), 1);
        YDCreature* fresh = back->GetFirstMinion();
        EXPECT_EQ(fresh->GetHouse(), 32);
        EXPECT_EQ(GetMinionClassCode(fresh), kClassArcher);
        EXPECT_TRUE(fresh->IsAlive());
    }
}

// The minion alterations and the bolt: the stat change on a swordsman.
TEST(NatureCards, MinionCards) {
    using Getter = int (YDCreature::*)();
    struct SCase {
        int id;
        int casts;
        Getter stat;
        int delta;
    } cases[] = {
        {10, 2, &YDCreature::GetArmor, 2},        {294, 1, &YDCreature::GetMaxHitPoints, 4},
        {294, 1, &YDCreature::GetHitPoints, 4},   {75, 1, &YDCreature::GetHitPoints, -5},
        {75, 1, &YDCreature::GetMaxHitPoints, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        SCardWorld w;
        YDCreature* m = w.world.PlaceGroup(1, {5, 5}, {Monster(3, 20)})->GetFirstMinion();
        const int before = (m->*c.stat)();
        for (int i = 0; i < c.casts; ++i)
            ASSERT_NE(w.OnMinion(c.id, m), nullptr);
        EXPECT_EQ((m->*c.stat)() - before, c.delta);
    }
}

// The group-mates lose two melee damage, the enchanted minion none; alone, nobody; gone with the card.
TEST(NatureCards, PixieDustWeakensTheGroupMates) {
    for (const int size : {1, 3}) {
        SCOPED_TRACE(size);
        SCardWorld w;
        CGroup* g = w.world.PlaceRecruits(1, {5, 5}, size);
        const auto m = SCardWorld::Minions(g);
        std::vector<int> before;
        for (YDCreature* minion : m)
            before.push_back(minion->GetMeleeDamage());
        TCountedRef<CSpell> dust(w.OnMinion(CardId("Pixie Dust"), m[size - 1]));
        ASSERT_TRUE(dust);
        EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Pixie Dust's Glamour")), size);
        for (int i = 0; i < size; ++i)
            EXPECT_EQ(m[i]->GetMeleeDamage() - before[i], i == size - 1 ? 0 : -2) << i;
        dust->Dispel();
        EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Pixie Dust's Glamour")), 0);
        for (int i = 0; i < size; ++i)
            EXPECT_EQ(m[i]->GetMeleeDamage(), before[i]) << i;
    }
}

// The two forest summonings: how many, and refused off the forest.
TEST(NatureCards, ForestSummonings) {
    struct SCase {
        int id;
        int terrain;
        int count; // 0: refused
    } cases[] = {{69, kForest, 1}, {69, kPlains, 0}, {69, kWater, 0}, {676, kForest, 3}, {676, kPlains, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id * 10 + c.terrain);
        SCardWorld w;
        if (c.terrain != kPlains)
            Terrain(w, {4, 4}, c.terrain);
        CSpell* cast = w.OnSquare(c.id, {4, 4});
        EXPECT_EQ(cast != nullptr, c.count > 0);
        CGroup* g = w.world.Square(4, 4)->GetGroup();
        EXPECT_EQ(g ? g->GetSize() : 0, c.count);
        if (g) {
            EXPECT_TRUE(g->GetFirstMinion()->IsMonster());
        }
    }
}

// Swimming for every minion of the group.
TEST(NatureCards, WaterBreathingLetsTheGroupSwim) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 3);
    ASSERT_NE(w.OnGroup(CardId("Water Breathing"), g), nullptr);
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Water Breathing")), 3);
}

// The group is away three turns and comes back to its square; the card itself ends at once. Refused on a
// group inside a keep or town.
TEST(NatureCards, WillOTheWispHidesTheGroupThreeTurns) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(1, {5, 5}, 2);
    ASSERT_NE(w.OnGroup(CardId("Will o' the Wisp"), g), nullptr);
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Will o' the Wisp")), 0);
    EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
    ASSERT_NE(w.world.Square(5, 5)->FindSpell(HelperId("Wisp's Hollow")), nullptr);
    TurnStart(w);
    TurnStart(w);
    EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
    TurnStart(w);
    EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), g);
    EXPECT_EQ(g->GetSize(), 2);
    EXPECT_EQ(w.world.Square(5, 5)->FindSpell(HelperId("Wisp's Hollow")), nullptr);

    w.world.BuildStructure(1, {7, 7}, kStructureKeep);
    CGroup* inside = w.world.PlaceRecruits(1, {7, 7}, 1);
    EXPECT_EQ(w.OnGroup(CardId("Will o' the Wisp"), inside), nullptr);
    EXPECT_EQ(w.world.Square(7, 7)->GetGroup(), inside);
}

// A square spell that stands for a card, and one that does not.
using CSquareCardSpell = THelper<4960, 69, ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>;
using CSquareHelper = THelper<4961, 0, ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>;

TEST(NatureCards, AbatementDispelsTheCardSpellsOfTheSquare) {
    SCardWorld w;
    Terrain(w, {5, 5}, kForest);
    CSquare* s = w.world.Square(5, 5);
    auto make = [&](CSpell* spell) {
        spell->SetGame(&w.world.Game());
        return CastSpellOnSquare(spell, s, nullptr, 0);
    };
    ASSERT_NE(make(new CSquareCardSpell(w.world.Blue())), nullptr);
    ASSERT_NE(make(new CSquareHelper(w.world.Blue())), nullptr);
    ASSERT_NE(w.OnSquare(CardId("Abatement"), {5, 5}), nullptr);
    EXPECT_EQ(s->FindSpell(4960), nullptr);
    EXPECT_NE(s->FindSpell(4961), nullptr);
    // The forest laid for its card goes as well.
    EXPECT_EQ(TerrainAt(w, {5, 5}), kPlains);
}

// Around the structure's square (and its four neighbours) in a fight touching that square: the enemy's
// missiles are one weaker, the caster's shots gain the flavour bit 8. Elsewhere, or out of a fight, nothing.
TEST(NatureCards, IllWindsAroundTheStructure) {
    SCardWorld w;
    w.world.BuildStructure(0, {5, 5}, kStructureTown);
    ASSERT_NE(w.OnSquare(CardId("Ill Winds"), {5, 5}), nullptr);
    int helpers = 0;
    for (CPoint cell : {CPoint{5, 5}, CPoint{4, 5}, CPoint{6, 5}, CPoint{5, 4}, CPoint{5, 6}, CPoint{6, 6}})
        helpers += w.world.Square(cell)->FindSpell(HelperId("Ill Wind")) ? 1 : 0;
    EXPECT_EQ(helpers, 5);

    YDCreature* defender = w.world.PlaceGroup(0, {5, 5}, {Archer()})->GetFirstMinion();
    YDCreature* enemyArcher = w.world.PlaceGroup(1, {5, 6}, {Archer()})->GetFirstMinion();
    YDCreature* farEnemy = w.world.PlaceGroup(1, {9, 9}, {Archer()})->GetFirstMinion();
    YDCreature* farFriend = w.world.PlaceGroup(0, {9, 8}, {Archer()})->GetFirstMinion();
    const int enemyShot = enemyArcher->GetMissileDamage();
    const int defenderFlavor = defender->GetWeaponFlavor(2);
    EXPECT_EQ(defenderFlavor & 8, 0);

    enemyArcher->SetVictim(defender);
    defender->SetVictim(enemyArcher);
    EXPECT_EQ(enemyArcher->GetMissileDamage(), enemyShot - 1);
    EXPECT_EQ(defender->GetWeaponFlavor(2), defenderFlavor | 8);
    // The melee flavour is never changed.
    YDCreature* swordsman = w.world.PlaceGroup(0, {4, 5}, {Swordsman()})->GetFirstMinion();
    swordsman->SetVictim(enemyArcher);
    EXPECT_EQ(swordsman->GetWeaponFlavor(2) & 8, 0);

    // The same archer fighting away from the structure's square is unaffected.
    enemyArcher->SetVictim(farFriend);
    EXPECT_EQ(enemyArcher->GetMissileDamage(), enemyShot);
    farEnemy->SetVictim(defender);
    EXPECT_EQ(farEnemy->GetMissileDamage(), enemyShot);
    enemyArcher->SetVictim(nullptr);
    EXPECT_EQ(enemyArcher->GetMissileDamage(), enemyShot);
}

// Groves on the forest around the card's square; a monster group summoned onto a grove gets the strength,
// once per monster; recruits and squares off the forest get nothing.
TEST(NatureCards, PrimevalForestStrengthensSummonedMonsters) {
    SCardWorld w;
    for (CPoint cell : {CPoint{4, 4}, CPoint{4, 5}, CPoint{5, 4}, CPoint{9, 9}})
        Terrain(w, cell, kForest);
    EXPECT_EQ(w.OnSquare(CardId("Primeval Forest"), {6, 6}), nullptr);
    TCountedRef<CSpell> forest(w.OnSquare(CardId("Primeval Forest"), {4, 4}));
    ASSERT_TRUE(forest);
    EXPECT_FALSE(forest->HasCard());
    EXPECT_EQ(forest->GetHelperId(), 4136);
    for (CPoint cell : {CPoint{4, 5}, CPoint{5, 4}})
        EXPECT_NE(w.world.Square(cell)->FindSpell(HelperId("Primeval Grove")), nullptr)
            << cell.x << "," << cell.y;
    for (CPoint cell : {CPoint{6, 6}, CPoint{4, 6}, CPoint{9, 9}})
        EXPECT_EQ(w.world.Square(cell)->FindSpell(HelperId("Primeval Grove")), nullptr)
            << cell.x << "," << cell.y;

    CSquare* grove = w.world.Square(4, 5);
    ASSERT_NE(w.OnSquare(CardId("Wolf Pack"), {4, 5}, 1), nullptr);
    CGroup* wolves = grove->GetGroup();
    ASSERT_NE(wolves, nullptr);
    // The same pack on a forest without a grove.
    ASSERT_NE(w.OnSquare(CardId("Wolf Pack"), {9, 9}, 1), nullptr);
    const int plain = w.world.Square(9, 9)->GetGroup()->GetFirstMinion()->GetMeleeDamage();
    EXPECT_EQ(SCardWorld::Carriers(w.world.Square(9, 9)->GetGroup(), 4136), 0);
    w.world.Presenter().ClearCalls();
    grove->RaiseEventWithSquare(ON_SUMMONING, grove);
    grove->RaiseEventWithSquare(ON_SUMMONING, grove);
    EXPECT_EQ(SCardWorld::Carriers(wolves, HelperId("Primeval Strength")), 3);
    for (YDCreature* m : SCardWorld::Minions(wolves)) {
        EXPECT_EQ(m->GetMeleeDamage(), plain + 1);
        int strengths = 0;
        for (const CSpellNode* n = m->GetFirstSpellNode(true); n; n = n->GetNext(true, false))
            strengths += n->GetSpell() && n->GetSpell()->GetId() == 4136 ? 1 : 0;
        EXPECT_EQ(strengths, 1);
    }
    EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), 2);

    // Recruits standing on a grove get nothing, and the card is not shown.
    CSquare* other = w.world.Square(5, 4);
    CGroup* recruits = w.world.PlaceRecruits(0, {5, 4}, 2);
    w.world.Presenter().ClearCalls();
    other->RaiseEventWithSquare(ON_SUMMONING, other);
    EXPECT_EQ(SCardWorld::Carriers(recruits, HelperId("Primeval Strength")), 0);
    EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), 0);
}

// The paving cards: the terrain each lays, and a square that has it already keeps its own terrain spell.
TEST(NatureCards, PavingCards) {
    struct SCase {
        int id;
        int helper;
        int terrain;
    } cases[] = {{89, 4104, kForest}, {87, 4100, kWater}, {85, 4105, 3}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        SCardWorld w;
        TCountedRef<CSpell> card(w.OnSquare(c.id, {4, 4}));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->GetHelperId(), c.helper);
        EXPECT_EQ(TerrainAt(w, {4, 4}), c.terrain);
        CSpell* laid = w.world.Square(4, 4)->FindSpell(c.helper);
        ASSERT_NE(laid, nullptr);
        ASSERT_NE(w.OnSquare(c.id, {4, 4}), nullptr);
        EXPECT_EQ(w.world.Square(4, 4)->FindSpell(c.helper), laid);
        EXPECT_EQ(TerrainAt(w, {4, 5}), kPlains);
    }
}

// Every living minion of a group entering the square is healed to full, of either side.
TEST(NatureCards, HealingSpringHealsEnteringGroups) {
    SCardWorld w;
    for (int player : {0, 1}) {
        const CPoint cell{5 + player, 5};
        ASSERT_NE(w.OnSquare(CardId("Healing Spring"), cell), nullptr);
        CSquare* spring = w.world.Square(cell);
        CGroup* g = w.world.PlaceGroup(player, cell, {Monster(2, 12), Monster(2, 12)});
        for (YDCreature* m : SCardWorld::Minions(g))
            m->SetHitPoints(m->GetStoredHitPoints() - 7);
        EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{7, 7}));
        spring->RaiseEventWithGroupSquare(ON_ENTER, g, spring);
        EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{0, 0})) << player;
    }
}

// One monster carrying the hunter's edge: two more melee damage while its victim is a monster.
TEST(NatureCards, HuntsmanHitsMonstersHarder) {
    SCardWorld w;
    ASSERT_NE(w.OnSquare(CardId("Huntsman"), {4, 4}), nullptr);
    CGroup* g = w.world.Square(4, 4)->GetGroup();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->GetSize(), 1);
    YDCreature* hunter = g->GetFirstMinion();
    ASSERT_NE(hunter->FindSpell(HelperId("Hunter's Edge")), nullptr);
    const int melee = hunter->GetMeleeDamage();
    YDCreature* beast = w.world.PlaceGroup(1, {4, 5}, {Monster(2, 10)})->GetFirstMinion();
    YDCreature* man = w.world.PlaceRecruits(1, {5, 4}, 1)->GetFirstMinion();
    hunter->SetVictim(beast);
    EXPECT_EQ(hunter->GetMeleeDamage(), melee + 2);
    hunter->SetVictim(man);
    EXPECT_EQ(hunter->GetMeleeDamage(), melee);
}

} // namespace
