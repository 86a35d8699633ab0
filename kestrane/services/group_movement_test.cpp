/*
 * Checks the leap, the legal-move test, the order list and the journal records on groups placed in
 * a test world. Cells given to the world are board cells and mean the same for both colours, while
 * journal lines hold the writer's own view. The cases that depend on colour therefore run once as
 * red and once as blue, and HalfTurned turns blue lines into board view for comparison.
 */
#include "kestrane/services/group_movement.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kestrane/entities/group_move.h"
#include "kestrane/entities/player.h"
#include "kestrane/world/magedlg.h"
#include "pombrel/ptlog/log_testing.h"

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

// Answers every planned step with a refusal. Cast on a group's minion, it leaves FindLeapSquare
// without a candidate and so forces the removal branch of LeapOrRemoveGroup.
class CNoMoveSpell : public CTestMinionSpell {
public:
    using CTestMinionSpell::CTestMinionSpell;
    WalkAnswerName OnPlanMove(CGroup*, CSquare*) override { return kWalkRefuse; }
};

TEST(GroupMovement, AGroupThatLostItsSquareLeapsToTheNearestFreeSquareFirstInBoardOrder) {
    // Several squares are equally near, and the choice among them has to come out the same on both
    // clients, or their boards would drift apart.
    for (bool red : {true, false}) {
        CTestWorld world(red);
        CGroup* group = world.PlaceRecruits(0, {5, 5}, 1);
        // The taker stands on the same cell, so the square holds two groups and OtherGroupOnSquare
        // has one to find.
        CGroup* taker = world.PlaceRecruits(1, {5, 5}, 2);
        world.PlaceRecruits(1, {5, 4}, 1);
        const auto [from, best] = FindLeapSquare(group);
        EXPECT_EQ(from, world.Square(5, 5));
        // (4, 5) comes before (6, 5) and (5, 6) in the board-view walk; (5, 4) is taken.
        EXPECT_EQ(best, world.Square(4, 5)) << red;
        EXPECT_EQ(OtherGroupOnSquare(world.Square(5, 5), group), taker);
        // Earlier calls are dropped so that the size check below counts only the leap's message.
        world.Presenter().ClearCalls();
        EXPECT_TRUE(LeapOrRemoveGroup(group));
        EXPECT_EQ(group->GetSquare(), world.Square(4, 5));
        ASSERT_EQ(world.Presenter().Texts().size(), 1u);
        EXPECT_NE(world.Presenter().Texts()[0].find(" leaps from "), std::string::npos);
    }
}

TEST(GroupMovement, AGroupWithNoLegalStepAnywhereIsRemoved) {
    CTestWorld world;
    CGroup* group = world.PlaceRecruits(0, {5, 5}, 1);
    auto* spell = new CNoMoveSpell(world.Red(), 50, nullptr);
    spell->SetHasCard(false);
    ASSERT_NE(CastSpellOnMinion(spell, group->GetFirstMinion(), nullptr, 0), nullptr);
    // Kept from before the call, so that this very minion can be asked afterwards whether it is
    // alive, without going through its group.
    YDCreature* minion = group->GetFirstMinion();
    EXPECT_FALSE(LeapOrRemoveGroup(group));
    EXPECT_FALSE(minion->IsAlive());
    ASSERT_EQ(world.Presenter().Texts().size(), 1u);
    EXPECT_NE(world.Presenter().Texts()[0].find("has no legal move, and is removed from the game!"),
              std::string::npos);
}

TEST(GroupMovement, ALegalMoveIsAPlannedStepTheGroupMayMake) {
    CTestWorld world;
    CGroup* group = world.PlaceRecruits(0, {5, 5}, 1);
    // Nothing is planned yet, so the answer is false. Setting the target to the neighbouring (5,
    // 6) turns it true, although no order enters the controller's list.
    EXPECT_FALSE(SquareGroupHasLegalMove(world.Square(5, 5)));
    group->GetGroupMove()->SetToSquare(world.Square(5, 6));
    EXPECT_TRUE(SquareGroupHasLegalMove(world.Square(5, 5)));
}

} // namespace

