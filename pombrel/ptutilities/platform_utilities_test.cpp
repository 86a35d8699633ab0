/*
 * Checks the utilities through their public functions: a table of paths drives the splitting
 * functions, and separate tests cover the program's paths, sound playing, text handling, file
 * opening and the log sink. The sound player, log sink, taskbar pointer and heap flag are
 * process-wide, so the tests that change them put them back before they end.
 */
#include "pombrel/ptutilities/platform_utilities.h"

#include <cstdio>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

#include "pombrel/ptlog/log_testing.h"

using ::testing::ElementsAre;

namespace {

// One input path followed by the result expected from each of the five splitting functions.
struct PathCase {
    const char* path;
    const char* directory;
    const char* directoryNoSlash;
    const char* leaf;
    const char* stem;
    const char* extension;
};

class PathSplit : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathSplit, Parts) {
    const PathCase c = GetParam();
    EXPECT_EQ(PathDirectory(c.path), c.directory);
    EXPECT_EQ(PathDirectoryNoSlash(c.path), c.directoryNoSlash);
    EXPECT_EQ(PathLeaf(c.path), c.leaf);
    EXPECT_EQ(PathStem(c.path), c.stem);
    EXPECT_EQ(PathExtension(c.path), c.extension);
}

// The rows cover both slash styles, no separator, a trailing separator, a lone separator and empty
// input. "C:\x.y\file" shows that a folder's dot yields no extension, and "C:file.a.b" that a
// colon separates and the last of several dots counts.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathSplit,
    ::testing::Values(PathCase{R"(C:\decks\a.dck)", R"(C:\decks\)", R"(C:\decks)", "a.dck", "a", ".dck"},
                      PathCase{"a.dck", ".", ".", "a.dck", "a", ".dck"},
                      PathCase{R"(C:\decks\)", R"(C:\decks\)", R"(C:\decks)", "decks", "", ""},
                      PathCase{R"(decks\)", R"(decks\)", "decks", "decks", "", ""},
                      PathCase{R"(\)", R"(\)", "", "", "", ""}, PathCase{"", ".", ".", "", "", ""},
                      PathCase{R"(C:\x.y\file)", R"(C:\x.y\)", R"(C:\x.y)", "file", "file", ""},
                      PathCase{R"(C:\d\file.txt)", R"(C:\d\)", R"(C:\d)", "file.txt", "file", ".txt"},
                      PathCase{"/home/p/Lobby01.txt", "/home/p/", "/home/p", "Lobby01.txt", "Lobby01",
                               ".txt"},
                      PathCase{"C:file.a.b", "C:", "C", "file.a.b", "file.a", ".b"}));

TEST(QuotePathIfBlank, QuotesOnlyUnquotedPathsWithBlanks) {
    EXPECT_EQ(QuotePathIfBlank("/opt/orb hold/Forlane"), "\"/opt/orb hold/Forlane\"");
    EXPECT_EQ(QuotePathIfBlank("\"/opt/orb hold/x\""), "\"/opt/orb hold/x\"");
    EXPECT_EQ(QuotePathIfBlank("/opt/orbhold/x"), "/opt/orbhold/x");
}

TEST(ModulePaths, InitialisedFromTheRunningProgram) {
    InitModulePaths();
    // Stops the test here on an empty folder, since back() on an empty string is undefined.
    ASSERT_FALSE(GetModuleDirectory().empty());
    EXPECT_EQ(GetModuleDirectory().back(), '/');
    // Ties the test to its executable: renaming the test program breaks this line and the next.
    EXPECT_EQ(GetModuleFileLeaf(), "pombrel_tests");
    EXPECT_EQ(GetModuleStem(), "pombrel_tests");
    EXPECT_EQ(MakeModulePath(R"(\sounds\a.wav)"), MakeModulePath(R"(sounds\a.wav)"));
    EXPECT_EQ(MakeModulePath("sounds/a.wav"), GetModuleDirectory() + "sounds/a.wav");
    EXPECT_EQ(MakeModulePath(""), GetModuleDirectory());
}

TEST(PlaySoundFile, GoesThroughTheInstalledPlayerOnlyForExistingFiles) {
    InitModulePaths();
    std::string played;
    SetSoundFilePlayer([&](const std::string& p) {
        played = p;
        return true;
    });
    EXPECT_FALSE(PlaySoundFile(R"(no\such.wav)"));
    // Still empty, so the player was not called for the missing file, rather than called and
    // failing.
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(PlaySoundFile(GetModuleFileLeaf())); // any existing file will do for the player
    EXPECT_EQ(played, GetModuleDirectory() + GetModuleFileLeaf());
    // The installed lambda holds a reference to the local string, so it has to be removed before
    // the test returns.
    SetSoundFilePlayer({});
    EXPECT_FALSE(PlaySoundFile(GetModuleFileLeaf()));
}

