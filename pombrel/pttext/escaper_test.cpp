/*
 * Checks the shared escapers against literal expected strings, then the matching rules on small
 * tables made for the purpose. The channel tables are run in both directions, while the word
 * filter and the emote table are only run through Escape. The message escaper gets an extra test
 * over all 256 byte values, because its output must stay within a restricted alphabet and still
 * restore the input.
 */
#include "pombrel/pttext/escaper.h"

#include <gtest/gtest.h>

namespace {

struct RoundTrip {
    // Holds the getter, not the escaper, so a table is first built when its case runs.
    const CTextEscaper& (*escaper)();
    const char* name;
    std::string plain;
    std::string escaped;
};

TEST(TextEscaperTest, ChannelTablesRoundTrip) {
    // Each plain text contains every key of its table, except in the empty case, so a changed or
    // missing pair shows up in at least one direction. In the journal case "/" gives "//" and "#"
    // gives "/H", hence the three slashes in a row.
    const RoundTrip cases[] = {
        {GetMessageEscaper, "message", "a b+c*d_e/f", "a+b/Pc/Md/Ue//f"},
        {GetChatEscaper, "chat", "hi there_x\r\nbye/", "hi_there/Ux/R/Nbye//"},
        {GetPlaceFieldEscaper, "place", "a b+c~d/e", "a+b/Pc/Td//e"},
        {GetNoticeEscaper, "notice", "a*b/c\r\n", "a/Mb//c/R/N"},
        {GetServerTextEscaper, "server", "it's\r\nok", "it\\'s~~ok"},
        {GetJournalDeckEscaper, "journal", "a/#$%&:@b", "a///H/D/E/A/C/Ob"},
        {GetCardTextEscaper, "card text", "one<br>two", "one\r\ntwo"},
        {GetMessageEscaper, "empty", "", ""},
    };
    for (const RoundTrip& c : cases) {
        EXPECT_EQ(c.escaper().EscapeString(c.plain), c.escaped) << c.name;
        EXPECT_EQ(c.escaper().UnescapeString(c.escaped), c.plain) << c.name;
    }
}

TEST(TextEscaperTest, ShorterKeyWinsAndUnknownSequencesStay) {
    // "//" is seen before "/N": "//N" is a slash and the letter N, not a line break.
    EXPECT_EQ(GetChatEscaper().Unescape("//N"), "/N");
    // The final slash has no partner: the two-character codes no longer fit in the remaining text,
    // so it is copied.
    EXPECT_EQ(GetChatEscaper().Unescape("a/Xb/"), "a/Xb/"); // not in the table: copied
    // Replacements are never rescanned.
    EXPECT_EQ(GetMessageEscaper().Escape("//"), "////");
    // Slashes are consumed two at a time, so four become two and not one.
    EXPECT_EQ(GetMessageEscaper().Unescape("////"), "//");
}

// A field of a game message survives the scrambler: what the escaper writes is only alphabet characters,
// and every byte of the field comes back.
TEST(TextEscaperTest, MessageFieldsKeepEveryByteAndStayInsideTheScramblerAlphabet) {
    std::string every;
    // The string begins with a zero byte, so this also checks that the length is carried along and
    // the text is not cut at a terminator.
    for (int b = 0; b < 256; ++b)
        every += static_cast<char>(b);
    const struct {
        const char* name;
        std::string plain;
    } cases[] = {
        {"outside the alphabet", "#add $5 100% R&D 10:30 me@home"},
        {"control and high bytes", std::string("tab\there \xc3\xa9t\xc3\xa9\x7f")},
        {"every byte", every},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string escaped = GetMessageEscaper().Escape(c.plain);
        for (char ch : escaped) {
            // char may be signed; without the cast, bytes above 127 could be reported as negative
            // numbers.
            const int code = static_cast<unsigned char>(ch);
            // The lower bound is 33, not 32, because a blank must have become "+".
            EXPECT_TRUE(code >= 33 && code <= 126 && std::string("#$%&:@").find(ch) == std::string::npos)
                << "byte " << code;
        }
        EXPECT_EQ(GetMessageEscaper().Unescape(escaped), c.plain);
    }
    EXPECT_EQ(GetMessageEscaper().Escape("a#b:c"), "a/Hb/Cc");
}

TEST(TextEscaperTest, WordFilterIgnoresCaseAndEmotesAreExact) {
    const CTextEscaper& filter = GetChatWordFilter();
    EXPECT_FALSE(filter.IsCaseSensitive());
    EXPECT_EQ(filter.Escape("DAMN it"), "darn it");
    EXPECT_EQ(filter.Escape("Damn"), "darn");
    EXPECT_EQ(filter.Escape("go to HELL now"), "go to heck now"); // whole word, blanks kept
    // Neither word has a blank directly on both sides of the four letters, so the blank-padded key
    // does not match.
    EXPECT_EQ(filter.Escape("hello shell"), "hello shell");       // not a whole word
    EXPECT_EQ(filter.Escape("nice day"), "nice day");

    const CTextEscaper& emotes = GetEmoteTable();
    EXPECT_EQ(emotes.Escape("/g"), "grins");
    EXPECT_EQ(emotes.Escape("/e"), "/e");
    EXPECT_EQ(emotes.Escape("/G"), "/G");
    EXPECT_EQ(emotes.Escape("/q"), "congratulates you on your good play");
}

TEST(TextEscaperTest, EmoteTableInFull) {
    // Repeats the table literally, so a changed phrase must be changed here too. The last three
    // rows have no entry and must come back unchanged.
    const std::pair<const char*, const char*> emotes[] = {
        {"/a", "blushes and stammers an apology"},
        {"/b", "gives a blank look"},
        {"/c", "cheers"},
        {"/d", "does a little dance"},
        {"/f", "frowns"},
        {"/g", "grins"},
        {"/h", "howls with laughter"},
        {"/i", "ignores"},
        {"/j", "jokes"},
        {"/k", "knows what you mean"},
        {"/l", "laughs"},
        {"/m", "moans"},
        {"/n", "nods"},
        {"/p", "pouts"},
        {"/q", "congratulates you on your good play"},
        {"/r", "runs away"},
        {"/s", "shakes a fist"},
        {"/t", "takes a moment"},
        {"/u", "understands your pain"},
        {"/v", "vents rage"},
        {"/w", "wonders what you're thinking"},
        {"/x", "chortles"},
        {"/y", "yodels"},
        {"/z", "snores"},
        {"/e", "/e"}, // no such codes: left as they are
        {"/o", "/o"},
        {"/A", "/A"},
    };
    for (auto [code, text] : emotes)
        EXPECT_EQ(GetEmoteTable().Escape(code), text) << code;
}

TEST(TextEscaperTest, CustomTablePrefixOrder) {
    // After "ab" gives "1", scanning resumes at "c", which no key starts with, and the final "b"
    // gives "3". The key "abc" is never chosen by Escape.
    CTextEscaper e({{"ab", "1"}, {"abc", "2"}, {"b", "3"}}, true);
    EXPECT_EQ(e.Escape("abcb"), "1c3"); // "ab" is a prefix of "abc" and comes first
    // The lower-case key matches both "XY" and "xY"; only the unmatched "q" is copied from the
    // input.
    CTextEscaper ci({{"xy", "Z"}}, false);
    EXPECT_EQ(ci.Escape("XYxYq"), "ZZq");
}

} // namespace
