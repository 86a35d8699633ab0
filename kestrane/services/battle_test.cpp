/*
 * Plays whole battles in a small test world and compares what they leave behind: the step-by-step
 * trace, the events heard by a logging spell, the round count and the groups' state. The fixture
 * puts red and the neutral player on neighbouring squares with red holding the edge; Bow and Log
 * equip the minions, and Fight then links the groups as enemies and runs the battle to its end.
 * Spells have to be given before Fight, and the trace and events are read after it. The last test
 * covers the order in which the two groups' animations are stepped.
 */
#include "kestrane/services/battle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/testing/combat_test_support.h"
#include "kestrane/testing/recording_presenter.h"
#include "kestrane/testing/test_world.h"

namespace {

// Fills the melee value and leaves the missile value 0. Fighter(2, 3, 1) appears in a trace as
// 2|1|03: attack, armour, then hit points in two digits.
SMinionSpec Fighter(int melee, int hitPoints, int armor = 0, int attacks = 1, int level = 1) {
    return {1, CritterStats{melee, 0, hitPoints, armor, attacks, level, 4}, 0, {}};
}

// The counterpart with melee 0 and a missile value. The trace prints the missile value in the same
// first place, so Shooter(3, 4) reads 3|0|04.
SMinionSpec Shooter(int missile, int hitPoints, int armor = 0, int attacks = 1) {
    return {2, CritterStats{0, missile, hitPoints, armor, attacks, 1, 4}, 0, {}};
}

// The battle's own events among what the test spells heard.
std::vector<std::string> BattleEvents(const std::vector<std::string>& heard) {
    // Lines are matched by how they begin, since each ends in the number of the spell that heard
    // it, as in OnKill:900. Their order is kept, so tests can compare the sequence.
    std::vector<std::string> out;
    for (const std::string& line : heard)
        if (line.rfind("OnBeginCombat", 0) == 0 || line.rfind("OnEndCombat", 0) == 0 ||
            line.rfind("OnWinBattle", 0) == 0 || line.rfind("OnPostCombat", 0) == 0 ||
            line.rfind("OnKill", 0) == 0)
            out.push_back(line);
    return out;
}

// One battle of red against the neutral player on neighbouring squares, its trace and events.
class BattleTest : public ::testing::Test {
protected:
    // With the edge in red's hands red is side 0 in every battle it takes part in, so the left
    // braces of the expected traces are red's.
    void SetUp() override { m_world.Kernel().SetEdgePlayer(m_world.Red()); }
    CGroup* Red(std::initializer_list<SMinionSpec> minions) { return m_world.PlaceGroup(0, {5, 5}, minions); }
    CGroup* Neutral(std::initializer_list<SMinionSpec> minions) {
        return m_world.PlaceGroup(2, {5, 6}, minions);
    }
    // Walks position links from the first minion, so position must be smaller than the group's
    // size.
    void Bow(CGroup* group, int position) {
        YDCreature* m = group->GetFirstMinion();
        for (int i = 0; i < position; ++i)
            m = m->GetNext();
        GiveCombatSpell(m, 4097, nullptr, true);
    }
    // Every minion of the group gets the logging spell, so a group of two would report an event
    // such as OnBeginCombat twice. The log is emptied last, which drops whatever giving the spells
    // wrote to it.
    void Log(CGroup* group) {
        for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
            GiveCombatSpell(m, 900, &m_script, false);
        m_script.log->clear();
    }
    // The opening animation gives each group its enemy.
    void Fight(CGroup* a, CGroup* b, IBattle* host = nullptr) {
        // Both links are needed, as nothing below sets them. The round is copied out before the
        // local battle goes out of scope.
        a->SetEnemy(b);
        b->SetEnemy(a);
        CBattle battle(host, a, b);
        battle.Begin();
        while (battle.GetState() != CBattle::kFinished)
            battle.Run();
        m_rounds = battle.GetRound();
    }

