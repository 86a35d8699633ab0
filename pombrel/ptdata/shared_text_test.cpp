#include "pombrel/ptdata/shared_text.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "pombrel/ptutilities/os_utilities.h"

namespace {

TEST(SharedText, FlagToIndex) {
    const std::pair<uint32_t, int> table[] = {{0, 0},  {1, 1},   {2, 2},           {4, 3},
                                              {12, 3}, {128, 8}, {0x80000000u, 32}};
    for (auto [flags, index] : table)
        EXPECT_EQ(FlagToIndex(flags), index) << flags;
}

TEST(SharedText, ParseNumbers) {
    EXPECT_EQ(ParseInt(""), 0);
    EXPECT_EQ(ParseInt("  -12abc"), -12);
    EXPECT_EQ(ParseInt("x12"), 0);
    EXPECT_EQ(ParseInt("99999999999"), 0);
    EXPECT_EQ(ParseUnsigned("4294967295"), 4294967295u);
    EXPECT_EQ(ParseUnsigned("-1"), 0u);
    EXPECT_EQ(ParseInt("7"), 7); // the shared stream is reusable after a failure
}

TEST(SharedText, PadPair) {
    auto [a, b] = PadPair("7", "123");
    EXPECT_EQ(a, "  7");
    EXPECT_EQ(b, "123");
}

TEST(SharedText, DigitFields) {
    const DigitField month{2, 1, 12, 0};
    EXPECT_TRUE(month.Matches("07", 0));
    EXPECT_FALSE(month.Matches("13", 0));
    EXPECT_FALSE(month.Matches("7x", 0));
    EXPECT_FALSE(month.Matches("1", 0));
    const DigitField withSlash{2, 1, 12, '/'};
    EXPECT_TRUE(withSlash.Matches("x12/", 1));
    EXPECT_FALSE(withSlash.Matches("12", 0)); // no room for the separator
    EXPECT_FALSE(withSlash.Matches("12-", 0));
}

TEST(SharedText, StampPattern) {
    EXPECT_TRUE(MatchStampPattern("2024/02/29 23:59:59  text", 0));
    EXPECT_TRUE(MatchStampPattern(">>2024/02/29 00:00:00", 2));
    EXPECT_FALSE(MatchStampPattern("2024/13/01 10:00:00", 0));
    EXPECT_FALSE(MatchStampPattern("2024/12/01 24:00:00", 0));
    EXPECT_FALSE(MatchStampPattern("2024/12/01 10:00:0", 0));
    EXPECT_EQ(GetStampPattern().TotalLength(), 19u);
    EXPECT_TRUE(IsBlankFrom("2024/02/29 23:59:59 \t ", 0));
    EXPECT_FALSE(IsBlankFrom("2024/02/29 23:59:59  x", 0));
}

TEST(SharedText, SmallEdits) {
    EXPECT_EQ(StripSuffix("Lobby01", "01"), "Lobby");
    EXPECT_EQ(StripSuffix("01", "01"), "");
    EXPECT_EQ(StripSuffix("Lobby", "xx"), "");
    EXPECT_EQ(ReplaceAll("a\\b\\c", "\\", "/"), "a/b/c");
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(QuoteIfContains("my file", '"', ' '), "\"my file\"");
    EXPECT_EQ(QuoteIfContains("\"my file\"", '"', ' '), "\"my file\"");
    EXPECT_EQ(QuoteIfContains("plain", '"', ' '), "plain");
    EXPECT_TRUE(GetEmptyString().empty());
    EXPECT_EQ(&GetEmptyString(), &GetEmptyString());
}

TEST(SharedText, LastErrorText) {
    errno = ENOENT;
    const std::string text = LastErrorText();
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text, GetSystemErrorText(ENOENT));
    errno = 0;
    EXPECT_TRUE(LastErrorText().empty());
}

TEST(SharedText, SafeFileNameParts) {
    for (const char* ok : {"bob", "Bob Smith", "x-1_2", "a.b"})
        EXPECT_TRUE(IsSafeFileNamePart(ok)) << ok;
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "c:", "x..", "a\x01"})
        EXPECT_FALSE(IsSafeFileNamePart(bad)) << bad;
}

} // namespace
