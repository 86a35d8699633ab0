/*
 * Runs the folder set-up against real directories in a temporary tree, after a table test of the
 * branch rule that needs no files. The fixture provides a home with the two folders its validity
 * test demands. Each case then stores or withholds the home setting, fakes the program folder,
 * registers extra kinds if it needs them and calls InitDataDirectories. That order matters,
 * because paths are computed only inside that call.
 */
#include "pombrel/ptdata/data_dirs.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/files.h"
#include "pombrel/ptdata/data_testing.h"

namespace {

using orbtest::DataEnv;

// Accepts a folder holding "bin" and "Cache".
class HomeTest : public PT::RDirValid {
public:
    // The value name must match the one that SetHome and StoredHome use; the empty default makes
    // an unset home invalid, which triggers the question.
    HomeTest() : RDirValid("Home", "", "Locate it!") {}
    bool IsValid(const std::string& path) const override {
        return !path.empty() && plat::DirectoryExists(path + "/bin") &&
               plat::DirectoryExists(path + "/Cache");
    }
};

// Registered from kind 6 on, so the rows become kinds 6 to 12: bitmaps is 6, the castles folder 9,
// maps 11 and Decks 12. Parent 5 is the seeded bin folder, and parent 6 is the bitmaps row of this
// same table.
const RDataDirSeed kGameKinds[] = {
    {5, "bitmaps", 1, 0},         {5, "images", 1, 0}, {5, "sounds", 1, 0}, {6, "sidebars\\castles", 1, 0},
    {6, "groups\\sprites", 1, 0}, {5, "maps", 1, 0},   {1, "Decks", 2, 1},
};

TEST(InstallBranch, FromProgramFolder) {
    const struct {
        const char* program;
        const char* home;
        const char* branch;
    } table[] = {
        {"/h/Orb/bin", "/h/Orb", ""},
        {"/h/Orb", "/h/Orb", ""},
        {"/h/Orb/beta/bin", "/h/Orb", "beta"},
        {"/h/orb/Beta/BIN/", "/h/Orb/", "Beta"},
        {"/h/Orb/a/beta", "/h/Orb", "beta"},
        // The rest past the common beginning, whatever folder it starts in; a final "bin" goes, even as the
        // end of a longer name.
        {"/h/Orb/cabin", "/h/Orb", "ca"},
        {"/opt/orbhold/bin", "/home/u/Orbhold", "orbhold"},
        {"/home/u/Orbhold2/bin", "/home/u/Orbhold", "2"},
        {"/elsewhere/bin", "/h/Orb", "elsewhere"},
        {"/h/Orbit/bin", "/h/Orb", "it"},
        {"/h/Orb/beta/bin", "", "beta"},
        {"C:\\Orb\\beta\\bin\\", "c:\\orb", "beta"},
        {"/h/Orb/bin/", "/h/Orb/bin", ""},
        {"bin", "", ""},
        // A development build's program, beside its home rather than in it.
        {"/w/build/kestrane/ksapp", "/w/build/home", ""},
        {"/w/build", "/tmp/t/home", ""},
    };
    // Only the text of the two paths and the seeded name of kind 5 matter, so none of these
    // folders has to exist.
    for (const auto& row : table)
        EXPECT_EQ(ComputeInstallBranch(row.program, row.home), row.branch)
            << row.program << " in " << row.home;
}

class DataDirsTest : public ::testing::Test {
protected:
    DataEnv env;
    orbtest::LogCapture log;
    HomeTest test;
    // Uses env, so it must stay declared after it: members are initialized in order of
    // declaration.
    std::string home = env.MakeTree("Orbhold", {"bin", "Cache"});

    void SetHome(const std::string& value) {
        SRegistry(std::string(), std::string(), SRegistry::kCreate).SetString("Home", value);
    }
    std::string StoredHome() {
        return SRegistry(std::string(), std::string(), SRegistry::kQuery).QueryString("Home", "?");
    }
};

TEST_F(DataDirsTest, BranchInstallationPaths) {
    SetHome(home);
    env.MakeTree("Orbhold/beta/bin", {});
    SetProgramFolderForTest(home + "/beta/bin");
    AddDataKinds(6, kGameKinds);
    ASSERT_TRUE(InitDataDirectories(&test));
    EXPECT_EQ(GetInstallBranch(), "beta");
    EXPECT_EQ(GetDataDir(1, kDirMain), home);
    EXPECT_EQ(GetDataDir(3, kDirMain), home + "/Logs");
    EXPECT_EQ(GetDataDir(3, kDirBranch), home + "/beta/Logs");
    EXPECT_EQ(GetDataDir(2, kDirBranch), home + "/Help"); // shared by all branches
    // The backslash in the seed's name has become a slash, and the path runs through two parents:
    // home, then bin, then bitmaps.
    EXPECT_EQ(GetDataDir(9, kDirMain), home + "/bin/bitmaps/sidebars/castles");
    EXPECT_EQ(GetDataDir(6, kDirBranch), home + "/beta/bin/bitmaps"); // below a branch folder
    EXPECT_EQ(GetDataDir(12, kDirBranch), home + "/beta/Decks");
    EXPECT_EQ(GetDataDir(0, kDirMain), home + "/beta/bin");
    EXPECT_EQ(GetDataDir(42, kDirMain), "");
    for (const char* made : {"Logs", "beta/Logs", "Help", "Decks", "beta/Decks", "beta/Cache"})
        EXPECT_TRUE(plat::DirectoryExists(home + "/" + made)) << made;
    // Help is marked for creation, but as a shared kind it has no branch path, so only the main
    // folder is made.
    EXPECT_FALSE(plat::DirectoryExists(home + "/beta/Help"));
    EXPECT_EQ(plat::CurrentDirectory(), home);
}

TEST_F(DataDirsTest, TrailingSeparatorIsDroppedAndWrittenBack) {
    SetHome(home + "/");
    SetProgramFolderForTest(home + "/bin");
    ASSERT_TRUE(InitDataDirectories(&test));
    EXPECT_EQ(StoredHome(), home);
    EXPECT_EQ(GetInstallBranch(), "");
    // Asking for the branch location is allowed without a branch and gives the main path.
    EXPECT_EQ(GetDataDir(4, kDirBranch), home + "/Cache");
}

// No home is stored, so the empty default fails and the first question appears. The first pick
// leads to a folder without Cache and is refused, the second to the complete home, hence exactly
// two titles.
TEST_F(DataDirsTest, AsksUntilAFolderIsCompleteOrCancelled) {
    std::string partial = env.MakeTree("Partial", {"bin"});
    env.WriteFile(partial + "/any.txt", "x");
    env.WriteFile(home + "/readme.txt", "x");
    std::vector<std::string> picks = {partial + "/any.txt", home + "/readme.txt"};
    std::vector<std::string> titles;
    // Captures locals by reference, so it may be called only while this test body runs; DataEnv
    // removes it afterwards.
    PT::SetHomeFolderPrompt([&](const std::string& title, std::string& chosen) {
        titles.push_back(title);
        if (titles.size() > picks.size())
            return false;
        chosen = picks[titles.size() - 1];
        return true;
    });
    SetProgramFolderForTest(home + "/bin");
    ASSERT_TRUE(InitDataDirectories(&test));
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0], "Locate it!");
    EXPECT_EQ(StoredHome(), home); // the picked file's folder
    EXPECT_EQ(GetDataDir(1, kDirMain), home);
    EXPECT_NE(log.Text().find("CRD::Validate()"), std::string::npos); // the question ran as a traced modal
}