namespace {

// Picks the move records out of the captured lines in the order they were written. Searching
// backwards from position 0 can match only at the start of a line, so a record merely quoted
// inside another line is not counted.
std::vector<std::string> MoveRecords(const orbtest::LogCapture& log) {
    std::vector<std::string> out;
    for (const std::string& line : log.Bodies())
        if (line.rfind(":kernel MOVE", 0) == 0)
            out.push_back(line);
    return out;
}

} // namespace

// Four calls write a record each, in a fixed order: index 1 is the group's order to (5, 4) and
// index 3 is its return.
TEST(GroupMovement, OrderingAndReturningAMoveKeepTheControllersListAndTheJournal) {
    for (bool red : {true, false}) {
        // Made before the world so that it hears the world's records from the start; locals are
        // destroyed in reverse order, so it also outlives the world.
        orbtest::LogCapture log(kLogInfo);
        CTestWorld world(red);
        CGroup* group = world.PlaceRecruits(0, {5, 5}, 1);
        CGroup* other = world.PlaceRecruits(0, {2, 2}, 1);
        MoveGroupTo(other, world.Square(2, 3));
        MoveGroupTo(group, world.Square(5, 4));
        ASSERT_NE(group->PeekGroupMove(), nullptr);
        EXPECT_EQ(group->PeekGroupMove()->GetToSquare(), world.Square(5, 4));
        EXPECT_TRUE(world.Red()->HasMoveOrder(group));
        ASSERT_NE(world.Red()->GetMoveOrders(), nullptr);
        EXPECT_EQ(world.Red()->GetMoveOrders()->GetValue(), other);
        // A new order moves the group to the end of the list.
        MoveGroupTo(other, world.Square(3, 2));
        EXPECT_EQ(world.Red()->GetMoveOrders()->GetValue(), group);
        ReturnGroupMove(group);
        // With no move left to peek at, the journal falls back on the group's own square, which is
        // why the last record names one cell twice.
        EXPECT_EQ(group->PeekGroupMove(), nullptr);
        EXPECT_FALSE(world.Red()->HasMoveOrder(group));
        EXPECT_TRUE(world.Red()->HasMoveOrder(other));
        // Positions in the writer's view: the blue client writes its own cells, the half turn of red's.
        const std::vector<std::string> moves = MoveRecords(log);
        ASSERT_EQ(moves.size(), 4u) << red;
        // The half turn takes each coordinate from 11: (5, 5) becomes (6, 6), and (5, 4) becomes
        // (6, 7).
        const CPoint at = red ? CPoint(5, 5) : CPoint(6, 6);
        const CPoint to = red ? CPoint(5, 4) : CPoint(6, 7);
        auto pos = [](CPoint cell) {
            char text[24];
            std::snprintf(text, sizeof text, "<%02d, %02d>", cell.x, cell.y);
            return std::string(text);
        };
        const std::string from = pos(at);
        EXPECT_NE(moves[1].find(from + " to " + pos(to) + "."), std::string::npos) << moves[1];
        EXPECT_NE(moves[3].find(from + " to " + from + "."), std::string::npos) << moves[3];
    }
}

