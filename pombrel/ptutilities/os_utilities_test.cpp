/*
 * Checks the operating-system wrappers against real temporary folders, a manually driven event
 * loop and hand-made version blocks. The folder tests compare both the result and the exact log
 * lines, so an extra or missing message fails them too. The wait tests install their own loop
 * through a scope, which lets them demand exact clock values and message orders. The lock test
 * forks a child, because the exclusion under test is between processes.
 */
#include "pombrel/ptutilities/os_utilities.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/machine.h"
#include "platform/loop/event_loop.h"
#include "pombrel/ptlog/log_testing.h"

namespace fs = std::filesystem;
using orbtest::LogCapture;
using orbtest::TempDir;
using ::testing::ElementsAre;

namespace {

TEST(MachineFacts, OsTextsAndScreen) {
    EXPECT_EQ(GetOsKindName(1), "Win9x");
    EXPECT_EQ(GetOsKindName(2), "WinNT");
    EXPECT_EQ(GetOsKindName(0), "Win??");
    // The question marks are escaped because they are literal here: the kind part must be the text
    // for an id that is neither 1 nor 2.
    EXPECT_THAT(GetOsVersionText(), ::testing::MatchesRegex(R"(Win\?\?-[0-9]+\.[0-9]+)"));
    plat::SetScreenSize({1024, 768});
    EXPECT_EQ(GetScreenSizeText(), "1024x768");
    EXPECT_TRUE(fs::is_directory(GetWindowsFolder()));
    // Comparing addresses shows that both calls return the same string object, not two equal ones.
    EXPECT_EQ(&GetWindowsFolder(), &GetWindowsFolder()); // asked once, then kept
    EXPECT_FALSE(GetCurrentDir().empty());
    EXPECT_EQ(GetSystemErrorText(ENOENT), "No such file or directory");
}

TEST(MkDirPath, CreatesMissingLevelsOuterFirst) {
    LogCapture log;
    TempDir dir;
    EXPECT_EQ(MkDirPath(dir.Path()), 0);
    // The trailing separator must not count as a further level: only "a" and "a/b" are created.
    EXPECT_EQ(MkDirPath(dir / "a/b/"), 2);
    EXPECT_TRUE(DirectoryExists(dir / "a/b"));
    EXPECT_EQ(MkDirPath(dir / "a/b"), 0);
    // Folders that already exist are not failures and leave no log line.
    EXPECT_EQ(log.Text(), "");
}

TEST(MkDirPath, AncestorThatIsAFileStopsEverything) {
    LogCapture log;
    TempDir dir;
    std::ofstream(dir / "f") << "x";
    EXPECT_EQ(MkDirPath(dir / "f/g/h"), 0);
    EXPECT_FALSE(fs::exists(dir / "f/g"));
    // The message names the whole path asked for and then the ancestor that is a file. It is the
    // only line, because the call gives up before trying to create "g" or "h".
    EXPECT_THAT(log.Bodies(),
                ElementsAre("MkDirPath(" + (dir / "f/g/h") + "): Ancestor is file: " + (dir / "f")));
}

TEST(MkDirectory, NeedsAnExistingParent) {
    LogCapture log;
    TempDir dir;
    EXPECT_TRUE(MkDirectory(dir / "one"));
    EXPECT_TRUE(MkDirectory(dir / "one")); // already there
    EXPECT_FALSE(MkDirectory(dir / "x/y"));
    std::ofstream(dir / "file") << "x";
    // The parent exists, so this gets past the parent check and fails only when the folder is to
    // be created.
    EXPECT_FALSE(MkDirectory(dir / "file"));
    EXPECT_THAT(log.Bodies(), ElementsAre("MkDirectory(" + (dir / "x/y") + "): Parent not a directory",
                                          "MkDirectory(" + (dir / "file") + "): File exists"));
}

// The moves build on each other: a.txt becomes b.txt, c.txt then takes its place, and the last
// file is deleted twice to show that a missing file gives false.
TEST(Files, ExistenceDotsAndMoves) {
    TempDir dir;
    std::ofstream(dir / "a.txt") << "A";
    EXPECT_TRUE(FileExists(dir / "a.txt"));
    EXPECT_FALSE(FileExists(dir.Path()));
    EXPECT_TRUE(DirectoryExists(dir.Path()));
    EXPECT_TRUE(IsDotsName(R"(C:\decks\..)"));
    EXPECT_TRUE(IsDotsName("/x/."));
    EXPECT_FALSE(IsDotsName(R"(C:\decks\...)"));
    EXPECT_TRUE(MoveFileTo(dir / "a.txt", dir / "b.txt"));
    std::ofstream(dir / "c.txt") << "C";
    EXPECT_TRUE(ReplaceFile(dir / "c.txt", dir / "b.txt"));
    EXPECT_EQ(orbtest::ReadFile(dir / "b.txt"), "C");
    EXPECT_FALSE(FileExists(dir / "c.txt"));
    EXPECT_TRUE(DeleteFileAt(dir / "b.txt"));
    EXPECT_FALSE(DeleteFileAt(dir / "b.txt"));
    EXPECT_EQ(GetDialogFolder("/home/p/Decks/x.dck"), "/home/p/Decks");
    EXPECT_EQ(GetDialogFolder(R"(C:\Decks\x.dck)"), R"(C:\Decks)");
    EXPECT_EQ(GetDialogFolder("x.dck"), "x.dck");
}

TEST(ListFiles, PatternFilterAndNameGetter) {
    TempDir dir;
    for (const char* n : {"CardText2.txt", "cardtext1.TXT", "Other.txt"})
        std::ofstream(dir / n) << "x";
    // This name matches the pattern too, so its absence from the results shows that folders are
    // skipped.
    fs::create_directory(dir / "CardTextDir.txt");
    std::vector<std::string> list{"kept"};
    EXPECT_EQ(ListFiles(dir / "CardText*.txt", nullptr, FileLeafName, list), 3);
    // Plain byte order would put "CardText2.txt" first, since "C" sorts before "c"; the expected
    // order ignores case.
    EXPECT_THAT(list, ElementsAre("kept", "cardtext1.TXT", "CardText2.txt"));
    std::vector<std::string> full;
    // The search is case-sensitive: it finds "text1" in "cardtext1.TXT" and rejects that file,
    // leaving one entry.
    auto notOne = [](const std::string& p) { return p.find("text1") == std::string::npos; };
    EXPECT_EQ(ListFiles(dir / "CardText*.txt", notOne, nullptr, full), 1);
    EXPECT_THAT(full, ElementsAre(dir / "CardText2.txt"));
}

// Notes message ids in the order they arrive, so a test can check what was delivered and when.
struct Recorder : plat::MessageTarget {
    std::vector<plat::MsgId> got;
    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM, plat::LPARAM) override {
        got.push_back(msg);
        return 0;
    }
};

