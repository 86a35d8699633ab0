/*
 * Runs one table of paths through the five splitting functions, then checks the separator set and
 * the quoting.
 */
#include "sdkx/paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One path with the result expected from each splitting function.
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

// The rows cover a missing separator, a trailing one, a lone one, the empty path and dots in
// folder names. In "C:file.a.b" the colon is the last separator, so the folder is "C:", or "C"
// once trimmed, and the last dot parts "file.a" from ".b".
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

TEST(PathSeparators, BackslashSlashAndColon) {
    // Wrapped in std::string because looping over the bare literal would include its terminating
    // NUL, which is not a separator.
    for (char c : std::string("\\/:"))
        EXPECT_TRUE(IsPathSeparator(c)) << c;
    for (char c : std::string(".a \t"))
        EXPECT_FALSE(IsPathSeparator(c)) << c;
}

TEST(QuotePathIfBlank, QuotesOnlyUnquotedPathsWithBlanks) {
    EXPECT_EQ(QuotePathIfBlank("/opt/orb hold/Forlane"), "\"/opt/orb hold/Forlane\"");
    EXPECT_EQ(QuotePathIfBlank("\"/opt/orb hold/x\""), "\"/opt/orb hold/x\"");
    EXPECT_EQ(QuotePathIfBlank("/opt/orbhold/x"), "/opt/orbhold/x");
}

} // namespace
