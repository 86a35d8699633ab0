/*
 * Checks the shared constants; comparing addresses proves both empty-string getters return one
 * object, not equal copies.
 */
#include "sdkx/constants.h"

#include <gtest/gtest.h>

namespace {

TEST(Constants, EmptyAndZeroValues) {
    EXPECT_TRUE(GetEmptyString().empty());
    EXPECT_EQ(&EmptyCString(), &GetEmptyString());
    EXPECT_EQ(ZeroPoint(), plat::CPoint(0, 0));
    EXPECT_EQ(ZeroSize(), plat::CSize(0, 0));
    EXPECT_EQ(DefaultModeLetter, 'D');
}

} // namespace
