// A temporary folder for one test, removed with its contents afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace plat::test {

class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/orbhold-test-XXXXXX";
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = buf.data();
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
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

} // namespace plat::test
