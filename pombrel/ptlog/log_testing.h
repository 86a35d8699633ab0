// Test helpers: a temporary folder, and the program log redirected into a file there.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pombrel/ptlog/logstream.h"

namespace PT::testing {

class TempDir {
public:
    TempDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "orbfa-XXXXXX").string();
        if (char* p = ::mkdtemp(templ.data()))
            m_path = p;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& leaf) const { return m_path + "/" + leaf; }

private:
    std::string m_path;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Points the program log at a fresh file; restores the defaults afterwards.
class LogCapture {
public:
    explicit LogCapture(int threshold = 7) {
        TheLogStream().SetFileName("Test", m_dir.Path());
        TheLogStream().SetThreshold(threshold);
    }
    ~LogCapture() {
        TheLogStream().close();
        TheLogStream().SetThreshold(5);
        TheLogStream().SetLevel(-1);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Text() const { return ReadFile(TheLogStream().FileName()); }
    // The file's lines (split at CR LF) with the 21-character stamp removed from stamped ones.
    std::vector<std::string> Bodies() const {
        std::vector<std::string> out;
        std::string text = Text();
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
            std::string line = text.substr(start, end - start);
            out.push_back(line.size() >= 21 && line[4] == '/' ? line.substr(21) : line);
        }
        return out;
    }
    const TempDir& Dir() const { return m_dir; }

private:
    TempDir m_dir;
};

} // namespace PT::testing
