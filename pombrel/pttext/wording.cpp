/*
 * Words counts and durations in English, reads durations back, and splits, joins, wraps and
 * compares text. The functions keep no state between calls. The string versions of the duration
 * functions wrap the stream versions, which use WriteCountedNoun for whole minutes or plain
 * seconds. WrapText hands a rest without breaks to ChopText; both return offsets into the caller's
 * text instead of copies, so the pieces mean something only together with that text.
 */
#include "pombrel/pttext/wording.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <sstream>

#include "platform/core/text_lines.h"

namespace {

// Changes A to Z only, so the locale has no influence and bytes outside ASCII pass through as they
// are.
char LowerAsciiChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EndsWith(std::string_view word, std::string_view ending) {
    // A word that is exactly the ending does not count as ending in it.
    return word.size() > ending.size() && word.substr(word.size() - ending.size()) == ending;
}

} // namespace

std::ostream& WriteCountedNoun(std::ostream& os, int count, std::string_view noun) {
    os << count << ' ';
    // Must come before noun.back(), which is undefined for an empty view. The blank after the
    // count has already been written.
    if (noun.empty())
        return os;
    // The last letter is held back because the plural may replace it: "army" becomes "arm" +
    // "ies", "class" becomes "clas" + "ses". Only a count of exactly 1 is singular, so 0 takes the
    // plural.
    os << noun.substr(0, noun.size() - 1);
    char last = noun.back();
    if (count == 1)
        os << last;
    else if (last == 's')
        os << "ses";
    else if (last == 'y')
        os << "ies";
    else
        os << last << 's';
    return os;
}

bool IsVowel(char c) {
    switch (LowerAsciiChar(c)) {
    case 'a':
    case 'e':
    case 'i':
    case 'o':
    case 'u':
        return true;
    default:
        return false;
    }
}

const char* ArticleFor(std::string_view word) {
    return !word.empty() && IsVowel(word.front()) ? "an" : "a";
}

const char* VerbFor(std::string_view noun) {
    return !noun.empty() && (noun.back() == 's' || noun.back() == 'S') ? "are" : "is";
}

std::string SingularOf(std::string_view word) {
    // "ies" has to be tried before "s", which it also ends in; otherwise "armies" would become
    // "armie".
    if (EndsWith(word, "ies"))
        return std::string(word.substr(0, word.size() - 3)) + "y";
    if (EndsWith(word, "s"))
        return std::string(word.substr(0, word.size() - 1));
    if (EndsWith(word, "i"))
        return std::string(word.substr(0, word.size() - 1)) + "us";
    return std::string(word);
}

std::ostream& WriteDuration(std::ostream& os, int seconds, int width) {
    if (width != 0) {
        os << std::setfill(' ');
        // The width lasts for the next insertion only, which is the minutes or, below a minute,
        // the seconds.
        os.width(width);
    }
    int m = seconds / 60;
    int r = seconds % 60;
    // Tested first, so 0 seconds reads "0 minutes" and 60 reads "1 minute".
    if (r == 0) {
        WriteCountedNoun(os, m, "minute");
    } else if (m != 0) {
        // 125 seconds give m = 2 and r = 5, written "2:05 minutes". Unlike the width, a fill
        // character stays on the stream, so the blank is put back for later output.
        os << m << ':' << std::setfill('0') << std::setw(2) << r << std::setfill(' ') << " minutes";
    } else {
        WriteCountedNoun(os, r, "second");
    }
    return os;
}

std::string FormatDuration(int seconds, int width) {
    std::ostringstream os;
    WriteDuration(os, seconds, width);
    return os.str();
}

std::istream& ReadDuration(std::istream& is, int& seconds) {
    // Set first, so that each early return below leaves 0 as the result.
    seconds = 0;
    long long n = 0;
    if (!(is >> n))
        return is;
    char unit = 0;
    // get() does not skip blanks: the unit must follow the number directly, and "2 m" gives 0. A
    // bare "10" ends here too.
    if (!is.get(unit))
        return is;
    long long total = 0;
    if (unit == ':') {
        long long s = 0;
        // Missing or unreadable seconds count as 0, so "3:" is 180. The stream stays in its failed
        // state.
        if (!(is >> s))
            s = 0;
        // With both parts at most 2^40 in size, n * 60 + s stays far inside long long; the 32-bit
        // limit is checked on the total afterwards.
        if (std::abs(n) > (1LL << 40) || std::abs(s) > (1LL << 40))
            return is;
        total = n * 60 + s;
    } else if (unit == 'm') {
        if (std::abs(n) > (1LL << 40))
            return is;
        total = n * 60;
    } else if (unit == 's') {
        total = n;
    } else {
        return is;
    }
    // A duration that does not fit the clocks' 32-bit seconds is refused.
    if (total >= std::numeric_limits<int32_t>::min() && total <= std::numeric_limits<int32_t>::max())
        seconds = static_cast<int>(total);
    return is;
}

