/*
 * Checks the printed form of entry lists and the copy totals, using entries that have counts but
 * were never linked to a card.
 */
#include "orbhold/scard/container_helpers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

TEST(ContainerHelpers, EntryListsAndTotals) {
    std::ostringstream none;
    none << std::vector<CCardQuantity>{};
    EXPECT_EQ(none.str(), "");
    CCardQuantity a, b, c;
    a.AddQuantity(3);
    b.AddQuantity(1);
    c.AddQuantity(2);
    std::ostringstream one;
    one << std::vector<CCardQuantity>{a};
    // The expected text comes from TextWithName itself, so the test covers the separators and not
    // the wording.
    EXPECT_EQ(one.str(), a.TextWithName());
    std::ostringstream three;
    three << std::vector<CCardQuantity>{a, a, c};
    EXPECT_EQ(three.str(), a.TextWithName() + ", " + a.TextWithName() + ", " + c.TextWithName());
    // Copies count whether checked out or not; a null entry counts nothing.
    a.Take(1);
    // 3 + 1 + 2 = 6, with the null entry passed over.
    EXPECT_EQ(SumTotalCopies(std::vector<const CCardQuantity*>{&a, nullptr, &b, &c}), 6);
    EXPECT_EQ(SumTotalCopies(std::vector<CCardQuantity*>{}), 0);
    EXPECT_EQ(AddTotalCopies(5, nullptr), 5);
}

} // namespace
