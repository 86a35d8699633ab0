// The program log: one process-wide, levelled output stream.
//
//   Log(kLogInfo) << "Connected to " << host << std::endl;
//
// A message reaches the file only while the stream is active (a file is open and the selected level does
// not exceed the threshold); every piece of every message is also echoed to the platform's debug channel
// (platform/core/debug.h), whatever its level, while the channel was on when the message selected its level.
// A message that goes nowhere is never formatted. Lines in the file end with CR LF. Written from the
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

#include "platform/core/debug.h"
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
inline bool LogEchoEnabled() {
    return plat::IsDebugOutputOn();
}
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
    bool IsActive() const { return m_active; }
    // A message of the level would reach the file or the debug channel: a text built only for the log is
    // built only then.
    bool Takes(int level) const { return (m_open && level <= m_threshold) || LogEchoEnabled(); }

    // Switches to a new file of the ring of twenty for this base name (see logfile.h). Takes the
    // cross-process lock "PTLog_SetFileName" so that two programs never pick the same number. Returns true
    // when a file name was found (an open failure leaves the stream closed and is not reported). An empty
    // folder means the system fallback folder.
    bool SetFileName(const std::string& base, const std::string& folder, const std::string& suffix = {});

    // Flushes and closes the current file (also done by the destructor).
    void close();

    // Writers: each piece goes to the file when active, and its text to the debug channel.
    template <class T>
    requires(!std::is_base_of_v<RLio, T>) logstream& operator<<(const T& value) {
        return Dropped_() ? *this : WriteValue_(value);
    }
    logstream& operator<<(const char* text) { return Dropped_() ? *this : Write_(text); }
    logstream& operator<<(const std::string& text) { return *this << std::string_view(text); }
    logstream& operator<<(std::string_view text) { return Dropped_() ? *this : Write_(text); }
    logstream& operator<<(char c) { return Dropped_() ? *this : Write_(std::string_view(&c, 1)); }
    logstream& operator<<(const RLio& record) { return Dropped_() ? *this : Write_(record); }
    // Manipulators: applied to the file when active, and rendered through a fresh string stream for the
    // echo (std::endl echoes a newline).
    logstream& operator<<(std::ostream& (*manip)(std::ostream&)) {
        return Dropped_() ? *this : Write_(manip);
    }
    logstream& operator<<(std::ios& (*manip)(std::ios&));
    logstream& operator<<(std::ios_base& (*manip)(std::ios_base&));

    // The stamp of a new message: to the file when active, and echoed.
    void WriteStamp() {
        if (!Dropped_())
            WriteStamp_();
    }

private:
    std::ostream& File_() { return *this; }
    bool Dropped_() const { return m_dropped; }
    // The debug switch is read here, when a message selects its level, not again for each piece.
    void UpdateGate_() {
        m_active = m_open && m_level <= m_threshold;
        m_dropped = !m_active && !LogEchoEnabled();
        m_crlf.SetGate(m_active);
    }
    std::ostringstream& Scratch_();
    template <class T> [[gnu::noinline]] logstream& WriteValue_(const T& value);
    logstream& Write_(const char* text);
    logstream& Write_(std::string_view text);
    logstream& Write_(const RLio& record);
    logstream& Write_(std::ostream& (*manip)(std::ostream&));
    void WriteStamp_();

    detail::CrLfBuf m_crlf;
    std::string m_fileName;
    int m_threshold = kLogInfo;
    int m_level = -1;
    bool m_open = false;   // is_open(), kept: asked at every message
    bool m_active = false; // kept with the gate: the file is open and takes the level
    bool m_dropped = true; // neither the file nor the debug channel takes the pieces
    std::ostringstream m_scratch;
};

// The one program log (built on first use, closed at program end).
inline logstream& TheLogStream() {
    static logstream stream;
    return stream;
}

// A message of the level would go somewhere (logstream::Takes).
inline bool LogTakes(int level) {
    return TheLogStream().Takes(level);
}

// Selects the level of a new message, writes its stamp and returns the stream for the pieces.
inline logstream& Log(int level) {
    logstream& s = TheLogStream();
    s.SetLevel(level);
    s.WriteStamp();
    return s;
}

// ---- template writer ----
template <class T> logstream& logstream::WriteValue_(const T& value) {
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
using PT::LogTakes;
using PT::TheLogStream;
