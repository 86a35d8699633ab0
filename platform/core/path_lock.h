// Path locks standing in for system-wide named mutexes (one per file path, plus a few fixed names such as
// "PTLog_SetFileName").
//
// A lock is an exclusive flock on a lock file in the lock folder ($ORBHOLD_LOCK_DIR, else
// $XDG_RUNTIME_DIR/orbhold-locks, else /tmp/orbhold-locks-<uid>); the file's name is derived from the
// lock's name (a hash plus a readable tail), so any name is safe. The kernel drops the lock when its holder
// dies, so a lock abandoned by a program that ended counts as taken by the next waiter.
//
// Like a mutex, the lock belongs to a thread: a thread that already holds a name takes it again at once
// (counted; each Lock needs its Unlock). Other threads and other processes wait.
#pragma once

#include <string>
#include <string_view>

namespace plat {

class PathLock {
public:
    static constexpr int kInfinite = -1;

    // The lock name for a file path: every "\" becomes "/".
    static std::string NameForPath(std::string_view path);

    // Names the lock (no waiting yet). The name is used exactly as given; pass NameForPath(path) for files.
    explicit PathLock(std::string name);
    ~PathLock(); // releases it when held
    PathLock(const PathLock&) = delete;
    PathLock& operator=(const PathLock&) = delete;

    const std::string& Name() const { return m_name; }

    // Waits at most timeoutMs (kInfinite: no limit); true when taken. False on time-out or when the lock file
    // cannot be made (see Error()).
    bool Lock(int timeoutMs);
    bool TryLock() { return Lock(0); }
    // Releases one hold taken by this object.
    void Unlock();
    bool IsHeld() const { return m_holds > 0; }

    // errno of the last failure to make or open the lock file (0 when none; a time-out is not a failure).
    int Error() const { return m_error; }

    // The lock file's path for a name (for diagnostics and tests).
    static std::string LockFilePath(std::string_view name);

private:
    std::string m_name;
    int m_holds = 0;
    int m_error = 0;
};

// Holds a lock for a scope. Locked() tells whether it was taken.
class PathLockGuard {
public:
    PathLockGuard(PathLock& lock, int timeoutMs) : m_lock(lock), m_locked(lock.Lock(timeoutMs)) {}
    ~PathLockGuard() {
        if (m_locked)
            m_lock.Unlock();
    }
    PathLockGuard(const PathLockGuard&) = delete;
    PathLockGuard& operator=(const PathLockGuard&) = delete;
    bool Locked() const { return m_locked; }

private:
    PathLock& m_lock;
    bool m_locked;
};

} // namespace plat
