// Groups off the board and back: the finite hop of one minion, its retries, its end, and the jumps.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/board_hop.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

// Sends groups of red away and drives the turns by hand; a test reads m_hop for the helper and
// asks IsAway whether the minion stands on the dead square.
class BoardHop : public ::testing::Test {
protected:
    CSquare* Sq(int x, int y) { return m_world.Square(x, y); }
    void TurnStart() { m_world.Red()->RaiseEvent(ON_COMMENCE_PHASE); }
    // A lone minion of red on the cell, sent away for the turns by a spell on it.
    YDCreature* SendAway(CPoint cell, int turns, bool monster = false) {
        CGroup* group =
            monster ? m_world.PlaceGroup(0, cell, {Monster(1, 5)}) : m_world.PlaceRecruits(0, cell, 1);
        YDCreature* minion = group->GetFirstMinion();
        CSpell* source = CastTestHelper(minion, 4995, &m_script);
        // No return square is given, so the minion is due back on the cell it left.
        m_hop = HopMinionOffBoard(minion, turns, source, nullptr);
        return minion;
    }
    bool IsAway(YDCreature* minion) { return minion->GetGroup()->GetSquare() == m_world.Game().DeadSquare(); }

    // Declared ahead of the world, so this scope is set up before the world is built and outlives
    // it.
    SGameSpellsScope m_spells;
    CTestWorld m_world;
    STestSpellScript m_script;
    CSpell* m_hop = nullptr;
};

TEST_F(BoardHop, AMinionSentAwayForOneTurnComesBackToItsSquare) {
    YDCreature* minion = SendAway({5, 5}, 1);
    ASSERT_NE(m_hop, nullptr);
    EXPECT_TRUE(IsAway(minion));
    EXPECT_EQ(Sq(5, 5)->GetGroup(), nullptr);
    EXPECT_FALSE(m_world.Red()->OwnsGroup(minion->GetGroup()));
    EXPECT_EQ(m_hop->GetRemainingTurns(), 1);
    TurnStart();
    EXPECT_EQ(Sq(5, 5)->GetGroup(), minion->GetGroup());
    EXPECT_TRUE(m_world.Red()->OwnsGroup(minion->GetGroup()));
    // The helper leaves the square too, as OnHoppedOn dispels it after the return.
    EXPECT_EQ(Sq(5, 5)->FindSpell(4257), nullptr);
    EXPECT_TRUE(minion->IsAlive());
}

TEST_F(BoardHop, ATakenSquareKeepsTheMinionAwayUntilItIsFree) {
    YDCreature* minion = SendAway({5, 5}, 1);
    ASSERT_NE(m_hop, nullptr);
    // With a group on the square CanReturn says no and the helper keeps the away group, so two
    // turn starts pass without a return and the third, after the blocker moved to 6,6, brings it
    // back.
    CGroup* blocker = m_world.PlaceRecruits(1, {5, 5}, 1);
    TurnStart();
    EXPECT_TRUE(IsAway(minion));
    TurnStart();
    EXPECT_TRUE(IsAway(minion));
    blocker->PlaceOn(Sq(6, 6));
    TurnStart();
    EXPECT_EQ(Sq(5, 5)->GetGroup(), minion->GetGroup());
}

TEST_F(BoardHop, AMonsterNeverReturnsOntoAStructureButRecruitsDo) {
    YDCreature* monster = SendAway({5, 5}, 1, true);
    ASSERT_NE(m_hop, nullptr);
    // The square has no group, so the structure alone holds the monster back; CanReturn lets a
    // recruit group through before it looks for one.
    m_world.BuildStructure(-1, {5, 5});
    TurnStart();
    TurnStart();
    EXPECT_TRUE(IsAway(monster));
    m_hop->Dispel(); // the monster dies off the board
    EXPECT_FALSE(monster->IsAlive());

    YDCreature* recruit = SendAway({7, 7}, 1);
    ASSERT_NE(m_hop, nullptr);
    m_world.BuildStructure(-1, {7, 7});
    TurnStart();
    EXPECT_EQ(Sq(7, 7)->GetGroup(), recruit->GetGroup());
}

TEST_F(BoardHop, DispellingTheHopWhileTheMinionIsAwayKillsIt) {
    YDCreature* minion = SendAway({5, 5}, 3);
    ASSERT_NE(m_hop, nullptr);
    // Dispelled with turns left, the spell discards the away group through
    // MoveGroupToOffBoardSquare, which uses the corner cell, so 5,5 stays empty.
    m_hop->Dispel();
    EXPECT_FALSE(minion->IsAlive());
    EXPECT_EQ(Sq(5, 5)->GetGroup(), nullptr);
}

TEST_F(BoardHop, JumpsAcrossAndIntoOtherGroups) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 1);
    m_world.Presenter().ClearCalls();
    EXPECT_EQ(HopGroupAcross(group, Sq(8, 8), 1, 0), group);
    EXPECT_EQ(group->GetSquare(), Sq(8, 8));
    EXPECT_EQ(Sq(5, 5)->GetGroup(), nullptr);
    // Sound 0 means silence; the jump back passes 7, and that number alone is played.
    EXPECT_EQ(m_world.Presenter().Count("PlayGameSound"), 0);
    EXPECT_TRUE(m_world.Red()->OwnsGroup(group));
    EXPECT_EQ(HopGroupAcross(group, Sq(5, 5), 1, 7), group);
    EXPECT_EQ(m_world.Presenter().ValuesOf("PlayGameSound"), (std::vector<std::vector<int>>{{7}}));
    EXPECT_EQ(HopGroupAcross(nullptr, Sq(5, 5), 1, 0), nullptr);

    CGroup* enemy = m_world.PlaceRecruits(1, {7, 7}, 1);
    // Refused because the two groups have different controllers; the group stays usable for the
    // next join.
    EXPECT_EQ(HopGroupInto(group, enemy, 1), nullptr);
    CGroup* friends = m_world.PlaceRecruits(0, {6, 6}, 2);
    EXPECT_EQ(HopGroupInto(group, friends, 1), friends);
    // Two minions were there and one joined, so the third in the chain must exist and belong to
    // the target.
    EXPECT_EQ(friends->GetFirstMinion()->GetNext()->GetNext()->GetGroup(), friends);
}

} // namespace
