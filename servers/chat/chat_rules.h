// The chat server's own rules, free of the daemon's headers so that they are tested and fuzzed on their own:
// the challenge registration (the server's half of the handshake), the reading of private-message texts
// (verbs, game-message pieces), who may send what (sender checks of the game), and the referee's state:
// the games it knows, the "ready" message when both players are in, the result it settles or disputes and
// the player who did not come back; and the limits on logins and launch-error reports. The module
// (m_orbhold.cpp) is the glue to the daemon. How a text is read (urgent words, verb, piece type, what only
// the referee sends) is the client's own reading, pombrel/ptwire, which the module builds in too.
#pragma once

#include <cstdint>
#include <ctime>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "pombrel/ptcommservice/scrambler.h"
#include "pombrel/ptwire/wire_rules.h"

namespace orbsrv::chat {

// The values both ends share (docs/transport.md); defaults from pombrel/ptdata/transport_defaults.h.
struct STransport {
    PT::SScramblerTables tables;
    std::string clientKey;
    std::string serverKey;
    char parseTestMarker = 'x';
    int parseTestStart = 48;
    std::string operatorPrefix; // the operator pattern up to its '*'
    std::string refereeNick;

    // The defaults; false with a reason when a value given in place of one cannot be used.
    static STransport Defaults();
    bool Set(const std::string& name, const std::string& value, std::string* why);
};

// The server's half of the registration: the NICK challenge gives the PING challenge and the key text.
struct SChallenge {
    std::string clientChallenge; // the client's 11 characters
    std::string keyText;         // at least 90 characters; the cipher key of PASS and of game messages
    std::string pingText;        // the PING argument
};
// False when the NICK challenge is not one of our clients' (wrong keys, wrong length).
bool MakeServerChallenge(const STransport& t, const std::string& sentChallenge, PT::CScramblerRandom& random,
                         SChallenge& out);
// The PONG argument proves the client: it is the key text enciphered with the client key.
bool CheckPong(const STransport& t, const std::string& keyText, const std::string& pongText);
// The password from the PASS argument; false when it cannot be one.
bool DecodePassword(const STransport& t, const std::string& keyText, const std::string& passText,
                    std::string& password);

// A player's nick: a login (letters, digits, '_', '-', a letter first, at most 30) that is not reserved.
bool IsPlayerNick(const STransport& t, const std::string& nick);
// Nicks of the operator pattern, in any letter case, are the server's.
bool IsReservedNick(const STransport& t, const std::string& nick);

// Enciphers or deciphers a game-message text with a key text; false when the key is unusable or the text
// is not one line of alphabet characters.
bool Encipher(const STransport& t, const std::string& keyText, std::string& text);
bool Decipher(const STransport& t, const std::string& keyText, std::string& text);
// A GMSG text: its urgent words stay plain, the body after them is enciphered. The text comes back with the
// urgent words as PT::SplitUrgentWords gives them.
bool EncipherGameText(const STransport& t, const std::string& keyText, std::string& text);
bool DecipherGameText(const STransport& t, const std::string& keyText, std::string& text);

// A private-message text read as the client reads it: leading urgent words, then the body, its verb and,
// for the verb "G", the piece type.
struct SPrivText {
    bool urgent = false;
    std::string body; // after the urgent words
    std::string verb;
    int32_t pieceType = -1; // for the verb "G": the type in its header, -1 when it has none
    std::string payload;    // after the verb and its '_', as sent (chat-escaped for the lobby's verbs)
    // Only the server's referee sends it: a server-only verb or a game piece of a referee's type.
    bool RefereeOnly() const { return PT::IsRefereeOnlyText(body); }
};
SPrivText ReadPrivText(const std::string& text);

// A name the daemon takes for a channel ('#'), not a nick. Only a channel is asked whether it is a game's
// (PT::IsGameChannelName, the client's own rule).
inline bool IsChannelName(const std::string& name) {
    return !name.empty() && name[0] == '#';
}

// The text of a referee's game message: one piece, numbered 0 so that the players' own numbering and
// acknowledgements are not disturbed.
std::string RefereePiece(int32_t type, const std::vector<std::string>& lines = {});

// What the referee asks the module to do.
struct SAction {
    std::string channel;
    std::string toNick; // empty: every member of the channel
    std::string text;   // the private-message text
};

class CReferee {
public:
    struct SGame {
        std::string channel;
        std::string players[2]; // red, blue
        bool readySent = false;
        int32_t results[2] = {0, 0}; // 0 none, else 40-43
        bool decided = false;        // 60 or 61 sent
        bool present[2] = {false, false};
        time_t lostAt[2] = {0, 0}; // when a player left without the game being decided
        time_t emptySince = 0;     // since when neither player is in (seen by the tick)
    };

