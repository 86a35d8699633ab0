/*
 * Replaces table keys with their values in a single left-to-right pass over the text. The
 * constructor fills a forward table and its inverse, Escape and Unescape only choose between them,
 * and Substitute_ walks the text while FindEntry_ picks the key that matches at the current
 * position. Each Get function builds its own table on first call as a function-local static and
 * hands out a const reference, so callers share one unchanging object.
 */
#include "pombrel/pttext/escaper.h"

namespace {

// Folds only ASCII letters, so the result does not depend on the locale and bytes above 127 stay
// as they are.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameChar(char a, char b, bool caseSensitive) {
    return caseSensitive ? a == b : Lower(a) == Lower(b);
}

} // namespace

CTextEscaper::CTextEscaper(std::initializer_list<Pair> pairs, bool caseSensitive)
    : CTextEscaper(std::vector<Pair>(pairs), caseSensitive) {}

CTextEscaper::CTextEscaper(const std::vector<Pair>& pairs, bool caseSensitive)
    : m_caseSensitive(caseSensitive) {
    // insert ignores a key that is already present, so the first pair given for a plain text wins.
    for (const Pair& p : pairs)
        m_forward.insert(p);
    // When several plain texts share one escaped text, emplace keeps the first in string order.
    // The word filter maps several words to "****", so Unescape cannot restore its input.
    for (const auto& [plain, escaped] : m_forward)
        m_reverse.emplace(escaped, plain);
}

// Requires pos < text.size(). The returned pointer refers to the map's own element, which stays
// valid because the tables are not modified after construction.
const CTextEscaper::Table::value_type* CTextEscaper::FindEntry_(std::string_view text, size_t pos,
                                                                const Table& table) const {
    char c = text[pos];
    // The search starts at the lowered character, so a table that ignores case needs keys with a
    // lower-case first letter: one starting with "D" sorts before "d" and would not be reached.
    if (!m_caseSensitive)
        c = Lower(c);
    // Keys that share a first character are visited in string order: the first one that is a prefix of the
    // text wins, so a shorter key wins over a longer one it begins.
    for (auto it = table.lower_bound(std::string(1, c)); it != table.end(); ++it) {
        const std::string& key = it->first;
        // Keys are sorted, so once the first character differs no later key can match.
        if (key.empty() || !SameChar(key[0], text[pos], m_caseSensitive))
            return nullptr;
        // Skips instead of stopping, since a later key may be shorter: with keys "abc" and "ad",
        // the text "ad" is too short for the first but matches the second.
        if (key.size() > text.size() - pos)
            continue;
        bool match = true;
        for (size_t i = 1; i < key.size() && match; ++i)
            match = SameChar(key[i], text[pos + i], m_caseSensitive);
        if (match)
            return &*it;
    }
    return nullptr;
}

// Replacements go straight to the result and are not searched again. The position advances by the
// length of the key, not of its replacement, and FindEntry_ never returns an empty key, so the
// loop always moves forward.
std::string CTextEscaper::Substitute_(std::string_view text, const Table& table) const {
    std::string result;
    result.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const Table::value_type* entry = FindEntry_(text, pos, table);
        if (entry == nullptr) {
            result += text[pos];
            ++pos;
        } else {
            result += entry->second;
            pos += entry->first.size();
        }
    }
    return result;
}

std::string CTextEscaper::Escape(std::string_view text) const {
    return Substitute_(text, m_forward);
}

std::string CTextEscaper::Unescape(std::string_view text) const {
    return Substitute_(text, m_reverse);
}

// Only the pair CR LF is a key; a lone CR or LF passes unchanged.
const CTextEscaper& GetServerTextEscaper() {
    static const CTextEscaper escaper({{"\r\n", "~~"}, {"'", "\\'"}}, true);
    return escaper;
}

// Blank takes over "+", so a real plus needs its own code, and "/" is doubled because it
// introduces the codes.
const CTextEscaper& GetPlaceFieldEscaper() {
    static const CTextEscaper escaper({{" ", "+"}, {"/", "//"}, {"+", "/P"}, {"~", "/T"}}, true);
    return escaper;
}

