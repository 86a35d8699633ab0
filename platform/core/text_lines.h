// Text files read a line at a time: LF or CR LF line ends, comment lines and blank lines. Every reader of
// a line file goes through these, so the rules for line ends and skipped lines are the same everywhere.
#pragma once

#include <istream>
#include <string>
#include <string_view>

namespace plat {

// The line without the CR of a CR LF line end (one CR at its end goes; a CR elsewhere stays).
std::string_view WithoutCr(std::string_view line);
void DropCr(std::string& line);

// std::getline that also drops the CR of a CR LF line end; false when no line was left.
bool ReadLine(std::istream& in, std::string& line);

// Which lines a LineReader hands on.
struct LineRules {
    // A line that starts with this text (in its first column) is a comment; empty: no line is one.
    std::string_view comment;
    bool skipBlank = true; // an empty line (after its CR is dropped) is skipped
    bool keepCr = false;   // the CR of a CR LF line end stays on the line
};

// The lines of a text one at a time, comments and blank lines skipped as the rules say. Every line read
// is counted, skipped ones too, so that a message can name the line of the file.
class LineReader {
public:
    explicit LineReader(std::istream& in, LineRules rules = {}) : m_in(in), m_rules(rules) {}
    // The next line that the rules keep; false at the end of the text.
    bool Next(std::string& line);
    // The number of the line that Next gave last, counted from 1.
    int LineNumber() const { return m_number; }

private:
    std::istream& m_in;
    LineRules m_rules;
    int m_number = 0;
};

} // namespace plat
