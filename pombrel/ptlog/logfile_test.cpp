#include "pombrel/ptlog/logfile.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "pombrel/ptlog/log_testing.h"
#include "pombrel/ptlog/logstream.h"

namespace fs = std::filesystem;
using orbtest::TempDir;

namespace {

std::string NumberedPath(const TempDir& dir, const std::string& base, int n) {
    std::string digits = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
    return dir / (base + digits + ".txt");
}

// Creates the numbered files; ages[n-1] is the file's age in minutes (negative: leave it out).
void MakeRing(const TempDir& dir, const std::string& base, const std::vector<int>& ages) {
    const auto now = fs::file_time_type::clock::now();
    for (std::size_t i = 0; i < ages.size(); ++i) {
        if (ages[i] < 0)
            continue;
        std::string p = NumberedPath(dir, base, static_cast<int>(i) + 1);
        std::ofstream(p) << "old";
        fs::last_write_time(p, now - std::chrono::minutes(ages[i]));
    }
}

TEST(ChooseLogFileName, LowestFreeNumberWins) {
    TempDir dir;
    EXPECT_EQ(PT::ChooseLogFileName(20, "Lobby", dir.Path()), NumberedPath(dir, "Lobby", 1));
    std::ofstream(NumberedPath(dir, "Lobby", 1)) << "x";
    EXPECT_EQ(PT::ChooseLogFileName(20, "Lobby", dir.Path()), NumberedPath(dir, "Lobby", 2));
}

TEST(ChooseLogFileName, GapIsTakenEvenWhenAnEarlierFileIsOlder) {
    TempDir dir;
    std::vector<int> ages(20, 1);
    ages[0] = 100; // 01 oldest
    ages[4] = -1;  // 05 missing
    MakeRing(dir, "Lobby", ages);
    EXPECT_EQ(PT::ChooseLogFileName(20, "Lobby", dir.Path()), NumberedPath(dir, "Lobby", 5));
}

TEST(ChooseLogFileName, FullRingReusesTheLeastRecentlyModified) {
    TempDir dir;
    std::vector<int> ages = {5, 6, 7, 8, 9, 10, 11, 50, 12, 13, 14, 50, 15, 16, 17, 18, 19, 20, 21, 22};
    MakeRing(dir, "Lobby", ages);
    std::string chosen = PT::ChooseLogFileName(20, "Lobby", dir.Path());
    // 08 and 12 are equally old: the lower number is reused, and it was deleted.
    EXPECT_EQ(chosen, NumberedPath(dir, "Lobby", 8));
    EXPECT_FALSE(fs::exists(chosen));
    EXPECT_TRUE(fs::exists(NumberedPath(dir, "Lobby", 12)));
}

TEST(ChooseLogFileName, SuffixGoesBetweenNumberAndExtension) {
    TempDir dir;
    EXPECT_EQ(PT::ChooseLogFileName(20, "Game", dir.Path(), "-b"), dir / "Game01-b.txt");
}

TEST(ChooseLogFileName, EmptyFolderUsesTheWritableFallback) {
    const std::string& fallback = PT::SystemFallbackFolder();
    EXPECT_TRUE(fs::is_directory(fallback));
    std::string chosen = PT::ChooseLogFileName(20, "FaProbe", "");
    EXPECT_EQ(chosen.rfind(fallback + "/FaProbe", 0), 0u) << chosen;
}

// Several programs switching their log at the same moment never share a file.
TEST(LogFileRing, ProcessesStartingTogetherGetDistinctFiles) {
    TempDir dir;
    constexpr int kChildren = 6;
    int go[2], results[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(results), 0);
    std::vector<pid_t> kids;
    for (int i = 0; i < kChildren; ++i) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(go[1]);
            char c;
            (void)!read(go[0], &c, 1); // wait for the start signal (end of file)
            bool ok = TheLogStream().SetFileName("Race", dir.Path());
            std::string line = (ok ? TheLogStream().FileName() : std::string("FAILED")) + "\n";
            (void)!write(results[1], line.data(), line.size());
            _exit(0);
        }
        kids.push_back(pid);
    }
    close(go[0]);
    close(results[1]);
    close(go[1]); // start them all
    for (pid_t pid : kids) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::string all;
    char buf[512];
    for (ssize_t n; (n = read(results[0], buf, sizeof buf)) > 0;)
        all.append(buf, static_cast<std::size_t>(n));
    close(results[0]);
    std::set<std::string> names;
    std::istringstream lines(all);
    for (std::string line; std::getline(lines, line);)
        names.insert(line);
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kChildren)) << all;
    EXPECT_EQ(names.count("FAILED"), 0u);
    for (int n = 1; n <= kChildren; ++n)
        EXPECT_TRUE(names.count(NumberedPath(dir, "Race", n))) << n;
}

} // namespace