namespace {

// A journal line with every cell turned by the half turn, as a blue client's journal is read in board view;
// "<-1, -1>" (no square) stays.
std::string HalfTurned(const std::string& line) {
    std::string out;
    size_t at = 0;
    // Each '<' is handled once. Either a whole cell is rewritten and the scan goes on behind its
    // '>', or the single character is copied and the scan goes on right after it, so the loop
    // moves forward in both cases.
    for (size_t open; (open = line.find('<', at)) != std::string::npos;) {
        int x = 0, y = 0, used = 0;
        const size_t close = line.find('>', open);
        // Both numbers must parse, and the match must end exactly at the next '>'. For "<03, 07>"
        // used is 8 and so is close - open + 1. A "<7>" yields one number only and is copied
        // unchanged.
        if (close != std::string::npos &&
            std::sscanf(line.c_str() + open, "<%d, %d>%n", &x, &y, &used) == 2 &&
            static_cast<size_t>(used) == close - open + 1 && !(x == -1 && y == -1)) {
            char cell[32];
            // Padded to two digits like the records themselves, so that turned lines can be
            // compared as plain text.
            std::snprintf(cell, sizeof cell, "<%02d, %02d>", 11 - x, 11 - y);
            out += line.substr(at, open - at) + cell;
            at = close + 1;
            continue;
        }
        out += line.substr(at, open - at + 1);
        at = open + 1;
    }
    return out + line.substr(at);
}

// One client's journal of a few orders and casts on board cells; the lines after their stamps.
std::vector<std::string> JournalOf(bool red) {
    orbtest::LogCapture log(kLogInfo);
    CTestWorld world(red);
    CGroup* group = world.PlaceRecruits(0, {3, 7}, 2);
    MoveGroupTo(group, world.Square(3, 6));
    auto* square = new CTestSquareSpell(world.Red(), 7, nullptr);
    square->SetSquare(world.Square(8, 4));
    world.Kernel().ExecuteSpell(square, 0, nullptr);
    auto* minion = new CTestMinionSpell(world.Blue(), 8, nullptr);
    // The spell goes on the second minion, so the group has to be placed with at least two.
    minion->SetCreature(group->GetFirstMinion()->GetNext());
    world.Kernel().ExecuteSpell(minion, 0, nullptr);
    ReturnGroupMove(group);
    std::vector<std::string> journal;
    for (const std::string& line : log.Bodies())
        if (line.rfind(":kernel ", 0) == 0)
            journal.push_back(line);
    return journal;
}

} // namespace

// Two clients in step write the same journal but for its cells, each in its own view: turned into board
// view, the blue client's lines are the red client's, line for line.
TEST(GroupMovement, TwoClientsJournalsReadAlikeOnceBlueCellsAreTurned) {
    const std::vector<std::string> red = JournalOf(true);
    const std::vector<std::string> blue = JournalOf(false);
    // The order and its return write one line each; the other four come from the two casts between
    // them.
    ASSERT_EQ(red.size(), 6u);
    EXPECT_EQ(red[0], ":kernel MOVE :<03, 07> to <03, 06>.");
    EXPECT_EQ(blue[0], ":kernel MOVE :<08, 04> to <08, 05>.");
    std::vector<std::string> turned;
    for (const std::string& line : blue)
        turned.push_back(HalfTurned(line));
    EXPECT_EQ(turned, red);
    // The turn applies to cells only: a spell without a name keeps its "<id>".
    EXPECT_EQ(HalfTurned("[<7>] on Square <03, 07> from <-1, -1>."),
              "[<7>] on Square <08, 04> from <-1, -1>.");
}

TEST(GroupMovement, AStationaryOrderIsNoOrderAndAForgottenGroupLosesItsOrder) {
    CTestWorld world;
    CGroup* group = world.PlaceRecruits(0, {5, 5}, 1);
    MoveGroupTo(group, world.Square(5, 4));
    ASSERT_TRUE(world.Red()->HasMoveOrder(group));
    MoveGroupTo(group, world.Square(5, 5)); // ordered to stay where it is
    EXPECT_FALSE(world.Red()->HasMoveOrder(group));
    MoveGroupTo(group, world.Square(5, 4));
    world.Kernel().ForgetGroup(group);
    EXPECT_FALSE(world.Red()->HasMoveOrder(group));
    // The forgotten group is given back to its player and ordered again, so that ResetMoveList has
    // an order to clear.
    world.Red()->AddGroup(group);
    MoveGroupTo(group, world.Square(5, 6));
    world.Red()->ResetMoveList(nullptr);
    EXPECT_EQ(world.Red()->GetMoveOrders(), nullptr);
    MoveGroupTo(nullptr, world.Square(5, 6)); // reported, nothing else
    ReturnGroupMove(nullptr);
}
