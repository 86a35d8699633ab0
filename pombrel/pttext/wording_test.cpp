/*
 * Fixes the exact wording, the duration formats and the cutting rules by example, with the edge
 * cases beside the ordinary ones. Counted gives each noun check a fresh stream, so no width or
 * fill carries over. The wrapping tests compare offset and length pairs, which PrintTo makes
 * readable in a failure message, and end with a check of general limits over several widths.
 */
#include "pombrel/pttext/wording.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

// Found by the test framework through the type's namespace.
[[maybe_unused]] static void PrintTo(const STextPiece& p, std::ostream* os) {
    *os << "{" << p.offset << ", " << p.length << "}";
}

namespace {

std::string Counted(int count, const char* noun) {
    std::ostringstream os;
    WriteCountedNoun(os, count, noun);
    return os.str();
}

TEST(WordingTest, CountedNounsArticlesVerbsSingulars) {
    EXPECT_EQ(Counted(1, "minute"), "1 minute");
    EXPECT_EQ(Counted(2, "minute"), "2 minutes");
    EXPECT_EQ(Counted(0, "minute"), "0 minutes");
    EXPECT_EQ(Counted(3, "class"), "3 classes");
    EXPECT_EQ(Counted(2, "army"), "2 armies");
    EXPECT_EQ(Counted(1, "army"), "1 army");
    // An empty noun still leaves the blank that follows the count.
    EXPECT_EQ(Counted(2, ""), "2 ");
    std::ostringstream padded;
    // Set by the caller before the call: the number 5 uses the width up, so the noun after it is
    // not padded.
    padded << std::setw(3);
    WriteCountedNoun(padded, 5, "card");
    EXPECT_EQ(padded.str(), "  5 cards");

    EXPECT_STREQ(ArticleFor("orc"), "an");
    EXPECT_STREQ(ArticleFor("Elf"), "an");
    EXPECT_STREQ(ArticleFor("troll"), "a");
    EXPECT_STREQ(ArticleFor(""), "a");
    EXPECT_STREQ(VerbFor("CARDS"), "are");
    EXPECT_STREQ(VerbFor("card"), "is");
    EXPECT_STREQ(VerbFor(""), "is");

    EXPECT_EQ(SingularOf("armies"), "army");
    EXPECT_EQ(SingularOf("minutes"), "minute");
    EXPECT_EQ(SingularOf("radii"), "radius");
    EXPECT_EQ(SingularOf("elf"), "elf");
    EXPECT_EQ(SingularOf("ies"), "ie"); // exactly "ies" does not end in it, but it ends in "s"
    // Removing the ending would leave nothing, so a word that consists only of it comes back
    // unchanged.
    EXPECT_EQ(SingularOf("s"), "s");
    EXPECT_EQ(SingularOf("i"), "i");
}

TEST(WordingTest, Durations) {
    const std::pair<int, const char*> formats[] = {
        {90, "1:30 minutes"},  {60, "1 minute"}, {45, "45 seconds"}, {0, "0 minutes"},
        {125, "2:05 minutes"}, {1, "1 second"},  {120, "2 minutes"}};
    for (auto [seconds, text] : formats)
        EXPECT_EQ(FormatDuration(seconds), text) << seconds;
    // Blanks pad the minutes while the seconds are filled with a zero, so the two fill characters
    // must not mix.
    EXPECT_EQ(FormatDuration(125, 3), "  2:05 minutes");
    EXPECT_EQ(FormatDuration(60, 3), "  1 minute");

    // "10" has no unit and "5h" an unknown one. 99999999999m passes the limit before the
    // multiplication (it is below 2^40) and is refused because 5999999999940 seconds do not fit 32
    // bits. The twenty-digit number already fails to be read.
    const std::pair<const char*, int> parses[] = {
        {"1:30", 90}, {"2m", 120}, {"45s", 45}, {"10", 0},           {"", 0},
        {"x", 0},     {"5h", 0},   {"3:", 180}, {"99999999999m", 0}, {"99999999999999999999s", 0}};
    for (auto [text, seconds] : parses)
        EXPECT_EQ(ParseDuration(text), seconds) << text;
}

TEST(WordingTest, SplitAndJoin) {
    // Starts as true so that the first check proves SplitText sets the flag to false itself. The
    // empty text further down repeats this after a true result.
    bool open = true;
    EXPECT_EQ(SplitText("a,,b,", ',', open), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_FALSE(open);
    EXPECT_EQ(SplitText("a\r\nb", '\n', open), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(open);
    EXPECT_TRUE(SplitText("", ',', open).empty());
    EXPECT_FALSE(open);
    EXPECT_EQ(SplitText("a\r,b", ',', open),
              (std::vector<std::string>{"a\r", "b"})); // CR kept off line feeds

    // An empty entry keeps the separators on both its sides.
    EXPECT_EQ(JoinText({"a", "", "b"}, ", "), "a, , b");
    EXPECT_EQ(JoinText({}, ", "), "");
    EXPECT_EQ(JoinText({"x"}, ", "), "x");
}

TEST(WordingTest, WrapAndChop) {
    //                      0         1         2
    //                      0123456789012345678901234
    const std::string text = "abcdefgh ijklmnop qrstuvw";
    // From 0 the last break within reach is at 8, from 9 it is at 17, and the 7 characters from 18
    // have none. The next piece starts one after each break, so offsets 8 and 17 are in no piece.
    EXPECT_EQ(WrapText(text, 10), (std::vector<STextPiece>{{0, 8}, {9, 8}, {18, 7}}));
    const std::string solid(25, 'x');
    EXPECT_EQ(WrapText(solid, 10), (std::vector<STextPiece>{{0, 10}, {10, 10}, {20, 5}}));
    // In a text without any break, wrapping and chopping must agree.
    EXPECT_EQ(ChopText(solid, 10), WrapText(solid, 10));
    EXPECT_TRUE(WrapText("", 10).empty());
    // The blank at 5 is no reason to cut, because all 9 characters fit.
    EXPECT_EQ(WrapText("short one", 10), (std::vector<STextPiece>{{0, 9}}));
    // A break exactly maxLength after the start still counts; a rest that fits is taken whole.
    EXPECT_EQ(WrapText("0123456789 abc ", 10), (std::vector<STextPiece>{{0, 10}, {11, 4}}));
    // From 11 there are 11 characters, one too many to take whole. The final blank, exactly 10
    // after the start, becomes the cut and is dropped.
    EXPECT_EQ(WrapText("0123456789 abcdefghij ", 10), (std::vector<STextPiece>{{0, 10}, {11, 10}}));
    // Long run before a later break: cut at maxLength without dropping a character.
    EXPECT_EQ(WrapText("0123456789abcdef gh", 10), (std::vector<STextPiece>{{0, 10}, {10, 9}}));
    // The blank at 21 is out of reach from 0 and from 10, so two full cuts come first. From 20 the
    // remaining 3 characters fit and keep their blank.
    EXPECT_EQ(WrapText("0123456789abcdefghijk l", 10), (std::vector<STextPiece>{{0, 10}, {10, 10}, {20, 3}}));
    EXPECT_EQ(WrapText("abc", 0), (std::vector<STextPiece>{{0, 3}}));
    // Pieces never exceed the maximum, and cover the text except the dropped breaks.
    const std::string prose = "the quick brown fox jumps over the lazy dog and keeps on running far away";
    // The small widths are shorter than many of the words and force cuts inside them; the larger
    // ones cut at blanks.
    for (size_t n : {1u, 3u, 5u, 8u, 13u}) {
        size_t covered = 0;
        for (const STextPiece& p : WrapText(prose, n)) {
            EXPECT_LE(p.length, n);
            covered += p.length;
        }
        EXPECT_LE(covered, prose.size());
    }
}

TEST(WordingTest, TextBetweenAndCompareNoCase) {
    EXPECT_EQ(TextBetween("name(value)rest", '(', ')'), "value");
    EXPECT_EQ(TextBetween("name(value", '(', ')'), "value");
    EXPECT_EQ(TextBetween("name", '(', ')'), "");
    // With equal marks, a search for the closing one that began at the opening one would find that
    // same character and return nothing.
    EXPECT_EQ(TextBetween("say 'hi' now", '\'', '\''), "hi");

    // Position 4 and count 4 select ".BMP", the way a file extension is tested.
    EXPECT_EQ(CompareNoCase("file.BMP", 4, 4, ".bmp"), 0);
    EXPECT_LT(CompareNoCase("abc", 0, 3, "abd"), 0);
    EXPECT_GT(CompareNoCase("abc", 0, 3, "ab"), 0);
    EXPECT_EQ(CompareNoCase("abc", 10, 3, ""), 0); // a position past the end compares as empty
}

} // namespace
