// The card files that come from the web site or are cached from it (card data, the spell-cost table, a
// player's collection): read whole under the file's path lock, refused beyond a size no such file reaches,
// and the web site's rule for their data lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Our card files are a few hundred kilobytes; anything near this is not one of them.
inline constexpr uint64_t kMaxCardFileBytes = 16u << 20;

enum class CardFileFailure { none, locked, tooLarge, unreadable };
// "locked", "too large", "unreadable" (empty for none).
const char* CardFileFailureText(CardFileFailure failure);

// The file's bytes, read under its path lock (30 s wait; a time-out is logged). Nothing when it cannot be
// locked, is larger than kMaxCardFileBytes or cannot be read; why goes to *failure.
std::optional<std::string> ReadCardFile(const std::string& path, CardFileFailure* failure = nullptr);

// The lines of a card file, read in order. Data lines follow the web site's rule: empty lines and lines
// beginning "**" carry no data, and a line beginning "!" ends the data, its rest (trimmed) being the
// server's error text.
class CCardFileLines {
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
