/*
 * Exercises line lists, their stream-style writers and reader, word lookup in a sentence, a
 * splitter that cuts incoming chunks into lines, and small text helpers. Most tests are sequences
 * on one object: each expectation depends on what the calls before it left behind, so statements
 * cannot be reordered freely. The splitter tests go through RecordingSplitter, which stores what
 * Feed hands to OnLines, while GetPending shows the unfinished rest held back for the next chunk.
 */
#include "pombrel/pttext/stringlist.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Lines(const YDStringList& list) {
    return {list.begin(), list.end()};
}

TEST(StringListTest, AssemblyState) {
    YDStringList list(20, 1, 2);
    EXPECT_EQ(list.GetTransportFlag(), 1);
    EXPECT_FALSE(list.IsUsable());
    list.AddLine("first");
    EXPECT_FALSE(list.IsUsable());
    // The fragment continues the line already at the end of the list: "first" grows to "firstsec",
    // and "ond_" then completes "firstsecond". The end mark '_' is not stored. The result tells
    // whether the line is still open afterwards.
    EXPECT_TRUE(list.AppendFragment("sec", '_'));
    EXPECT_TRUE(list.HasPartialLine());
    EXPECT_TRUE(list.AppendFragment("", '_')); // nothing changes
    EXPECT_FALSE(list.AppendFragment("ond_", '_'));
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"firstsecond"}));
    list.AddLine("third");
    EXPECT_TRUE(list.IsUsable());
    // With no line open, the same empty fragment that gave true above now gives false.
    EXPECT_FALSE(list.AppendFragment("", '_'));

    list.SetType(22);
    EXPECT_EQ(list.GetTransportFlag(), 0);

    YDStringList copy;
    copy = list;
    EXPECT_EQ(Lines(copy), Lines(list));
    EXPECT_EQ(copy.GetType(), 22);
    EXPECT_TRUE(copy.IsUsable());

    list.Reset(5, 1, 7, 8);
    EXPECT_EQ(list.GetCount(), 2u); // another type keeps the lines
    EXPECT_EQ(list.GetFirstHeader(), 7);
    EXPECT_EQ(list.GetSecondHeader(), 8);
    list.Reset(0, 0, 0, 0);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(list.IsUsable()); // type 0 is never usable

    // The source list was emptied above, so finding both lines here shows that the assignment gave
    // the copy its own.
    EXPECT_EQ(copy.PopFront(), "firstsecond");
    EXPECT_EQ(copy.PopFront(), "third");
    EXPECT_EQ(copy.PopFront(), ""); // empty list: empty string, no crash
}

TEST(StringListTest, WritersAndReader) {
    YDStringList list;
    std::ostringstream fields;
    fields << 12 << ' ' << "abc";
    list << std::string("head") << fields << "tail";
    // Writing a stream into the list takes its whole text as one line and empties it, so the same
    // stream can build the next line.
    EXPECT_TRUE(fields.str().empty());
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"head", "12 abc", "tail"}));

    SStringListReader reader(list);
    std::string head;
    reader >> head;
    EXPECT_EQ(head, "head");
    std::istringstream in;
    // The target stream starts out failed on purpose. Unless the reader clears that state along
    // with setting the text, both extractions below would fail and n would stay 0.
    in.setstate(std::ios::failbit);
    reader >> in;
    int n = 0;
    std::string word;
    in >> n >> word;
    EXPECT_EQ(n, 12);
    EXPECT_EQ(word, "abc");
    EXPECT_EQ(reader.NextLine(), "tail");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.NextLine(), ""); // past the end
}

TEST(SentenceTest, Words) {
    // Words count from 0 and a run of blanks is one gap: "a" is at 0, "b" at 3, "c" at 5 and "d"
    // at 7. GetWords includes both its first and its last word.
    CSentence s("a  b c d");
    EXPECT_EQ(s.GetWords(1, 2), "b c");
    EXPECT_EQ(s.GetWordsFrom(2), "c d");
    EXPECT_EQ(s.GetWords(5, 6), "");
    EXPECT_EQ(s.GetWords(0, 0), "a");
    EXPECT_EQ(s.GetWords(2, 9), "c d"); // the last word is missing: to the end
    EXPECT_EQ(s.GetWordsFrom(4), "");
    // GetWordsFrom runs to the end of the text and keeps trailing blanks, while GetWords stops at
    // the end of its last word.
    EXPECT_EQ(CSentence("x y  ").GetWordsFrom(1), "y  ");
    EXPECT_EQ(CSentence("x y  ").GetWords(1, 1), "y");
    EXPECT_EQ(s.FindWordStart(1), 3);
    // This takes a position, not a word number: "b" starts at 3, and 4 is one past its last
    // character.
    EXPECT_EQ(s.FindWordEnd(3), 4);
    EXPECT_EQ(s.FindWordStart(100), -1);
    EXPECT_EQ(CSentence("").GetWords(0, 0), "");
}

