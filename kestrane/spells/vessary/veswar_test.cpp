// The war cards of the second set on the test world: one scenario each, with the edges that can go wrong.
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"

namespace {

// The hero's square's four orthogonal neighbours turn barren at each movement phase and after each move of
// her group; her own square, the diagonal ones and a structure's square keep their terrain.
TEST(VesWarCards, NgoziBurnsTheLandBesideHer) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 1);
    w.world.BuildStructure(1, {5, 4}, kStructureTown);
    for (int x = 3; x <= 9; ++x) {
        for (int y = 3; y <= 9; ++y) {
            CSquare* square = w.world.Square(x, y);
            if (!square->HasStructure()) {
                ASSERT_TRUE(SetSquareTerrain(square, kTerrainForest, w.world.Neutral(), 0, false));
            }
        }
    }
    ASSERT_NE(w.OnGroup(CardId("Ngozi"), g), nullptr);
    YDCreature* hero = NewestMinion(g);
    EXPECT_EQ(hero->GetHouse(), 32);
    EXPECT_EQ(GetMinionClassCode(hero), kClassSwordsman);
    EXPECT_EQ(SCardWorld::SpellsOf(hero, HelperId("Ngozi")), 1);
    EXPECT_EQ(RecruitTileFrom(hero, "nations\\war\\"), "nations\\heroes\\421\\");
    auto barren = [&](int x, int y) { return w.world.Square(x, y)->GetTerrainOverride() == kTerrainBarren; };
    EXPECT_FALSE(barren(4, 5)); // nothing before the movement phase

    g->RaiseEvent(ON_PRE_MOVE_PHASE);
    EXPECT_TRUE(barren(4, 5) && barren(6, 5) && barren(5, 6));
    EXPECT_FALSE(barren(5, 4)); // the town
    EXPECT_FALSE(barren(5, 5));
    EXPECT_FALSE(barren(4, 4) || barren(6, 6) || barren(4, 6) || barren(6, 4));

    // The group moves two squares down: the new neighbours burn.
    w.world.Square(5, 5)->RemoveGroup(g);
    w.world.Square(5, 7)->AddGroup(g);
    g->RaiseEventWithGroupSquare(ON_MOVE, g, w.world.Square(5, 7));
    EXPECT_TRUE(barren(4, 7) && barren(6, 7) && barren(5, 8));
    EXPECT_FALSE(barren(5, 7));
    EXPECT_FALSE(barren(4, 8) || barren(6, 8));
}

// Only on an archer; whatever monster the archer damages dies at once, while a recruit it damages only
// takes the blow.
TEST(VesWarCards, DragonSlayerKillsTheMonstersItsArcherHits) {
    SCardWorld w;
    CGroup* own = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()});
    YDCreature* swordsman = own->GetFirstMinion();
    YDCreature* archer = SCardWorld::Minions(own).back();
    EXPECT_EQ(w.OnMinion(CardId("Dragon Slayer"), swordsman), nullptr);
    ASSERT_NE(w.OnMinion(CardId("Dragon Slayer"), archer), nullptr);
    CGroup* enemy = w.world.PlaceGroup(1, {5, 6}, {Monster(3, 30), Swordsman(), Monster(1, 5, 2)});
    const auto victims = SCardWorld::Minions(enemy);
    for (YDCreature* victim : victims)
        archer->RaiseEventWithMinionNumber(ON_DEAL_DAMAGE, victim, 1);
    EXPECT_TRUE(victims[0]->IsDead());
    EXPECT_TRUE(victims[1]->IsAlive());
    EXPECT_TRUE(victims[2]->IsDead());
    // The swordsman's blows kill nothing.
    CGroup* more = w.world.PlaceGroup(1, {6, 6}, {Monster(3, 30)});
    swordsman->RaiseEventWithMinionNumber(ON_DEAL_DAMAGE, more->GetFirstMinion(), 1);
    EXPECT_TRUE(more->GetFirstMinion()->IsAlive());
}

