#include "kestrane/services/turn_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/terrain_rules.h"
#include "kestrane/services/battle.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/services/minion_moves.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/combat_test_support.h"
#include "kestrane/testing/scripted_arrivals.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"
#include "platform/loop/event_loop.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

// A world whose kernel moves and fights by the board's rules, red holding the edge.
struct SRulesWorld {
    explicit SRulesWorld(bool red = true, uint32_t tickMs = 350) : world(red), rules(tickMs) {
        world.Kernel().SetArrivalRules(&rules);
        world.Kernel().SetEdgePlayer(world.Red());
    }
    ~SRulesWorld() { world.Kernel().SetArrivalRules(nullptr); }
    // The movement pass of the turn: each player in turn order plans and carries out its moves.
    void MovementPass() {
        for (CPlayer* p : {world.Red(), world.Blue(), world.Neutral()}) {
            p->PlanMoves({});
            p->ExecuteMoves({});
        }
    }
    CTestWorld world;
    CBoardTurnRules rules;
};

struct SMoveCase {
    const char* what;
    CPoint redTo;    // red's group at (5, 5) moves here
    int blueOwner;   // -1: no second group; else its player
    CPoint blueAt;   // where the second group stands
    CPoint blueTo;   // where it moves (its own cell: it stays)
    CPoint redEnds;  // where red's group ends (-1, -1: it joined another)
    CPoint blueEnds; // where the second group ends
};

TEST(TurnRules, MovesArriveBounceAndJoin) {
    const SMoveCase cases[] = {
        {"a step onto an empty square", {5, 4}, -1, {0, 0}, {0, 0}, {5, 4}, {0, 0}},
        {"a step of two in a straight line", {5, 3}, -1, {0, 0}, {0, 0}, {5, 3}, {0, 0}},
        {"the edge player's group arrives first, the other bounces",
         {5, 4},
         1,
         {5, 3},
         {5, 4},
         {5, 4},
         {5, 3}},
        {"onto an enemy that stays: the move is refused", {5, 4}, 1, {5, 4}, {5, 4}, {5, 5}, {5, 4}},
        {"onto an own group that stays: they join", {5, 4}, 0, {5, 4}, {5, 4}, {-1, -1}, {5, 4}},
        {"two enemies cannot swap squares: both bounce", {5, 4}, 1, {5, 4}, {5, 5}, {5, 5}, {5, 4}},
    };
    for (bool red : {true, false}) {
        for (const SMoveCase& c : cases) {
            SRulesWorld w(red);
            CGroup* mover = w.world.PlaceRecruits(0, {5, 5}, 2);
            CGroup* other = c.blueOwner < 0 ? nullptr : w.world.PlaceRecruits(c.blueOwner, c.blueAt, 2);
            MoveGroupTo(mover, w.world.Square(c.redTo));
            if (other)
                MoveGroupTo(other, w.world.Square(c.blueTo));
            w.MovementPass();
            if (c.redEnds.x >= 0) {
                EXPECT_EQ(mover->GetSquare(), w.world.Square(c.redEnds)) << c.what << " red " << red;
                EXPECT_EQ(mover->PeekGroupMove(), nullptr) << c.what;
            } else {
                EXPECT_EQ(CSquare::CountGroups(w.world.Square(c.blueEnds)->GetGroups()), 1) << c.what;
                EXPECT_EQ(w.world.Square(c.blueEnds)->GetGroup()->GetSize(), 4) << c.what;
            }
            if (other && c.redEnds.x >= 0) {
                EXPECT_EQ(other->GetSquare(), w.world.Square(c.blueEnds)) << c.what << " red " << red;
            }
        }
    }
}

// The other player's group that leaped and slid on is settled where it stopped, while this player's moves
// are: onto a group of its own player it joins it, so no player has two groups on one square.
TEST(TurnRules, AGroupMadeToLeapAndSlideOnSettlesWhereItStops) {
    CTestWorld world;
    CScriptedArrivals rules;
    world.Game().SetArrivals(&rules);
    CGroup* arriving = world.PlaceRecruits(1, {5, 4}, 1);
    MoveGroupTo(arriving, world.Square(5, 5));
    arriving->UpdateMoveDelta();
    ASSERT_EQ(arriving->GetSquare(), world.Square(5, 5));
    // Red's group was there first: it leaps to (5, 6), which is ice, and slides on to (5, 8).
    CGroup* leaper = world.PlaceRecruits(0, {5, 5}, 2);
    CGroup* waiting = world.PlaceRecruits(0, {5, 8}, 2);
    rules.from[leaper] = world.Square(5, 5);
    rules.leapTo[leaper] = world.Square(5, 6);
    rules.completeTo[leaper] = world.Square(5, 8);
    world.Blue()->ExecuteMoves({});
    EXPECT_EQ(arriving->GetSquare(), world.Square(5, 5));
    ASSERT_EQ(CSquare::CountGroups(world.Square(5, 8)->GetGroups()), 1);
    EXPECT_EQ(world.Square(5, 8)->GetGroup(), waiting);
    EXPECT_EQ(waiting->GetSize(), 4);
    world.Game().SetArrivals(nullptr);
}