TEST(ReadParagraphs, BlankLinesSeparateParagraphs) {
    // The run of two empty lines must not produce an empty paragraph between "ab" and "c".
    std::istringstream in("a\nb\n\n\nc\n");
    std::vector<std::string> out;
    EXPECT_EQ(ReadParagraphs(in, out), 2);
    EXPECT_THAT(out, ElementsAre("ab", "c"));
    std::istringstream crlf("x\r\ny\r\n\r\nz");
    // The existing entry must survive and is included in the returned 3. The last paragraph, "z",
    // ends with the input and has no empty line after it.
    std::vector<std::string> out2{"keep"};
    EXPECT_EQ(ReadParagraphs(crlf, out2), 3);
    EXPECT_THAT(out2, ElementsAre("keep", "xy", "z"));
}

TEST(SortedChars, SortSearchRemove) {
    std::string set = "/\\:?*";
    SortChars(set);
    EXPECT_TRUE(std::is_sorted(set.begin(), set.end()));
    EXPECT_TRUE(HasSortedChar(set, '?'));
    EXPECT_FALSE(HasSortedChar(set, 'a'));
    std::string text = R"(a/b\c)";
    // This set is passed unsorted on purpose of the call: RemoveChars sorts its own copy before
    // searching.
    EXPECT_EQ(RemoveChars(text, "/\\:?*"), 2);
    EXPECT_EQ(text, "abc");
    std::string t2 = "abc";
    EXPECT_EQ(RemoveSortedChars(t2, ""), 0);
    // A byte above 0x7F is negative where plain char is signed, so this exercises the unsigned
    // comparison. The escape ends at "z" because that is not a hex digit.
    std::string hi = "a\xE9z";
    std::string highSet = "\xE9";
    EXPECT_EQ(RemoveSortedChars(hi, highSet), 1);
    EXPECT_EQ(hi, "az");
}

TEST(SafeMmioOpen, RefusesFlagsThatWriteIntoTheName) {
    PT::testing::TempDir dir;
    std::string path = dir / "a.wav";
    // The temporary stream closes at the end of this statement, so the four bytes are on disk
    // before the file is opened below. As the file exists, the null results in the loop come from
    // the flags.
    std::ofstream(path) << "RIFF";
    for (uint32_t bad : {MMIO_PARSE, MMIO_EXIST, MMIO_GETTEMP})
        EXPECT_EQ(SafeMmioOpen(path, bad), nullptr) << bad;
    std::FILE* f = SafeMmioOpen(path, MMIO_READ);
    ASSERT_NE(f, nullptr);
    char buf[4] = {};
    EXPECT_EQ(std::fread(buf, 1, 4, f), 4u);
    std::fclose(f);
    EXPECT_EQ(SafeMmioOpen(dir / "missing.wav", MMIO_READ), nullptr);
}

struct RecordingSink : sdkx::ISdkxLogSink {
    std::vector<std::string> lines;
    void WriteLine(const std::string& line) override { lines.push_back(line); }
};

TEST(SdkxLogSink, NullRestoresTheDiscardingSink) {
    RecordingSink sink;
    SetSdkxLogSink(&sink);
    GetSdkxLogSink()->WriteLine("one");
    // Also detaches the local sink before it is destroyed; "two" must then not reach it.
    SetSdkxLogSink(nullptr);
    ASSERT_NE(GetSdkxLogSink(), nullptr);
    GetSdkxLogSink()->WriteLine("two");
    EXPECT_THAT(sink.lines, ElementsAre("one"));
}

TEST(NoCounterpartStandIns, TaskbarAndHeapSwitchKeepTheirState) {
    // Relies on no earlier test leaving a taskbar object behind; the heap checks below likewise
    // expect the flag to start off.
    EXPECT_EQ(GetTaskbarList(), nullptr);
    EXPECT_EQ(CreateTaskbarList(), 0);
    EXPECT_NE(GetTaskbarList(), nullptr);
    ReleaseTaskbarList();
    EXPECT_EQ(GetTaskbarList(), nullptr);

    SetHeapCheckAlways(true);
    EXPECT_TRUE(IsHeapCheckAlways());
    SetHeapCheckAlways(false); // was off before the "on": off again
    EXPECT_FALSE(IsHeapCheckAlways());
    SetHeapCheckAlways(true);
    SetHeapCheckAlways(true); // saves "on"
    SetHeapCheckAlways(false);
    // Still on, because the second "on" replaced the saved "off"; the next "off" finds the saved
    // value zeroed and clears the flag.
    EXPECT_TRUE(IsHeapCheckAlways());
    SetHeapCheckAlways(false);
    EXPECT_FALSE(IsHeapCheckAlways());
}

TEST(Constants, EmptyAndZeroValues) {
    EXPECT_TRUE(EmptyCString().empty());
    EXPECT_EQ(ZeroPoint(), plat::CPoint(0, 0));
    EXPECT_EQ(ZeroSize(), plat::CSize(0, 0));
    EXPECT_EQ(DefaultModeLetter, 'D');
    EXPECT_EQ(ComErrorText(static_cast<int32_t>(0x80004005u)), "Error 0x80004005");
}

} // namespace
