/*
 * Checks the comparison first on bare coordinate pairs, then through std::sort over tuples whose
 * third member is the square, once for each client colour.
 */
#include "kestrane/entities/square_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "kestrane/testing/test_world.h"

namespace {

TEST(SquareOrder, RowsFirstThenColumnsInTheLocalView) {
    struct Case {
        CPoint a, b;
        bool less;
    };
    const Case cases[] = {
        {{5, 1}, {0, 2}, true},
        {{0, 2}, {5, 1}, false},
        {{1, 3}, {2, 3}, true},
        {{2, 3}, {2, 3}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointReadingLess(c.a, c.b), c.less);

    // The same three squares sort in opposite orders on a red and on a blue client.
    for (bool red : {true, false}) {
        CTestWorld world(red);
        // The first member tags each entry, so the sorted order can be read back as a list of
        // numbers.
        std::vector<std::tuple<int, int, CSquare*>> entries = {
            {0, 0, world.Square(6, 6)}, {1, 0, world.Square(5, 6)}, {2, 0, world.Square(6, 5)}};
        std::sort(entries.begin(), entries.end(), SquareReadingLess{});
        std::vector<int> order;
        for (const auto& e : entries)
            order.push_back(std::get<0>(e));
        // Red expects (6, 5) first for its smaller row, then (5, 6) before (6, 6) by column.
        EXPECT_EQ(order, red ? (std::vector<int>{2, 1, 0}) : (std::vector<int>{0, 1, 2})) << red;
    }
}

} // namespace