int ParseDuration(std::string_view text) {
    std::istringstream is{std::string(text)};
    int seconds = 0;
    ReadDuration(is, seconds);
    return seconds;
}

std::vector<std::string> SplitText(std::string_view text, char delimiter, bool& endedWithoutDelimiter) {
    std::vector<std::string> pieces;
    size_t start = 0;
    endedWithoutDelimiter = false;
    auto add = [&](std::string_view piece) {
        pieces.emplace_back(delimiter == '\n' ? plat::WithoutCr(piece) : piece);
    };
    // Ends once start reaches the end of the text, which is why a trailing delimiter adds nothing:
    // in "a,,b," start goes 0, 2, 3, 5 and yields "a", "" and "b".
    while (start < text.size()) {
        size_t end = text.find(delimiter, start);
        if (end == std::string_view::npos) {
            add(text.substr(start));
            endedWithoutDelimiter = true;
            break;
        }
        add(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::string JoinText(const std::vector<std::string>& list, std::string_view separator) {
    // Without this, list.size() - 1 would wrap around to a huge length for an empty list.
    if (list.empty())
        return {};
    size_t length = separator.size() * (list.size() - 1);
    for (const std::string& s : list)
        length += s.size();
    std::string result;
    result.reserve(length);
    for (size_t i = 0; i < list.size(); ++i) {
        if (i != 0)
            result += separator;
        result += list[i];
    }
    return result;
}

std::vector<STextPiece> ChopText(std::string_view text, size_t maxLength) {
    std::vector<STextPiece> pieces;
    // A step of 0 would never advance the loop below.
    if (maxLength == 0) {
        if (!text.empty())
            pieces.push_back({0, text.size()});
        return pieces;
    }
    for (size_t pos = 0; pos < text.size(); pos += maxLength)
        pieces.push_back({pos, std::min(maxLength, text.size() - pos)});
    return pieces;
}

std::vector<STextPiece> WrapText(std::string_view text, size_t maxLength, char breakChar) {
    std::vector<STextPiece> pieces;
    if (maxLength == 0) {
        if (!text.empty())
            pieces.push_back({0, text.size()});
        return pieces;
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t rest = text.size() - start;
        // The last break at most maxLength characters after the start (exactly maxLength still counts).
        size_t window = std::min(maxLength, rest - 1);
        // Looks at window + 1 characters so that a break exactly maxLength after start is found.
        // The rest - 1 above keeps this range inside the text.
        size_t brk = text.substr(start, window + 1).rfind(breakChar);
        if (brk != std::string_view::npos) {
            brk += start;
            bool furtherBreak = text.find(breakChar, brk + 1) != std::string_view::npos;
            if (!furtherBreak && rest <= maxLength) {
                pieces.push_back({start, rest});
                break;
            }
            pieces.push_back({start, brk - start});
            // Drops just the one break character. When a break stands right at start and the rest
            // is too long, the piece pushed above has length 0.
            start = brk + 1;
            continue;
        }
        if (text.find(breakChar, start) == std::string_view::npos) {
            for (STextPiece piece : ChopText(text.substr(start), maxLength)) {
                // ChopText counts from the beginning of the substring, so its offsets are moved
                // back to the whole text.
                piece.offset += start;
                pieces.push_back(piece);
            }
            break;
        }
        // A break exists, but more than maxLength characters away, so a full piece is available
        // and the word is cut without dropping a character.
        pieces.push_back({start, maxLength});
        start += maxLength;
    }
    return pieces;
}

std::string TextBetween(std::string_view text, char open, char close) {
    size_t o = text.find(open);
    if (o == std::string_view::npos)
        return {};
    // Searched after the opening character, so that a text between two equal marks is found.
    size_t c = text.find(close, o + 1);
    // The opening character may be the last one; o + 1 then equals the size, which substr accepts
    // and answers with an empty text.
    if (c == std::string_view::npos)
        return std::string(text.substr(o + 1));
    return std::string(text.substr(o + 1, c - o - 1));
}

int CompareNoCase(std::string_view text, size_t pos, size_t count, std::string_view other,
                  size_t otherCount) {
    // substr throws for a position past the end, so such a position is turned into an empty text
    // here.
    std::string_view a = pos <= text.size() ? text.substr(pos, count) : std::string_view();
    std::string_view b = other.substr(0, otherCount);
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes above 127 sort after ASCII whether or not char is signed.
        unsigned char ca = static_cast<unsigned char>(LowerAsciiChar(a[i]));
        unsigned char cb = static_cast<unsigned char>(LowerAsciiChar(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}
