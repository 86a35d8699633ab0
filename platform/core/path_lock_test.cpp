/*
 * Pits PathLock against real contenders: a forked child process for waits between processes and a
 * second thread for ownership by thread. Parent and child talk over two pipes, one byte a message,
 * so a test knows from a reply, not from a sleep, what the child has done. The fixture points
 * ORBHOLD_LOCK_DIR into a temporary folder before the test body runs, and a forked child inherits
 * that setting.
 */
#include "platform/core/path_lock.h"

#include "platform/core/debug.h"
#include "platform/core/file_testing.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace plat {
namespace {

// A child process that takes a lock and then follows orders from a pipe.
class LockHolder {
public:
    // release: 'u' unlock and report 'r'; 'x' exit without unlocking (the holder dies).
    explicit LockHolder(const std::string& name, int timeoutMs = 5000) {
        if (pipe(m_toChild) != 0 || pipe(m_fromChild) != 0)
            std::abort();
        m_pid = fork();
        if (m_pid == 0) {
            // Each side closes the pipe ends it does not use. If the child kept the write end of
            // its own order pipe, its read would never see end of file and the destructor's
            // waitpid would hang.
            close(m_toChild[1]);
            close(m_fromChild[0]);
            PathLock lock(name);
            // 'L' means taken, 'F' not taken in time. This byte is sent before any order is read,
            // so a test must fetch it with the first Reply().
            char ok = lock.Lock(timeoutMs) ? 'L' : 'F';
            if (write(m_fromChild[1], &ok, 1) != 1)
                _exit(3);
            char order = 0;
            while (read(m_toChild[0], &order, 1) == 1) {
                // _exit runs no destructors, so the lock is never unlocked by code and only the
                // end of the process can free it.
                if (order == 'x')
                    _exit(0);
                if (order == 'u') {
                    lock.Unlock();
                    char r = 'r';
                    if (write(m_fromChild[1], &r, 1) != 1)
                        _exit(3);
                }
                if (order == 'q')
                    _exit(0);
            }
            _exit(0);
        }
        close(m_toChild[0]);
        close(m_fromChild[1]);
    }
    ~LockHolder() {
        close(m_toChild[1]); // the child ends when its order pipe closes
        close(m_fromChild[0]);
        if (m_pid > 0) {
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
    }
    char Reply() {
        char c = 0;
        // '?' stands for end of file or a read error, for example when the child ended without
        // answering.
        return read(m_fromChild[0], &c, 1) == 1 ? c : '?';
    }
    void Order(char c) {
        if (write(m_toChild[1], &c, 1) != 1)
            std::abort();
    }
    void Wait() {
        int status = 0;
        waitpid(m_pid, &status, 0);
        // Keeps the destructor from waiting again for a pid that is already reaped.
        m_pid = -1;
    }

private:
    int m_toChild[2] = {-1, -1};
    int m_fromChild[2] = {-1, -1};
    pid_t m_pid = -1;
};

class PathLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("ORBHOLD_LOCK_DIR");
        // nullopt records that the variable was not set, so TearDown can remove it instead of
        // leaving an empty value.
        m_saved = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("ORBHOLD_LOCK_DIR", (m_dir / "locks").c_str(), 1);
    }
    void TearDown() override {
        if (m_saved)
            setenv("ORBHOLD_LOCK_DIR", m_saved->c_str(), 1);
        else
            unsetenv("ORBHOLD_LOCK_DIR");
    }
    orbtest::TempDir m_dir;
    std::optional<std::string> m_saved;
};

