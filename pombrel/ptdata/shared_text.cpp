#include "pombrel/ptdata/shared_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iterator>

#include "pombrel/ptutilities/os_utilities.h"
#include "sdkx/paths.h"

namespace {

template <class N> N ParseNumber_(const std::string& text) {
    std::istringstream& in = GetSharedInputStream();
    in.clear();
    in.str(text);
    N value = 0;
    if (!(in >> value))
        return 0;
    return value;
}

} // namespace

std::ostringstream& GetSharedStream() {
    static std::ostringstream stream;
    return stream;
}

std::istringstream& GetSharedInputStream() {
    static std::istringstream stream;
    return stream;
}

int32_t ParseInt(const std::string& text) {
    return ParseNumber_<int32_t>(text);
}

uint32_t ParseUnsigned(const std::string& text) {
    // A leading '-' would wrap around in the stream; it is not a number here.
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && text[i] == '-')
        return 0;
    return ParseNumber_<uint32_t>(text);
}

int FlagToIndex(uint32_t flags) {
    if (flags == 0)
        return 0;
    int index = 1;
    while (!(flags & 1u)) {
        flags >>= 1;
        ++index;
    }
    return index;
}

std::pair<std::string, std::string> PadPair(const std::string& first, const std::string& second) {
    size_t width = std::max(first.size(), second.size());
    return {std::string(width - first.size(), ' ') + first, std::string(width - second.size(), ' ') + second};
}

bool DigitField::Matches(const std::string& text, size_t position) const {
    size_t w = static_cast<size_t>(width);
    if (width <= 0 || text.size() < position + w)
        return false;
    if (separator) {
        if (position + w >= text.size() || text[position + w] != separator)
            return false;
    }
    for (size_t i = 0; i < w; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[position + i])))
            return false;
    uint32_t value = ParseUnsigned(text.substr(position, w));
    return value >= lowest && value <= highest;
}

DigitPattern::DigitPattern(const DigitField* first, size_t count)
    : m_fields(first), m_count(count), m_total(0) {
    for (size_t i = 0; i < count; ++i)
        m_total += static_cast<size_t>(first[i].Length());
}

bool DigitPattern::Matches(const std::string& text, size_t position) const {
    if (text.size() < position + m_total)
        return false;
    for (size_t i = 0; i < m_count; ++i) {
        if (!m_fields[i].Matches(text, position))
            return false;
        position += static_cast<size_t>(m_fields[i].Length());
    }
    return true;
}

bool DigitPattern::OnlyBlanksAfter(const std::string& text, size_t position) const {
    for (size_t i = position + m_total; i < text.size(); ++i)
        if (text[i] != ' ' && text[i] != '\t')
            return false;
    return true;
}

const DigitPattern& GetStampPattern() {
    static const DigitField fields[] = {
        {4, 0, 9999, '/'}, {2, 1, 12, '/'}, {2, 1, 31, ' '}, {2, 0, 23, ':'}, {2, 0, 59, ':'}, {2, 0, 59, 0},
    };
    static const DigitPattern pattern(fields, std::size(fields));
    return pattern;
}

bool MatchStampPattern(const std::string& line, size_t offset) {
    return GetStampPattern().Matches(line, offset);
}

bool IsBlankFrom(const std::string& line, size_t offset) {
    return GetStampPattern().OnlyBlanksAfter(line, offset);
}

std::string StripSuffix(const std::string& word, const std::string& suffix) {
    if (word.size() > suffix.size() && word.compare(word.size() - suffix.size(), suffix.size(), suffix) == 0)
        return word.substr(0, word.size() - suffix.size());
    return std::string();
}

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    if (from.empty())
        return text;
    std::string out;
    size_t pos = 0;
    for (;;) {
        size_t hit = text.find(from, pos);
        if (hit == std::string::npos)
            break;
        out.append(text, pos, hit - pos);
        out += to;
        pos = hit + from.size();
    }
    out.append(text, pos, std::string::npos);
    return out;
}

std::string QuoteIfContains(const std::string& text, char quote, char trigger) {
    bool enclosed = text.size() >= 2 && text.front() == quote && text.back() == quote;
    if (enclosed || text.find(trigger) == std::string::npos)
        return text;
    return quote + text + quote;
}

std::string LastErrorText() {
    return GetSystemErrorText(errno);
}

bool IsSafeFileNamePart(const std::string& name) {
    if (name.empty() || name == "." || name.find("..") != std::string::npos)
        return false;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (IsPathSeparator(c) || u < 0x20 || u == 0x7F)
            return false;
    }
    return true;
}