// A group of four or more is refused, and so is one inside a keep or town; a smaller group turns neutral,
// moves on its own and keeps out of structures until the card ends.
TEST(VesWarCards, RenegadesTurnASmallGroupNeutral) {
    struct SCase {
        const char* name;
        int size;
        bool inTown;
        bool taken;
    } cases[] = {
        {"four minions", 4, false, false},
        {"three minions", 3, false, true},
        {"in a town", 2, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        if (c.inTown)
            w.world.BuildStructure(1, {5, 5}, kStructureTown);
        w.world.BuildStructure(-1, {5, 6}, kStructureTown);
        CGroup* g = w.world.PlaceRecruits(1, {5, 5}, c.size);
        TCountedRef<CSpell> renegades(w.OnGroup(CardId("Renegades"), g));
        if (!c.taken) {
            EXPECT_FALSE(renegades);
            EXPECT_EQ(g->GetController(), w.world.Blue());
            continue;
        }
        ASSERT_TRUE(renegades);
        EXPECT_EQ(g->GetController(), w.world.Neutral());
        EXPECT_TRUE(g->IsBot());
        EXPECT_FALSE(g->CanStep(w.world.Square(5, 5), w.world.Square(5, 6)));
        EXPECT_TRUE(g->CanStep(w.world.Square(5, 5), w.world.Square(6, 5)));
        // The card ends when its last copy goes.
        for (YDCreature* m : SCardWorld::Minions(g))
            if (CSpell* copy = m->FindSpell(CardId("Renegades")))
                copy->Dispel();
        EXPECT_EQ(g->GetController(), w.world.Blue());
        EXPECT_FALSE(g->IsBot());
    }
}

// Summoned on any square, the salamander stands on lava.
TEST(VesWarCards, SalamanderLeavesLavaUnderItself) {
    for (const int terrain : {kTerrainPlains, kTerrainForest, kTerrainDesert}) {
        SCOPED_TRACE(terrain);
        SCardWorld w;
        ASSERT_TRUE(SetSquareTerrain(w.world.Square(5, 5), terrain, w.world.Neutral(), 0, false));
        ASSERT_NE(w.OnSquare(CardId("Salamander"), {5, 5}), nullptr);
        CGroup* g = w.world.Square(5, 5)->GetGroup();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->GetSize(), 1);
        EXPECT_EQ(w.world.Square(5, 5)->GetTerrainOverride(), kTerrainLava);
    }
}

// The forest a test lays: an orthogonally connected region, a square that touches it only diagonally and
// one cut off by plains.
struct SForest {
    std::vector<CPoint> region = {{5, 5}, {5, 6}, {6, 6}, {7, 6}, {6, 4}, {6, 5}};
    std::vector<CPoint> apart = {{8, 7}, {5, 8}};

    void Lay(CTestWorld& world) {
        for (const auto* cells : {&region, &apart})
            for (CPoint cell : *cells)
                ASSERT_TRUE(SetSquareTerrain(world.Square(cell), kTerrainForest, world.Neutral(), 0, false));
    }
    static int Terrain(CTestWorld& world, CPoint cell) { return world.Square(cell)->GetTerrainOverride(); }
};

// Cast as a player casts it, the whole connected forest burns; only that forest.
TEST(VesWarCards, ScorchedEarthBurnsTheConnectedForest) {
    SCardWorld w;
    SForest forest;
    ASSERT_NO_FATAL_FAILURE(forest.Lay(w.world));
    w.world.PlaceRecruits(1, {6, 6}, 2); // a group in the forest does not stop the fire
    TCountedRef<CSpell> card(w.Card(CardId("Scorched Earth")));
    card->SetSquare(w.world.Square(5, 6));
    ASSERT_TRUE(w.world.Kernel().ExecuteSpell(card.Get(), 0, nullptr));
    for (CPoint cell : forest.region)
        EXPECT_EQ(SForest::Terrain(w.world, cell), kTerrainBarren) << cell.x << "," << cell.y;
    for (CPoint cell : forest.apart)
        EXPECT_EQ(SForest::Terrain(w.world, cell), kTerrainForest) << cell.x << "," << cell.y;
    EXPECT_EQ(SForest::Terrain(w.world, {5, 7}), kTerrainPlains);
}

// A copy (cast with bit 4, as the flood casts them) burns only its own square; plains refuse the card.
TEST(VesWarCards, ScorchedEarthCopyBurnsOnlyItsSquare) {
    SCardWorld w;
    SForest forest;
    ASSERT_NO_FATAL_FAILURE(forest.Lay(w.world));
    ASSERT_NE(CastSpellOnSquare(w.Card(CardId("Scorched Earth")), w.world.Square(5, 6), nullptr, 4), nullptr);
    for (CPoint cell : forest.region)
        EXPECT_EQ(SForest::Terrain(w.world, cell),
                  cell.x == 5 && cell.y == 6 ? kTerrainBarren : kTerrainForest);
    EXPECT_EQ(w.OnSquare(CardId("Scorched Earth"), {5, 7}), nullptr);
    EXPECT_EQ(SForest::Terrain(w.world, {5, 7}), kTerrainPlains);
}

} // namespace
