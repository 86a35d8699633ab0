#include "orbhold/scard/card_file.h"

#include "orbhold/scard/card_lines.h"
#include "platform/core/files.h"
#include "platform/core/path_lock.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptutilities/locked_file.h"

const char* CardFileFailureText(CardFileFailure failure) {
    switch (failure) {
    case CardFileFailure::locked:
        return "locked";
    case CardFileFailure::tooLarge:
        return "too large";
    case CardFileFailure::unreadable:
        return "unreadable";
    default:
        return "";
    }
}

std::optional<std::string> ReadCardFile(const std::string& path, CardFileFailure* failure) {
    auto fail = [failure](CardFileFailure why) {
        if (failure)
            *failure = why;
        return std::nullopt;
    };
    plat::PathLock lock(plat::PathLock::NameForPath(path));
    plat::PathLockGuard guard(lock, PT::kLockedFileWaitMs);
    if (!guard.Locked()) {
        Log(1) << "Timed out waiting for: " << path << std::endl;
        return fail(CardFileFailure::locked);
    }
    auto size = plat::FileSize(path);
    if (size && *size > kMaxCardFileBytes)
        return fail(CardFileFailure::tooLarge);
    auto text = plat::ReadWholeFile(path);
    if (!text)
        return fail(CardFileFailure::unreadable);
    if (failure)
        *failure = CardFileFailure::none;
    return text;
}

void CCardFileLines::Assign(std::string_view text) {
    Clear();
    for (std::string_view line : SplitLines(text))
        m_lines.emplace_back(line);
}

void CCardFileLines::Clear() {
    m_lines.clear();
    m_next = 0;
    m_stoppedAtError = false;
    m_error.clear();
}

bool CCardFileLines::ReadLine(std::string& line) {
    if (m_next >= m_lines.size())
        return false;
    line = m_lines[m_next++];
    return true;
}

bool CCardFileLines::ReadDataLine(std::string& line) {
    while (m_next < m_lines.size()) {
        const std::string& candidate = m_lines[m_next++];
        if (candidate.empty() || candidate.starts_with("**"))
            continue;
        if (candidate[0] == '!') {
            const size_t b = candidate.find_first_not_of(" \t", 1);
            const size_t e = candidate.find_last_not_of(" \t");
            m_error = b == std::string::npos ? std::string() : candidate.substr(b, e - b + 1);
            m_stoppedAtError = true;
            m_next = m_lines.size();
            return false;
        }
        line = candidate;
        return true;
    }
    return false;
}
