/*
 * Runs planned moves on a small test world, from the legality test through both halves of a move
 * to the question of a second one. Most tests place groups through the world, give a plan its
 * destination and then look at the group's square, its delta and whether a plan is left. Where
 * step events matter, spells answer from a script and log their calls, so both the verdict and the
 * order of the questions can be compared. PeekGroupMove is used for the last check because
 * GetGroupMove would make a new plan.
 */
#include "kestrane/entities/group_move.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

// A spell on a minion that logs the step events 18 and 19's neighbours and answers from the script.
class CStepSpell : public CTestMinionSpell {
public:
    using CTestMinionSpell::CTestMinionSpell;
    WalkAnswerName OnPlanMove(CGroup*, CSquare*) override { return Hook_(18, "OnPlanMove"); }
};

// Hangs on a square and not on a minion, so it hears the question put to the square being entered.
class CEnterSpell : public CTestSquareSpell {
public:
    using CTestSquareSpell::CTestSquareSpell;
    WalkAnswerName OnPlanEnter(CGroup*, CSquare*) override { return Hook_(19, "OnPlanEnter"); }
};

class GroupMovesTest : public ::testing::Test {
protected:
    CSquare* Sq(int x, int y) { return m_world.Square(x, y); }

    CTestWorld m_world;
    std::vector<std::string> m_log;
};

TEST_F(GroupMovesTest, OnlyRecruitGroupsEnterStructuresAndMergesNeedRoomAndOneController) {
    m_world.BuildStructure(-1, {5, 6});
    CGroup* recruits = m_world.PlaceRecruits(0, {5, 5}, 4);
    CGroup* monsters = m_world.PlaceGroup(0, {4, 6}, {Monster(1, 5)});
    EXPECT_TRUE(CanGroupMove(recruits, Sq(5, 5), Sq(5, 6)));
    EXPECT_FALSE(CanGroupMove(monsters, Sq(4, 6), Sq(5, 6)));
    // The monsters may stay put: equal squares pass before structures or events are looked at.
    EXPECT_TRUE(CanGroupMove(monsters, Sq(4, 6), Sq(4, 6)));

    m_world.PlaceRecruits(0, {6, 5}, 5);
    EXPECT_FALSE(CanGroupMove(recruits, Sq(5, 5), Sq(6, 5))); // 4 + 5 minions
    CGroup* three = m_world.PlaceRecruits(0, {6, 4}, 3);
    // 3 + 5 minions fit, where 4 + 5 above did not.
    EXPECT_TRUE(CanGroupMove(three, Sq(6, 4), Sq(6, 5)));
    m_world.PlaceRecruits(1, {7, 4}, 1);
    // One recruit would leave room enough; the other controller is what refuses the merge.
    EXPECT_FALSE(CanGroupMove(three, Sq(6, 4), Sq(7, 4)));
}

TEST_F(GroupMovesTest, TheFirstRefusingStepEventStopsTheTest) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 1);
    STestSpellScript moves;
    moves.log = &m_log;
    // 4 is the highest answer that still refuses, since CanStep lets 5 pass.
    moves.answers[ON_PLAN_MOVE] = 4;
    auto* step = new CStepSpell(m_world.Red(), 40, &moves);
    step->SetHasCard(false);
    ASSERT_NE(CastSpellOnMinion(step, group->GetFirstMinion(), nullptr, 0), nullptr);
    STestSpellScript enters;
    enters.log = &m_log;
    auto* enter = new CEnterSpell(m_world.Red(), 41, &enters);
    enter->SetHasCard(false);
    ASSERT_NE(CastSpellOnSquare(enter, Sq(5, 6), nullptr, 0), nullptr);
    // Dropped so that the comparison below sees only what CanStep raises.
    m_log.clear();
    EXPECT_FALSE(group->CanStep(Sq(5, 5), Sq(5, 6)));
    EXPECT_EQ(m_log, (std::vector<std::string>{"OnPlanMove:40"}));
    // The spell reads the script through its pointer when it is asked, so emptying the answers
    // changes its verdict without a new cast.
    moves.answers.clear();
    m_log.clear();
    EXPECT_TRUE(group->CanStep(Sq(5, 5), Sq(5, 6)));
    EXPECT_EQ(m_log, (std::vector<std::string>{"OnPlanMove:40", "OnPlanEnter:41"}));
}

TEST_F(GroupMovesTest, AMoveAdvancesThenCompletesOrBouncesBack) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 2);
    ASSERT_GE(group->GetGroupMove()->SetToSquare(Sq(5, 6)), 0);
    EXPECT_TRUE(group->GetGroupMove()->IsLegal());
    group->UpdateMoveDelta();
    // The group stands on its new square after the first half already; CompleteMove adds the
    // events and the walk.
    EXPECT_EQ(group->GetSquare(), Sq(5, 6));
    EXPECT_EQ(group->GetMoveDelta(),
              CPoint(Sq(5, 6)->GetX() - Sq(5, 5)->GetX(), Sq(5, 6)->GetY() - Sq(5, 5)->GetY()));
    EXPECT_TRUE(group->CompleteMove());
    EXPECT_EQ(group->PeekGroupMove(), nullptr);

    // Another player's group now stands where it goes: it bounces back with the recruits' sound.
    m_world.PlaceRecruits(1, {5, 7}, 1);
    // The former plan is gone, so this call makes a new one that starts at (5, 6).
    group->GetGroupMove()->SetToSquare(Sq(5, 7));
    m_world.Presenter().ClearCalls();
    group->UpdateMoveDelta();
    EXPECT_EQ(group->GetSquare(), Sq(5, 6));
    EXPECT_EQ(group->PeekGroupMove(), nullptr);
    ASSERT_EQ(m_world.Presenter().Count("PlayGameSound"), 1);
}

TEST_F(GroupMovesTest, AStationaryMoveIsDroppedAndADeltaOffTheBoardIsNotReused) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 1);
    // A plan without a destination counts as stationary. UpdateMoveDelta drops it and stores a
    // zero delta, which is why the reuse below fails too.
    group->GetGroupMove();
    group->UpdateMoveDelta();
    EXPECT_EQ(group->PeekGroupMove(), nullptr);
    EXPECT_FALSE(group->ReuseMoveDelta());

    CGroup* edge = m_world.PlaceRecruits(0, {4, 0}, 1);
    edge->SetMoveDelta(CPoint(0, -1));
    CGroupMove* old = edge->GetGroupMove();
    EXPECT_FALSE(edge->ReuseMoveDelta());
    // The target lies one row off the board, and ReuseMoveDelta returns before it touches the
    // plan, so the same object is still there.
    EXPECT_EQ(edge->PeekGroupMove(), old);
}

TEST_F(GroupMovesTest, OneMinionAnsweringAboveFiveMovesTheGroupAgain) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 3);
    // A script without answers leaves the minion at the default, which is not above 5.
    STestSpellScript five;
    CastTestHelper(group->GetFirstMinion(), 42, &five);
    EXPECT_FALSE(group->WantsToMoveAgain());
    STestSpellScript six;
    six.answers[ON_POST_MOVE] = 6;
    // The third minion is chosen to show that the whole list is asked and that one yes is enough.
    CastTestHelper(group->GetFirstMinion()->GetNext()->GetNext(), 43, &six);
    EXPECT_TRUE(group->WantsToMoveAgain());
}

} // namespace