    // Declared before the world, so it is already listening while the world is built and is
    // destroyed after it.
    orbtest::LogCapture m_capture{kLogDetail};
    CTestWorld m_world;
    std::vector<std::string> m_events;
    STestSpellScript m_script = [this] {
        STestSpellScript script;
        script.log = &m_events;
        return script;
    }();
    int m_rounds = 0;
};

// Neither blue nor neutral holds the edge in the second battle, so neutral, player 2, goes ahead
// of blue, player 1, although blue is passed first and has the lower number.
TEST_F(BattleTest, SidesPutTheEdgeHolderFirstThenTheNeutralPlayer) {
    CGroup* blue = m_world.PlaceGroup(1, {5, 4}, {Fighter(1, 5)});
    CGroup* neutral = Neutral({Fighter(1, 5)});
    CGroup* red = Red({Fighter(1, 5)});
    const CBattle a(nullptr, neutral, red);
    EXPECT_EQ(a.GetSide(0), red);
    const CBattle b(nullptr, blue, neutral);
    EXPECT_EQ(b.GetSide(0), neutral);
    EXPECT_EQ(b.GetSide(1), blue);
    EXPECT_EQ(b.GetSide(2), nullptr);
}

TEST_F(BattleTest, SeededBattleTracesEveryStep) {
    CGroup* red = Red({Fighter(2, 3, 1), Shooter(3, 4)});
    Bow(red, 1);
    CGroup* neutral = Neutral({Fighter(2, 4), Fighter(1, 6, 0, 2)});
    Fight(red, neutral);
    EXPECT_EQ(BattleTrace(m_capture), (std::vector<std::string>{
                                          " 1a.SR { 2|1|03|0@-[3|0|04|1@-]} { 2|0|04|0@- 1|0|06|0@- }",
                                          " 1b.EV { 2|1|03|0@-[3|0|04|1@0]} {(2|0|04|0@-)1|0|06|0@- }",
                                          " 1e.-- { 2|1|03|0@- 3|0|04|0@0 } { 2|0|02|0@- 1|0|06|0@- }",
                                          " 2a.SR {[2|1|03|1@0]3|0|04|1@0 } {(2|0|02|1@0)1|0|06|2@0 }",
                                          " 2b.EV { 2|1|03|0@-[3|0|04|1@1]} { ___dead___(1|0|06|2@0)}",
                                          " 2c.NA {(2|1|03|0@-)3|0|04|0@1 } { ___dead___[1|0|03|2@0]}",
                                          " 2d.GR {(2|0|03|0@-)3|0|04|0@1 } { ___dead___[1|0|03|1@0]}",
                                          " 2e.-- { 2|0|02|0@- 3|0|04|0@1 } { ___dead___ 1|0|03|0@0 }",
                                          " 3a.SR {[2|1|02|1@1]3|0|04|1@1 } { ___dead___(1|0|03|2@0)}",
                                          " 3c.NA { 2|1|02|0@1[3|0|04|1@1]} { ___dead___(1|0|01|2@0)}",
                                          " 3e.-- { 2|1|02|0@- 3|0|04|0@- } { ___dead___ ___dead___ }",
                                      }));
    EXPECT_EQ(m_rounds, 3);
}

TEST_F(BattleTest, SteppedByTicksOrRunAtOnceTheSameBattle) {
    auto play = [](bool ticking) {
        orbtest::LogCapture capture(kLogDetail);
        CTestWorld world;
        world.Kernel().SetEdgePlayer(world.Red());
        // Both plays need the same seed, or their rolls and so their traces would differ for
        // reasons unrelated to ticking.
        world.Game().Random().SetSeed(77);
        CGroup* a = world.PlaceGroup(0, {5, 5}, {Fighter(2, 6, 1), Fighter(3, 5, 0, 2), Shooter(2, 4)});
        GiveCombatSpell(a->GetFirstMinion()->GetNext()->GetNext(), 4097, nullptr, true);
        CGroup* b = world.PlaceGroup(2, {5, 6}, {Fighter(2, 7), Fighter(2, 5, 1), Fighter(1, 9, 0, 2)});
        a->SetEnemy(b);
        b->SetEnemy(a);
        CTestBattleHost host(ticking);
        CBattle battle(&host, a, b);
        battle.Begin();
        int runs = 1;
        // The cap turns a battle that never finishes into a failed expectation on m_ends instead
        // of a hang.
        while (battle.GetState() != CBattle::kFinished && runs < 1000) {
            battle.Run();
            ++runs;
        }
        EXPECT_EQ(host.m_ends, 1);
        // Without ticks Begin alone must finish the battle, so the loop is not entered and runs
        // stays 1.
        EXPECT_EQ(runs > 1, ticking);
        std::vector<std::string> trace = BattleTrace(capture);
        // The number of rolls joins the trace, so a play that draws once more without changing any
        // step still counts as different.
        trace.push_back("draws " + std::to_string(world.Game().Random().GetRollCount()));
        return trace;
    };
    const std::vector<std::string> stepped = play(true);
    // Two empty traces would also be equal, so this makes sure that there was a battle to compare.
    EXPECT_GT(stepped.size(), 4u);
    EXPECT_EQ(stepped, play(false));
}

// Both groups belong to player 0. The battle still raises its begin, end and post events, but no
// round starts, nobody wins, and the enemy link set by Fight is cleared.
TEST_F(BattleTest, GroupsThatStopBeingHostileEndAtOnce) {
    CGroup* a = Red({Fighter(2, 5)});
    CGroup* b = m_world.PlaceGroup(0, {5, 6}, {Fighter(2, 5)});
    Log(a);
    Fight(a, b);
    EXPECT_TRUE(BattleTrace(m_capture).empty());
    EXPECT_EQ(BattleEvents(m_events),
              (std::vector<std::string>{"OnBeginCombat:900", "OnEndCombat:900", "OnPostCombat:900"}));
    EXPECT_EQ(a->GetEnemy(), nullptr);
    EXPECT_EQ(m_world.Game().CombatRound(), 0);
}

// Neither minion can attack in round 1, so that round leaves no attack lines, and its closing line
// comes ahead of its opening one.
TEST_F(BattleTest, MeleeWaitsForTheSecondRound) {
    CGroup* red = Red({Fighter(1, 20, 5)});
    CGroup* neutral = Neutral({Fighter(1, 20, 5)});
    Fight(red, neutral);
    const std::vector<std::string> trace = BattleTrace(m_capture);
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace[0].substr(0, 6), " 1e.--");
    EXPECT_EQ(trace[1].substr(0, 6), " 1a.SR");
    EXPECT_EQ(trace[2].substr(0, 6), " 2a.SR");
}

