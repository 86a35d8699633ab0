/*
 * Runs the requests against a local web service, an address where nothing answers and files in a
 * test directory. One service plays both the configuration site and a web server, and the dead
 * address is listed ahead of it, so the first download has to fail over. The tests cover that
 * failover, the replacement of a cached copy, two processes wanting the same lock, and reads from
 * requests that were never opened.
 */
#include "pombrel/ptinfoservice/info_request.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "pombrel/ptinfoservice/info_testing.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

using orbtest::Addresses;
using orbtest::DeadAddress;
using orbtest::InfoEnv;
using Strings = std::vector<std::string>;

// A cached document is complete when its last line is "END".
class CheckedRequest : public PT::CCachingInfoRequest {
public:
    using PT::CCachingInfoRequest::CCachingInfoRequest;
    bool IsValid(const std::string& temporaryPath) override {
        const std::string text = orbtest::ReadFile(temporaryPath);
        // The length test keeps size() - 4 from wrapping on short files. For "old\nEND\n", 8
        // characters, the comparison starts at 4 and matches.
        return text.size() >= 4 && text.compare(text.size() - 4, 4, "END\n") == 0;
    }
};

class InfoRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = env.Root("site", "");
        orbtest::WriteFile(root + "/config/doc.txt", "alpha\nbeta\nEND\n");
        orbtest::WriteFile(root + "/config/partial.txt", "alpha\n");
        orbtest::WriteFile(root + "/config/empty.txt", "");
        web = std::make_unique<orbtest::WebServiceRun>(root, "");
        ASSERT_TRUE(web->Started());
        // The configuration site serves the web servers below.
        orbtest::WriteFile(root + "/config/servers",
                           "www:" + dead + "\nwww:" + web->Address() + "\nlobby:l\n");
        // Only the site is registered here; the first request reads the configuration from it and
        // so learns the two web servers.
        PT::AddServer(PT::eServerConfigDefault, web->Address());
        cached = env / "Cache/doc.txt";
        // This old copy passes the check itself, so it is a usable document that a bad download
        // must not destroy.
        orbtest::WriteFile(cached, "old\nEND\n");
    }
    InfoEnv env;
    std::string root;
    std::string dead = DeadAddress();
    std::unique_ptr<orbtest::WebServiceRun> web;
    std::string cached;
};

TEST_F(InfoRequestTest, WebRequestFailsOverAndRemembersThePort) {
    {
        PT::CWebInfoRequest request(env / "copy.txt", "/config/doc.txt", 12, 1);
        ASSERT_TRUE(request.Open());
        // Draining is what fills copy.txt; opening alone leaves it empty.
        EXPECT_EQ(request.DrainLines(), 3);
    }
    // The service stood at index 1, and its success swapped it with the dead entry at index 0. The
    // same promotion saved its port.
    EXPECT_EQ(Addresses(PT::eServerWeb), (Strings{web->Address(), dead}));
    EXPECT_EQ(PT::ReadDefaultSavedPort(PT::eServerWeb), static_cast<uint32_t>(web->Port()));
    EXPECT_EQ(orbtest::ReadFile(env / "copy.txt"), "alpha\nbeta\nEND\n");
}

TEST_F(InfoRequestTest, CachedCopyIsReplacedOnlyByAValidDownload) {
    {
        // Each request gets its own scope because it keeps the lock on the temporary path until it
        // is destroyed.
        CheckedRequest partial(cached);
        EXPECT_FALSE(partial.Fetch("/config/partial.txt"));
    }
    EXPECT_EQ(orbtest::ReadFile(cached), "old\nEND\n");
    EXPECT_EQ(orbtest::ReadFile(cached + ".tmp"), "alpha\n"); // left for inspection
    {
        CheckedRequest missing(cached);
        EXPECT_FALSE(missing.Fetch("/config/no-such.txt")); // 404 on every server
    }
    EXPECT_EQ(orbtest::ReadFile(cached), "old\nEND\n");
    {
        CheckedRequest good(cached);
        ASSERT_TRUE(good.Fetch("/config/doc.txt"));
        std::string line;
        ASSERT_TRUE(good.ReadLine(line));
        EXPECT_EQ(line, "alpha");
    }
    EXPECT_EQ(orbtest::ReadFile(cached), "alpha\nbeta\nEND\n");
    // The replacement moves the temporary file rather than copying it, so nothing is left behind.
    EXPECT_FALSE(std::filesystem::exists(cached + ".tmp"));

    // The service gone: the last good copy stays.
    web->Process().Stop();
    // Turns the 12-second time-outs into 240 ms, so the failure comes quickly.
    PT::SetInfoTimeUnitMs(20);
    CheckedRequest offline(cached);
    EXPECT_FALSE(offline.Fetch("/config/doc.txt"));
    EXPECT_EQ(orbtest::ReadFile(cached), "alpha\nbeta\nEND\n");
    // Fetch opens the cached copy only after a good download; after a failed one the caller can
    // still open the old copy itself.
    ASSERT_TRUE(offline.Open());
}

