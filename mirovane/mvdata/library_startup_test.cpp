/*
 * Runs StartLibrary on a temporary home folder and judges it by its result, the two log files, the
 * message boxes and the folder prompts. The fixture prepares a home that starts without trouble;
 * several tests then take a file away, change a setting or plug in services so that a chosen step
 * fails. Log stream, services and dictionary are shared by the whole process, so TearDown puts
 * them back.
 */
#include "mirovane/mvdata/library_startup.h"
#include "orb_test_paths.h"
#include "orb_version.h"

#include "platform/core/debug.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/data_testing.h"

namespace {

using orbtest::DataEnv;
using orbtest::ReadFile;

class StartLibraryTest : public ::testing::Test {
protected:
    // Member order matters: home is built from env, and scope takes presenter, so the sources are
    // declared first and destroyed last.
    DataEnv env;
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope{presenter};
    std::string home = env.MakeTree("Orbhold", {"bin", "Cache", "Decks"});
    std::vector<std::string> prompts;

    void SetUp() override {
        SRegistry(std::string(), std::string(), SRegistry::kCreate).SetString("Home", home);
        // No share/orbhold is made beside this bin, so no player home is set up and the Init log
        // lands in bin itself.
        SetProgramFolderForTest(home + "/bin");
        std::filesystem::copy_file(ORB_SOURCE_DIR "/data/Orbhold Messages.xml",
                                   home + "/Cache/Orbhold Messages.xml");
        // Notes the title and refuses, so a start-up that finds no valid folder ends with false.
        PT::SetHomeFolderPrompt([this](const std::string& title, std::string&) {
            prompts.push_back(title);
            return false;
        });
    }
    void TearDown() override {
        // Needed after a failed start too: a missing dictionary, for example, is found when both
        // log sinks are already set.
        StopLibrary();
        SetLibraryServices({});
        MessageDictionary().Clear();
        TheLogStream().close();
        TheLogStream().SetThreshold(kLogInfo);
    }
    std::string InitLog() const { return ReadFile(home + "/bin/Init-Lobby01.txt"); }
    std::string LobbyLog() const { return ReadFile(home + "/Logs/Lobby01.txt"); }
};

TEST_F(StartLibraryTest, StartsOnAnInstallationTree) {
    ASSERT_TRUE(StartLibrary("Lobby"));
    EXPECT_TRUE(IsLibraryStarted());
    std::string init = InitLog();
    EXPECT_NE(init.find("  Initializing Lobby in " + home + "/bin\r\n"), std::string::npos);
    EXPECT_NE(init.find("  Version " ORB_VERSION_TEXT " (OH1)\r\n"), std::string::npos);
    std::string lobby = LobbyLog();
    EXPECT_NE(lobby.find("  --------- Launching Orbhold " ORB_VERSION_TEXT " (OH1) ---------\r\n"),
              std::string::npos);
    const std::string shipped = ReadFile(ORB_SOURCE_DIR "/data/Orbhold Messages.xml");
    size_t entries = 0;
    // Counting the tags in the shipped file keeps the expected number right when messages are
    // added; at + 1 steps past the match just found.
    for (size_t at = shipped.find("<text "); at != std::string::npos; at = shipped.find("<text ", at + 1))
        ++entries;
    EXPECT_NE(lobby.find("Dictionary: Loaded " + std::to_string(entries) + " entries from file " + home +
                         "/Cache/Orbhold Messages.xml."),
              std::string::npos);
    EXPECT_EQ(TheLogStream().Threshold(), 5); // LogLevel missing
    EXPECT_FALSE(GetMessageText("CantInitSockets").empty());
    EXPECT_TRUE(presenter.Boxes().empty());
    EXPECT_TRUE(prompts.empty());
    // The fixture made neither folder, so the start-up must have.
    for (const char* made : {"Logs", "Help"})
        EXPECT_TRUE(std::filesystem::is_directory(home + "/" + made)) << made;
}

TEST_F(StartLibraryTest, LogLevelSetting) {
    // Must be stored before the start, which reads it after naming the Lobby log and before
    // writing the banner.
    SRegistry(std::string(), "Debug", SRegistry::kCreate).SetDword("LogLevel", 3);
    ASSERT_TRUE(StartLibrary("Lobby"));
    EXPECT_EQ(TheLogStream().Threshold(), 3);
    // The level-5 banner was written at threshold 3: not in the file.
    EXPECT_EQ(LobbyLog().find("Launching"), std::string::npos);
}

// The dictionary is loaded after the switch to the Lobby log, so the failure is found there as
// well as in the box.
TEST_F(StartLibraryTest, MissingDictionaryFailsWithABox) {
    std::filesystem::remove(home + "/Cache/Orbhold Messages.xml");
    EXPECT_FALSE(StartLibrary("Lobby"));
    EXPECT_FALSE(IsLibraryStarted());
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "Error: Can't find dictionary file Orbhold Messages.xml!");
    EXPECT_NE(LobbyLog().find("Error: Can't find dictionary file Orbhold Messages.xml!"), std::string::npos);
}