// A player's own moving group that has to leap from the square it is settled on, and lands (sliding on over
// ice) beside another group of its player, is settled where it stopped too: it joins that group.
TEST(TurnRules, AnOwnGroupThatLeapsAndSlidesBesideItsOwnGroupIsSettledThere) {
    CTestWorld world;
    CScriptedArrivals rules;
    world.Game().SetArrivals(&rules);
    // Red's full group stands on (5, 5) before red's leaper, which started there and cannot join it.
    CGroup* full = world.PlaceRecruits(0, {5, 5}, 7);
    CGroup* leaper = world.PlaceRecruits(0, {5, 5}, 2);
    ASSERT_EQ(world.Square(5, 5)->GetGroup(), full);
    ASSERT_FALSE(leaper->CanJoin(full));
    CGroup* waiting = world.PlaceRecruits(0, {5, 8}, 2);
    MoveGroupTo(leaper, world.Square(5, 4));
    rules.from[leaper] = world.Square(5, 5);
    rules.leapTo[leaper] = world.Square(5, 8); // where its slide over ice ends
    const int groups = world.Red()->GetGroups()->Count();
    world.Red()->ExecuteMoves({});
    ASSERT_EQ(CSquare::CountGroups(world.Square(5, 8)->GetGroups()), 1);
    EXPECT_EQ(world.Square(5, 8)->GetGroup(), waiting);
    EXPECT_EQ(waiting->GetSize(), 4);
    EXPECT_EQ(world.Red()->GetGroups()->Count(), groups - 1) << "the leaper is gone from red's list";
    world.Game().SetArrivals(nullptr);
}

TEST(TurnRules, AComputerGroupTakesTheStepItsPlannerChooses) {
    // Two alike worlds: in one the planner is asked, in the other the movement pass carries it out.
    auto setUp = [](SRulesWorld& w) {
        w.world.Game().Random().SetSeed(31);
        CGroup* monsters = w.world.PlaceGroup(2, {5, 5}, {Monster(2, 8)});
        monsters->SetBotFlag(true);
        MoveDescript& d = *monsters->GetMoveDescript();
        d.m_moveRange = 1;
        d.m_huntStyle = 3; // wanders to a random neighbour
        w.world.PlaceRecruits(0, {2, 2}, 1);
        return monsters;
    };
    SRulesWorld asked;
    CGroup* planned = setUp(asked);
    ASSERT_TRUE(planned->IsBot());
    ASSERT_TRUE(asked.rules.PlanBotMove(planned));
    const CSquare* step = planned->PeekGroupMove()->GetToSquare();
    ASSERT_NE(step, asked.world.Square(5, 5));
    SRulesWorld moved;
    CGroup* monsters = setUp(moved);
    moved.MovementPass();
    EXPECT_EQ(monsters->GetSquare(), moved.world.Square(step->GetX(), step->GetY()));
    EXPECT_EQ(monsters->PeekGroupMove(), nullptr);
}

struct SFight {
    bool ticking;
    uint32_t tickMs;
};

TEST(TurnRules, NeighboursFightToTheEndAndSurvivorsLoseTheirOrders) {
    for (const SFight f : {SFight{false, 350}, SFight{true, 350}, SFight{true, 50}}) {
        plat::ManualEventLoop loop;
        plat::EventLoopScope scope(loop);
        SRulesWorld w(true, f.tickMs);
        w.world.Presenter().SetBattleTicks(f.ticking);
        w.world.Game().Random().SetSeed(5);
        CGroup* red = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Swordsman(), Swordsman()});
        CGroup* monsters = w.world.PlaceGroup(2, {5, 4}, {Monster(1, 1)});
        CGroup* friends = w.world.PlaceRecruits(0, {6, 5}, 1);
        MoveGroupTo(friends, w.world.Square(6, 6));
        ASSERT_TRUE(w.world.Red()->HasMoveOrder(friends));
        const int64_t start = loop.NowMs();
        EXPECT_FALSE(w.world.Red()->FightBattles({}));
        EXPECT_EQ(w.rules.BattlesFought(), 1) << "the two red groups do not fight each other";
        EXPECT_FALSE(GroupHasLivingMinion(monsters));
        EXPECT_TRUE(GroupHasLivingMinion(red));
        EXPECT_EQ(w.world.Red()->GetMoveOrders(), nullptr) << "the battle resets the survivor's list";
        EXPECT_EQ(red->GetEnemy(), nullptr);
        // Ticks make the attacks wait on the loop; run at once, no time passes.
        EXPECT_EQ(loop.NowMs() > start, f.ticking) << f.ticking;
    }
}

