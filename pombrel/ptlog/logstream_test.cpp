/*
 * Checks the shared log stream from the outside: what lands in the file, what the debug channel
 * gets, and how level, threshold, closing and switching decide it. The tests that log create a
 * LogCapture first, then write through Log or TheLogStream and compare the file's text or line
 * bodies. Level and number base live in the one stream and last beyond a message, so a test must
 * set or restore what it depends on.
 */
#include "pombrel/ptlog/logstream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iomanip>

#include "platform/core/debug.h"
#include "pombrel/ptlog/log_testing.h"
#include "pombrel/ptlog/logrecord.h"

using orbtest::LogCapture;
using ::testing::ElementsAre;

namespace {

// "YYYY/MM/DD hh:mm:ss" followed by exactly two blanks.
bool IsStamp(const std::string& s) {
    // The length is checked first so that the indexes below stay inside the string.
    if (s.size() != 21 || s.substr(19) != "  ")
        return false;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u, 11u, 12u, 14u, 15u, 17u, 18u})
        if (s[i] < '0' || s[i] > '9')
            return false;
    return s[4] == '/' && s[7] == '/' && s[10] == ' ' && s[13] == ':' && s[16] == ':';
}

// Turns the debug channel on for a scope.
struct EchoOn {
    // Initialised before the constructor body runs, so it holds the setting to restore.
    bool was = plat::IsDebugOutputOn();
    EchoOn() { plat::SetDebugOutput(true); }
    ~EchoOn() { plat::SetDebugOutput(was); }
};

TEST(LogStream, StampIsTwentyOneCharactersEndingInTwoBlanks) {
    std::string stamp = PT::MakeLogStamp();
    ASSERT_EQ(stamp.size(), 21u);
    EXPECT_TRUE(IsStamp(stamp)) << stamp;
    EXPECT_TRUE(PT::IsStampedLine(stamp));
}

TEST(LogStream, MessageLineIsStampPiecesAndCrLf) {
    LogCapture log;
    Log(kLogInfo) << "Connected " << 42 << ' ' << std::string("to") << std::string_view(" host") << std::endl;
    std::string text = log.Text();
    ASSERT_GE(text.size(), 21u);
    EXPECT_TRUE(IsStamp(text.substr(0, 21)));
    // Pieces add no blanks of their own, and std::endl becomes CR LF in the file.
    EXPECT_EQ(text.substr(21), "Connected 42 to host\r\n");
}

TEST(LogStream, EmbeddedNewlineContinuesOnAnUnstampedLine) {
    LogCapture log;
    Log(kLogInfo) << "first\nsecond" << std::endl;
    EXPECT_THAT(log.Bodies(), ElementsAre("first", "second"));
    std::string text = log.Text();
    // The first LF must sit exactly one place after the first CR LF pair begins.
    EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1); // no bare LF
}

struct GateCase {
    int threshold;
    int level;
    bool reachesFile;
};

class LogGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(LogGate, LevelAgainstThreshold) {
    const GateCase c = GetParam();
    LogCapture log(c.threshold);
    Log(c.level) << "msg" << std::endl;
    EXPECT_EQ(!log.Text().empty(), c.reachesFile);
}

// Equality passes: level 5 against threshold 5 is written, level 6 is not.
INSTANTIATE_TEST_SUITE_P(Cases, LogGate,
                         ::testing::Values(GateCase{5, 5, true}, GateCase{5, 6, false}, GateCase{7, 7, true},
                                           GateCase{0, 1, false}, GateCase{0, 0, true},
                                           GateCase{5, 1, true}));

TEST(LogStream, WritesWithoutAnyLevelPassAThresholdOfZero) {
    LogCapture log(kLogAlways);
    // -1 is not above 0, so the text passes; without Log no stamp is written either.
    TheLogStream().SetLevel(-1);
    TheLogStream() << "bare" << std::endl;
    EXPECT_EQ(log.Text(), "bare\r\n");
}

TEST(LogStream, WriteWithoutSelectingKeepsThePreviousLevel) {
    LogCapture log(kLogInfo);
    Log(kLogDetail) << "hidden" << std::endl;
    // No new level is selected, so the one from the line before still holds.
    TheLogStream() << "also hidden" << std::endl;
    Log(kLogInfo) << "shown" << std::endl;
    TheLogStream() << "also shown" << std::endl;
    EXPECT_THAT(log.Bodies(), ElementsAre("shown", "also shown"));
}

