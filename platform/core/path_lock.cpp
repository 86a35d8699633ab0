#include "platform/core/path_lock.h"

#include "platform/core/debug.h"
#include "platform/core/machine.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace plat {
namespace {

// Locks this process holds, by name: the owning thread, how often it took it, and the locked descriptor.
struct Held {
    std::thread::id owner;
    int count = 0;
    int fd = -1;
};
std::mutex g_heldMutex;
std::map<std::string, Held> g_held;

// A child made by fork() does not own its parent's locks: it drops the table and its copies of the
// descriptors (the parent's own descriptors keep the locks).
void AtForkPrepare() {
    g_heldMutex.lock();
}
void AtForkParent() {
    g_heldMutex.unlock();
}
void AtForkChild() {
    g_heldMutex.unlock();
    for (auto& [name, held] : g_held)
        close(held.fd);
    g_held.clear();
}
std::once_flag g_atForkOnce;

uint64_t Fnv1a64(std::string_view s) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// A private folder: made 0700 when missing; refused when it is not ours or is reachable by others.
bool UsableFolder(const std::string& dir, int& err) {
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        err = errno;
        return false;
    }
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0) {
        err = errno;
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 0022) != 0) {
        err = EACCES;
        return false;
    }
    return true;
}

std::string LockFolder() {
    if (const char* d = std::getenv("ORBHOLD_LOCK_DIR"); d && *d)
        return d;
    if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && *r == '/')
        return std::string(r) + "/orbhold-locks";
    return "/tmp/orbhold-locks-" + std::to_string(getuid());
}

int OpenLockFile(const std::string& name, int& err) {
    std::string dir = LockFolder();
    if (!UsableFolder(dir, err))
        return -1;
    std::string path = PathLock::LockFilePath(name);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        err = errno;
    return fd;
}

} // namespace

std::string PathLock::NameForPath(std::string_view path) {
    std::string s(path);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

std::string PathLock::LockFilePath(std::string_view name) {
    // The hash keeps names apart; the tail (safe characters only) helps a person find the lock.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a64(name)));
    std::string tail;
    size_t start = name.size() > 48 ? name.size() - 48 : 0;
    for (char c : name.substr(start)) {
        bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '-' || c == '_';
        tail.push_back(safe ? c : '_');
    }
    return LockFolder() + "/" + hex + "-" + tail + ".lock";
}

PathLock::PathLock(std::string name) : m_name(std::move(name)) {}

PathLock::~PathLock() {
    while (m_holds > 0)
        Unlock();
}

bool PathLock::Lock(int timeoutMs) {
    std::call_once(g_atForkOnce, [] { pthread_atfork(AtForkPrepare, AtForkParent, AtForkChild); });
    const auto self = std::this_thread::get_id();
    {
        std::lock_guard lock(g_heldMutex);
        auto it = g_held.find(m_name);
        if (it != g_held.end() && it->second.owner == self) {
            ++it->second.count;
            ++m_holds;
            return true;
        }
    }
    int fd = OpenLockFile(m_name, m_error);
    if (fd < 0) {
        LogLine(2, "PathLock(" + m_name + "): " + SystemErrorText(m_error));
        return false;
    }
    m_error = 0;
    // Polling keeps the wait bounded and lets other threads of this process take their turn; the sleep grows
    // so a long wait costs little.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    auto pause = std::chrono::milliseconds(1);
    while (true) {
        bool taken = false;
        {
            std::lock_guard lock(g_heldMutex);
            auto it = g_held.find(m_name);
            // Another thread of this process holds it: flock on our own descriptor would also refuse, but
            // the table must not be overwritten.
            if (it == g_held.end()) {
                if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
                    g_held[m_name] = Held{self, 1, fd};
                    taken = true;
                } else if (errno != EWOULDBLOCK && errno != EINTR) {
                    m_error = errno;
                }
            }
        }
        if (taken) {
            ++m_holds;
            return true;
        }
        if (m_error != 0) {
            LogLine(2, "PathLock(" + m_name + "): " + SystemErrorText(m_error));
            close(fd);
            return false;
        }
        if (timeoutMs != kInfinite && std::chrono::steady_clock::now() >= deadline) {
            close(fd);
            return false;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

void PathLock::Unlock() {
    if (m_holds <= 0)
        return;
    std::lock_guard lock(g_heldMutex);
    auto it = g_held.find(m_name);
    if (it == g_held.end()) {
        --m_holds; // dropped by fork(): nothing left to release
        return;
    }
    if (it->second.owner != std::this_thread::get_id()) {
        // Unlocked from another thread than the one that took it: a programming error; keep the hold.
        LogLine(2, "PathLock(" + m_name + "): released by a thread that does not hold it");
        return;
    }
    --m_holds;
    if (--it->second.count == 0) {
        flock(it->second.fd, LOCK_UN);
        close(it->second.fd);
        g_held.erase(it);
    }
}

} // namespace plat
