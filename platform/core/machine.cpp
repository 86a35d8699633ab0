/*
 * Gathers facts about the host and the process from the kernel, the environment and the C library.
 * Most are read afresh on each call; the screen size is instead a stored value, shared between
 * threads under a mutex. Functions that return a fact report failure as zeros or an empty string.
 * The current folder is state of the whole process: changing it also changes which volume
 * MachineSerial falls back to.
 */
#include "platform/core/machine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string_view>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

namespace plat {

OsVersion GetOsVersion() {
    OsVersion v;
    utsname u{};
    if (uname(&u) != 0)
        return v;
    // "6.1.0-18-amd64": major and minor are the first two numbers.
    const char* p = u.release;
    char* end = nullptr;
    long major = std::strtol(p, &end, 10);
    // No digits were read, so the version stays 0.0.
    if (end == p)
        return v;
    v.major = static_cast<int>(major);
    if (*end == '.') {
        p = end + 1;
        long minor = std::strtol(p, &end, 10);
        if (end != p)
            v.minor = static_cast<int>(minor);
    }
    return v;
}

std::string OsKindName(int platformId) {
    switch (platformId) {
    case 1:
        return "Win9x";
    case 2:
        return "WinNT";
    default:
        return "Win??";
    }
}

std::string OsVersionText() {
    OsVersion v = GetOsVersion();
    return OsKindName(v.platformId) + "-" + std::to_string(v.major) + "." + std::to_string(v.minor);
}

namespace {
std::mutex g_screenMutex;
CSize g_screenSize;

// Passing an earlier result as h continues that hash, so the nested call in MachineSerial equals
// hashing prefix and id as one string. The multiplication wraps modulo 2^32.
uint32_t Fnv1a32(std::string_view s, uint32_t h = 2166136261u) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}
} // namespace

void SetScreenSize(CSize size) {
    std::lock_guard lock(g_screenMutex);
    g_screenSize = size;
}

CSize GetScreenSize() {
    std::lock_guard lock(g_screenMutex);
    return g_screenSize;
}

uint32_t MachineSerial() {
    // Hashed with a product-specific prefix so that the raw machine id never leaves the machine.
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(file);
        std::string id;
        // An empty or short first line counts as no id, and the next source is tried.
        if (in && std::getline(in, id) && id.size() >= 16)
            return Fnv1a32(id, Fnv1a32("Orbhold machine serial:"));
    }
    struct statvfs st {};
    if (statvfs(".", &st) == 0) {
        uint64_t fsid = st.f_fsid;
        return static_cast<uint32_t>(fsid ^ (fsid >> 32));
    }
    return 0;
}

std::string HostName() {
    // The zeroed buffer and the size reduced by one keep a terminator even when the name is cut
    // off.
    char buf[261] = {};
    if (gethostname(buf, sizeof buf - 1) != 0)
        return {};
    return buf;
}

std::string SystemErrorText(int error) {
    if (error == 0)
        return {};
    char buf[256] = {};
    // GNU strerror_r may return a static text instead of filling buf.
    const char* text = strerror_r(error, buf, sizeof buf);
    if (!text)
        return {};
    std::string s = text;
    if (s.rfind("Unknown error", 0) == 0)
        return {};
    return s;
}

std::string CurrentDirectory() {
    std::vector<char> buf(4096);
    while (true) {
        if (getcwd(buf.data(), buf.size()))
            return buf.data();
        // ERANGE means that the buffer was too small. It doubles from 4096 bytes, and the last
        // attempt is made with 2 MiB.
        if (errno != ERANGE || buf.size() > (1u << 20))
            return {};
        buf.resize(buf.size() * 2);
    }
}

bool SetCurrentDirectory(const std::string& path) {
    return chdir(path.c_str()) == 0;
}

std::string ExecutablePath() {
    std::vector<char> buf(4096);
    // readlink writes no terminator, so the string is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return {};
    return std::string(buf.data(), static_cast<size_t>(n));
}

std::string FallbackFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative value is ignored, as it would depend on the current folder.
    if (state && *state == '/')
        return std::string(state) + "/Orbhold";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.local/state/Orbhold";
    return "/tmp/Orbhold-state-" + std::to_string(getuid());
}

} // namespace plat
