// Structured log records: written into one log line as ":" category " " tag " " ":" body and read back.
// Also the tests that recognise a stamped log line.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace PT {

// A record that prints itself into a log line and reads itself back.
class RLio {
public:
    virtual ~RLio() = default;
    // The record's category word (no blanks), e.g. "ptwinsock" or "kernel".
    virtual const std::string& Category() const = 0;
    // The record's tag word (no blanks), e.g. "SocketError".
    virtual const std::string& Tag() const = 0;
    // Reads the fields from a stream positioned after the header; true on success.
    virtual bool ReadBody(std::istream& in) = 0;
    // Writes the fields.
    virtual void WriteBody(std::ostream& out) const = 0;
};

// A record as text.
struct SLioText {
    std::string category;
    std::string tag;
    std::string payload;
};

// A record as text with the date word and time word of its line.
struct SStampedLioText : SLioText {
    std::string date;
    std::string time;
};

// Writes ":" category " " tag " " ":" and the body. Nothing is escaped.
void WriteLioRecord(std::ostream& out, const RLio& record);
// Reads ":" category tag [":" payload-to-end-of-line]; false when the next character is not ":".
bool ReadLioRecord(std::istream& in, SLioText& text);
// Reads the date and time words (when the line starts with a digit) and then the record.
bool ParseStampedRecord(const std::string& line, SStampedLioText& text);

// One numeric field of the stamp pattern.
struct SStampField {
    int digits;
    int low;
    int high;
    char separator; // '\0' for none
};
// year/month/day hour:minute:second
inline constexpr SStampField kStampPattern[6] = {
    {4, 0, 9999, '/'}, {2, 1, 12, '/'}, {2, 1, 31, ' '}, {2, 0, 23, ':'}, {2, 0, 59, ':'}, {2, 0, 59, '\0'},
};
// Length of a stamp without its two trailing blanks.
inline constexpr std::size_t kStampLength = 19;

// True when the line begins with a valid stamp.
bool IsStampedLine(std::string_view line);
// True when nothing but blanks and tabs follows the first 19 characters.
bool IsBareStampLine(std::string_view line);
// "2024/03/07" -> "240307" (characters 2-3, 5-6, 8-9); shorter input gives what is there.
std::string StampDateCompact(std::string_view date);
// "14:05:59" -> "1405" (characters 0-1, 3-4).
std::string StampTimeCompact(std::string_view time);

// Reads a launch descriptor (any record) from a text through its ReadBody.
bool ReadServerPlayData(const std::string& text, RLio& descriptor);

} // namespace PT
