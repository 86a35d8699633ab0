// Every card that makes its minions fly takes them over every terrain unharmed, as its text says: a group
// under each enters a square of each terrain in a turn's movement and stands whole after the terrain's
// effects of the turn.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/services/turn_rules.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"

namespace flying_cards_test {

// A card world whose kernel moves groups by the board's rules.
struct SFlightWorld : SCardWorld {
    SFlightWorld() { world.Kernel().SetArrivalRules(&rules); }
    ~SFlightWorld() { world.Kernel().SetArrivalRules(nullptr); }
    // A turn's movement as the turn runs it: each player plans and makes its moves, then its moves again.
    void Movement() {
        for (CPlayer* p : {world.Red(), world.Blue(), world.Neutral()})
            if (!p->PlanMoves({}))
                p->ExecuteMoves({});
        for (CPlayer* p : {world.Red(), world.Blue(), world.Neutral()})
            if (!p->PlanPostMoves({}))
                p->ExecuteMoves({});
    }
    // What the terrains do in a turn: as it starts, as the movement and the battles begin.
    void TerrainEffects() {
        for (int event : {ON_POST_COMMENCE_PHASE, ON_PRE_MOVE_PHASE, ON_PRE_COMBAT_PHASE})
            for (CPlayer* p : {world.Red(), world.Blue(), world.Neutral()})
                p->RaiseEvent(event);
    }

    CBoardTurnRules rules;
};

// A card cast as the player casts it, and the group it makes fly (the group it lands on, or the group it
// summons on the start square).
struct SFlyingCard {
    const char* card;
    std::function<CGroup*(SFlightWorld& w, CSquare* start)> cast;
};

// War recruits: their house gives them no terrain ability of its own.
CGroup* RecruitsAt(SFlightWorld& w, CSquare* start) {
    const int war = kHouseWarBit.value;
    return w.world.PlaceGroup(0, start->GetPos(), {Swordsman(war), Archer(war)});
}

std::function<CGroup*(SFlightWorld&, CSquare*)> OnTheGroup(const char* card) {
    return [card](SFlightWorld& w, CSquare* start) {
        CGroup* g = RecruitsAt(w, start);
        return PlayerCastOnGroup(w, CardId(card), g) ? g : nullptr;
    };
}

std::function<CGroup*(SFlightWorld&, CSquare*)> OnTheWorld(const char* card) {
    return [card](SFlightWorld& w, CSquare* start) {
        CGroup* g = RecruitsAt(w, start);
        CSpell* spell = w.Card(CardId(card));
        spell->SetGame(&w.world.Game());
        return ExecuteSpellPlain(spell, 0) ? g : nullptr;
    };
}

// A summoning on the start square, made of the terrain it asks for.
std::function<CGroup*(SFlightWorld&, CSquare*)> Summoned(const char* card, int startTerrain) {
    return [card, startTerrain](SFlightWorld& w, CSquare* start) -> CGroup* {
        if (startTerrain != kTerrainPlains &&
            !SetSquareTerrain(start, startTerrain, w.world.Neutral(), 0, false))
            return nullptr;
        CSpell* spell = w.Card(CardId(card));
        spell->SetGame(&w.world.Game());
        if (!ExecuteOnSquare(spell, start, 0))
            return nullptr;
        // A summoned monster's group moves as the computer plans; here its step is ordered as a player's
        // is, so that the step and not the planner's choice is what is tried.
        CGroup* g = start->GetGroup();
        if (g)
            g->SetBotFlag(false);
        return g;
    };
}

const SFlyingCard kFlyingCards[] = {
    {"Dracha's Sphere", OnTheGroup("Dracha's Sphere")},
    {"Flight", OnTheGroup("Flight")},
    {"Flying Carpet", OnTheGroup("Flying Carpet")},
    {"Dwarven Airship", OnTheGroup("Dwarven Airship")},
    {"Shaman's Walk",
     [](SFlightWorld& w, CSquare* start) {
         CGroup* g = RecruitsAt(w, start);
         return PlayerCastOnMinion(w, CardId("Shaman's Walk"), g->GetFirstMinion()) ? g : nullptr;
     }},
    {"Immateriality", OnTheWorld("Immateriality")},
    {"Hand of Zana", OnTheWorld("Hand of Zana")},
    {"Brimstone Dragon", Summoned("Brimstone Dragon", kTerrainMountain)},
    {"Frost Dragon", Summoned("Frost Dragon", kTerrainPlains)},
    {"Wyrmling", Summoned("Wyrmling", kTerrainVolcano)},
};

const std::pair<int, const char*> kTerrains[] = {
    {kTerrainPlains, "plains"},     {kTerrainForest, "forest"}, {kTerrainWater, "water"},
    {kTerrainMountain, "mountain"}, {kTerrainDesert, "desert"}, {kTerrainVolcano, "volcano"},
    {kTerrainVoid, "void"},         {kTerrainSwamp, "swamp"},   {kTerrainIce, "ice"},
    {kTerrainLava, "lava"},         {kTerrainBarren, "barren"},
};

// Whether every minion of the group lives with all its hit points.
bool Whole(CGroup* group) {
    for (YDCreature* m : SCardWorld::Minions(group))
        if (!m->IsAlive() || m->GetHitPoints() < m->GetMaxHitPoints())
            return false;
    return group->GetSize() > 0;
}

// The group orders a step from (5, 5) onto the square of the terrain at (5, 4) and the turn's movement
// carries it out; it stands there, or further on when it crossed it (a second step, a slide over ice).
TEST(FlyingCards, EveryCardThatFliesCrossesEveryTerrainUnharmed) {
    for (const SFlyingCard& c : kFlyingCards)
        for (const auto& [terrain, name] : kTerrains) {
            SCOPED_TRACE(std::string(c.card) + " onto " + name);
            SFlightWorld w;
            CSquare* start = w.world.Square(5, 5);
            CSquare* target = w.world.Square(5, 4);
            if (terrain != kTerrainPlains) {
                ASSERT_TRUE(SetSquareTerrain(target, terrain, w.world.Neutral(), 0, false));
            }
            CGroup* group = c.cast(w, start);
            ASSERT_NE(group, nullptr) << "the card was not cast";
            for (YDCreature* m : SCardWorld::Minions(group))
                EXPECT_TRUE(Flies(m));
            MoveGroupTo(group, target);
            w.Movement();
            // Moves go in a straight line, so a group beyond the target went through it.
            const CSquare* at = group->GetSquare();
            if (!at || at->GetX() != target->GetX() || at->GetY() > target->GetY()) {
                ADD_FAILURE() << "the group stayed";
                continue;
            }
            w.TerrainEffects();
            EXPECT_TRUE(Whole(group));
        }
}

// Without such a card the same groups are held back by water and mountains, or do not live through them.
TEST(FlyingCards, AGroupThatDoesNotFlyIsHeldBackByWaterAndMountain) {
    for (int terrain : {kTerrainWater, kTerrainMountain}) {
        SFlightWorld w;
        CSquare* target = w.world.Square(5, 4);
        ASSERT_TRUE(SetSquareTerrain(target, terrain, w.world.Neutral(), 0, false));
        CGroup* group = RecruitsAt(w, w.world.Square(5, 5));
        MoveGroupTo(group, target);
        w.Movement();
        CSquare* at = group->GetSquare();
        EXPECT_TRUE(w.world.Square(5, 5)->HasGroup(group))
            << terrain << " at " << (at ? at->GetX() : -9) << "," << (at ? at->GetY() : -9) << " alive "
            << Whole(group);
    }
}

} // namespace flying_cards_test
