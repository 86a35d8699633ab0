// How the client and the chat server read a private-message text, written once so that both ends read it
// alike: where the urgent words end, the verb, a game piece's type, what only the referee sends, which
// channels are game channels, and the source the referee speaks from. A reading the two ends did not share
// would let a text pass the server's checks as one thing and reach the client as another.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pombrel/ptwire/game_messages.h"

namespace PT {

// What separates the words of a chat line (the client's parser splits at each of them).
inline constexpr std::string_view kWireSeparators = " \t\r\n";

// A word that marks a text urgent: it begins with "URGENT", in any letter case.
bool IsUrgentWord(std::string_view word);

// The leading urgent words of a text: each word (separated by kWireSeparators) that IsUrgentWord accepts,
// and after the last of them exactly one separator, which the sender put there; the body begins after it.
// Exactly one, since an enciphered body may itself begin with blanks.
struct SUrgentSplit {
    bool urgent = false;
    std::string markers; // each urgent word followed by one blank
    size_t bodyAt = 0;   // where the body begins (0 without urgent words)
};
SUrgentSplit SplitUrgentWords(std::string_view text);

// The verb of a body: its first word, words separated by '_' or blank.
std::string_view PrivVerb(std::string_view body);

// A decimal number of at most ten digits at the front of the text, taken off it; false when none is there,
// an eleventh digit follows, or it does not fit 32 bits.
bool ReadWireNumber(std::string_view& text, uint32_t& value);

// The type of a game piece ("G_<type>_..."): the number after the body's first '_', as the piece header
// reads it; -1 when there is none.
int32_t PieceType(std::string_view body);

// Verbs only the server sends: PLAY, TIMEOUT, RESTART, KILL.
bool IsServerOnlyVerb(std::string_view verb);

// Whether only the referee may send this body: a server-only verb, or a game piece of a referee's type.
bool IsRefereeOnlyText(std::string_view body);

// A nick or channel name as the chat server compares names: its case mapping (the daemon's rfc1459
// table) folds A-Z to a-z and [ ] \ to { } |, and the module refuses to start on a daemon that folds
// otherwise. Two names are one when their folded forms are equal; every rule that names a channel or a
// nick compares them so, or a name typed in another case would reach what the rule guards while the rule
// looked at something else.
char FoldNameChar(char c);
std::string FoldName(std::string_view name);

// "#gc..." or "#dg..." (or without the '#'), in any letter case (the server's case mapping).
bool IsGameChannelName(std::string_view name);

// The source the referee speaks from: "<nick>!<nick>@<server name>". No player can hold it: the server
// reserves the nick, and no player's host is the server's name.
std::string RefereeSource(std::string_view refereeNick, std::string_view serverName);
// Whether a user prefix's nick, user and host are the referee's on the named server (false while the
// server's name is not known).
bool IsRefereeSource(std::string_view nick, std::string_view user, std::string_view host,
                     std::string_view refereeNick, std::string_view serverName);

} // namespace PT
