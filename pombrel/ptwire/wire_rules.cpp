/*
 * Holds the text rules for chat messages: stripping urgent markers, reading a body's verb and type
 * number, and recognising game channels and the referee. IsRefereeOnlyText combines PrivVerb and
 * PieceType with the game message table. The functions keep no state, and PrivVerb returns a view
 * into the caller's text, which must outlive it.
 */
#include "pombrel/ptwire/wire_rules.h"

namespace PT {

namespace {

bool IsSeparator(char c) {
    return kWireSeparators.find(c) != std::string_view::npos;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

// Tests a prefix, ignoring ASCII case, so "urgently" counts as well as "URGENT".
bool IsUrgentWord(std::string_view word) {
    constexpr std::string_view kUrgent = "URGENT";
    if (word.size() < kUrgent.size())
        return false;
    for (size_t i = 0; i < kUrgent.size(); ++i)
        if (Upper(word[i]) != kUrgent[i])
            return false;
    return true;
}

SUrgentSplit SplitUrgentWords(std::string_view text) {
    SUrgentSplit split;
    size_t pos = 0;
    for (;;) {
        size_t start = pos;
        while (start < text.size() && IsSeparator(text[start]))
            ++start;
        size_t end = start;
        while (end < text.size() && !IsSeparator(text[end]))
            ++end;
        // The word is empty only when the text has run out; otherwise each round consumes at least
        // one marker, so the loop ends.
        if (end == start || !IsUrgentWord(text.substr(start, end - start)))
            break;
        split.urgent = true;
        split.markers.append(text.substr(start, end - start));
        split.markers += ' ';
        // Skips one separator after the marker. Any more stay in the body unless another marker
        // follows them.
        pos = end < text.size() ? end + 1 : end;
        split.bodyAt = pos;
    }
    return split;
}

std::string_view PrivVerb(std::string_view body) {
    size_t start = 0;
    while (start < body.size() && (body[start] == '_' || body[start] == ' '))
        ++start;
    size_t end = start;
    while (end < body.size() && body[end] != '_' && body[end] != ' ')
        ++end;
    return body.substr(start, end - start);
}

bool ReadWireNumber(std::string_view& text, uint32_t& value) {
    size_t i = 0;
    uint64_t v = 0;
    // Ten digits hold every uint32_t value and cannot overflow the 64-bit sum.
    while (i < text.size() && i < 10 && text[i] >= '0' && text[i] <= '9') {
        v = v * 10 + static_cast<uint64_t>(text[i] - '0');
        ++i;
    }
    // An eleventh digit is refused, even after leading zeros. On failure neither text nor value
    // has changed; on success "60_x" gives 60 and leaves "_x".
    if (i == 0 || v > UINT32_MAX || (i < text.size() && text[i] >= '0' && text[i] <= '9'))
        return false;
    value = static_cast<uint32_t>(v);
    text.remove_prefix(i);
    return true;
}

int32_t PieceType(std::string_view body) {
    const size_t keyword = body.find('_');
    if (keyword == std::string_view::npos)
        return -1;
    std::string_view rest = body.substr(keyword + 1);
    uint32_t type = 0;
    // Larger values would not fit the signed result, in which -1 means no type.
    if (!ReadWireNumber(rest, type) || type > INT32_MAX)
        return -1;
    return static_cast<int32_t>(type);
}

bool IsServerOnlyVerb(std::string_view verb) {
    return verb == "PLAY" || verb == "TIMEOUT" || verb == "RESTART" || verb == "KILL";
}

bool IsRefereeOnlyText(std::string_view body) {
    const std::string_view verb = PrivVerb(body);
    // "G_60" is the referee's because row 60 of the table is marked so, while "G_20" is not.
    return IsServerOnlyVerb(verb) || (verb == "G" && IsRefereeMsgType(PieceType(body)));
}

char FoldNameChar(char c) {
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(c - 'A' + 'a');
    // These three pairs count as upper and lower case of one another in chat names, so "A[1]" and
    // "a{1}" fold alike.
    switch (c) {
    case '[':
        return '{';
    case ']':
        return '}';
    case '\\':
        return '|';
    default:
        return c;
    }
}

std::string FoldName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        c = FoldNameChar(c);
    return folded;
}

bool IsGameChannelName(std::string_view name) {
    const size_t at = !name.empty() && name[0] == '#' ? 1 : 0;
    // Ensures two characters after the optional "#": "#g" fails here, while "#GC12" goes on and
    // folds to "gc".
    if (name.size() < at + 2)
        return false;
    const std::string kind = FoldName(name.substr(at, 2));
    return kind == "gc" || kind == "dg";
}

std::string RefereeSource(std::string_view refereeNick, std::string_view serverName) {
    std::string source(refereeNick);
    source += '!';
    source.append(refereeNick);
    source += '@';
    source.append(serverName);
    return source;
}

bool IsRefereeSource(std::string_view nick, std::string_view user, std::string_view host,
                     std::string_view refereeNick, std::string_view serverName) {
    // Without the empty checks, an unset referee or server name would match an empty source part.
    // The nick fills the user part too, as RefereeSource writes it: nick!nick@server.
    return !refereeNick.empty() && !serverName.empty() && nick == refereeNick && user == refereeNick &&
           host == serverName;
}

} // namespace PT
