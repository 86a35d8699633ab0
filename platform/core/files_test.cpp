/*
 * Runs the path, listing and writing functions against real files on disk, and the wildcard
 * matcher against a table of strings. Each fixture test has its own temporary folder, where Write
 * puts files under exact names, so the functions under test meet a known tree. Outcomes are
 * checked through return values and err numbers, and then by reading or listing the folder again.
 * The twins a.wav and A.wav can exist side by side only on a file system that tells letter case
 * apart.
 */
#include "platform/core/files.h"

#include "platform/core/file_testing.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>

namespace plat {
namespace {

class FilesTest : public ::testing::Test {
protected:
    void Write(const std::string& rel, const std::string& text) {
        // For "Bin/Sounds/a.wav" the folder part is "Bin/Sounds/". For a bare name such as "a",
        // find_last_of gives npos, npos + 1 wraps to 0, and only the root is asked for; that makes
        // no folder and returns 0, hence the test for at least 0.
        ASSERT_GE(MakeDirectories(m_dir.Path() + "/" + rel.substr(0, rel.find_last_of('/') + 1)), 0);
        // Made under the exact name: the library's own writers would reuse a twin that differs in case.
        std::ofstream(m_dir / rel, std::ios::binary) << text;
        // The unnamed stream above ends with its statement, so the text is flushed and the file
        // closed before this check.
        ASSERT_TRUE(std::ifstream(m_dir / rel).good());
    }
    orbtest::TempDir m_dir;
};

TEST_F(FilesTest, BackslashPathsResolveWithoutRegardToCase) {
    Write("Bin/Intrface/JmdSmall.JPG", "jpg");
    Write("Bin/Sounds/a.wav", "lower");
    Write("Bin/Sounds/A.wav", "upper");
    const std::string root = m_dir.Path();
    struct Case {
        std::string in, out;
    };
    // In the a.WAV row no exact leaf exists and both twins match; 'A' (65) sorts before 'a' (97),
    // so A.wav is taken.
    const Case cases[] = {
        {root + "\\bin\\intrface\\jmdsmall.jpg", root + "/Bin/Intrface/JmdSmall.JPG"},
        {root + "/Bin/Intrface/JmdSmall.JPG", root + "/Bin/Intrface/JmdSmall.JPG"},
        {root + "/BIN/sounds/A.wav", root + "/Bin/Sounds/A.wav"},      // exact leaf wins over its twin
        {root + "/bin/sounds/a.WAV", root + "/Bin/Sounds/A.wav"},      // else the first in name order
        {root + "\\bin\\missing\\x.txt", root + "/Bin/missing/x.txt"}, // existing folders still match
        {root + "/bin/./Sounds/a.wav", root + "/Bin/./Sounds/a.wav"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePath(c.in), c.out) << c.in;
    EXPECT_TRUE(FileExists(root + "\\BIN\\INTRFACE\\JMDSMALL.JPG"));
    // The path does resolve, to Bin/Intrface, but that is a folder.
    EXPECT_FALSE(FileExists(root + "\\bin\\intrface"));
    EXPECT_TRUE(DirectoryExists(root + "\\bin\\intrface"));
    EXPECT_EQ(ReadWholeFile(root + "/bin/sounds/a.wav"), "lower"); // exact leaf after resolved folders
    // A writer reuses the file whose name differs only in case, as on a case-insensitive disk.
    ASSERT_TRUE(AtomicWriteFile(root + "\\bin\\intrface\\JMDSMALL.jpg", "new"));
    // A count of 2 would mean that the write had made a JMDSMALL.jpg beside the old file.
    EXPECT_EQ(ListFiles(root + "/Bin/Intrface/*").size(), 1u);
    EXPECT_EQ(ReadWholeFile(root + "/Bin/Intrface/JmdSmall.JPG"), "new");
    // New names go into the folder that already exists under another case, never into a twin of it.
    ASSERT_EQ(MakeDirectories(root + "\\bin\\Cache\\deep"), 2);
    ASSERT_TRUE(AtomicWriteFile(root + "\\BIN\\cache\\deep\\New.txt", "made"));
    EXPECT_EQ(ReadWholeFile(root + "/Bin/CACHE/Deep/new.TXT"), "made");
    ASSERT_EQ(ListFiles(root + "/*").size(), 1u);
    EXPECT_EQ(ListFiles(root + "/*")[0].name, "Bin");
}

TEST(WildcardTest, Patterns) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // A pattern has to cover the whole name, so "*.dck" refuses deck.dck.bak. In "**?" both stars
    // take nothing and leave the x to the question mark.
    const Case cases[] = {
        {"*.dck", "My Deck.DCK", true},
        {"*.dck", "deck.dck.bak", false},
        {"?.txt", "a.txt", true},
        {"?.txt", "ab.txt", false},
        {"CardText*.txt", "cardtext2.TXT", true},
        {"*", "", true},
        {"*.*", "noext", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"", "", true},
        {"", "x", false},
        {"**?", "x", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

TEST_F(FilesTest, ListingIsSortedAndFiltered) {
    Write("Decks/b.dck", "");
    Write("Decks/A.dck", "");
    Write("Decks/a.dck", "");
    Write("Decks/c.txt", "");
    ASSERT_EQ(MakeDirectories(m_dir / "Decks/Sub.dck"), 1);
    auto list = ListFiles(m_dir.Path() + "\\decks\\*.DCK");
    std::vector<std::string> names;
    for (const auto& e : list)
        names.push_back(e.name + (e.isDirectory ? "/" : ""));
    // A.dck and a.dck tie when case is ignored, and the exact comparison then puts A first.
    // Folders are listed too when their name matches, as Sub.dck does.
    EXPECT_EQ(names, (std::vector<std::string>{"A.dck", "a.dck", "b.dck", "Sub.dck/"}));
    // The path carries the folder's name on disk, Decks, and not the spelling used in the pattern.
    EXPECT_EQ(list[0].path, m_dir.Path() + "/Decks/A.dck");
    EXPECT_TRUE(ListFiles(m_dir / "nowhere/*").empty());
}

TEST_F(FilesTest, FoldersAreMadeOuterFirst) {
    // Starts at -1 so that the 0 expected below proves that success also writes err.
    int err = -1;
    EXPECT_EQ(MakeDirectories(m_dir / "x/y", &err), 2);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(MakeDirectories(m_dir / "x/y"), 0);
    Write("file", "");
    EXPECT_EQ(MakeDirectories(m_dir / "file/z", &err), -1);
    EXPECT_EQ(err, ENOTDIR);
    EXPECT_FALSE(DirectoryExists(m_dir / "file/z"));
    // MakeDirectory makes a single level, so the missing parent p is an error here, while
    // MakeDirectories would create it.
    EXPECT_FALSE(MakeDirectory(m_dir / "p/q", &err));
    EXPECT_EQ(err, ENOENT);
    EXPECT_FALSE(MakeDirectory(m_dir / "file", &err));
    EXPECT_EQ(err, EEXIST);
    EXPECT_TRUE(MakeDirectory(m_dir / "x"));
}

TEST_F(FilesTest, MoveReplaceDelete) {
    Write("a", "A");
    Write("b", "B");
    int err = 0;
    // The refused move has to leave both files as they were; the replacement further down still
    // needs a.
    EXPECT_FALSE(MoveFile(m_dir / "a", m_dir / "b", &err));
    EXPECT_EQ(err, EEXIST);
    EXPECT_EQ(ReadWholeFile(m_dir / "b"), "B");
    EXPECT_TRUE(ReplaceFile(m_dir / "a", m_dir / "b"));
    EXPECT_EQ(ReadWholeFile(m_dir / "b"), "A");
    EXPECT_FALSE(FileExists(m_dir / "a"));
    EXPECT_TRUE(MoveFile(m_dir / "b", m_dir / "c"));
    EXPECT_TRUE(DeleteFile(m_dir / "C")); // found without regard to case
    EXPECT_FALSE(DeleteFile(m_dir / "c", &err));
    EXPECT_EQ(err, ENOENT);
    ASSERT_EQ(MakeDirectories(m_dir / "d"), 1);
    EXPECT_FALSE(DeleteFile(m_dir / "d", &err));
    EXPECT_EQ(err, EISDIR);
}

TEST_F(FilesTest, TimesSizesAndAtomicWrites) {
    Write("f", "12345");
    // The first entry is the access time and the second the modification time; they differ so that
    // reading the wrong one shows up.
    const timespec times[2] = {{1000000000, 0}, {1234567890, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (m_dir / "f").c_str(), times, 0), 0);
    EXPECT_EQ(ModificationTime(m_dir / "F"), 1234567890);
    EXPECT_EQ(FileSize(m_dir / "f"), 5u);
    EXPECT_FALSE(ModificationTime(m_dir / "none"));

    ASSERT_EQ(chmod((m_dir / "f").c_str(), 0640), 0);
    // The explicit length 8 keeps the zero byte and the four letters after it, which a plain C
    // string would cut off.
    ASSERT_TRUE(AtomicWriteFile(m_dir / "f", std::string("new\0data", 8)));
    EXPECT_EQ(ReadWholeFile(m_dir / "f"), std::string("new\0data", 8));
    struct stat st {};
    ASSERT_EQ(stat((m_dir / "f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u); // the permissions stay
    int err = 0;
    EXPECT_FALSE(AtomicWriteFile(m_dir / "missing/f", "x", &err));
    EXPECT_EQ(err, ENOENT);
    auto left = ListFiles(m_dir / "*");
    // The single entry also shows that the failed write did not create the folder "missing".
    ASSERT_EQ(left.size(), 1u); // no temporary file left behind
    EXPECT_EQ(left[0].name, "f");
}

} // namespace
} // namespace plat
