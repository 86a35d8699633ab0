/*
 * Tests the ranking, scoring and printing of candidate squares, and the choice of a priority
 * square by a group's rule. Ranking works on nodes filled in by hand; scoring places groups of
 * known size in a test world, so the expected sums can be added up from the setup.
 */
#include "kestrane/services/path_choice.h"

#include <gtest/gtest.h>

#include <sstream>

#include "kestrane/entities/group.h"
#include "kestrane/services/bot_movement.h"
#include "kestrane/testing/test_world.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

TEST(PathChoice, NodesRankByScoreThenCostAndOnlyTheBestStay) {
    std::vector<SPathNode> nodes(3);
    nodes[0].m_score = 3;
    nodes[0].m_cost = 2;
    nodes[1].m_score = 3;
    nodes[1].m_cost = 1;
    nodes[1].m_node = 7;
    // The highest score sits on an invalid node, so score 3 at cost 1 has to win over score 3 at
    // cost 2.
    nodes[2].m_score = 9;
    nodes[2].m_valid = false;
    EXPECT_TRUE(PathNodePrecedes(nodes[1], nodes[0]));
    EXPECT_FALSE(PathNodePrecedes(nodes[0], nodes[0]));
    KeepBestPathNodes(nodes);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].m_node, 7);

    // Default nodes have mode, score and cost 0, the very case looked for; once a single node is
    // left, it must stay valid.
    std::vector<SPathNode> own(2);
    EXPECT_TRUE(ClearNullBestNode(own));
    EXPECT_FALSE(own[0].m_valid);
    own.resize(1);
    own[0].m_valid = true;
    EXPECT_FALSE(ClearNullBestNode(own));
}

TEST(PathChoice, ANodePrintsItsCostButNoZeroScoreAndAnEmptyListPrintsNothing) {
    SPathNode node;
    node.m_cost = 5;
    std::ostringstream os;
    PrintPathNode(os, node);
    EXPECT_NE(os.str().find(", cost 5"), std::string::npos);
    EXPECT_EQ(os.str().find("score"), std::string::npos);
    orbtest::LogCapture capture(kLogTrace);
    ChBP(kLogInfo, {});
    EXPECT_TRUE(capture.Bodies().empty());
}

TEST(PathChoice, ScoresSumTheGroupsAroundASquare) {
    CTestWorld world;
    world.PlaceRecruits(0, {5, 6}, 3);
    world.PlaceRecruits(1, {6, 5}, 2);
    CSquare* square = world.Square(5, 5);
    EXPECT_EQ(ScoreDestination(SPathCriteria(3, world.Red(), 0), square, nullptr), std::make_pair(true, 0));
    // The neighbours hold 3 and 2 recruits: criterion 1 adds them up to 5, criterion 2 to -5, and
    // leaving out square 5,6 gives 2.
    EXPECT_EQ(ScoreDestination(SPathCriteria(1, world.Red(), 0), square, nullptr), std::make_pair(true, 5));
    EXPECT_EQ(ScoreDestination(SPathCriteria(2, world.Red(), 0), square, nullptr), std::make_pair(true, -5));
    EXPECT_EQ(ScoreDestination(SPathCriteria(1, world.Red(), 0), square, world.Square(5, 6)),
              std::make_pair(true, 2));
    EXPECT_FALSE(ScoreDestination(SPathCriteria(1, world.Red(), 0), world.Square(9, 9), nullptr).first);
    // Groups of the context's player only.
    EXPECT_EQ(ScoreDestination(SPathCriteria(1, world.Red(), 0x100000), square, nullptr),
              std::make_pair(true, 3));
}

TEST(PathChoice, APrioritySquareIsTheBestByTheGroupsRule) {
    CTestWorld world;
    world.PlaceRecruits(0, {5, 6}, 3);
    world.PlaceRecruits(0, {8, 6}, 1);
    CGroup* bot = world.PlaceGroup(2, {2, 2}, {Monster(1, 5)});
    // Rule 1 prefers the larger neighbour, 3 recruits beside 5,5 over 1 beside 8,5; rule 2 turns
    // the choice round.
    bot->GetMoveDescript()->m_priorityRule = 1;
    EXPECT_EQ(ChoosePrioritySquare(bot, {world.Square(8, 5), world.Square(5, 5)}, 0), world.Square(5, 5));
    bot->GetMoveDescript()->m_priorityRule = 2;
    EXPECT_EQ(ChoosePrioritySquare(bot, {world.Square(8, 5), world.Square(5, 5)}, 0), world.Square(8, 5));
    // No group stands next to square 2,9, so there is nothing to choose.
    EXPECT_EQ(ChoosePrioritySquare(bot, {world.Square(2, 9)}, 0), nullptr);
}

} // namespace
