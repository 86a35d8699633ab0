#include "pombrel/ptlog/logfile.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/core/machine.h"

namespace fs = std::filesystem;

namespace PT {

const std::string& SystemFallbackFolder() {
    static const std::string folder = [] {
        std::string f = plat::FallbackFolder();
        std::error_code ec;
        if (!f.empty()) {
            fs::create_directories(f, ec);
            if (fs::is_directory(f, ec))
                return f;
        }
        fs::path tmp = fs::temp_directory_path(ec);
        return ec ? std::string("/tmp") : tmp.string();
    }();
    return folder;
}

std::string ChooseLogFileName(int count, const std::string& base, const std::string& folder,
                              const std::string& suffix) {
    // Two digits name the file, so at most 99 of them.
    if (count > 99)
        count = 99;
    std::string dir = folder.empty() ? SystemFallbackFolder() : folder;
    std::string path = dir;
    if (path.empty() || (path.back() != '/' && path.back() != '\\'))
        path += '/';
    path += base;
    const std::size_t digits = path.size();
    path += "00";
    path += suffix;
    path += ".txt";

    std::string oldestPath;
    std::optional<fs::file_time_type> oldestTime;
    for (int n = 1; n <= count; ++n) {
        path[digits] = static_cast<char>('0' + n / 10);
        path[digits + 1] = static_cast<char>('0' + n % 10);
        std::error_code ec;
        fs::file_status st = fs::symlink_status(path, ec);
        if (ec && st.type() != fs::file_type::not_found)
            return oldestPath;
        if (!fs::exists(st))
            return path; // the lowest free number wins
        fs::file_time_type t = fs::last_write_time(path, ec);
        if (ec)
            return oldestPath;
        if (!oldestTime || t < *oldestTime) {
            oldestTime = t;
            oldestPath = path;
        }
    }
    if (!oldestPath.empty())
        std::remove(oldestPath.c_str()); // opening it for writing empties it anyway
    return oldestPath;
}

} // namespace PT
