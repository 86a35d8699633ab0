#include "orb_test_paths.h"
#include "platform/core/process.h"

#include "platform/core/file_testing.h"
#include "platform/core/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sstream>
#include <thread>
#include <unistd.h>

#ifndef ORB_CHILD_PROBE
#define ORB_CHILD_PROBE ORB_BINARY_DIR "/platform/core/orb_child_probe"
#endif

namespace plat {
namespace {

std::string Unhex(const std::string& h) {
    std::string out;
    for (size_t i = 0; i + 1 < h.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16)));
    return out;
}

struct ProbeReport {
    std::vector<std::string> argv;
    std::string input;
    std::string fds;
};

// Waits (bounded) for the probe's report file; the probe renames it into place when complete.
std::optional<ProbeReport> AwaitReport(const std::string& path) {
    for (int i = 0; i < 1000 && !FileExists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto text = ReadWholeFile(path);
    if (!text)
        return std::nullopt;
    ProbeReport r;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        std::string key = line.substr(0, line.find(' '));
        std::string value = line.substr(line.find(' ') + 1);
        if (key == "arg")
            r.argv.push_back(Unhex(value));
        else if (key == "stdin")
            r.input = Unhex(value);
        else if (key == "fds")
            r.fds = value;
    }
    return r;
}

TEST(LaunchProcessTest, ArgumentsAreExactAndInputArrives) {
    orbtest::TempDir dir;
    const std::string out = dir / "report";
    const std::vector<std::string> args = {out, "record", "Name With Blanks", "", "a\"b'; rm -rf $HOME `x`",
                                           "*"};
    const std::string password = "s3cret pass\n";
    const int stray =
        open("/dev/null", O_RDONLY); // inheritable: the launch must still keep it from the child
    ASSERT_GE(stray, 0);
    LaunchResult r = LaunchProcess(ORB_CHILD_PROBE, args, password);
    close(stray);
    ASSERT_TRUE(r.started) << r.errorText;
    EXPECT_GT(r.pid, 0);
    auto report = AwaitReport(out);
    ASSERT_TRUE(report);
    std::vector<std::string> expected = {ORB_CHILD_PROBE};
    expected.insert(expected.end(), args.begin(), args.end());
    EXPECT_EQ(report->argv, expected);
    EXPECT_EQ(report->input, password);
    EXPECT_EQ(report->fds, ""); // nothing but standard input, output and error
}

TEST(LaunchProcessTest, EmptyInputTextGivesEndOfFile) {
    orbtest::TempDir dir;
    const std::string out = dir / "report";
    // An empty input text: the child reads end of file at once.
    LaunchResult r = LaunchProcess(ORB_CHILD_PROBE, {out, "record"}, std::string());
    ASSERT_TRUE(r.started);
    auto report = AwaitReport(out);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->argv.size(), 3u);
    EXPECT_EQ(report->input, "");
}

TEST(LaunchProcessTest, FailureToStartIsReported) {
    orbtest::TempDir dir;
    LaunchResult r = LaunchProcess(dir / "no-such-program", {"x"}, std::string("pw\n"));
    EXPECT_FALSE(r.started);
    EXPECT_EQ(r.error, ENOENT);
    EXPECT_FALSE(r.errorText.empty());
    ASSERT_TRUE(AtomicWriteFile(dir / "not-executable", "#!/bin/sh\n"));
    r = LaunchProcess(dir / "not-executable", {});
    EXPECT_FALSE(r.started);
    EXPECT_EQ(r.error, EACCES);
    EXPECT_FALSE(LaunchProcess("", {}).started);
}

TEST(LaunchProcessTest, ChildThatIgnoresItsInputNeitherKillsNorLingers) {
    // More than a pipe holds, to a child that exits without reading: the writer meets a closed pipe.
    const std::string big(1 << 20, 'p');
    LaunchResult r = LaunchProcess(ORB_CHILD_PROBE, {"/dev/null", "exit"}, big);
    ASSERT_TRUE(r.started);
    // We are still alive (SIGPIPE did not kill us); the child is reaped: no zombie answers kill(pid, 0).
    bool gone = false;
    for (int i = 0; i < 1000 && !gone; ++i) {
        gone = kill(r.pid, 0) != 0 && errno == ESRCH;
        if (!gone)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone);
}

} // namespace
} // namespace plat
