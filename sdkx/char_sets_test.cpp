/*
 * Checks sorting, lookup and removal, including the count returned, an empty set and a byte above
 * 127.
 */
#include "sdkx/char_sets.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(SortedChars, SortSearchRemove) {
    std::string set = "/\\:?*";
    SortChars(set);
    EXPECT_TRUE(std::is_sorted(set.begin(), set.end()));
    EXPECT_TRUE(HasSortedChar(set, '?'));
    EXPECT_FALSE(HasSortedChar(set, 'a'));
    std::string text = R"(a/b\c)";
    EXPECT_EQ(RemoveChars(text, "/\\:?*"), 2);
    EXPECT_EQ(text, "abc");
    std::string t2 = "abc";
    EXPECT_EQ(RemoveSortedChars(t2, ""), 0);
    // 0xE9 is negative where char is signed, so this exercises the unsigned comparison.
    std::string hi = "a\xE9z";
    std::string highSet = "\xE9";
    EXPECT_EQ(RemoveSortedChars(hi, highSet), 1);
    EXPECT_EQ(hi, "az");
}

} // namespace
