/*
 * Splits a text into lines and hands them out through one shared position, either raw or filtered
 * to data lines. Both readers advance that position, so mixing them skips nothing and repeats
 * nothing.
 */
#include "pombrel/pttext/server_data_lines.h"

#include "pombrel/pttext/wording.h"

void CServerDataLines::Assign(std::string_view text) {
    Clear();
    // SplitText needs this flag, but its value is not used here.
    bool unterminated = false;
    m_lines = SplitText(text, '\n', unterminated);
}

void CServerDataLines::Clear() {
    m_lines.clear();
    m_next = 0;
    m_stoppedAtError = false;
    m_error.clear();
}

bool CServerDataLines::ReadLine(std::string& line) {
    if (m_next >= m_lines.size())
        return false;
    line = m_lines[m_next++];
    return true;
}

bool CServerDataLines::ReadDataLine(std::string& line) {
    while (m_next < m_lines.size()) {
        const std::string& candidate = m_lines[m_next++];
        if (candidate.empty() || candidate.starts_with("**"))
            continue;
        if (candidate[0] == '!') {
            const size_t b = candidate.find_first_not_of(" \t", 1);
            const size_t e = candidate.find_last_not_of(" \t");
            // If a non-blank character follows the "!", e is at or after b; otherwise the error
            // text is empty.
            m_error = b == std::string::npos ? std::string() : candidate.substr(b, e - b + 1);
            m_stoppedAtError = true;
            // Moving to the end makes both readers return false from now on.
            m_next = m_lines.size();
            return false;
        }
        line = candidate;
        return true;
    }
    return false;
}