TEST_F(StartLibraryTest, BrokenDictionaryFailsWithABox) {
    orbtest::DataEnv::WriteFile(home + "/Cache/Orbhold Messages.xml", "<messages><text label=\"A\">");
    EXPECT_FALSE(StartLibrary("Lobby"));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_NE(presenter.Boxes()[0].text.find(": Couldn't load dictionary file "), std::string::npos);
}

// A home needs both bin and Cache; without Cache the set-up asks once, is refused, and the start
// ends while the Init log is still in use.
TEST_F(StartLibraryTest, MissingFolderAsksThenFails) {
    std::filesystem::remove_all(home + "/Cache");
    EXPECT_FALSE(StartLibrary("Lobby"));
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], "Locate any file in your Orbhold installation folder!");
    EXPECT_NE(InitLog().find("  Initializing Lobby"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(home + "/Logs/Lobby01.txt")); // the real log was never opened
}

// Three starts end at three different steps: the screen check, the sockets, the server table.
TEST_F(StartLibraryTest, LaterServicesCanEndTheStartUp) {
    CSize asked;
    SetLibraryServices({.setUpServerTable = [] { return true; },
                        .checkScreenSize =
                            [&](CSize minimum) {
                                asked = minimum;
                                return false;
                            },
                        .initSockets = {}});
    // The minimum has to be passed here, as checkScreenSize is not called without it.
    EXPECT_FALSE(StartLibrary("Lobby", nullptr, &MinimumScreenSize));
    EXPECT_EQ(asked, CSize(800, 600));

    TheLogStream().close();
    SetLibraryServices({.setUpServerTable = {}, .checkScreenSize = {}, .initSockets = [] { return false; }});
    EXPECT_FALSE(StartLibrary("Lobby"));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, GetMessageText("CantInitSockets"));
    EXPECT_FALSE(presenter.Boxes()[0].text.empty());

    SetLibraryServices({.setUpServerTable = [] { return false; }, .checkScreenSize = {}, .initSockets = {}});
    EXPECT_FALSE(StartLibrary("Lobby"));
}

TEST_F(StartLibraryTest, LogSinkWritesLevelFive) {
    ASSERT_TRUE(StartLibrary("Lobby"));
    GetSdkxLogSink()->WriteLine("from the extensions");
    EXPECT_NE(LobbyLog().find("  from the extensions\r\n"), std::string::npos);
    // StopLibrary leaves the log file open, so a missing line shows that the sink was taken away,
    // not that the log was closed.
    StopLibrary();
    GetSdkxLogSink()->WriteLine("dropped");
    EXPECT_EQ(LobbyLog().find("dropped"), std::string::npos);
}

// Failures the platform layer reports reach the program log while the library runs, and only then.
TEST_F(StartLibraryTest, PlatformLinesReachTheLog) {
    ASSERT_TRUE(StartLibrary("Lobby"));
    plat::LogLine(kLogFailure, "platform says hello");
    EXPECT_NE(LobbyLog().find("  platform says hello\r\n"), std::string::npos);
    StopLibrary();
    plat::LogLine(kLogFailure, "after the stop");
    EXPECT_EQ(LobbyLog().find("after the stop"), std::string::npos);
}

} // namespace
