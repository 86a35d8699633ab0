// English wording (counted nouns, articles, plurals), game-clock durations and text splitting.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// "<count> <noun>" with the noun in the right number (1 minute, 2 minutes, 3 classes, 2 armies). A field
// width set on the stream applies to the count.
std::ostream& WriteCountedNoun(std::ostream& os, int count, std::string_view noun);
bool IsVowel(char c);                          // A E I O U, either case
const char* ArticleFor(std::string_view word); // "an" before a vowel, else "a"
const char* VerbFor(std::string_view noun);    // "are" when the noun ends in s or S, else "is"
std::string SingularOf(std::string_view word); // armies -> army, minutes -> minute, radii -> radius

// Durations of the game clocks: "1:30 minutes", "1 minute", "45 seconds". width (0 for none) pads the first
// number with blanks.
std::ostream& WriteDuration(std::ostream& os, int seconds, int width = 0);
std::string FormatDuration(int seconds, int width = 0);
// Reads "m:ss", "<n>m" or "<n>s"; anything else, or a value out of range, gives 0.
std::istream& ReadDuration(std::istream& is, int& seconds);
int ParseDuration(std::string_view text);

// Pieces between delimiters (two in a row give an empty piece; a trailing delimiter gives no empty last
// piece). Splitting by line feed drops a CR at the end of a piece. endedWithoutDelimiter: the text had a
// final piece without a delimiter after it.
std::vector<std::string> SplitText(std::string_view text, char delimiter, bool& endedWithoutDelimiter);
std::string JoinText(const std::vector<std::string>& list, std::string_view separator);

struct STextPiece {
    size_t offset = 0;
    size_t length = 0;
    bool operator==(const STextPiece&) const = default;
};
// Pieces of at most maxLength characters, cut at break characters where possible (the break characters at
// the cuts are dropped). A maxLength of 0 leaves the text whole.
std::vector<STextPiece> WrapText(std::string_view text, size_t maxLength, char breakChar = ' ');
// Pieces of exactly maxLength characters and a shorter last one.
std::vector<STextPiece> ChopText(std::string_view text, size_t maxLength);

// The text after the first `open` up to the next `close` (to the end when there is none); empty when there
// is no `open`.
std::string TextBetween(std::string_view text, char open, char close);

// Compares text[pos, pos+count) with other[0, otherCount) ignoring ASCII letter case, as std::string::compare
// does (counts are clipped to the texts); 0 means equal.
int CompareNoCase(std::string_view text, size_t pos, size_t count, std::string_view other,
                  size_t otherCount = std::string_view::npos);