    explicit CReferee(int graceSeconds = 120) : m_graceSeconds(graceSeconds) {}
    void SetGrace(int seconds) { m_graceSeconds = seconds; }
    // A game neither player has been in for this long is closed: no client takes up a game that old.
    void SetAbandonAfter(int seconds) { m_abandonSeconds = seconds; }

    // A game of two players in a channel (the lobby's PLAY makes one; the operator too). False for a bad
    // channel or nick, or the same player twice.
    bool OpenGame(const std::string& channel, const std::string& red, const std::string& blue);
    // A game kept from before a restart, with nobody in it yet. In a game under way each player is lost
    // from now on, unless he was lost earlier: his time is kept. False for what OpenGame refuses, a result
    // that is none of the results, or a game it knows already.
    bool RestoreGame(const SGame& kept, time_t now);
    void CloseGame(const std::string& channel);
    const SGame* Find(const std::string& channel) const;
    // 0 red, 1 blue, -1 not a player of the game (or no game).
    int PlayerIndex(const std::string& channel, const std::string& nick) const;

    // "ready" to the channel when both players are in for the first time; to a player alone who comes back
    // while the game is undecided.
    std::vector<SAction> OnJoin(const std::string& channel, const std::string& nick);
    std::vector<SAction> OnLeave(const std::string& channel, const std::string& nick, time_t now);
    // A game message a player sent to the game channel.
    std::vector<SAction> OnGameMessage(const std::string& channel, const std::string& nick, int32_t type);
    // Players who stayed away past the grace: 70 to the one who stayed. Games left empty too long close.
    std::vector<SAction> OnTick(time_t now);

    size_t GameCount() const { return m_games.size(); }
    // A game decided for the players' records: by results that agree (60), or by a player who stayed away
    // past the grace (70, absent his index). A disputed result (61) decides nothing to record.
    struct SDecided {
        std::string channel;
        std::string players[2]; // red, blue
        int32_t results[2] = {0, 0};
        int absent = -1;
    };
    // The games decided since the last call, in the order they were.
    std::vector<SDecided> TakeDecided();
    // The channels (lower case) of the games whose kept part (all but who is present) changed since the
    // last call, closed games among them, so that only those are written where a restart finds them.
    std::vector<std::string> TakeChanged();

private:
    SGame* Find_(const std::string& channel);
    void Changed_(const SGame& game);

    int m_graceSeconds;
    int m_abandonSeconds = 3600;
    std::map<std::string, SGame> m_games; // by channel, lower case
    std::set<std::string> m_changed;
    std::vector<SDecided> m_decided;
};

// ---- the lobby ----

// A realm: a channel of the lobby, listed with its topic "title~description~K,map,low,high".
struct SRealm {
    std::string channel;
    std::string title;
    std::string description;
    char kind = 'N';  // a game kind letter of "UNCBT"
    int32_t map = -1; // -1 (any) to 6
    int32_t low = 0;  // the client versions admitted, inclusive
    int32_t high = 0;
};
// One line of the realm file: channel, title, description, kind, map, low and high version, separated by
// tabs. False, with the reason, for a line that is not one.
bool ReadRealmLine(const std::string& line, SRealm& out, std::string* why);
// A whole realm file: empty lines and lines beginning with ';' are skipped. False, with the line's number
// and reason, at the first bad line or a repeated channel.
bool ReadRealms(std::istream& in, std::vector<SRealm>& out, std::string* why);
std::string RealmTopic(const SRealm& realm);

// The text the lobby attaches to a user on JOIN and WHO: "badge,statistics,brag", the brag chat-escaped.
std::string PersonText(uint32_t badge, const std::string& stats, const std::string& brag);
// The verbs of the lobby's private messages.
std::string PlayText(const std::string& recipient, const std::string& opponent, const std::string& host,
                     int port, const std::string& channel, bool red);
std::string TimeoutText(const std::string& challenger, const std::string& challenged);
// A notice the client reads: its text escaped, then '*' and the kind (0 line, 1 box, 2 box and leave the
// lobby, 3 box and quit).
std::string NoticeText(const std::string& text, int kind);
extern const char kRestartNoticeText[];
// The payload of a lobby verb as the client wrote it.
std::string ChatPayload(const SPrivText& priv);
// What the server's log keeps of a report a client sent to the launch-error channel (a handshake that did
// not complete): the sender and the text, control characters shown as '?', the text cut after
// kLaunchErrorLogLimit characters.
constexpr size_t kLaunchErrorLogLimit = 400;
std::string LaunchErrorLogLine(const std::string& nick, const std::string& text);
// The first word of an acceptance: the challenger it answers.
std::string AcceptedChallenger(const SPrivText& priv);
// Whether an acceptance starts a ranked game: it names the ranked kind ("C", its third word) in the realm
// it names (its second word), and that realm's games may be ranked: a realm of ranked games, or one of any
// game when both players are rated. Null realm: none of the server's.
bool AcceptsRankedGame(const SPrivText& priv, const SRealm* realm, bool bothRated);
// The realm channel an acceptance names ("#" and its second word).
std::string AcceptedRealm(const SPrivText& priv);
// The statistics flags that give a player the rights of the lobby's privileged commands.
constexpr int32_t kPrivilegedFlags = 2 | 8;
// Whether a '#' command relayed to the product channel may pass from a player with these statistics
// flags: talking into a channel needs the privileged flags. False with the reason otherwise.
bool MayRelayCommand(const SPrivText& priv, int32_t flags, std::string* why);

// The challenges the server relayed and not yet answered: one open offer per challenger, answered by an
// acceptance from the challenged, ended by a decline or a withdrawal, or timed out.
class CChallengeBook {
public:
    struct SOffer {
        std::string from;
        std::string to;
        time_t at = 0;
    };

