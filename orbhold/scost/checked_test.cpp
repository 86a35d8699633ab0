/*
 * Pins down the arithmetic of CCheckedInt at the edges of 32 bits and shows that CCheckedSpellCost
 * keeps the values of the CSpellCost it is built or assigned from.
 */
#include <gtest/gtest.h>

#include <climits>

#include "orbhold/scost/checked.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/internal_error_counter.h"

namespace {

TEST(CheckedInt, IncrementsAndDecrements) {
    CCheckedInt a(1);
    EXPECT_EQ(--a, 0);
    EXPECT_EQ(a.Get(), 0);
    CCheckedInt b(1);
    EXPECT_EQ(b--, 1);
    EXPECT_EQ(b.Get(), 0);
    EXPECT_EQ(++b, 1);
    EXPECT_EQ(b++, 1);
    EXPECT_EQ(b.Get(), 2);
}

TEST(CheckedInt, ArithmeticWrapsAndTruncates) {
    // Division drops the fraction toward zero: -7 / 2 gives -3, not -4.
    CCheckedInt v(-7);
    v /= 2;
    EXPECT_EQ(v.Get(), -3);
    v = 10;
    v += 5;
    v -= 3;
    v *= -2;
    EXPECT_EQ(v.Get(), -24);

    // Passing either end of the range continues at the other. Doubling INT_MAX gives -2, the low
    // 32 bits of the true product.
    CCheckedInt big(INT_MAX);
    ++big;
    EXPECT_EQ(big.Get(), INT_MIN);
    big -= 1;
    EXPECT_EQ(big.Get(), INT_MAX);
    big *= 2;
    EXPECT_EQ(big.Get(), -2);
    CCheckedInt low(INT_MIN);
    low /= -1;
    EXPECT_EQ(low.Get(), INT_MIN);

    // Division by zero keeps the 5 and reports exactly one internal error.
    CInternalErrorCounter errors;
    CCheckedInt zero(5);
    zero /= 0;
    EXPECT_EQ(zero.Get(), 5);
    EXPECT_EQ(errors.Count(), 1);
}

TEST(CheckedSpellCost, BehavesLikeItsCost) {
    CCheckedSpellCost empty;
    EXPECT_EQ(empty.GetHouse(), 0);
    EXPECT_EQ(empty.GetRarity(), -1);
    EXPECT_EQ(empty.GetTotal(), 0);

    CSpellCost cost;
    cost.SetForHouse(kHouseMaking, 2, 1, 2);
    CCheckedSpellCost checked(cost);
    EXPECT_TRUE(checked.Equals(cost));
    EXPECT_EQ(checked.GetCostCode(), cost.GetCostCode());
    EXPECT_EQ(checked.GetRarity(), 2);

    CCheckedSpellCost assigned;
    assigned = cost;
    EXPECT_TRUE(assigned.Equals(cost));
    EXPECT_EQ(assigned.GetHouse(), kHouseMaking);
    EXPECT_EQ(assigned.ToString(0), "mo2s0c0m0i1d0");
}

} // namespace
