// Small text helpers shared by the whole program: shared streams for number <-> text conversion,
// bit-to-index, fixed-width digit patterns (the log line's time stamp), a few string edits and the rule for
// names used as file names. The shared empty string, GetEmptyString, lives in sdkx/constants.h and comes
// along. User-interface thread only; the shared streams are not re-entrant.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>

#include "sdkx/constants.h" // GetEmptyString

// Process-wide output stream: clear it, write, take its text.
std::ostringstream& GetSharedStream();
// Process-wide input stream used to read numbers from text.
std::istringstream& GetSharedInputStream();

// One number read from the beginning of the text (after blanks); 0 when it does not begin with one or
// the number does not fit.
int32_t ParseInt(const std::string& text);
uint32_t ParseUnsigned(const std::string& text);

// 1-based position of the lowest set bit; 0 for 0 (1 -> 1, 4 -> 3, 0x80000000 -> 32).
int FlagToIndex(uint32_t flags);

// Each text gets leading blanks up to the longer one's length.
std::pair<std::string, std::string> PadPair(const std::string& first, const std::string& second);

// A fixed-width field of decimal digits with a range and an optional separator after it.
struct DigitField {
    int width;
    uint32_t lowest;
    uint32_t highest;
    char separator; // 0 for none

    int Length() const { return width + (separator ? 1 : 0); }
    bool Matches(const std::string& text, size_t position) const;
};

// A run of digit fields.
class DigitPattern {
public:
    DigitPattern(const DigitField* first, size_t count);
    size_t TotalLength() const { return m_total; }
    bool Matches(const std::string& text, size_t position) const;
    // Only blanks and tabs from position + total length on.
    bool OnlyBlanksAfter(const std::string& text, size_t position) const;

private:
    const DigitField* m_fields;
    size_t m_count;
    size_t m_total;
};

// The log line's time stamp "YYYY/MM/DD hh:mm:ss".
const DigitPattern& GetStampPattern();
// The time stamp pattern at the offset of the line.
bool MatchStampPattern(const std::string& line, size_t offset);
// Only blanks and tabs after a stamp at the offset.
bool IsBlankFrom(const std::string& line, size_t offset);

// The word without the suffix when it ends with it and is longer than it; else empty.
std::string StripSuffix(const std::string& word, const std::string& suffix);
// Every occurrence of from replaced by to (an empty from changes nothing).
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to);
// The text unchanged when it is already enclosed in the quote or holds no trigger character; else quoted.
std::string QuoteIfContains(const std::string& text, char quote, char trigger);

// The system's text for the calling thread's last error (empty when there is none).
std::string LastErrorText();

// A name from outside (a login, a player name) used as one file or folder name: refused when empty or when
// it holds '\', '/', ':', "..", or a control character.
bool IsSafeFileNamePart(const std::string& name);
