// The making cards of the second set on the test world: one scenario each, with the edges that can go wrong.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/prehelper_classes.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"

namespace {

// On a friendly structure's square a trained Making archer arrives with his armour, gauntlet and arrows;
// refused on the opponent's structure and on a full square.
TEST(VesMakingCards, OgiArrivesEquipped) {
    for (const SHeroArrivalCase& c : kHeroArrivalCases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        w.world.BuildStructure(c.owner, {5, 5}, kStructureTown);
        if (c.groupSize)
            w.world.PlaceRecruits(0, {5, 5}, c.groupSize);
        CSpell* ogi = w.OnSquare(CardId("Ogi"), {5, 5});
        CGroup* g = w.world.Square(5, 5)->GetGroup();
        if (!c.cast) {
            EXPECT_EQ(ogi, nullptr);
            EXPECT_EQ(g ? g->GetSize() : 0, c.groupSize);
            EXPECT_FALSE(GetOneInSetHelper(w.world.Square(5, 5))->Contains(CardId("Ogi")));
            continue;
        }
        ASSERT_NE(ogi, nullptr);
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->GetSize(), c.groupSize + 1);
        YDCreature* hero = NewestMinion(g);
        EXPECT_EQ(hero->GetHouse(), 4);
        EXPECT_EQ(GetMinionClassCode(hero), kClassArcher);
        EXPECT_EQ(hero->GetTrainingState(), 3);
        EXPECT_EQ(SCardWorld::SpellsOf(hero, HelperId("Ogi")), 1);
        for (const char* item : {"Ogi's Armor", "Ogi's Gauntlet", "Ogi's Arrows"})
            EXPECT_NE(hero->FindSpell(CardId(item)), nullptr) << item;
        EXPECT_EQ(RecruitTileFrom(hero, "nations\\making\\"), "nations\\heroes\\413\\");
        EXPECT_TRUE(GetOneInSetHelper(g)->Contains(CardId("Ogi")));
    }
}

// While Ogi lives his three items cost his player nothing, shown in the Making house, on that player's
// own client only; every other card keeps its cost, and the costs come back when the hero goes.
TEST(VesMakingCards, OgisItemsAreFreeOnHisPlayersClient) {
    for (const bool localIsRed : {true, false}) {
        SCOPED_TRACE(localIsRed);
        SGameSpellsScope spells;
        CTestWorld world(localIsRed);
        std::string error;
        ASSERT_TRUE(world.LoadCardSetData(&error)) << error;
        std::vector<TCountedRef<CSpell>> hand;
        std::vector<int> totals;
        for (const char* name : {"Ogi's Armor", "Ogi's Gauntlet", "Ogi's Arrows", "Shieldbearers"}) {
            hand.emplace_back(CreateSpellById(CardId(name), world.Red()));
            hand.back()->SetState(kSpellInHand);
            totals.push_back(hand.back()->GetCurrentCost().GetTotal());
            ASSERT_GT(totals.back(), 0) << name;
        }
        world.BuildStructure(0, {5, 5}, kStructureTown);
        ASSERT_NE(
            CastSpellOnSquare(CreateSpellById(CardId("Ogi"), world.Red()), world.Square(5, 5), nullptr, 0),
            nullptr);
        CSpell* hero = NewestMinion(world.Square(5, 5)->GetGroup())->FindSpell(HelperId("Ogi"));
        ASSERT_NE(hero, nullptr);
        for (size_t i = 0; i < hand.size(); ++i) {
            const bool free = localIsRed && i < 3;
            EXPECT_EQ(hand[i]->GetCurrentCost().GetTotal(), free ? 0 : totals[i]) << i;
            if (free) {
                EXPECT_EQ(hand[i]->GetCurrentCost().GetHouse(), kHouseMaking) << i;
            }
        }
        hero->Dispel();
        for (size_t i = 0; i < hand.size(); ++i)
            EXPECT_EQ(hand[i]->GetCurrentCost().GetTotal(), totals[i]) << i;
    }
}

// The edge passes to the player who does not hold it, whoever casts the card.
TEST(VesMakingCards, AdrielsTimepieceHandsTheEdgeOver) {
    struct SCase {
        int holder;
        int caster;
    } cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.holder * 10 + c.caster);
        SCardWorld w;
        w.world.Kernel().SetEdgePlayer(w.world.Player(c.holder));
        ASSERT_EQ(w.world.Kernel().LocalHasEdge(), c.holder == 0);
        ASSERT_NE(CastSpell(w.Card(CardId("Adriel's Timepiece"), c.caster), nullptr, 0), nullptr);
        EXPECT_EQ(w.world.Kernel().LocalHasEdge(), c.holder != 0);
    }
}