TEST(LogStream, ClosedStreamWritesNothingAndDoesNotFail) {
    LogCapture log;
    TheLogStream().close();
    EXPECT_FALSE(TheLogStream().IsActive());
    Log(kLogSystem) << "lost" << std::endl;
    EXPECT_EQ(log.Text(), "");
}

TEST(LogStream, ManipulatorsFormatTheFile) {
    LogCapture log;
    // std::dec undoes std::hex for later messages. std::setw(4) pads only the 7, which with the
    // blank before it gives four blanks.
    Log(kLogInfo) << std::hex << 255 << std::dec << ' ' << std::setw(4) << 7 << std::endl;
    EXPECT_THAT(log.Bodies(), ElementsAre("ff    7"));
}

TEST(LogStream, PointsAndSizes) {
    LogCapture log;
    Log(kLogInfo) << plat::CPoint(4, -12) << ' ' << plat::CSize(800, 600) << std::endl;
    EXPECT_THAT(log.Bodies(), ElementsAre("(  4, -12) 800x600"));
}

TEST(LogStream, HiddenMessageStillReachesTheDebugChannel) {
    LogCapture log(kLogInfo);
    // Must come before Log, because selecting the level decides whether the pieces are dropped.
    EchoOn echo;
    ::testing::internal::CaptureStderr();
    Log(kLogDetail) << "detail " << 17 << std::endl;
    std::string echoed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.Text(), "");
    // 21 for the stamp and 10 for "detail 17" with a bare LF; the CR is added only on the way to
    // the file.
    ASSERT_EQ(echoed.size(), 21u + 10u);
    EXPECT_TRUE(IsStamp(echoed.substr(0, 21)));
    EXPECT_EQ(echoed.substr(21), "detail 17\n");
}

// What a helper that only knows std::ostream writes: it goes past the writers' own level check.
void WriteThroughPlainStream(std::ostream& out, const std::string& text) {
    // This is std::ostream's own insertion, so only the gate in CrLfBuf can stop the text.
    out << text;
}

// A piece written through the plain stream while the message may not reach the file (its level above the
// threshold, or no file open) is dropped, not left to run into the next message or the next file.
TEST(LogStream, APieceWrittenThroughThePlainStreamObeysTheLevel) {
    struct Case {
        const char* name;
        int threshold;
        int level;
        bool closed;
    };
    const Case cases[] = {
        {"level above the threshold", 5, 6, false},
        {"no file open", 7, 5, true},
        {"no file open, level above the threshold", 5, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log(c.threshold);
        if (c.closed)
            TheLogStream().close();
        PT::logstream& out = Log(c.level);
        WriteThroughPlainStream(out, "Square <05, 05>");
        out << ": hidden" << std::endl;
        if (c.closed) {
            // Opens a file only after the hidden message, to show that none of it was held back
            // for the new file.
            ASSERT_TRUE(TheLogStream().SetFileName("Test", log.Dir().Path()));
        }
        Log(kLogInfo) << "whole" << std::endl;
        WriteThroughPlainStream(Log(kLogInfo), "shown");
        TheLogStream() << std::endl;
        EXPECT_THAT(log.Bodies(), ElementsAre("whole", "shown"));
    }
}

TEST(LogStream, SecondSwitchTakesTheNextFileAndKeepsLevelAndThreshold) {
    LogCapture log(kLogDetail);
    // Taken before the switch, because FileName answers the new path afterwards.
    std::string first = TheLogStream().FileName();
    Log(kLogWarning) << "one" << std::endl;
    ASSERT_TRUE(TheLogStream().SetFileName("Test", log.Dir().Path()));
    EXPECT_NE(TheLogStream().FileName(), first);
    EXPECT_EQ(TheLogStream().Threshold(), 6);
    // 3 is the level of the warning logged above; SetFileName changes neither level nor threshold.
    EXPECT_EQ(TheLogStream().Level(), 3);
    EXPECT_THAT(orbtest::ReadFile(first), ::testing::EndsWith("one\r\n"));
}

} // namespace
