/*
 * Claims a folder for one run: the constructor checks the name, polls for an exclusive lock on a
 * file beside the folder, and only then deletes and remakes the folder. A step that fails leaves
 * its message in m_error, which Ok() reads. The destructor closes the descriptor, and that ends
 * the claim.
 */
#include "tools/golden/fixed_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

namespace shots {

namespace fs = std::filesystem;

CFixedFolder::CFixedFolder(const std::string& name, int timeoutMs, const std::string& root)
    : m_path(root + "/" + name) {
    // The path goes to remove_all below, so only a single component may pass: an empty name would
    // wipe the whole root.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        m_error = "no folder name: \"" + name + "\"";
        return;
    }
    std::error_code error;
    fs::create_directories(root, error);
    // The lock lies beside the folder, so that a listing of the folder never shows it.
    const std::string lockPath = m_path + ".lock";
    m_lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_lock < 0) {
        m_error = "cannot open " + lockPath + ": " + std::strerror(errno);
        return;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            m_error = "cannot lock " + lockPath + ": " + std::strerror(errno);
            break;
        }
        if (std::chrono::steady_clock::now() >= until) {
            m_error = "another run holds " + lockPath;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!m_error.empty()) {
        ::close(m_lock);
        // Keeps the destructor from closing the same descriptor number again.
        m_lock = -1;
        return;
    }
    fs::remove_all(m_path, error);
    // create_directories returns false for a folder that is already there, so leftovers that could
    // not be deleted fail here.
    if (!fs::create_directories(m_path, error) || error)
        m_error = "cannot make " + m_path + ": " + error.message();
}

CFixedFolder::~CFixedFolder() {
    if (m_lock >= 0)
        ::close(m_lock); // the lock goes with the descriptor
}

} // namespace shots