    explicit CChallengeBook(int timeoutSeconds = 90) : m_timeoutSeconds(timeoutSeconds) {}
    void SetTimeout(int seconds) { m_timeoutSeconds = seconds; }

    // A challenge or counter-challenge: replaces the sender's offer and answers the other's to him.
    void Offer(const std::string& from, const std::string& to, time_t now);
    // An acceptance from `from` of the challenger's offer: true, and the offer is gone, when it answers one.
    bool Accept(const std::string& from, const std::string& challenger);
    // A decline or a withdrawal between the two: their offers are gone.
    void End(const std::string& first, const std::string& second);
    // A player left: his offers and the offers to him are gone.
    void Forget(const std::string& nick);
    // Offers left unanswered past the timeout, removed.
    std::vector<SOffer> Expired(time_t now);
    size_t Count() const { return m_offers.size(); }

private:
    int m_timeoutSeconds;
    std::map<std::string, SOffer> m_offers; // by challenger, lower case
};

// Failed logins slow the next ones, per address and per account: after `freeFailures` failures each further
// attempt waits 1, 2, 4 ... seconds after the last failure, at most `maxDelaySeconds`, so that a player is
// never locked out for long whatever others try with his login. A record goes after `forgetSeconds` without
// a failure, or when the map is full the oldest goes; a success forgets the account's failures (not the
// address's: an attacker's own good login must not wipe its guesses). Times in milliseconds.
class CLoginThrottle {
public:
    struct SSettings {
        int freeFailures = 3;
        int maxDelaySeconds = 16;
        int forgetSeconds = 900;
        size_t maxRecords = 10000;
    };

    void Set(const SSettings& settings) { m_settings = settings; }
    // When an attempt from the address for the account may be checked: now, or later.
    int64_t NotBefore(const std::string& address, const std::string& account, int64_t now) const;
    // A wrong password (the account) or an unknown login (no account: the address alone).
    void Failed(const std::string& address, const std::string& account, int64_t now);
    void Succeeded(const std::string& account);
    void Forget(int64_t now);
    // The wait after this many failures in a row.
    int64_t DelayMs(int failures) const;
    size_t RecordCount() const { return m_addresses.size() + m_accounts.size(); }

private:
    struct SRecord {
        int failures = 0;
        int64_t lastFailure = 0;
    };
    void Fail_(std::map<std::string, SRecord>& records, const std::string& key, int64_t now);
    int64_t NotBefore_(const std::map<std::string, SRecord>& records, const std::string& key) const;

    SSettings m_settings;
    std::map<std::string, SRecord> m_addresses;
    std::map<std::string, SRecord> m_accounts; // lower case
};

// So many events at once per key, then one more each `refillMs` (a token bucket); full buckets are forgotten.
class CRateLimit {
public:
    CRateLimit(int burst, int64_t refillMs) : m_burst(burst), m_refillMs(refillMs) {}
    // False when the key has used its events; true, and one is used, otherwise.
    bool Take(const std::string& key, int64_t now);
    void Forget(int64_t now);
    size_t KeyCount() const { return m_credit.size(); }

private:
    struct SCredit {
        int64_t credit; // milliseconds of refill, at most burst * refillMs
        int64_t at;
    };
    int m_burst;
    int64_t m_refillMs;
    std::map<std::string, SCredit> m_credit;
};

// A channel or nick key: the name folded as the daemon folds names (PT::FoldName), so that every rule
// finds what the daemon finds under any spelling of the name.
std::string Lower(const std::string& text);

} // namespace orbsrv::chat
