// The board walk in board-view order and the group's minion with the greatest key.
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_support/hel_life_layers.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/test_world.h"
#include "platform/core/geometry.h"

namespace {

// The board-view cells of the squares in the order the walk hands them over.
std::vector<CPoint> WalkedCells(CTestWorld& w) {
    std::vector<CPoint> cells;
    ForEachBoardSquare(&w.Kernel(), [&](CSquare* s) {
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                if (w.Square(x, y) == s)
                    cells.push_back({x, y});
        return 1;
    });
    return cells;
}

// Every square once, row by row in board view, the same on a red and a blue client; the answers add up.
TEST(HelLifeLayers, BoardWalkVisitsEverySquareInBoardViewOrder) {
    SGameSpellsScope spells;
    CTestWorld red(true);
    CTestWorld blue(false);
    const std::vector<CPoint> redCells = WalkedCells(red);
    EXPECT_EQ(redCells.size(), 94u);
    EXPECT_EQ(WalkedCells(blue), redCells);
    for (size_t i = 1; i < redCells.size(); ++i)
        EXPECT_TRUE(redCells[i - 1].y < redCells[i].y ||
                    (redCells[i - 1].y == redCells[i].y && redCells[i - 1].x < redCells[i].x))
            << i;
    red.PlaceGroup(0, {5, 5}, {Swordsman(), Swordsman()});
    red.PlaceGroup(1, {6, 5}, {Archer()});
    EXPECT_EQ(ForEachBoardSquare(&red.Kernel(),
                                 [](CSquare* s) { return s->GetGroup() ? s->GetGroup()->GetSize() : 0; }),
              3);
}

// The greatest key wins, the earlier of equals, the left-out and the dead never; nobody else: null.
TEST(HelLifeLayers, GroupMinionWithMostKeepsTheFirstOfTheGreatest) {
    SGameSpellsScope spells;
    CTestWorld w;
    CGroup* g = w.PlaceGroup(0, {5, 5}, {Swordsman(), Swordsman(), Swordsman(), Swordsman()});
    std::vector<YDCreature*> m;
    for (YDCreature* c = g->GetFirstMinion(); c; c = c->GetNext())
        m.push_back(c);
    ASSERT_EQ(m.size(), 4u);
    const auto key = [&](YDCreature* c) {
        const int keys[] = {2, 5, 5, 9};
        for (size_t i = 0; i < m.size(); ++i)
            if (m[i] == c)
                return keys[i];
        return -1;
    };
    EXPECT_EQ(GroupMinionWithMost(g, key, nullptr), m[3]);
    EXPECT_EQ(GroupMinionWithMost(g, key, m[3]), m[1]) << "the earlier of two equals";
    m[1]->Kick(nullptr, nullptr, kKillInCombat);
    EXPECT_EQ(GroupMinionWithMost(g, key, m[3]), m[2]) << "the dead one passed over";
    EXPECT_EQ(GroupMinionWithMost(
                  g, [](YDCreature*) { return 0; }, m[0]),
              m[2])
        << "all equal: the first";
    CGroup* alone = w.PlaceGroup(1, {7, 7}, {Archer()});
    EXPECT_EQ(GroupMinionWithMost(alone, key, alone->GetFirstMinion()), nullptr);
    EXPECT_EQ(GroupMinionWithMost(nullptr, key, nullptr), nullptr);
}

} // namespace
