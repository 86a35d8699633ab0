// The program log: one process-wide, levelled output stream.
//
//   Log(kLogInfo) << "Connected to " << host << std::endl;
//
// A message reaches the file only while the stream is active (a file is open and the selected level does
// not exceed the threshold); every piece of every message is also echoed to the platform's debug channel
// (platform/core/debug.h), whatever its level. Lines in the file end with CR LF. Written from the
// user-interface thread only; the writers never throw.
#pragma once

#include <fstream>
#include <ios>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/geometry.h"
#include "pombrel/ptlog/log_levels.h"

namespace PT {

class RLio;

namespace detail {
// Turns "\n" into "\r\n" on its way to the file buffer below it. While the gate is shut, bytes are dropped:
// a piece written through the plain stream (a helper that takes std::ostream&) obeys the level like the
// rest of its message, and nothing is held back to land at the head of a later file.
class CrLfBuf : public std::streambuf {
public:
    void Attach(std::streambuf* target) { m_target = target; }
    int Drain(); // push buffered bytes down; 0 on success
    void SetGate(bool open) { m_gateOpen = open; }
    void Reset(); // forget what is buffered, as for a new file

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    bool Put_(char c);
    std::streambuf* m_target = nullptr;
    char m_buf[1024];
    std::size_t m_used = 0;
    bool m_lastWasCr = false;
    bool m_gateOpen = false;
};
} // namespace detail

// Debug-channel echo (always available, even with no file open).
bool LogEchoEnabled();
void LogEcho(std::string_view text);

// "YYYY/MM/DD hh:mm:ss" in local time followed by two blanks (21 characters); empty when the local time
// cannot be formatted.
std::string MakeLogStamp();

class logstream : public std::ofstream {
public:
    logstream();
    ~logstream() override;
    logstream(const logstream&) = delete;
    logstream& operator=(const logstream&) = delete;

    // Full path of the file that is (or was last) opened; empty before the first switch.
    const std::string& FileName() const { return m_fileName; }
    int Level() const { return m_level; }
    void SetLevel(int level) {
        m_level = level;
        UpdateGate_();
    }
    int Threshold() const { return m_threshold; }
    void SetThreshold(int level) {
        m_threshold = level;
        UpdateGate_();
    }
    // A file is open and the current level does not exceed the threshold.
    bool IsActive() const { return is_open() && m_level <= m_threshold; }

    // Switches to a new file of the ring of twenty for this base name (see logfile.h). Takes the
    // cross-process lock "PTLog_SetFileName" so that two programs never pick the same number. Returns true
    // when a file name was found (an open failure leaves the stream closed and is not reported). An empty
    // folder means the system fallback folder.
    bool SetFileName(const std::string& base, const std::string& folder, const std::string& suffix = {});

    // Flushes and closes the current file (also done by the destructor).
    void close();

    // Writers: each piece goes to the file when active, and its text to the debug channel.
    template <class T>
    requires(!std::is_base_of_v<RLio, T>) logstream& operator<<(const T& value);
    logstream& operator<<(const char* text);
    logstream& operator<<(const std::string& text);
    logstream& operator<<(std::string_view text);
    logstream& operator<<(char c);
    logstream& operator<<(const RLio& record);
    // Manipulators: applied to the file when active, and rendered through a fresh string stream for the
    // echo (std::endl echoes a newline).
    logstream& operator<<(std::ostream& (*manip)(std::ostream&));
    logstream& operator<<(std::ios& (*manip)(std::ios&));
    logstream& operator<<(std::ios_base& (*manip)(std::ios_base&));

    // The stamp of a new message: to the file when active, and echoed.
    void WriteStamp();

private:
    std::ostream& File_() { return *this; }
    void UpdateGate_() { m_crlf.SetGate(IsActive()); }
    std::ostringstream& Scratch_();

    detail::CrLfBuf m_crlf;
    std::string m_fileName;
    int m_threshold = kLogInfo;
    int m_level = -1;
    std::ostringstream m_scratch;
};

// The one program log (built on first use, closed at program end).
logstream& TheLogStream();

// Selects the level of a new message, writes its stamp and returns the stream for the pieces.
logstream& Log(int level);

// ---- template writer ----
template <class T>
requires(!std::is_base_of_v<RLio, T>) logstream& logstream::operator<<(const T& value) {
    if (IsActive())
        File_() << value;
    if (LogEchoEnabled()) {
        std::ostringstream& s = Scratch_();
        s << value;
        LogEcho(s.view());
    }
    return *this;
}

} // namespace PT

namespace plat {
// Log and text forms: a point as "(  x,   y)" (three-character fields), a size as "WxH".
std::ostream& operator<<(std::ostream& os, const CPoint& pt);
std::ostream& operator<<(std::ostream& os, const CSize& size);
} // namespace plat

using PT::Log;
using PT::TheLogStream;
