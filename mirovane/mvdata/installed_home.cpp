#include "mirovane/mvdata/installed_home.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "pombrel/ptlog/logstream.h"

namespace fs = std::filesystem;

#ifndef ORB_SHARED_HOME_FROM_BIN
#define ORB_SHARED_HOME_FROM_BIN "../share/orbhold"
#endif

namespace {

constexpr const char* kFolderName = "Orbhold";

// $<variable> when it is an absolute path, else $HOME/<fallback>.
fs::path XdgFolder(const char* variable, const char* fallback) {
    if (const char* value = std::getenv(variable); value && *value == '/')
        return fs::path(value) / kFolderName;
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / fallback / kFolderName;
}

bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// A link at `at` to `target`, unless the player put something of their own there; a link that names
// something else (an installation that moved) is made again.
void LinkTo(const fs::path& target, const fs::path& at) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(at, ec);
    if (fs::is_symlink(status)) {
        if (fs::read_symlink(at, ec) == target)
            return;
        fs::remove(at, ec);
    } else if (fs::exists(status)) {
        return;
    }
    if (IsFolder(target))
        fs::create_directory_symlink(target, at, ec);
    else
        fs::create_symlink(target, at, ec);
    if (ec)
        Log(kLogFailure) << "player home: can't link " << at.string() << ": " << ec.message() << std::endl;
}

// A folder of the player's (a real folder, possibly behind a link of the home).
bool MakeFolder(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec || !IsFolder(path)) {
        Log(kLogFailure) << "player home: can't make " << path.string() << ": " << ec.message() << std::endl;
        return false;
    }
    return true;
}

} // namespace

namespace MV {

std::string InstalledSharedHome(const std::string& programFolder) {
    if (programFolder.empty())
        return std::string();
    std::error_code ec;
    const fs::path shared = fs::weakly_canonical(fs::path(programFolder) / ORB_SHARED_HOME_FROM_BIN, ec);
    if (ec || !IsFolder(shared / "bin") || !IsFolder(shared / "Cache"))
        return std::string();
    return shared.string();
}

std::optional<SInstalledHome> SetUpInstalledHome(const std::string& programFolder) {
    const std::string shared = InstalledSharedHome(programFolder);
    if (shared.empty())
        return std::nullopt;
    return SetUpPlayerHome(shared);
}

std::optional<SInstalledHome> SetUpPlayerHome(const std::string& sharedHome) {
    const fs::path shared(sharedHome);
    const fs::path home = XdgFolder("XDG_DATA_HOME", ".local/share");
    const fs::path cache = XdgFolder("XDG_CACHE_HOME", ".cache");
    const fs::path state = XdgFolder("XDG_STATE_HOME", ".local/state");
    const bool firstStart = !IsFolder(home / "Decks");
    if (!MakeFolder(home) || !MakeFolder(cache) || !MakeFolder(state / "Logs") || !MakeFolder(home / "Decks"))
        return std::nullopt;
    LinkTo(state / "Logs", home / "Logs");
    LinkTo(cache, home / "Cache");
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(shared, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.' || name == "Logs" || name == "Cache" || name == "Decks")
            continue;
        LinkTo(entry.path(), home / name);
    }
    // The card data, texts, dictionary and pages: read where they are installed. The collections the game
    // start downloads are the player's.
    for (const fs::directory_entry& entry : fs::directory_iterator(shared / "Cache", ec)) {
        if (entry.path().extension() != ".dacl" && entry.is_regular_file())
            LinkTo(entry.path(), cache / entry.path().filename());
    }
    // The sample decks once: a deck the player removed stays removed. Folders and files are made anew, not
    // with the installation's read-only modes: the player's decks are theirs to change.
    if (firstStart && IsFolder(shared / "Decks")) {
        for (auto it = fs::recursive_directory_iterator(shared / "Decks", ec); !ec && it != fs::end(it);
             it.increment(ec)) {
            const fs::path to = home / "Decks" / fs::relative(it->path(), shared / "Decks");
            std::error_code copied;
            if (it->is_directory())
                fs::create_directories(to, copied);
            else if (it->is_regular_file() && !fs::exists(to, copied))
                fs::copy_file(it->path(), to, copied);
            fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                            copied);
            if (copied)
                Log(kLogFailure) << "player home: can't copy " << it->path().string() << ": "
                                 << copied.message() << std::endl;
        }
    }
    if (!IsFolder(home / "bin") || !IsFolder(home / "Cache"))
        return std::nullopt;
    return SInstalledHome{home.string(), state.string()};
}

} // namespace MV
