// The data lines of a file from our web site (a player's collection, the spell-cost table): empty lines and
// lines beginning "**" carry no data, and a line beginning "!" ends the data, its rest (blanks removed at
// both ends) being the server's error text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CServerDataLines {
public:
    // Splits the text at LF (a CR before it dropped) and starts at its first line.
    void Assign(std::string_view text);
    void Clear();
    const std::vector<std::string>& Lines() const { return m_lines; }
    // No further line is read (what was learnt of a server error stays).
    void SkipToEnd() { m_next = m_lines.size(); }

    // The next line as it is; false at the end.
    bool ReadLine(std::string& line);
    // The next data line; false at the end and at a line beginning "!".
    bool ReadDataLine(std::string& line);
    // True once a line beginning "!" ended the data.
    bool StoppedAtError() const { return m_stoppedAtError; }
    const std::string& ErrorText() const { return m_error; }

private:
    std::vector<std::string> m_lines;
    size_t m_next = 0;
    bool m_stoppedAtError = false;
    std::string m_error;
};