// Refused on a group of two, on the opponent's group and on a group inside a keep or town.
TEST(VesMakingCards, KarkaraRefusals) {
    struct SCase {
        const char* name;
        int groupOwner;
        int size;
        int structure; // 0: none
    } cases[] = {
        {"two minions", 0, 2, 0},
        {"the opponent's group", 1, 3, 0},
        {"in a keep", 0, 3, kStructureKeep},
        {"in a town", 0, 3, kStructureTown},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        if (c.structure)
            w.world.BuildStructure(c.groupOwner, {5, 5}, c.structure);
        CGroup* g = w.world.PlaceRecruits(c.groupOwner, {5, 5}, c.size);
        EXPECT_EQ(w.OnGroup(CardId("Karkara"), g), nullptr);
        EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), g);
        EXPECT_EQ(g->GetSize(), c.size);
    }
}

struct SKarkaraScene {
    SCardWorld w;
    CGroup* crew = nullptr;
    CGroup* vessel = nullptr;
    CSpell* hold = nullptr;

    // A crew of three on its way from (5, 5) to (7, 5) boards the Karkara.
    void Board() {
        crew = w.world.PlaceRecruits(0, {5, 5}, 3);
        MoveGroupTo(crew, w.world.Square(7, 5));
        ASSERT_NE(w.OnGroup(CardId("Karkara"), crew), nullptr);
        vessel = w.world.Square(5, 5)->GetGroup();
        ASSERT_NE(vessel, nullptr);
        ASSERT_NE(vessel, crew);
        ASSERT_EQ(vessel->GetSize(), 1);
        hold = vessel->GetFirstMinion()->FindSpell(HelperId("Karkara's Crew"));
        ASSERT_NE(hold, nullptr);
    }
};

// The crew leaves the board for the vessel, which carries on the crew's move and takes the crew's
// recorded square along.
TEST(VesMakingCards, KarkaraCarriesTheCrewOnItsMove) {
    SKarkaraScene s;
    ASSERT_NO_FATAL_FAILURE(s.Board());
    EXPECT_EQ(s.vessel->GetController(), s.w.world.Red());
    EXPECT_EQ(s.vessel->GetGroupMove()->GetToSquare(), s.w.world.Square(7, 5));
    EXPECT_FALSE(s.w.world.Red()->OwnsGroup(s.crew));
    EXPECT_EQ(s.crew->GetSize(), 3);
    s.vessel->RaiseEventWithGroupSquare(ON_MOVE, s.vessel, s.w.world.Square(6, 5));
    EXPECT_EQ(s.crew->GetSquare(), s.w.world.Square(6, 5));
}

// The crew helper ends while the vessel lives: the crew comes out on the vessel's square with its
// destination and the vessel dies. If the vessel dies first, the crew goes with it.
TEST(VesMakingCards, KarkaraLetsTheCrewOutOrTakesItDown) {
    {
        SCOPED_TRACE("the helper ends");
        SKarkaraScene s;
        ASSERT_NO_FATAL_FAILURE(s.Board());
        YDCreature* karkara = s.vessel->GetFirstMinion();
        MoveGroupTo(s.vessel, s.w.world.Square(5, 7));
        s.hold->Dispel();
        EXPECT_FALSE(karkara->IsAlive());
        EXPECT_EQ(s.w.world.Square(5, 5)->GetGroup(), s.crew);
        EXPECT_TRUE(s.w.world.Red()->OwnsGroup(s.crew));
        EXPECT_EQ(s.crew->GetGroupMove()->GetToSquare(), s.w.world.Square(5, 7));
        EXPECT_EQ(SCardWorld::Minions(s.crew).size(), 3u);
    }
    {
        SCOPED_TRACE("the vessel dies");
        SKarkaraScene s;
        ASSERT_NO_FATAL_FAILURE(s.Board());
        const auto sailors = SCardWorld::Minions(s.crew);
        s.vessel->GetFirstMinion()->Kick(nullptr, nullptr, 3);
        EXPECT_NE(s.w.world.Square(5, 5)->GetGroup(), s.crew);
        for (YDCreature* m : sailors)
            EXPECT_FALSE(m->IsAlive());
    }
}

// The cells that are lava in a 5 by 5 block around the centre, in board view.
std::set<std::pair<int, int>> LavaAround(CTestWorld& world, CPoint centre) {
    std::set<std::pair<int, int>> out;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if (CSquare* s = world.Square(centre.x + dx, centre.y + dy))
                if (s->GetTerrainOverride() == kTerrainLava)
                    out.insert({centre.x + dx, centre.y + dy});
    return out;
}