// While two groups fight, their battle is the kernel's battle in progress, from the opening on; a minion
// that leaves its group during it leaves the battle's side too and fights no more. Before and after the
// battle the kernel has none.
TEST(TurnRules, TheKernelsBattleInProgressIsTheOneBeingFought) {
    orbtest::LogCapture trace(kLogDetail);
    SRulesWorld w;
    w.world.Game().Random().SetSeed(5);
    CGroup* red = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Swordsman(), Swordsman()});
    CGroup* monsters = w.world.PlaceGroup(2, {5, 4}, {Monster(2, 12)});
    YDCreature* leaver = red->GetFirstMinion()->GetNext();
    std::vector<std::string> heard;
    STestSpellScript script;
    script.log = &heard;
    CGroup* sides[2] = {nullptr, nullptr};
    int splits = 0;
    script.action = [&](CSpell*, int event) {
        CBattle* battle = w.world.Kernel().GetBattle();
        if (event != ON_BEGIN_COMBAT || !battle)
            return;
        sides[0] = battle->GetSide(0);
        sides[1] = battle->GetSide(1);
        if (leaver->GetGroup() == red && SplitMinionFromGroup(leaver, nullptr))
            ++splits;
    };
    ASSERT_NE(GiveCombatSpell(red->GetFirstMinion(), 900, &script, false), nullptr);
    EXPECT_EQ(w.world.Kernel().GetBattle(), nullptr);
    EXPECT_FALSE(w.world.Red()->FightBattles({}));
    EXPECT_EQ(w.rules.BattlesFought(), 1);
    EXPECT_EQ(w.world.Kernel().GetBattle(), nullptr) << "the battle is over";
    EXPECT_EQ(sides[0], red);
    EXPECT_EQ(sides[1], monsters);
    ASSERT_EQ(splits, 1);
    const std::string log = trace.Text();
    EXPECT_NE(log.find("~~~left~~~"), std::string::npos) << "the minion that left its group left the side";
}

TEST(TurnRules, AHaltStopsTheBattlesAfterTheFirst) {
    SRulesWorld w;
    w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Swordsman()});
    w.world.PlaceGroup(2, {5, 4}, {Monster(1, 1)});
    w.world.PlaceGroup(2, {5, 6}, {Monster(1, 1)});
    EXPECT_TRUE(w.world.Red()->FightBattles([] { return true; }));
    EXPECT_EQ(w.rules.BattlesFought(), 1);
}

// A move of the player's orders that the turn could not make is said in the player's message log, with why:
// the square changed after the order, another group came first, a spell took the move back. A move made,
// and the opponent's move that was not, say nothing on this client.
TEST(TurnRules, AnOrderedMoveNotMadeSaysWhyToItsPlayer) {
    struct Case {
        const char* what;
        std::function<void(CTestWorld&, CGroup* mover)> meanwhile; // after the orders, before the moves
        bool blueFirst;
        std::string said; // the line, "" for none
    };
    const Case cases[] = {
        {"made", [](CTestWorld&, CGroup*) {}, false, ""},
        {"a mountain raised on the square",
         [](CTestWorld& w, CGroup*) {
             ASSERT_TRUE(SetSquareTerrain(w.Square(5, 4), kTerrainMountain, w.Blue(), 0, false));
         },
         false,
         "Your Cyclops swordsman and 1 other did not move onto the mountain: Mountain: every minion must "
         "climb to go there."},
        {"the opponent came first",
         [](CTestWorld& w, CGroup*) {
             MoveGroupTo(w.PlaceRecruits(1, {5, 3}, 1), w.Square(5, 4));
         },
         true,
         "Your Cyclops swordsman and 1 other did not move onto the plains: the opponent's group holds the "
         "square."},
        {"a spell took the move back", [](CTestWorld&, CGroup* mover) { mover->CancelMove(); }, false,
         "Your Cyclops swordsman and 1 other did not move: a spell took its move back."},
        {"an own group came first and has no room",
         [](CTestWorld& w, CGroup*) {
             MoveGroupTo(w.PlaceRecruits(0, {4, 4}, 7), w.Square(5, 4));
         },
         // The mover stands first on the square; the other group bounces off it.
         false,
         "Your Dwarf swordsman and 6 others did not move onto the plains: your Cyclops swordsman and 1 other "
         "took the square first."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SGameSpellsScope spells;
        SRulesWorld w;
        CGroup* mover = w.world.PlaceGroup(0, {5, 5}, {Swordsman(1), Swordsman(1)});
        MoveGroupTo(mover, w.world.Square(5, 4));
        c.meanwhile(w.world, mover);
        if (c.blueFirst)
            w.world.Kernel().SetEdgePlayer(w.world.Blue());
        w.world.Presenter().ClearCalls();
        std::vector<CPlayer*> order = {w.world.Red(), w.world.Blue()};
        if (c.blueFirst)
            std::swap(order[0], order[1]);
        for (CPlayer* p : order) {
            p->PlanMoves({});
            p->ExecuteMoves({});
        }
        const std::vector<std::string>& said = w.world.Presenter().Told();
        if (c.said.empty()) {
            EXPECT_TRUE(said.empty()) << (said.empty() ? std::string() : said.front());
            EXPECT_EQ(mover->GetSquare(), w.world.Square(5, 4));
            continue;
        }
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0], c.said);
    }
}

} // namespace
