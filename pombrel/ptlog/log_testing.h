// Test helpers: the program log redirected into a file of a temporary folder.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/file_testing.h"
#include "pombrel/ptlog/logstream.h"

namespace orbtest {

// Points the program log at a fresh file; restores the defaults afterwards.
class LogCapture {
public:
    explicit LogCapture(int threshold = kLogTrace) {
        TheLogStream().SetFileName("Test", m_dir.Path());
        TheLogStream().SetThreshold(threshold);
    }
    ~LogCapture() {
        TheLogStream().close();
        TheLogStream().SetThreshold(kLogInfo);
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

} // namespace orbtest
