/*
 * Tries the process helpers of orbtest on small system programs, from a free port through
 * starting, waiting and stopping to a tool's exit code and output.
 */
#include "platform/core/process_testing.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

using orbtest::ServerProcess;

TEST(ServerProcess, StartWaitStop) {
    const int port = orbtest::PickFreePort();
    ASSERT_GT(port, 0);
    EXPECT_FALSE(orbtest::CanConnect(port));
    ServerProcess sleeper;
    ASSERT_TRUE(sleeper.Start("/bin/sleep", {"30"}));
    EXPECT_TRUE(sleeper.IsRunning());
    // Nothing listens: the wait gives up.
    EXPECT_FALSE(sleeper.WaitForPort(port, 200));
    // Stop hands back the raw wait status, so the signal that ended sleep is read with the wait
    // macros.
    const int status = sleeper.Stop();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_FALSE(sleeper.IsRunning());

    ServerProcess quick;
    ASSERT_TRUE(quick.Start("/bin/true", {}));
    EXPECT_FALSE(quick.WaitForPort(port, 5000)); // ended: no waiting out the time
    // A program that cannot be run must fail in Start itself.
    EXPECT_FALSE(quick.Start("/no/such/program", {}));
}

TEST(ServerProcess, RunTool) {
    const auto r = orbtest::RunTool("/bin/cat", {}, "some input\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "some input\n");
    EXPECT_EQ(orbtest::RunTool("/bin/false", {}).exitCode, 1);
}

} // namespace
