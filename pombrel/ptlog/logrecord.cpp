/*
 * Turns records into one line of text and back, and checks and shortens the stamps that begin log
 * lines. Writing puts a header before whatever the record's WriteBody prints. Reading splits the
 * line into words and a raw payload, which a record can then take through ReadBody. ReadWord and
 * SkipBlanks peek before they take, so the character that stops them stays for the next step.
 */
#include "pombrel/ptlog/logrecord.h"

#include <sstream>

#include "platform/core/text_lines.h"

namespace PT {

namespace {

bool IsBlank(int c) {
    return c == ' ' || c == '\t';
}

void SkipBlanks(std::istream& in) {
    while (IsBlank(in.peek()))
        in.get();
}

// A run of characters up to a blank or the end of the line.
std::string ReadWord(std::istream& in) {
    std::string word;
    for (int c = in.peek(); c != std::char_traits<char>::eof() && !IsBlank(c) && c != '\n' && c != '\r';
         c = in.peek())
        word.push_back(static_cast<char>(in.get()));
    return word;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

void WriteLioRecord(std::ostream& out, const RLio& record) {
    out << ':' << record.Category() << ' ' << record.Tag() << ' ' << ':';
    record.WriteBody(out);
}

bool ReadLioRecord(std::istream& in, SLioText& text) {
    if (in.peek() != ':')
        return false;
    in.get();
    // Old contents go only once the colon is seen; on a false return the text keeps what it held.
    text.category.clear();
    text.tag.clear();
    text.payload.clear();
    text.category = ReadWord(in);
    SkipBlanks(in);
    text.tag = ReadWord(in);
    SkipBlanks(in);
    // Without a second colon the record still counts as read, with an empty payload; later colons
    // belong to the payload.
    if (in.peek() == ':') {
        in.get();
        plat::ReadLine(in, text.payload);
    }
    return true;
}

bool ParseStampedRecord(const std::string& line, SStampedLioText& text) {
    std::istringstream in(line);
    text.date.clear();
    text.time.clear();
    // One leading digit is enough to take two words as date and time; their form is not checked
    // here.
    if (!line.empty() && IsDigit(line[0])) {
        text.date = ReadWord(in);
        SkipBlanks(in);
        text.time = ReadWord(in);
        SkipBlanks(in);
    }
    return ReadLioRecord(in, text);
}

bool IsStampedLine(std::string_view line) {
    if (line.size() < kStampLength)
        return false;
    std::size_t pos = 0;
    for (const SStampField& f : kStampPattern) {
        std::size_t width = static_cast<std::size_t>(f.digits);
        if (pos + width > line.size())
            return false;
        int value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            char c = line[pos + i];
            if (!IsDigit(c))
                return false;
            value = value * 10 + (c - '0');
        }
        // For month "13" the value grows from 1 to 1 * 10 + 3 = 13, above the limit of 12, so the
        // line is refused.
        if (value < f.low || value > f.high)
            return false;
        pos += width;
        if (f.separator != '\0') {
            if (pos >= line.size() || line[pos] != f.separator)
                return false;
            ++pos;
        }
    }
    return true;
}

// A line shorter than 19 characters also answers true, so ask IsStampedLine first.
bool IsBareStampLine(std::string_view line) {
    // IsBlank does not accept a CR, so it must go before the loop.
    line = plat::WithoutCr(line);
    for (std::size_t i = kStampLength; i < line.size(); ++i)
        if (!IsBlank(line[i]))
            return false;
    return true;
}

namespace {
std::string Pick(std::string_view s, std::initializer_list<std::size_t> at) {
    std::string out;
    for (std::size_t i : at)
        if (i < s.size())
            out.push_back(s[i]);
    return out;
}
} // namespace

std::string StampDateCompact(std::string_view date) {
    return Pick(date, {2, 3, 5, 6, 8, 9});
}

std::string StampTimeCompact(std::string_view time) {
    return Pick(time, {0, 1, 3, 4});
}

bool ReadServerPlayData(const std::string& text, RLio& descriptor) {
    std::istringstream in(text);
    return descriptor.ReadBody(in);
}

} // namespace PT
