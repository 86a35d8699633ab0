/*
 * Implements the typed line list with its stream operators and reader, the word extractor, the
 * stream splitter and a few string helpers. Incoming text passes through the splitter, which keeps
 * an unfinished line between deliveries and gives complete ones to OnLines. A message list tracks
 * how many lines are still missing and whether its last line is partial, and IsUsable combines
 * both with the type. SStringListReader then walks a list without changing it.
 */
#include "pombrel/pttext/stringlist.h"

#include <limits>

#include "platform/core/text_lines.h"
#include "pombrel/ptlog/logstream.h"

YDStringList::YDStringList(int32_t type, uint8_t transportFlag, int32_t linesMissing)
    : m_type(type), m_transportFlag(transportFlag), m_linesMissing(linesMissing) {}

YDStringList::YDStringList(const YDStringList& other) {
    *this = other;
}

YDStringList& YDStringList::operator=(const YDStringList& other) {
    // Without this test, self-assignment would lose the flags that Reset clears, and the lines as
    // well for type 0.
    if (this == &other)
        return *this;
    // Reset must come first, because it zeroes the second and partial-line flags that are copied
    // afterwards.
    Reset(other.m_type, other.m_linesMissing, other.m_firstHeader, other.m_secondHeader);
    m_transportFlag = other.m_transportFlag;
    m_secondFlag = other.m_secondFlag;
    m_partialLine = other.m_partialLine;
    m_lines = other.m_lines;
    return *this;
}

// The transport flag is left alone, even by Clear, and with a non-zero type the existing lines
// stay.
void YDStringList::Reset(int32_t type, int32_t linesMissing, int32_t firstHeader, int32_t secondHeader) {
    m_type = type;
    m_linesMissing = linesMissing;
    m_firstHeader = firstHeader;
    m_secondHeader = secondHeader;
    m_secondFlag = 0;
    m_partialLine = 0;
    if (type == 0)
        m_lines.clear();
}

YDStringList& YDStringList::SetType(int32_t type) {
    m_type = type;
    m_transportFlag = 0;
    return *this;
}

bool YDStringList::IsUsable() const {
    return m_type != 0 && m_linesMissing == 0 && m_partialLine == 0;
}

// Lines beyond the announced number drive the count below zero, and IsUsable then answers false
// because it wants exactly zero.
void YDStringList::AddLine(const std::string& line) {
    m_lines.push_back(line);
    // The count comes from a peer's header; it never wraps.
    if (m_linesMissing > std::numeric_limits<int32_t>::min())
        --m_linesMissing;
    m_partialLine = 0;
}

// The terminator is recognized only as the last character; one in the middle of a fragment stays
// in the line. With '\n', "ab" returns true, and a following "cd\n" completes "abcd" and returns
// false. The missing-line count is not touched here, only in AddLine.
bool YDStringList::AppendFragment(std::string_view fragment, char terminator) {
    if (fragment.empty())
        return m_partialLine != 0;
    if (m_lines.empty())
        m_lines.emplace_back();
    std::string& last = m_lines.back();
    last += fragment;
    if (!last.empty() && last.back() == terminator) {
        last.pop_back();
        m_partialLine = 0;
        return false;
    }
    m_partialLine = 1;
    return true;
}

std::string YDStringList::PopFront() {
    if (m_lines.empty())
        return {};
    std::string first = std::move(m_lines.front());
    m_lines.pop_front();
    return first;
}

// The << operators use AddText, so building a message changes neither the missing-line count nor
// the partial-line flag.
YDStringList& operator<<(YDStringList& list, const std::string& line) {
    list.AddText(line);
    return list;
}

YDStringList& operator<<(YDStringList& list, const char* line) {
    list.AddText(line != nullptr ? line : "");
    return list;
}

YDStringList& operator<<(YDStringList& list, std::ostringstream& stream) {
    list.AddText(stream.str());
    // str() replaces only the text; clear() resets the error bits, so the caller can reuse the
    // stream for the next line.
    stream.str(std::string());
    stream.clear();
    return list;
}

YDStringList& operator<<(YDStringList& list, std::stringstream& stream) {
    list.AddText(stream.str());
    stream.str(std::string());
    stream.clear();
    return list;
}

SStringListReader::SStringListReader(const YDStringList& list) : m_list(&list), m_pos(list.begin()) {}

// The reference points to m_current and its content changes with the next call. An empty line and
// the end of the list both give an empty string; AtEnd tells them apart.
const std::string& SStringListReader::NextLine() {
    if (m_pos == m_list->end()) {
        m_current.clear();
        return m_current;
    }
    m_current = *m_pos;
    ++m_pos;
    return m_current;
}

SStringListReader& operator>>(SStringListReader& reader, std::string& line) {
    line = reader.NextLine();
    return reader;
}

SStringListReader& operator>>(SStringListReader& reader, std::istringstream& stream) {
    stream.str(reader.NextLine());
    // Extracting the last field of the previous line usually leaves the end-of-file bit set, and
    // further extraction would fail until it is cleared.
    stream.clear();
    return reader;
}

SStringListReader& operator>>(SStringListReader& reader, std::stringstream& stream) {
    stream.str(reader.NextLine());
    stream.clear();
    return reader;
}

CSentence::CSentence(std::string text, std::string separators)
    : m_text(std::move(text)), m_separators(std::move(separators)) {}

bool CSentence::IsSeparator_(char c) const {
    return m_separators.find(c) != std::string::npos;
}