// Five distinct squares within two steps of the caster's structure turn to lava: never the structure's
// square, never one that is lava already; with five or fewer candidates, all of them.
TEST(VesMakingCards, LodeStarPavesFiveSquaresAroundTheStructure) {
    struct SCase {
        const char* name;
        std::vector<CPoint> lavaBefore;
        bool allButFour; // every square of the block is lava but (3, 3), (7, 7), (5, 3) and (4, 6)
        size_t paved;    // new lava squares
    } cases[] = {
        {"in the open", {}, false, 5},
        {"lava near by", {{4, 4}, {6, 6}, {5, 7}, {3, 5}}, false, 5},
        {"four candidates", {}, true, 4},
    };
    const CPoint town{5, 5};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        w.world.Game().SeedRandom(11);
        w.world.BuildStructure(0, town, kStructureTown);
        std::vector<CPoint> lava = c.lavaBefore;
        if (c.allButFour)
            for (int x = 3; x <= 7; ++x)
                for (int y = 3; y <= 7; ++y) {
                    const std::pair<int, int> cell{x, y};
                    if (cell != std::pair{5, 5} && cell != std::pair{3, 3} && cell != std::pair{7, 7} &&
                        cell != std::pair{5, 3} && cell != std::pair{4, 6})
                        lava.push_back({x, y});
                }
        for (CPoint cell : lava)
            ASSERT_TRUE(SetSquareTerrain(w.world.Square(cell), kTerrainLava, w.world.Neutral(), 0, false));
        const auto before = LavaAround(w.world, town);
        ASSERT_NE(w.OnSquare(CardId("Lode Star"), town), nullptr);
        const auto after = LavaAround(w.world, town);
        EXPECT_EQ(after.size() - before.size(), c.paved);
        EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end()));
        EXPECT_EQ(after.count({town.x, town.y}), 0u);
    }
    // Not on the opponent's structure.
    SCardWorld w;
    w.world.BuildStructure(1, {5, 5}, kStructureTown);
    EXPECT_EQ(w.OnSquare(CardId("Lode Star"), {5, 5}), nullptr);
    EXPECT_TRUE(LavaAround(w.world, {5, 5}).empty());
}

// Both clients draw the same squares: the list is drawn in board view, whichever side looks at it.
TEST(VesMakingCards, LodeStarDrawsTheSameSquaresOnBothClients) {
    std::vector<std::set<std::pair<int, int>>> paved;
    for (const bool localIsRed : {true, false}) {
        SGameSpellsScope spells;
        CTestWorld world(localIsRed);
        world.Game().SeedRandom(23);
        world.BuildStructure(0, {4, 6}, kStructureTown);
        ASSERT_NE(CastSpellOnSquare(CreateSpellById(CardId("Lode Star"), world.Red()), world.Square(4, 6),
                                    nullptr, 0),
                  nullptr);
        paved.push_back(LavaAround(world, {4, 6}));
    }
    EXPECT_EQ(paved[0].size(), 5u);
    EXPECT_EQ(paved[0], paved[1]);
}

// Against a group in the open nothing happens; against a group on a keep or town the engine is used up and
// every living enemy minion takes exactly 4 damage.
TEST(VesMakingCards, SiegeEngineBreaksOnlyIntoStructures) {
    struct SCase {
        const char* name;
        int structure;
        bool used;
    } cases[] = {
        {"in the open", 0, false}, {"on a town", kStructureTown, true}, {"on a keep", kStructureKeep, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        CGroup* own = w.world.PlaceRecruits(0, {5, 5}, 3);
        if (c.structure)
            w.world.BuildStructure(1, {5, 6}, c.structure);
        CGroup* enemy = w.world.PlaceGroup(1, {5, 6}, {Swordsman(), Archer(), Monster(2, 20)});
        ASSERT_NE(w.OnGroup(CardId("Siege Engine"), own), nullptr);
        const int carriers = SCardWorld::Carriers(own, CardId("Siege Engine"));
        ASSERT_GT(carriers, 0);
        SCardWorld::BeginCombat(own, enemy);
        EXPECT_EQ(SCardWorld::Carriers(own, CardId("Siege Engine")), c.used ? 0 : carriers);
        EXPECT_EQ(SCardWorld::Wounds(enemy),
                  c.used ? (std::vector<int>{4, 4, 4}) : (std::vector<int>{0, 0, 0}));
        SCardWorld::EndCombat(own, enemy);
    }
}

} // namespace
