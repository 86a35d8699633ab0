// Test helpers: a temporary folder per test, a folder for a whole test program with private settings, and
// whole-file reads and writes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace orbtest {

// The folder temporary folders go in: $TMPDIR, or /tmp.
inline std::string TempBase() {
    const char* base = std::getenv("TMPDIR");
    return base && *base ? base : "/tmp";
}

// A folder for the temporary folders of servers that run as users of their own (the chat daemon, the
// database): $TMPDIR when every folder on its way lets others pass, else /tmp. A TMPDIR inside a folder
// only its owner may enter would stop them at their own files.
inline std::string TempBaseOthersMayEnter() {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(TempBase(), ec);
    if (ec)
        return "/tmp";
    for (; !path.empty(); path = path.parent_path()) {
        const auto perms = std::filesystem::status(path, ec).permissions();
        if (ec || (perms & std::filesystem::perms::others_exec) == std::filesystem::perms::none)
            return "/tmp";
        if (path == path.root_path())
            break;
    }
    return TempBase();
}

// A fresh folder under $TMPDIR (or /tmp, or the base given), removed with its contents by the destructor.
// Throws when the folder cannot be made: no test can go on without it.
class TempDir {
public:
    explicit TempDir(const std::string& base = TempBase()) {
        std::string tmpl = base + "/orbhold-test-XXXXXX";
        if (!mkdtemp(tmpl.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& rel) const { return m_path + "/" + rel; }

private:
    std::string m_path;
};

// One folder for a whole test program, removed at exit, with a private settings folder that every settings
// store of the run uses, so tests never read or write the user's own settings.
inline const TempDir& SuiteDirWithPrivateSettings() {
    static TempDir dir;
    static const bool ready = [] {
        std::filesystem::create_directories(dir / "config");
        setenv("ORBHOLD_CONFIG_DIR", (dir / "config").c_str(), 1);
        return true;
    }();
    (void)ready;
    return dir;
}

// The file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes the bytes, making the file's folder first.
inline void WriteFile(const std::string& path, std::string_view bytes) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace orbtest