const CTextEscaper& GetNoticeEscaper() {
    static const CTextEscaper escaper({{"*", "/M"}, {"/", "//"}, {"\r", "/R"}, {"\n", "/N"}}, true);
    return escaper;
}

const CTextEscaper& GetChatEscaper() {
    static const CTextEscaper escaper({{" ", "_"}, {"/", "//"}, {"_", "/U"}, {"\r", "/R"}, {"\n", "/N"}},
                                      true);
    return escaper;
}

const CTextEscaper& GetMessageEscaper() {
    static const CTextEscaper escaper(
        [] {
            // Apart from blank, which becomes "+", these codes are a slash followed by another
            // slash or a capital letter, so none of them is a prefix of the "/x" codes added
            // below.
            std::vector<CTextEscaper::Pair> pairs = {{" ", "+"},  {"/", "//"}, {"+", "/P"}, {"*", "/M"},
                                                     {"_", "/U"}, {"#", "/H"}, {"$", "/D"}, {"%", "/E"},
                                                     {"&", "/A"}, {":", "/C"}, {"@", "/O"}};
            static const char kHex[] = "0123456789abcdef";
            for (int b = 0; b < 256; ++b) {
                if (b >= 32 && b <= 126)
                    continue;
                // The high and low four bits each select one digit: byte 9 becomes "/x09" and byte
                // 195 becomes "/xc3". The digits are lower case and the table is case-sensitive,
                // so Unescape leaves "/xC3" as it is.
                pairs.emplace_back(std::string(1, static_cast<char>(b)),
                                   std::string("/x") + kHex[b >> 4] + kHex[b & 15]);
            }
            return pairs;
        }(),
        true);
    return escaper;
}

const CTextEscaper& GetJournalDeckEscaper() {
    static const CTextEscaper escaper(
        {{"/", "//"}, {"#", "/H"}, {"$", "/D"}, {"%", "/E"}, {"&", "/A"}, {":", "/C"}, {"@", "/O"}}, true);
    return escaper;
}

// Here Escape produces the line break and Unescape the tag. Case counts, so "<BR>" is left alone.
const CTextEscaper& GetCardTextEscaper() {
    static const CTextEscaper escaper({{"<br>", "\r\n"}}, true);
    return escaper;
}

// Keys without blanks also match inside longer words, so "damned" becomes "darned". The
// replacement is written in the table's case, whatever the case of the input.
const CTextEscaper& GetChatWordFilter() {
    // Keys in lower case; the two short words with blanks around them match only as whole words.
    static const CTextEscaper escaper({{"fuck", "****"},
                                       {"shit", "shoot"},
                                       {"cunt", "****"},
                                       {"bitch", "****"},
                                       {"bastard", "rascal"},
                                       {"asshole", "****"},
                                       {"damn", "darn"},
                                       {"crap", "crud"},
                                       {"piss", "****"},
                                       {"whore", "****"},
                                       {" ass ", " donkey "},
                                       {" hell ", " heck "}},
                                      false);
    return escaper;
}

// A code matches anywhere in the text, not just as a whole: "/grin" becomes "grins" followed by
// "rin".
const CTextEscaper& GetEmoteTable() {
    static const CTextEscaper escaper({{"/a", "blushes and stammers an apology"},
                                       {"/b", "gives a blank look"},
                                       {"/c", "cheers"},
                                       {"/d", "does a little dance"},
                                       {"/f", "frowns"},
                                       {"/g", "grins"},
                                       {"/h", "howls with laughter"},
                                       {"/i", "ignores"},
                                       {"/j", "jokes"},
                                       {"/k", "knows what you mean"},
                                       {"/l", "laughs"},
                                       {"/m", "moans"},
                                       {"/n", "nods"},
                                       {"/p", "pouts"},
                                       {"/q", "congratulates you on your good play"},
                                       {"/r", "runs away"},
                                       {"/s", "shakes a fist"},
                                       {"/t", "takes a moment"},
                                       {"/u", "understands your pain"},
                                       {"/v", "vents rage"},
                                       {"/w", "wonders what you're thinking"},
                                       {"/x", "chortles"},
                                       {"/y", "yodels"},
                                       {"/z", "snores"}},
                                      true);
    return escaper;
}