TEST(Waits, WaitPumpingRunsTheLoopForTheWholeTime) {
    plat::ManualEventLoop loop;
    plat::EventLoopScope scope(loop);
    Recorder r;
    EXPECT_EQ(WaitPumping(0), 0);
    // A wait of zero seconds must not move the loop's clock.
    EXPECT_EQ(loop.NowMs(), 0);
    // Set before the message is posted, so the expected order does not simply follow the order of
    // these calls. The tick due at 2000 ms falls on the end of the wait and is not delivered.
    loop.SetTimer(&r, 1, 500);
    loop.Post(&r, 1529);
    EXPECT_EQ(WaitPumping(2), 2);
    EXPECT_EQ(loop.NowMs(), 2000);
    // The message first, then the ticks due inside the wait (500, 1000, 1500 ms).
    EXPECT_THAT(r.got, ElementsAre(1529u, plat::WM_TIMER, plat::WM_TIMER, plat::WM_TIMER));
}

TEST(Waits, WaitPumpingUntilTestsTheTimeFirst) {
    plat::ManualEventLoop loop;
    plat::EventLoopScope scope(loop);
    // The condition holds from the start, yet zero seconds must still answer false.
    EXPECT_FALSE(WaitPumpingUntil(0, [] { return true; }));
    bool flag = false;
    Recorder r;
    loop.SetTimer(nullptr, 0, 1500, [&](plat::MessageTarget*, plat::TimerId) { flag = true; });
    EXPECT_TRUE(WaitPumpingUntil(5, [&] { return flag; }));
    // The wait ends when the timer sets the flag at 1500 ms, not after the full 5 seconds; the
    // next wait of one second then ends at 2500.
    EXPECT_EQ(loop.NowMs(), 1500);
    EXPECT_FALSE(WaitPumpingUntil(1, [] { return false; }));
    EXPECT_EQ(loop.NowMs(), 2500);
}