TEST_F(DataDirsTest, CancelEndsTheSetUp) {
    int asked = 0;
    PT::SetHomeFolderPrompt([&](const std::string&, std::string&) {
        ++asked;
        return false;
    });
    // A stored folder that doesn't exist fails the validity test, so the question is asked even
    // though the setting has a value.
    SetHome(env / "Nowhere");
    EXPECT_FALSE(InitDataDirectories(&test));
    EXPECT_EQ(asked, 1);
    PT::SetHomeFolderPrompt({});
    // Cancelling stored nothing, so the same bad folder is tested again.
    EXPECT_FALSE(InitDataDirectories(&test)); // no dialog at all: treated as cancelled
}

TEST_F(DataDirsTest, FindDataFile) {
    SetHome(home);
    // The folder needn't exist yet: the branch is derived from the text, and set-up creates
    // beta/bin because bin is marked for creation.
    SetProgramFolderForTest(home + "/beta/bin");
    AddDataKinds(6, kGameKinds);
    ASSERT_TRUE(InitDataDirectories(&test));
    // The bitmaps are written to the main installation only, so the lookups below first miss in
    // beta/bin/bitmaps and then fall back.
    env.WriteFile(home + "/bin/bitmaps/intrface/Pic.bm_", "x");
    env.WriteFile(home + "/bin/bitmaps/intrface/Other.bmp", "x");
    env.WriteFile(home + "/bin/bitmaps/Sub/File.txt", "x");
    env.WriteFile(home + "/Cache/shared.txt", "main");
    env.WriteFile(home + "/beta/Cache/shared.txt", "branch");
    env.WriteFile(home + "/bin/maps/map", "x");

    // The exact name is missing in both places; the final 'p' turned into '_' finds it.
    EXPECT_EQ(FindDataFile(6, "intrface\\Pic.bmp"), home + "/bin/bitmaps/intrface/Pic.bm_");
    EXPECT_EQ(FindDataFile(6, "intrface\\Other.bm_"), home + "/bin/bitmaps/intrface/Other.bmp");
    EXPECT_EQ(FindDataFile(6, "sub\\FILE.TXT"), home + "/bin/bitmaps/Sub/File.txt");
    EXPECT_EQ(FindDataFile(4, "shared.txt"), home + "/beta/Cache/shared.txt"); // branch first
    EXPECT_EQ(FindDataFile(11, "ma_"), "");                                    // no extension, no twin
    EXPECT_EQ(FindDataFile(11, "map"), home + "/bin/maps/map");
    EXPECT_EQ(FindDataFile(6, "intrface"), ""); // a folder is not a file
    EXPECT_EQ(FindDataFile(99, "shared.txt"), "");
    EXPECT_EQ(FindDataFile(-1, home + "/Cache/shared.txt"), home + "/Cache/shared.txt");

    env.WriteFile(home + "/Cache/CardText1.txt", "x");
    env.WriteFile(home + "/beta/Cache/CardText2.txt", "x");
    env.WriteFile(home + "/Cache/Other.txt", "x");
    std::vector<std::string> both = FindDataFiles(4, "CardText*.txt", {}, kDirMain | kDirBranch);
    // The main location comes first here, the opposite of the order in which FindDataFile looks.
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0], home + "/Cache/CardText1.txt");
    EXPECT_EQ(both[1], home + "/beta/Cache/CardText2.txt");
    // With a branch present, flag 2 alone leaves out the main folder, so only CardText2.txt
    // remains.
    EXPECT_EQ(FindDataFiles(4, "CardText*.txt", {}, kDirBranch).size(), 1u);
    // The filter receives the full path rather than the file name, so it would also react to
    // "Card" in a folder name.
    auto none = FindDataFiles(
        4, "*.txt", [](const std::string& p) { return p.find("Card") == std::string::npos; }, kDirMain);
    EXPECT_EQ(none.size(), 2u); // shared.txt and Other.txt
}

} // namespace
