// Line reading shared by the card files: a whitespace-driven cursor over one line and a line made fit for
// the log. Files are split into lines with SplitText (pombrel/pttext/wording.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The longest line a card file's reader looks at; real lines are far shorter.
inline constexpr size_t kMaxCardLineLength = 4096;

// A line as log text: cut short and without control characters, so a hostile file cannot flood the log.
std::string QuotedForLog(std::string_view line);

// Cursor over one line, for the whitespace-driven readers (blanks are spaces and TABs).
struct SLineCursor {
    std::string_view text;
    size_t pos = 0;

    bool AtEnd() const { return pos >= text.size(); }
    void SkipBlanks();
    // A decimal integer after optional blanks and one optional sign; false (cursor unchanged) when there is
    // none or it does not fit in 32 bits.
    bool ReadInt(int& value);
    // The next non-blank character; 0 at the end.
    char ReadNonBlank();
    // The next blank-delimited word (empty at the end).
    std::string_view ReadWord();
    // The rest of the line after the blanks that precede it.
    std::string_view Rest();
};
