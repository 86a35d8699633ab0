/*
 * Tests the small helpers for counters, stamps, class names, timing and launching against values
 * worked out by hand. The launch tests run a real shell script written into a temporary directory.
 * The script stores what it received in a file, and the test polls for that file instead of
 * assuming that the program has ended when LaunchProcess answers.
 */
#include "mirovane/mvutilities/counters.h"
#include "mirovane/mvutilities/launch.h"
#include "mirovane/mvutilities/perf_timer.h"
#include "mirovane/mvutilities/small_values.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/file_testing.h"

namespace {

TEST(Counters, BouncingCounterRunsUpAndBack) {
    BouncingCounter c{5, 0, 1};
    std::vector<int> seen;
    for (int i = 0; i < 10; ++i)
        seen.push_back(c.Step());
    // Five positions, 0 to 4, starting at 0 and moving up, so the first step already gives 1. Ten
    // steps pass both turning points, and neither 4 nor 0 comes twice in a row.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 3, 2, 1, 0, 1, 2}));
}

TEST(Counters, CountWidthFollowsTheLargestCount) {
    CountTable t;
    EXPECT_EQ(t.CountWidth(), 1);
    t.NoteCount(9);
    EXPECT_EQ(t.CountWidth(), 1);
    t.NoteCount(1234);
    // A smaller count after 1234 must not shrink the width, which stays at four digits.
    t.NoteCount(10);
    EXPECT_EQ(t.CountWidth(), 4);
}

TEST(SmallValues, SpellStampRoundTripsAndRefusesJunk) {
    SSpellStamp stamp{0xBEEF, 1700000000123};
    std::string text;
    ASSERT_TRUE(SpellStampText(stamp, text, true));
    EXPECT_EQ(text, "0xbeef!1700000000123");
    SSpellStamp back;
    ASSERT_TRUE(SpellStampText(back, text, false));
    EXPECT_EQ(back.reference, 0xBEEFu);
    EXPECT_EQ(back.time, 1700000000123);
    for (std::string junk : {"", "zz!12", "0x12", "0x12!", "0x12!x"}) {
        SCOPED_TRACE(junk);
        // 7 and 8 show whether a refused text touched the stamp: "0x12!x" has a readable
        // reference, yet 0x12 must not replace the 7.
        SSpellStamp s{7, 8};
        EXPECT_FALSE(SpellStampText(s, junk, false));
        EXPECT_EQ(s.reference, 7u);
        EXPECT_EQ(s.time, 8);
    }
}

TEST(SmallValues, InvalidPointAndClassNames) {
    try {
        ThrowInvalidPoint("TMatriq", CPoint(3, -1));
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "TMatriq: invalid point: (3, -1)");
    }
    struct Base {
        virtual ~Base() = default;
    };
    struct CDerivedThing : Base {};
    CDerivedThing d;
    const Base* b = &d;
    EXPECT_EQ(RuntimeClassName(b), "CDerivedThing");
    // nullptr carries no type to deduce from, so the template argument is spelled out.
    EXPECT_EQ(RuntimeClassName<Base>(nullptr), "");
}

// The timer counts the microseconds of the steady clock: its reading lies between the clock's own readings
// just inside and just outside the time it measured, however long the machine took.
TEST(SmallValues, PerfTimerCountsMicroseconds) {
    using Clock = std::chrono::steady_clock;
    const auto micros = [](Clock::duration d) {
        return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
    };
    MV::SPerfTimer t;
    const Clock::time_point before = Clock::now();
    t.Restart();
    const Clock::time_point started = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    const Clock::time_point ending = Clock::now();
    const uint32_t elapsed = t.ElapsedMicroseconds();
    const Clock::time_point after = Clock::now();
    EXPECT_GE(elapsed, 3000u);
    EXPECT_GE(elapsed, micros(ending - started));
    EXPECT_LE(elapsed, micros(after - before));
}

// A stand-in for the deck builder that records its arguments, one a line, then its standard input.
std::string MakeRecorder(const orbtest::TempDir& dir) {
    const std::string script = dir / "record.sh";
    // The output is built under a temporary name and renamed last, so the .out file appears only
    // when it is complete and the polling reader cannot see half of it.
    orbtest::WriteFile(script,
                       "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$0.out.tmp\"\n"
                       "cat >> \"$0.out.tmp\"\nmv \"$0.out.tmp\" \"$0.out\"\n");
    chmod(script.c_str(), 0700);
    return script;
}

std::string WaitForFile(const std::string& path) {
    // Up to 500 waits of 10 ms, about five seconds; after that the read goes ahead and the
    // caller's comparison decides.
    for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return orbtest::ReadFile(path);
}

TEST(Launch, TheArgumentIsOneArgumentAndTheTextArrivesOnStandardInput) {
    orbtest::TempDir dir;
    const std::string program = MakeRecorder(dir);
    ASSERT_TRUE(LaunchProcess(program, "Ann \"the\" Bold", std::string("secret\n")));
    EXPECT_EQ(WaitForFile(program + ".out"), "[Ann \"the\" Bold]\nsecret\n");
    // The old output has to go first, or the next wait would find it at once and read the first
    // launch's text.
    std::filesystem::remove(program + ".out");
    ASSERT_TRUE(LaunchProcess(program, "", std::string()));
    EXPECT_EQ(WaitForFile(program + ".out"), "");
}

TEST(Launch, AMissingProgramAnswersFalse) {
    EXPECT_FALSE(LaunchProcess("/nonexistent/Forlane", "Ann", std::string("pw\n")));
}

} // namespace
