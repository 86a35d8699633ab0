/*
 * Splits a stream with std::getline and strips at most one trailing CR, so a blank CR LF line is
 * already empty when LineReader applies its rules.
 */
#include "platform/core/text_lines.h"

namespace plat {

std::string_view WithoutCr(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

void DropCr(std::string& line) {
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
}

bool ReadLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line))
        return false;
    DropCr(line);
    return true;
}

bool LineReader::Next(std::string& line) {
    while (std::getline(m_in, line)) {
        ++m_number;
        if (!m_rules.keepCr)
            DropCr(line);
        // An empty line depends on skipBlank alone; the marker must be non-empty, since every
        // string starts with an empty one.
        if (line.empty() ? m_rules.skipBlank
                         : !m_rules.comment.empty() && std::string_view(line).starts_with(m_rules.comment))
            continue;
        return true;
    }
    return false;
}

} // namespace plat
