#include "orbhold/scoll/house_guess.h"

#include <gtest/gtest.h>

#include "orbhold/scoll/card_collection.h"
#include "orbhold/scoll/coll_testing.h"

namespace {

using HouseGuessTest = orbtest::CollTest;

TEST_F(HouseGuessTest, Cases) {
    // id, house, first amount, second amount. Houses: 1 Order/Will, 3 Clarity/Order, 5 Order/Mystery,
    // 7 Strife/World, 8 Mystery/Will.
    AddCards({{10, 1, 3, 0},
              {11, 5, 1, 0},
              {12, 7, 2, 0},
              {13, 7, 1, 0},
              {14, 8, 0, 1},
              {15, 3, 2, 2},
              {16, 1, 0, 0},
              {17, 5, 2, 0},
              {18, 1, -2, 0}});
    struct Case {
        const char* what;
        std::vector<std::pair<int, uint32_t>> cards;
        int house;
    };
    const Case cases[] = {
        {"no cards", {}, 0},
        {"no mana", {{16, 4}}, 0},
        {"one kind, more cards of the second house", {{10, 2}, {11, 3}}, 5},
        {"one kind, a tie", {{10, 1}, {11, 1}}, 1},
        {"opposites, unequal", {{10, 2}, {13, 2}}, 1},
        {"opposites, equal, the other house has more cards", {{11, 2}, {12, 1}}, 5},
        {"opposites, equal, a tie of cards", {{11, 2}, {13, 2}}, 7},
        {"three kinds, the first two opposites", {{10, 2}, {12, 2}, {14, 1}}, 1},
        {"two kinds, equal amounts", {{15, 1}}, 3},
        // The costs are summed as stored and only the sum reads 0 when below: Order 3 - 4 leaves Will alone,
        // whose houses 10 and 12 tie.
        {"a negative amount lowers the sum", {{10, 1}, {18, 2}, {14, 1}}, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CCardCollection c;
        for (const auto& [id, n] : k.cards)
            c.AddCopies(id, n);
        EXPECT_EQ(GuessDeckHouse(c), k.house);
    }
}

} // namespace