// Attacks of 1 against 5 armour and 20 hit points kill nobody. The round counter reaches 11 and
// that ends the battle, while the last traced round is 10. With both sides alive there is no
// OnWinBattle.
TEST_F(BattleTest, TheEleventhRoundNeverStarts) {
    CGroup* red = Red({Fighter(1, 20, 5)});
    CGroup* neutral = Neutral({Fighter(1, 20, 5)});
    Log(red);
    Fight(red, neutral);
    EXPECT_EQ(m_rounds, 11);
    EXPECT_EQ(BattleEvents(m_events),
              (std::vector<std::string>{"OnBeginCombat:900", "OnEndCombat:900", "OnPostCombat:900"}));
    const std::vector<std::string> trace = BattleTrace(m_capture);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back().substr(0, 6), "10e.--");
    EXPECT_TRUE(red->GetFirstMinion()->IsAlive());
}

TEST_F(BattleTest, TheSurvivorsWinAndAKilledMinionIsTracedDead) {
    CGroup* red = Red({Fighter(1, 1)});
    CGroup* neutral = Neutral({Fighter(9, 9)});
    Log(neutral);
    // The pointer is read again after the fight, so the test relies on a killed minion still being
    // a valid object then.
    YDCreature* victim = red->GetFirstMinion();
    Fight(red, neutral);
    EXPECT_FALSE(victim->IsAlive());
    EXPECT_EQ(BattleEvents(m_events),
              (std::vector<std::string>{"OnBeginCombat:900", "OnKill:900", "OnEndCombat:900",
                                        "OnWinBattle:900", "OnPostCombat:900"}));
    const std::vector<std::string> trace = BattleTrace(m_capture);
    ASSERT_FALSE(trace.empty());
    EXPECT_NE(trace.back().find("___dead___"), std::string::npos);
}

TEST_F(BattleTest, AMinionThatLeavesItsSideIsTracedAsLeft) {
    CGroup* red = Red({Fighter(1, 5), Fighter(1, 5)});
    CGroup* neutral = Neutral({Fighter(1, 5)});
    CBattle battle(nullptr, red, neutral);
    YDCreature* second = red->GetFirstMinion()->GetNext();
    // The minion leaves the group first, because UpdateSides compares the group as it is now with
    // the battle's own list. The second call answers 0, as the entry is already cleared.
    red->RemoveMinion(second);
    EXPECT_EQ(battle.UpdateSides(second), -1);
    EXPECT_EQ(battle.UpdateSides(second), 0);
    // The cleared entry keeps its place in the list, so the positions of the other minions do not
    // shift.
    EXPECT_EQ(battle.BattleSideText(0), "{ 1|0|05|0@- ~~~left~~~ }");
    m_world.AddMinion(neutral, Fighter(2, 7));
    EXPECT_EQ(battle.UpdateSides(neutral->GetFirstMinion()->GetNext()), 1);
    EXPECT_EQ(battle.BattleSideText(1), "{ 1|0|05|0@- 2|0|07|0@- }");
    // Once removed, the minion is the test's to delete. The battle outlives it but has already
    // cleared its entry.
    delete second;
}

