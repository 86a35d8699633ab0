/*
 * Checks the record reader and writer and the stamp tests by running text through them and
 * comparing the parts. Two parameterised suites hold tables of lines and record texts; the other
 * tests follow a record through the real log stream and back, or call one function directly.
 * RTestRecord supplies a small concrete record, since RLio is abstract.
 */
#include "pombrel/ptlog/logrecord.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

#include "pombrel/ptlog/log_testing.h"
#include "pombrel/ptlog/logstream.h"

using orbtest::LogCapture;

namespace {

// A record with two fields, "name count".
class RTestRecord : public PT::RLio {
public:
    std::string name;
    int count = 0;
    const std::string& Category() const override {
        static const std::string c = "kernel";
        return c;
    }
    const std::string& Tag() const override {
        static const std::string t = "Turn";
        return t;
    }
    // Extraction skips blanks and fails when either field is missing, so "red" alone answers
    // false.
    bool ReadBody(std::istream& in) override { return static_cast<bool>(in >> name >> count); }
    void WriteBody(std::ostream& out) const override { out << name << ' ' << count; }
};

struct StampCase {
    const char* line;
    bool stamped;
    bool bare;
};

class StampPattern : public ::testing::TestWithParam<StampCase> {};

TEST_P(StampPattern, Recognises) {
    const StampCase c = GetParam();
    EXPECT_EQ(PT::IsStampedLine(c.line), c.stamped) << c.line;
    // IsBareStampLine does not look at the first 19 characters, so it is asked only about lines
    // with a valid stamp.
    if (c.stamped) {
        EXPECT_EQ(PT::IsBareStampLine(c.line), c.bare) << c.line;
    }
}

// The refused lines fail at different steps: "2024/03/07 14:05:5" has 18 characters and is too
// short, while the line with month "3" is padded past 19 and fails where the month's second digit
// should be. Year 0000 is in range.
INSTANTIATE_TEST_SUITE_P(
    Lines, StampPattern,
    ::testing::Values(
        StampCase{"2024/03/07 14:05:59  :kernel Turn :x", true, false},
        StampCase{"2024/03/07 14:05:59", true, true}, StampCase{"2024/03/07 14:05:59 \t  ", true, true},
        StampCase{"2024/03/07 14:05:59  \r", true, true}, StampCase{"2024/13/07 14:05:59  ", false, false},
        StampCase{"2024/00/07 14:05:59  ", false, false}, StampCase{"2024/03/32 14:05:59  ", false, false},
        StampCase{"2024/03/07 24:05:59  ", false, false}, StampCase{"2024/03/07 14:60:59  ", false, false},
        StampCase{"2024/03/07 14:05:60  ", false, false}, StampCase{"2024-03-07 14:05:59  ", false, false},
        StampCase{"2024/03/07 14:05:5", false, false}, StampCase{"", false, false},
        StampCase{"2024/3/07 14:05:59   ", false, false}, StampCase{"2024/03/07 1a:05:59  ", false, false},
        StampCase{"0000/01/01 00:00:00", true, true}));

TEST(StampCompact, DateAndTimeWords) {
    EXPECT_EQ(PT::StampDateCompact("2024/03/07"), "240307");
    EXPECT_EQ(PT::StampTimeCompact("14:05:59"), "1405");
    // Only indexes 0 and 1 exist, and the first one picked is 2.
    EXPECT_EQ(PT::StampDateCompact("20"), ""); // short input never reads past its end
    EXPECT_EQ(PT::StampTimeCompact("1"), "1");
}

TEST(LioRecord, WrittenLineParsesBack) {
    LogCapture log;
    RTestRecord r;
    r.name = "orders";
    r.count = 3;
    Log(kLogInfo) << r << std::endl;
    std::string text = log.Text();
    ASSERT_GE(text.size(), 2u);
    // Drops the CR LF that std::endl leaves in the file.
    std::string line = text.substr(0, text.size() - 2);
    // The stamp is 19 characters and two blanks, so the text from index 19 starts with those
    // blanks.
    EXPECT_EQ(line.substr(19), "  :kernel Turn :orders 3");

    PT::SStampedLioText parsed;
    ASSERT_TRUE(PT::ParseStampedRecord(line, parsed));
    EXPECT_EQ(parsed.date, line.substr(0, 10));
    EXPECT_EQ(parsed.time, line.substr(11, 8));
    EXPECT_EQ(parsed.category, "kernel");
    EXPECT_EQ(parsed.tag, "Turn");
    EXPECT_EQ(parsed.payload, "orders 3");

    RTestRecord back;
    std::istringstream body(parsed.payload);
    ASSERT_TRUE(back.ReadBody(body));
    EXPECT_EQ(back.name, "orders");
    EXPECT_EQ(back.count, 3);
}

struct ReadCase {
    const char* text;
    bool ok;
    const char* category;
    const char* tag;
    const char* payload;
};

class ReadLio : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadLio, Reads) {
    const ReadCase c = GetParam();
    // Stale values show that a successful read clears the parts the text does not supply.
    PT::SLioText t{"stale", "stale", "stale"};
    std::istringstream in(c.text);
    ASSERT_EQ(PT::ReadLioRecord(in, t), c.ok);
    if (c.ok) {
        EXPECT_EQ(t.category, c.category);
        EXPECT_EQ(t.tag, c.tag);
        EXPECT_EQ(t.payload, c.payload);
    }
}

// A lone ":" is a valid record with three empty parts. The first payload keeps its inner colon,
// since only the colon right after the tag is a delimiter.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadLio,
    ::testing::Values(ReadCase{":ptwinsock SocketError :GSN_s(): WSAENOTCONN(10057)", true, "ptwinsock",
                               "SocketError", "GSN_s(): WSAENOTCONN(10057)"},
                      ReadCase{":kernel Turn", true, "kernel", "Turn", ""},
                      ReadCase{":kernel Turn :a b\r\nnext", true, "kernel", "Turn", "a b"},
                      ReadCase{":", true, "", "", ""}, ReadCase{"kernel Turn :x", false, "", "", ""},
                      ReadCase{"", false, "", "", ""}));

TEST(LioRecord, UnstampedLineStillReadsItsRecord) {
    PT::SStampedLioText t;
    EXPECT_TRUE(PT::ParseStampedRecord(":a b :c", t));
    EXPECT_EQ(t.date, "");
    EXPECT_EQ(t.payload, "c");
    // The leading digit makes the first two words date and time; the reader then meets 'n' where a
    // colon must stand.
    EXPECT_FALSE(PT::ParseStampedRecord("2024/03/07 14:05:59  no record", t));
}

TEST(LioRecord, ReadServerPlayDataHandsTheTextToTheRecord) {
    RTestRecord r;
    EXPECT_TRUE(PT::ReadServerPlayData("red 2", r));
    EXPECT_EQ(r.name, "red");
    EXPECT_EQ(r.count, 2);
    EXPECT_FALSE(PT::ReadServerPlayData("red", r));
}

} // namespace