int CSentence::FindWordStart(int pos) const {
    const int length = static_cast<int>(m_text.size());
    for (int i = pos < 0 ? 0 : pos; i < length; ++i)
        if (!IsSeparator_(m_text[i]))
            return i;
    return -1;
}

int CSentence::FindWordEnd(int pos) const {
    const int length = static_cast<int>(m_text.size());
    for (int i = pos < 0 ? 0 : pos; i < length; ++i)
        if (IsSeparator_(m_text[i]))
            return i;
    return length;
}

// Walks word by word from the start of the text. If `last` lies beyond the final word, the result
// runs to the end of the text: for "a bb c " with first 1 and last 5 it is "bb c". A negative
// `first`, or one greater than `last`, gives an empty string.
std::string CSentence::GetWords(int first, int last) const {
    int end = -1;
    int start = -1;
    for (int i = 0; i <= last; ++i) {
        int s = FindWordStart(end + 1);
        if (s == -1) {
            end = static_cast<int>(m_text.size());
            break;
        }
        // The word has at least one character, so the search for its end can begin one past its
        // start.
        end = FindWordEnd(s + 1);
        if (i == first)
            start = s;
    }
    if (start == -1)
        return {};
    std::string words = m_text.substr(start, end - start);
    while (!words.empty() && IsSeparator_(words.back()))
        words.pop_back();
    return words;
}

std::string CSentence::GetWordsFrom(int first) const {
    if (first < 0)
        return {};
    int end = -1;
    for (int i = 0; i <= first; ++i) {
        int s = FindWordStart(end + 1);
        if (s == -1)
            return {};
        if (i == first)
            return m_text.substr(s);
        end = FindWordEnd(s + 1);
    }
    return {};
}

namespace PT {

// Cuts the delivery into pieces, settles the first against what the previous delivery left over,
// and holds back the last if it has no separator yet. OnLines is called once per call, even when
// no line was completed.
void BSplitter::Feed(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    bool endedWithoutSeparator = false;
    size_t start = 0;
    // Adjacent separators give an empty piece, while a separator at the very end adds none:
    // "ab\n\n" gives "ab" and "".
    while (start < text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            endedWithoutSeparator = true;
            break;
        }
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (m_discarding && !pieces.empty()) {
        // The first piece is the rest of a line already dropped as too long; the line ends at the first
        // separator of this delivery, if there is one.
        bool lineEnds = !(endedWithoutSeparator && pieces.size() == 1);
        pieces.erase(pieces.begin());
        if (!lineEnds) {
            OnLines(pieces);
            return;
        }
        m_discarding = false;
    } else if (!m_pending.empty() && !pieces.empty()) {
        // A delivery that starts with the separator has an empty first piece, so this completes
        // the pending line as it stands.
        pieces.front().insert(0, m_pending);
        m_pending.clear();
    }

    if (endedWithoutSeparator) {
        std::string last = std::move(pieces.back());
        pieces.pop_back();
        // The pending part has already been joined on, so the limit covers the whole unfinished
        // line across deliveries. Exactly 8192 bytes are still kept, and complete lines are not
        // limited.
        if (last.size() > kMaxPendingFragment) {
            Log(kLogFailure) << "BSplitter: dropped an unterminated line of " << last.size() << " bytes"
                             << std::endl;
            m_discarding = true;
        } else {
            m_pending = std::move(last);
        }
    }
    // Only a complete line loses its CR: a delivery may end between a CR and the rest of its line.
    if (separator == '\n')
        for (std::string& piece : pieces)
            plat::DropCr(piece);
    OnLines(pieces);
}

} // namespace PT

void BumpTrailingNumber(std::string& text) {
    size_t blank = text.rfind(' ');
    if (blank != std::string::npos) {
        // If the text ends in a blank, digits is empty and counts as zero, so "Game " becomes
        // "Game 1".
        std::string digits = text.substr(blank + 1);
        bool allDigits = true;
        for (char c : digits)
            allDigits = allDigits && c >= '0' && c <= '9';
        if (allDigits) {
            // Decimal increment on the text itself, so any number of digits works; leading zeros go.
            size_t nonZero = digits.find_first_not_of('0');
            digits = nonZero == std::string::npos ? "0" : digits.substr(nonZero);
            int i = static_cast<int>(digits.size()) - 1;
            // Carries through trailing nines: "199" turns into "100" with i at the first digit,
            // which then becomes 2. For "99" i drops below zero and a leading 1 is inserted,
            // giving "100".
            while (i >= 0 && digits[i] == '9')
                digits[i--] = '0';
            if (i < 0)
                digits.insert(0, 1, '1');
            else
                ++digits[i];
            text.replace(blank + 1, std::string::npos, digits);
            return;
        }
    }
    text += " 1";
}

std::string JoinStrings(const std::vector<std::string>& array, std::string_view separator, int first,
                        int last) {
    // For an empty array the clipped last index is -1, so the loop does not run and the result is
    // empty.
    const int count = static_cast<int>(array.size());
    if (last == -1 || last >= count)
        last = count - 1;
    if (first < 0)
        first = 0;
    std::string result;
    for (int i = first; i <= last; ++i) {
        if (i != first)
            result += separator;
        result += array[i];
    }
    return result;
}

char LastChar(std::string_view text) {
    return text.empty() ? '\0' : text.back();
}

int ReverseFindChar(std::string_view text, char c) {
    size_t pos = text.rfind(c);
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}
