#include "kestrane/world/magedlg_checksum.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/squarearray.h"

namespace {

// Reaches the totals directly, for the text forms.
struct STotals : SGameSum_ {
    STotals() : SGameSum_(true) {}
    void Push(int component, int value) { m_sums[static_cast<size_t>(component)].Add(value); }
};

TEST(GameChecksum, SummaryAddsElevenToEveryTotal) {
    STotals sum;
    const int totals[] = {0, 40, 3, 20, 5, 12, 0};
    for (int k = 1; k < kSumComponents; ++k)
        sum.Push(k, totals[k]);
    EXPECT_EQ(sum.SummaryText(), "|51|14|31|16|23|11");
    sum.Push(kSumTerrain, -1);
    sum.Push(kSumTerrain, 2);
    sum.Push(kSumGroups, -1);
    EXPECT_EQ(sum.ComponentText(kSumTerrain), "?/~"); // 40 is no terrain kind
    EXPECT_EQ(sum.ComponentText(kSumGroups), "|5/");
}

TEST(GameChecksum, ComparingFindsEveryDifferingComponentInOrder) {
    STotals sum;
    sum.Push(kSumSquareSpells, 4);
    sum.Push(kSumMinionHp, 9);
    // Remote: square spells 3 (local 4 + 11 = 15), minion HP 23 (local 20).
    ASSERT_TRUE(sum.ReadRemote("|11|14|11|11|23|11"));
    EXPECT_EQ(sum.NextDifferent(), kSumSquareSpells);
    EXPECT_EQ(sum.Difference(), 1);
    EXPECT_EQ(sum.NextDifferent(), kSumMinionHp);
    EXPECT_EQ(sum.Difference(), -3);
    EXPECT_EQ(sum.NextDifferent(), 7);
    // Numbers missing from a remote summary never compare equal.
    STotals shortSum;
    EXPECT_FALSE(shortSum.ReadRemote("|11|11"));
    EXPECT_EQ(shortSum.NextDifferent(), kSumStructures);
    STotals longSum;
    EXPECT_FALSE(longSum.ReadRemote("|11|11|11|11|11|11|7"));
    EXPECT_EQ(longSum.NextDifferent(), 7);
}

// The values the board pushes, on the red and the blue client of the same game.
class BoardChecksum : public ::testing::TestWithParam<bool> {
protected:
    SGameSum_ Sum() {
        SGameSum_ sum(m_world.Kernel().IsLocalRed());
        EXPECT_EQ(SumBoard(sum, &m_world.Board(), m_world.Kernel().IsLocalRed()), kBoardSquares);
        return sum;
    }
    std::vector<int> Values(const SGameSum_& sum, int component) {
        std::vector<int> values;
        for (int v : sum.Values(component))
            if (v != -1)
                values.push_back(v);
        return values;
    }
    CTestWorld m_world{GetParam()};
};

TEST_P(BoardChecksum, ValuesAreTheSameOnBothClients) {
    // A group of two on (3, 5): only the first minion has a position entry.
    CGroup* group = m_world.PlaceGroup(0, {3, 5}, {Swordsman(), Archer()});
    YDCreature* first = group->GetFirstMinion();
    auto* spell = new CTestMinionSpell(m_world.Red(), 21, nullptr);
    spell->SetCreature(first);
    ASSERT_TRUE(m_world.Kernel().ExecuteSpell(spell, 0, nullptr));
    // A group without a living minion on (6, 5).
    m_world.PlaceGroup(1, {6, 5}, {});
    m_world.BuildStructure(1, {8, 5}, kStructureTown);
    auto* onSquare = new CTestSquareSpell(m_world.Blue(), 30, nullptr);
    onSquare->SetSquare(m_world.Square(9, 5));
    ASSERT_TRUE(m_world.Kernel().ExecuteSpell(onSquare, 0, nullptr));

    const SGameSum_ sum = Sum();
    const int hp = first->GetHitPoints();
    const int hp2 = first->GetNext()->GetHitPoints();
    EXPECT_EQ(Values(sum, kSumMinionHp), (std::vector<int>{3, hp, hp2, 0, 0}));
    EXPECT_EQ(Values(sum, kSumMinionSpells), (std::vector<int>{3, 21, 0}));
    EXPECT_EQ(Values(sum, kSumGroups), (std::vector<int>{3, 2, 3, 10}));
    EXPECT_EQ(Values(sum, kSumStructures), (std::vector<int>{8, 14}));
    EXPECT_EQ(Values(sum, kSumSquareSpells), (std::vector<int>{9, 30, 0}));
    // Eleven row changes, each -1 in all seven components, the first row none.
    for (int k = 0; k < kSumComponents; ++k) {
        int separators = 0;
        for (int v : sum.Values(k))
            separators += v == -1 ? 1 : 0;
        EXPECT_EQ(separators, 11) << k;
    }
    EXPECT_EQ(sum.Total(kSumRindex), 0);
    EXPECT_EQ(sum.SummaryText(), "|0|" + std::to_string(9 + 30) + "|" + std::to_string(8 + 14) + "|" +
                                     std::to_string(3 + 2 + 3 + 10) + "|" + std::to_string(3 + hp + hp2) +
                                     "|" + std::to_string(3 + 21));
}

INSTANTIATE_TEST_SUITE_P(RedAndBlue, BoardChecksum, ::testing::Bool());

} // namespace