// The trace shows hit points above a lowered maximum as the maximum, and leaves them stored as they were:
// what only the log reads must not change the game.
TEST_F(BattleTest, TheTraceReadsHitPointsWithoutLoweringThem) {
    CGroup* red = Red({Fighter(1, 9)});
    CGroup* neutral = Neutral({Fighter(1, 5)});
    YDCreature* minion = red->GetFirstMinion();
    // The maximum drops to 4 beneath the stored 9, so the text must say 04 while the stored value
    // stays 9.
    minion->BaseStats().m_maxHitPoints = 4;
    const CBattle battle(nullptr, red, neutral);
    EXPECT_EQ(battle.BattleSideText(0), "{ 1|0|04|0@- }");
    EXPECT_EQ(minion->GetStoredHitPoints(), 9);
}

} // namespace

namespace {

// A presenter whose every group animation is running: it notes which group each step was for.
class CAnimationSteps : public CRecordingPresenter {
public:
    int AdvanceGroupAnimation(CGroup* group) override {
        stepped.push_back(group);
        return 1;
    }
    std::vector<CGroup*> stepped;
};

} // namespace

// Each step of the battle's animations steps both living sides through their controllers, the group whose
// square is drawn first (smaller x + y, then smaller x, in the local view) first, so the one drawn over it
// takes its step last. A side with nobody alive is not stepped; with nobody alive on either side there is
// nothing to step.
TEST(BattleAnimation, TheGroupDrawnFirstStepsFirst) {
    struct Case {
        const char* what;
        CPoint red, neutral;
        bool redAlive, neutralAlive;
        bool drawnAfter;
        const char* order; // r red, n neutral
        bool stepped;
    };
    // Squares {6, 5} and {5, 6} both sum to 11, so the larger x decides and the group on {6, 5} is
    // drawn later. With {5, 6} against {5, 5} the sums 11 and 10 settle it.
    const Case cases[] = {
        {"red nearer the top corner", {5, 5}, {5, 6}, true, true, false, "rn", true},
        {"red further down", {5, 6}, {5, 5}, true, true, true, "nr", true},
        {"one row, red to the right", {6, 5}, {5, 6}, true, true, true, "nr", true},
        {"one row, red to the left", {5, 6}, {6, 5}, true, true, false, "rn", true},
        {"red fallen", {5, 5}, {5, 6}, false, true, false, "n", true},
        {"both fallen", {5, 5}, {5, 6}, false, false, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestWorld world;
        world.Kernel().SetEdgePlayer(world.Red());
        CAnimationSteps steps;
        world.Kernel().SetUI(&steps);
        CGroup* red = world.PlaceGroup(0, c.red, {Fighter(1, 5)});
        CGroup* neutral = world.PlaceGroup(2, c.neutral, {Fighter(1, 5)});
        // Neutral is passed first on purpose, so red being side 0 comes from the edge and not from
        // the order of the arguments.
        CBattle battle(nullptr, neutral, red);
        ASSERT_EQ(battle.GetSide(0), red) << "the edge holder is side 0";
        // Checked before anyone falls, since the drawing order depends on the squares and not on
        // who is alive.
        EXPECT_EQ(battle.IsDrawnAfter(), c.drawnAfter);
        if (!c.redAlive)
            red->GetFirstMinion()->SetDying();
        if (!c.neutralAlive)
            neutral->GetFirstMinion()->SetDying();
        EXPECT_EQ(battle.AdvanceAnimations(), c.stepped);
        std::string order;
        // A step for a group outside this battle would show as a question mark and fail the
        // comparison.
        for (CGroup* group : steps.stepped)
            order += group == red ? 'r' : group == neutral ? 'n' : '?';
        EXPECT_EQ(order, c.order);
        // steps is destroyed before the world, so the world's own presenter has to be put back
        // first.
        world.Kernel().SetUI(&world.Presenter());
    }
}
