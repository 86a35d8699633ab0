/*
 * Sends log pieces to a file with CR LF line ends and echoes their text to the debug channel. A
 * piece that passes the level check goes through m_crlf into the file buffer that std::ofstream
 * owns, and its text is handed separately to the echo. m_open, m_active and the gate in m_crlf
 * must agree, so opening, closing and level changes end in UpdateGate_.
 */
#include "pombrel/ptlog/logstream.h"

#include <cstring>
#include <ctime>
#include <iomanip>

#include "platform/core/debug.h"
#include "platform/core/path_lock.h"
#include "pombrel/ptlog/logfile.h"
#include "pombrel/ptlog/logrecord.h"

namespace PT {

namespace detail {

bool CrLfBuf::Put_(char c) {
    // Dropped bytes count as written; a failure here would set the stream's badbit and silence
    // later messages.
    if (!m_gateOpen)
        return true;
    // One character may become two bytes, so room for both is made first: at 1022 used bytes the
    // pair still fits, at 1023 the buffer drains.
    if (m_used + 2 > sizeof(m_buf) && Drain() != 0)
        return false;
    if (c == '\n' && !m_lastWasCr)
        m_buf[m_used++] = '\r';
    m_buf[m_used++] = c;
    // Outlives a drain, so a CR and an LF arriving in separate pieces stay one pair.
    m_lastWasCr = (c == '\r');
    return true;
}

int CrLfBuf::Drain() {
    if (!m_target)
        return -1;
    std::size_t done = 0;
    while (done < m_used) {
        std::streamsize n = m_target->sputn(m_buf + done, static_cast<std::streamsize>(m_used - done));
        if (n <= 0) {
            m_used = 0;
            return -1;
        }
        done += static_cast<std::size_t>(n);
    }
    m_used = 0;
    return 0;
}

void CrLfBuf::Reset() {
    m_used = 0;
    m_lastWasCr = false;
}

CrLfBuf::int_type CrLfBuf::overflow(int_type ch) {
    if (traits_type::eq_int_type(ch, traits_type::eof()))
        return Drain() == 0 ? traits_type::not_eof(ch) : traits_type::eof();
    return Put_(traits_type::to_char_type(ch)) ? ch : traits_type::eof();
}

std::streamsize CrLfBuf::xsputn(const char* s, std::streamsize n) {
    for (std::streamsize i = 0; i < n; ++i)
        if (!Put_(s[i]))
            return i;
    return n;
}

int CrLfBuf::sync() {
    if (Drain() != 0 || !m_target)
        return -1;
    return m_target->pubsync();
}

} // namespace detail

void LogEcho(std::string_view text) {
    if (!text.empty())
        plat::DebugOutput(text);
}

std::string MakeLogStamp() {
    // Built once for the life of the program.
    static const std::string format = std::string("%Y/%m/%d %H:%M:%S") + "  ";
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        return {};
    char buf[128];
    std::size_t n = std::strftime(buf, sizeof buf, format.c_str(), &local);
    if (n == 0)
        return {};
    return std::string(buf, n);
}

logstream::logstream() {
    // ofstream::rdbuf() keeps answering the file buffer; the second call only makes the stream's
    // insertions go through m_crlf.
    m_crlf.Attach(std::ofstream::rdbuf());
    std::ostream::rdbuf(&m_crlf);
}

logstream::~logstream() {
    // m_crlf is destroyed before the ofstream base, so its bytes must go down now.
    close();
}

void logstream::close() {
    if (!is_open())
        return;
    // Must precede the close: the file buffer flushes only what has already reached it.
    m_crlf.Drain();
    std::ofstream::close();
    m_open = false;
    UpdateGate_();
}

bool logstream::SetFileName(const std::string& base, const std::string& folder, const std::string& suffix) {
    // One lock shared by every program that writes logs, so two never pick the same free number.
    static plat::PathLock lock(kLogFileLockName);
    plat::PathLockGuard guard(lock, plat::PathLock::kInfinite);
    std::string path = ChooseLogFileName(kLogFileRing, base, folder, suffix);
    // The current file stays open when no name is found.
    if (path.empty())
        return false;
    m_fileName = path;
    close();
    // An error bit left by an earlier write or close would block output to the new file.
    clear();
    m_crlf.Reset();
    std::ofstream::open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    m_open = is_open();
    UpdateGate_();
    return true;
}

std::ostringstream& logstream::Scratch_() {
    // Resets the text and the error bits only; format state, such as a width set by std::setw,
    // stays.
    m_scratch.str(std::string());
    m_scratch.clear();
    return m_scratch;
}

logstream& logstream::Write_(const char* text) {
    // Both the stream insertion and the string_view made for LogEcho need a non-null pointer.
    if (!text)
        text = "";
    if (IsActive())
        File_() << text;
    LogEcho(text);
    return *this;
}

logstream& logstream::Write_(std::string_view text) {
    if (IsActive())
        File_() << text;
    LogEcho(text);
    return *this;
}

logstream& logstream::Write_(const RLio& record) {
    if (IsActive())
        WriteLioRecord(File_(), record);
    if (LogEchoEnabled()) {
        std::ostringstream& s = Scratch_();
        WriteLioRecord(s, record);
        LogEcho(s.view());
    }
    return *this;
}

logstream& logstream::Write_(std::ostream& (*manip)(std::ostream&)) {
    if (IsActive())
        manip(File_());
    if (LogEchoEnabled()) {
        // A separate stream keeps state changed by the manipulator out of m_scratch.
        std::ostringstream fresh;
        manip(fresh);
        LogEcho(fresh.view());
    }
    return *this;
}

logstream& logstream::operator<<(std::ios& (*manip)(std::ios&)) {
    if (IsActive())
        manip(File_());
    return *this;
}

// Format flags go to the file alone: after std::hex, 255 is "ff" in the file and "255" in the
// echo.
logstream& logstream::operator<<(std::ios_base& (*manip)(std::ios_base&)) {
    if (IsActive())
        manip(File_());
    return *this;
}

void logstream::WriteStamp_() {
    const bool active = IsActive();
    std::string stamp = MakeLogStamp();
    if (active)
        File_() << stamp;
    LogEcho(stamp);
}

} // namespace PT

namespace plat {

std::ostream& operator<<(std::ostream& os, const CPoint& pt) {
    // A width lasts for one insertion, so it is set for both numbers.
    return os << "(" << std::setw(3) << pt.x << ", " << std::setw(3) << pt.y << ")";
}

std::ostream& operator<<(std::ostream& os, const CSize& size) {
    return os << size.cx << "x" << size.cy;
}

} // namespace plat