class RecordingSplitter : public PT::BSplitter {
public:
    void OnLines(std::vector<std::string>& lines) override {
        calls.push_back(lines);
        for (auto& l : lines)
            all.push_back(l);
    }
    // Keeps the grouping by delivery, empty deliveries included; the flat list below is for tests
    // where only the sequence of lines matters.
    std::vector<std::vector<std::string>> calls;
    std::vector<std::string> all;
};

TEST(SplitterTest, KeepsFragmentsBetweenDeliveries) {
    RecordingSplitter s;
    s.Feed("ab", '\n');
    ASSERT_EQ(s.calls.size(), 1u);
    // A chunk without a line end still causes a delivery, with no lines in it.
    EXPECT_TRUE(s.calls[0].empty());
    EXPECT_EQ(s.GetPending(), "ab");
    s.Feed("c\r\nde\n", '\n');
    EXPECT_EQ(s.calls[1], (std::vector<std::string>{"abc", "de"}));
    EXPECT_EQ(s.GetPending(), "");
    s.Feed("\n\nx", '\n');
    EXPECT_EQ(s.calls[2], (std::vector<std::string>{"", ""}));
    EXPECT_EQ(s.GetPending(), "x");
}

TEST(SplitterTest, DeliveryEndingAfterACarriageReturn) {
    // The CR belongs to the line until its end is seen: "a\rb" stays whole, "c\r" + "\n" loses it.
    RecordingSplitter s;
    s.Feed("a\r", '\n');
    EXPECT_EQ(s.GetPending(), "a\r");
    s.Feed("b\nc\r", '\n');
    s.Feed("\n", '\n');
    EXPECT_EQ(s.all, (std::vector<std::string>{"a\rb", "c"}));
    EXPECT_EQ(s.GetPending(), "");
}

TEST(SplitterTest, CapsAnUnterminatedLine) {
    RecordingSplitter s;
    // Two chunks (6000 bytes) stay under the cap and the third (9000) passes it, so the cap must
    // lie between these sizes for this test to hold.
    const std::string chunk(3000, 'z');
    s.Feed("ok\n" + chunk, '\n');
    s.Feed(chunk, '\n');
    EXPECT_EQ(s.GetPending().size(), 6000u);
    s.Feed(chunk, '\n'); // 9000 bytes without a line end: dropped
    EXPECT_EQ(s.GetPending(), "");
    s.Feed(chunk, '\n'); // still the same hostile line: discarded
    EXPECT_EQ(s.GetPending(), "");
    // "tail of it" still belongs to the dropped line and goes with it. Its line end stops the
    // discarding, so "next" is delivered normally.
    s.Feed("tail of it\nnext\npart", '\n');
    EXPECT_EQ(s.all, (std::vector<std::string>{"ok", "next"}));
    EXPECT_EQ(s.GetPending(), "part");

    // A fragment of exactly the cap is still kept.
    RecordingSplitter t;
    t.Feed(std::string(PT::BSplitter::kMaxPendingFragment, 'y'), '\n');
    EXPECT_EQ(t.GetPending().size(), PT::BSplitter::kMaxPendingFragment);
    t.Feed("\n", '\n');
    ASSERT_EQ(t.all.size(), 1u);
    EXPECT_EQ(t.all[0].size(), PT::BSplitter::kMaxPendingFragment);
}

TEST(TextOpsTest, BumpJoinLastReverse) {
    // Digits at the end are counted up and lose leading zeros; without digits a 1 is added, after
    // a blank unless one is already there. The twenty nines exceed 64 bits, so the carry must not
    // rely on a built-in integer.
    const std::pair<const char*, const char*> bumps[] = {
        {"Game", "Game 1"},
        {"Game x", "Game x 1"},
        {"Game 1", "Game 2"},
        {"Game 9", "Game 10"},
        {"Game 007", "Game 8"},
        {"Game ", "Game 1"},
        {"", " 1"},
        {"G 99999999999999999999", "G 100000000000000000000"},
        {"G 000", "G 1"}};
    for (auto [before, after] : bumps) {
        std::string text = before;
        BumpTrailingNumber(text);
        EXPECT_EQ(text, after) << before;
    }

    const std::vector<std::string> words{"a", "b", "c"};
    EXPECT_EQ(JoinStrings(words, "-"), "a-b-c");
    EXPECT_EQ(JoinStrings(words, "-", 1), "b-c");
    EXPECT_EQ(JoinStrings(words, "-", 0, 1), "a-b");
    EXPECT_EQ(JoinStrings(words, "-", 2, 1), "");
    // Bounds outside the list are clipped to it: -3 becomes the first word and 10 the last.
    EXPECT_EQ(JoinStrings(words, "-", -3, 10), "a-b-c");
    EXPECT_EQ(JoinStrings({}, "-"), "");

    EXPECT_EQ(LastChar("abc"), 'c');
    EXPECT_EQ(LastChar(""), '\0');
    EXPECT_EQ(ReverseFindChar("a/b/c", '/'), 3);
    EXPECT_EQ(ReverseFindChar("abc", '/'), -1);
}

} // namespace