TEST_F(InfoRequestTest, EmptyDocumentWithTheDefaultCheck) {
    PT::CCachingInfoRequest request(cached);
    // The base class accepts any content, so even a document of no lines replaces the cached copy.
    EXPECT_TRUE(request.Download("/config/empty.txt"));
    EXPECT_EQ(orbtest::ReadFile(cached), "");
}

// Another process holds the download's lock: the request waits for it, or gives up after the wait.
TEST_F(InfoRequestTest, TwoProcessesContendForTheLock) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    auto holdLock = [&](int holdMs) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The download locks its temporary path, not the cached one, so the child must use the
            // same name to be in its way.
            plat::PathLock lock(plat::PathLock::NameForPath(cached + ".tmp"));
            const bool taken = lock.Lock(5000);
            const char byte = taken ? 'y' : 'n';
            (void)!::write(ready[1], &byte, 1);
            ::usleep(static_cast<useconds_t>(holdMs) * 1000);
            ::_exit(0);
        }
        char byte = 0;
        // Blocks until the child reports, so the lock is known to be held before the parent goes
        // on.
        EXPECT_EQ(::read(ready[0], &byte, 1), 1);
        EXPECT_EQ(byte, 'y');
        return pid;
    };

    pid_t holder = holdLock(800);
    auto start = std::chrono::steady_clock::now();
    {
        CheckedRequest waits(cached);
        EXPECT_TRUE(waits.Download("/config/doc.txt"));
    }
    // The child holds the lock for 800 ms from just before the clock starts; asking for only 500
    // leaves room for slow scheduling.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    ::waitpid(holder, nullptr, 0);

    orbtest::LogCapture log;
    PT::SetInfoTimeUnitMs(10); // a 300 ms wait for the lock
    // Held ten times longer than the 300 ms wait, so the request gives up first.
    holder = holdLock(3000);
    {
        CheckedRequest givesUp(cached);
        EXPECT_FALSE(givesUp.Download("/config/partial.txt"));
    }
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // The partial document would fail the check anyway, so this log line is what shows that the
    // lock was the cause.
    EXPECT_NE(log.Text().find("Timed out waiting for: " + cached + ".tmp"), std::string::npos);
    EXPECT_EQ(orbtest::ReadFile(cached), "alpha\nbeta\nEND\n");
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(InfoRequest, LocalFileAndUnopenedSession) {
    InfoEnv env;
    // Mixed line ends: both count as one line end each, giving two lines.
    orbtest::WriteFile(env / "a.txt", "one\r\ntwo\n");
    PT::CLocalInfoRequest local(env / "a.txt");
    ASSERT_TRUE(local.Open());
    EXPECT_EQ(local.DrainLines(), 2);
    PT::CLocalInfoRequest missing(env / "none.txt");
    EXPECT_FALSE(missing.Open());
    EXPECT_EQ(missing.DrainLines(), 0);

    PT::CSessionInfoRequest session("http://" + DeadAddress() + "/config/servers", 1, 0);
    std::string line = "unchanged";
    // Before Open, reading answers false and must not touch the caller's string.
    EXPECT_FALSE(session.ReadLine(line));
    EXPECT_EQ(line, "unchanged");
    EXPECT_FALSE(session.Open());
    // No server responded, so there is no HTTP status to report and it stays 0.
    EXPECT_EQ(session.GetStatus(), 0u);
}

} // namespace