TEST(Waits, CloseMainWindowPostsCloseToTheMainTarget) {
    plat::ManualEventLoop loop;
    plat::EventLoopScope scope(loop);
    Recorder main;
    loop.SetMainTarget(&main);
    CloseMainWindow();
    // The posted message arrives only in this pump. The answer is true because the recorder merely
    // notes the close and does not ask the loop to quit.
    EXPECT_TRUE(PumpMessages());
    EXPECT_THAT(main.got, ElementsAre(plat::WM_CLOSE));
}

TEST(PathMutex, NameUsesSlashesAndExcludesAnotherProcess) {
    auto a = CreatePathMutex(R"(C:\decks\x.dck)");
    // Only the separators change; the drive letter and the case of the name stay as given.
    EXPECT_EQ(a->Name(), "C:/decks/x.dck");
    TempDir dir;
    const std::string path = dir / "shared.dck";
    auto mine = CreatePathMutex(path);
    // Taken before the fork, so the child cannot get there first. A wait of 0 makes a single
    // attempt.
    ASSERT_TRUE(mine->Lock(0));
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto theirs = CreatePathMutex(path);
        // The exit code carries the answer: 1 when the child got the lock, 0 when it was refused.
        _exit(theirs->Lock(0) ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // WIFEXITED is tested as well, so a child that crashed does not pass for one that was refused.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child took a lock we hold";
    mine->Unlock();
}

TEST(VersionInfo, ProgramBlockAndKeys) {
    SFileVersionInfo v;
    std::string unused;
    EXPECT_FALSE(v.QueryValue("ProductName", unused)); // nothing loaded
    ASSERT_TRUE(v.LoadForProgram());
    std::string product;
    ASSERT_TRUE(v.QueryValue("ProductName", product));
    EXPECT_EQ(product, "Orbhold");
    EXPECT_EQ(v.Key(), "040904b0");
    std::string none;
    EXPECT_FALSE(v.QueryValue("NoSuchValue", none));
}

TEST(VersionInfo, SeveralTranslationsKeepTheDefaultKey) {
    plat::VersionBlock block;
    // With two translations neither is chosen, although the first would give "040704e4"; the count
    // still reports both.
    block.translations = {{0x0407, 0x04e4}, {0x0409, 0x04b0}};
    block.strings = {{"ProductName", "Orbhold"}};
    SFileVersionInfo v;
    ASSERT_TRUE(v.Load(&block));
    EXPECT_EQ(v.Key(), "040904b0");
    EXPECT_EQ(v.TranslationCount(), 2u);

    plat::VersionBlock german;
    // The block has no strings: Load needs only a translation, and a single one replaces the
    // default key.
    german.translations = {{0x0407, 0x04e4}};
    SFileVersionInfo g;
    ASSERT_TRUE(g.Load(&german));
    EXPECT_EQ(g.Key(), "040704e4");
}

TEST(VersionInfo, FailuresAreLoggedAtLevelOne) {
    LogCapture log;
    SFileVersionInfo v;
    EXPECT_FALSE(v.LoadForLibrary("/no/such/library.so"));
    plat::VersionBlock empty;
    EXPECT_FALSE(v.Load(&empty));
    // A missing file carries the system's text for ENOENT. A block without translations has no
    // system error, so its line ends after the colon and a space.
    EXPECT_THAT(log.Bodies(), ElementsAre("SFVI: Error 1: No such file or directory", "SFVI: Error 5: "));
    EXPECT_EQ(TheLogStream().Level(), 1);
}

} // namespace