TEST_F(PathLockTest, NamesFollowThePathWithForwardSlashes) {
    EXPECT_EQ(PathLock::NameForPath("C:\\Decks\\My Deck.dck"), "C:/Decks/My Deck.dck");
    EXPECT_EQ(PathLock::LockFilePath(PathLock::NameForPath("a\\b.dck")), PathLock::LockFilePath("a/b.dck"));
    EXPECT_NE(PathLock::LockFilePath("a/b.dck"), PathLock::LockFilePath("a/B.dck"));
    const std::string odd = PathLock::LockFilePath("../../etc/passwd\n*?");
    // rfind from position 0 is a prefix test. With no further slash after the prefix, the odd name
    // stays one file directly in the lock folder.
    EXPECT_EQ(odd.rfind(m_dir / "locks/", 0), 0u);
    EXPECT_EQ(odd.find('/', (m_dir / "locks/").size()), std::string::npos);
}

TEST_F(PathLockTest, AnotherProcessWaitsUntilRelease) {
    const std::string name = PathLock::NameForPath("C:\\games\\deck.dck");
    LockHolder holder("C:/games/deck.dck");
    ASSERT_EQ(holder.Reply(), 'L');
    PathLock mine(name);
    EXPECT_FALSE(mine.TryLock());
    EXPECT_FALSE(mine.Lock(30)); // times out
    EXPECT_FALSE(mine.IsHeld());
    EXPECT_EQ(mine.Error(), 0);
    holder.Order('u');
    // The child answers only after its Unlock has returned, so the next Lock meets a free lock.
    ASSERT_EQ(holder.Reply(), 'r');
    EXPECT_TRUE(mine.Lock(5000));
    EXPECT_TRUE(mine.IsHeld());
    mine.Unlock();
    EXPECT_FALSE(mine.IsHeld());
}

TEST_F(PathLockTest, AbandonedLockIsTakenByTheNextWaiter) {
    LockHolder holder("PTLog_SetFileName");
    ASSERT_EQ(holder.Reply(), 'L');
    PathLock mine("PTLog_SetFileName");
    EXPECT_FALSE(mine.TryLock());
    holder.Order('x'); // dies holding it
    // Once the child is reaped its descriptors are closed and its flock is gone, so the wait
    // without limit below can end.
    holder.Wait();
    EXPECT_TRUE(mine.Lock(PathLock::kInfinite));
}

TEST_F(PathLockTest, OwningThreadTakesItAgainOthersWait) {
    PathLock first("shared/file");
    PathLock second("shared/file");
    ASSERT_TRUE(first.Lock(0));
    EXPECT_TRUE(second.Lock(0)); // the same thread: counted
    bool otherThreadGotIt = true;
    std::thread([&] {
        PathLock third("shared/file");
        otherThreadGotIt = third.Lock(20);
    }).join();
    EXPECT_FALSE(otherThreadGotIt);
    // The thread had two holds; this gives back one, so other processes must still be kept out.
    first.Unlock();
    {
        LockHolder holder("shared/file", 50); // still held by `second`
        EXPECT_EQ(holder.Reply(), 'F');
    }
    second.Unlock();
    LockHolder holder("shared/file");
    EXPECT_EQ(holder.Reply(), 'L');
}

TEST_F(PathLockTest, DestructorReleases) {
    {
        PathLock a("scoped");
        // The guard is destroyed before the lock it refers to, as it is declared after it.
        PathLockGuard guard(a, 0);
        EXPECT_TRUE(guard.Locked());
    }
    {
        PathLock b("scoped");
        ASSERT_TRUE(b.Lock(0));
    } // released by the destructor
    LockHolder holder("scoped");
    EXPECT_EQ(holder.Reply(), 'L');
}

TEST_F(PathLockTest, UnsafeLockFolderIsRefused) {
    const std::string open = m_dir / "open";
    ASSERT_EQ(mkdir(open.c_str(), 0777), 0);
    // mkdir's mode is cut by the umask (0777 with umask 022 gives 0755); chmod is not, so the
    // folder really is writable by everyone.
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    setenv("ORBHOLD_LOCK_DIR", open.c_str(), 1);
    LogSink previous = SetLogSink([](int, const std::string&) {});
    PathLock lock("x");
    EXPECT_FALSE(lock.Lock(0));
    EXPECT_EQ(lock.Error(), EACCES);
    SetLogSink(previous);
}

} // namespace
} // namespace plat
