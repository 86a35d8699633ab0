/*
 * Tests what counts as an installation folder, where a default one is found, the minimum screen
 * and the file lookup with its report modes. The folder tests build small trees and pass paths in
 * directly. The lookup tests go through the real setup, with a log capture and a scripted
 * presenter recording which reports come out.
 */
#include "mirovane/mvdata/game_dirs.h"

#include <gtest/gtest.h>

#include "mirovane/mvdata/message_dictionary.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/data_testing.h"

namespace {

using orbtest::DataEnv;

TEST(HomeBinCache, ValidFolders) {
    DataEnv env;
    MV::SHomeBinCache test;
    EXPECT_EQ(test.ValueName(), "Home");
    EXPECT_EQ(test.Prompt(), "Locate any file in your Orbhold installation folder!");
    EXPECT_FALSE(test.IsValid(""));
    EXPECT_FALSE(test.IsValid(env / "missing"));
    // Either folder alone is not enough; "bin" and "Cache" must both be there.
    EXPECT_FALSE(test.IsValid(env.MakeTree("onlyBin", {"bin"})));
    EXPECT_FALSE(test.IsValid(env.MakeTree("onlyCache", {"Cache"})));
    EXPECT_TRUE(test.IsValid(env.MakeTree("complete", {"bin", "Cache"})));
    EXPECT_TRUE(test.IsValid(env.MakeTree("cased", {"BIN", "cache"}))); // names are matched ignoring case
}

TEST(HomeBinCache, DefaultHomeWhenNoneIsSet) {
    DataEnv env;
    // "home" is complete, "half" lacks "Cache", and the program sits two folders below "build".
    const std::string build = env.MakeTree("build", {"home/bin", "home/Cache", "kestrane/ksapp", "half/bin"});
    const std::string program = build + "/kestrane/ksapp";
    const std::string other = env.MakeTree("elsewhere", {"x"});
    const std::string own = env.MakeTree("own", {"bin", "Cache"});
    struct Case {
        std::string current, program, home;
    };
    // In the second case the walk tries ksapp/home, then kestrane/home, and finds build/home on
    // its third and last level. The last case starts at the root, where /home is the one
    // candidate, so it expects that folder not to be an installation itself.
    const Case cases[] = {
        {own, program, own},               // started from an installation folder
        {other, program, build + "/home"}, // the build's home above the program
        {other, build, build + "/home"},   // beside it
        {other, own + "/bin", own},        // the program in an installation's bin
        {build + "/half", other, ""},      // an incomplete folder is no home
        {other, "", ""},
        {"", "/", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MV::FindDefaultHome(c.current, c.program), c.home) << c.current << " " << c.program;
}

TEST(GameDirs, MinimumScreen) {
    EXPECT_EQ(MinimumScreenSize(), CSize(800, 600));
    EXPECT_EQ(MinimumScreenRect(), CRect(0, 0, 800, 600));
}

class FindGameFileTest : public ::testing::Test {
protected:
    DataEnv env;
    orbtest::LogCapture log;
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope{presenter};
    std::string home = env.MakeTree("home", {"bin", "Cache"});

    void SetUp() override {
        // The setting and the program folder must be in place before InitGameDirectories, which
        // chooses the installation folder from them.
        SRegistry(std::string(), std::string(), SRegistry::kCreate).SetString("Home", home);
        SetProgramFolderForTest(home + "/bin");
        ASSERT_TRUE(InitGameDirectories(nullptr));
        MessageDictionary().Set("FgfTestMissing") = "Error: Can't find the picture";
        env.WriteFile(home + "/bin/bitmaps/there.jpg", "x");
    }
    void TearDown() override { MessageDictionary().GetEntries().erase("FgfTestMissing"); }
};

// The numbers follow the order of the rows in kGameKinds; swapping two rows there would swap the
// folders behind kinds 6 to 8.
TEST_F(FindGameFileTest, KindsSixToEightAreRegistered) {
    EXPECT_EQ(GetDataDir(MV::kGDirBitmaps, kDirMain), home + "/bin/bitmaps");
    EXPECT_EQ(GetDataDir(MV::kGDirImages, kDirMain), home + "/bin/images");
    EXPECT_EQ(GetDataDir(MV::kGDirSounds, kDirMain), home + "/bin/sounds");
}

TEST_F(FindGameFileTest, ReportModes) {
    EXPECT_EQ(FindGameFile(6, "there.jpg", "FgfTestMissing", 3), home + "/bin/bitmaps/there.jpg");
    EXPECT_TRUE(presenter.Boxes().empty());

    // Each mode asks for a different missing file, so a search of the log cannot hit an entry left
    // by another mode.
    EXPECT_EQ(FindGameFile(6, "gone.jpg", "FgfTestMissing", 1), "");
    EXPECT_TRUE(presenter.Boxes().empty());
    EXPECT_EQ(log.Text().find("gone.jpg"), std::string::npos);

    EXPECT_EQ(FindGameFile(6, "gone2.jpg", "FgfTestMissing", 2), "");
    EXPECT_TRUE(presenter.Boxes().empty());
    // The dictionary text begins with "Error:", but the warning form is logged with "Warning:" in
    // its place.
    EXPECT_NE(log.Text().find("Warning: Can't find the picture gone2.jpg!"), std::string::npos);

    // Without a mode the overload uses 3, so the miss shows a box and is logged as well.
    EXPECT_EQ(FindGameFile(6, "gone3.jpg", "FgfTestMissing"), "");
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "Error: Can't find the picture gone3.jpg!");
    EXPECT_EQ(presenter.Boxes()[0].kind, plat::ScriptedPresenter::Kind::App);
    EXPECT_NE(log.Text().find("Error: Can't find the picture gone3.jpg!"), std::string::npos);

    // An id without a dictionary entry contributes no text, which leaves the space, the name and
    // the exclamation mark.
    EXPECT_EQ(FindGameFile(6, "gone4.jpg", "IdWithoutText", 3), "");
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    EXPECT_EQ(presenter.Boxes()[1].text, " gone4.jpg!");

    // The file exists, yet mode 4 is turned down before the lookup and shows no further box.
    EXPECT_EQ(FindGameFile(6, "there.jpg", "FgfTestMissing", 4), ""); // no lookup at all
    EXPECT_EQ(presenter.Boxes().size(), 2u);
}

} // namespace
