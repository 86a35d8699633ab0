// The chat server's own rules, free of the daemon's headers so that they are tested and fuzzed on their own:
// the challenge registration (the server's half of the handshake), the reading of private-message texts
// (verbs, game-message pieces), who may send what (sender checks of the game), and the referee's state:
// the games it knows, the "ready" message when both players are in, the result it settles or disputes and
// the player who did not come back. The module (m_orbhold.cpp) is the glue to the daemon.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "pombrel/ptcommservice/scrambler.h"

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
bool IsReservedNick(const STransport& t, const std::string& nick);

// Enciphers or deciphers a game-message text with a key text; false when the key is unusable or the text
// is not one line of alphabet characters.
bool Encipher(const STransport& t, const std::string& keyText, std::string& text);
bool Decipher(const STransport& t, const std::string& keyText, std::string& text);

// A private-message text: leading URGENT words, then the verb (its first word; '_' and blank separate).
struct SPrivText {
    bool urgent = false;
    std::string verb;
    int32_t pieceType = -1; // for the verb "G": the type in its header, -1 when it has none
};
SPrivText ReadPrivText(const std::string& text);

bool IsGameChannel(const std::string& channel);
// Game messages only the referee sends (30, 60, 61, 70, 80).
bool IsServerMsgType(int32_t type);
// Verbs only the server sends (PLAY, TIMEOUT, RESTART, KILL).
bool IsServerOnlyVerb(const std::string& verb);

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
    };

    explicit CReferee(int graceSeconds = 120) : m_graceSeconds(graceSeconds) {}
    void SetGrace(int seconds) { m_graceSeconds = seconds; }

    // A game of two players in a channel (the lobby's PLAY makes one; the operator too). False for a bad
    // channel or nick, or the same player twice.
    bool OpenGame(const std::string& channel, const std::string& red, const std::string& blue);
    void CloseGame(const std::string& channel);
    const SGame* Find(const std::string& channel) const;
    // 0 red, 1 blue, -1 not a player of the game (or no game).
    int PlayerIndex(const std::string& channel, const std::string& nick) const;

    std::vector<SAction> OnJoin(const std::string& channel, const std::string& nick);
    std::vector<SAction> OnLeave(const std::string& channel, const std::string& nick, time_t now);
    // A game message a player sent to the game channel.
    std::vector<SAction> OnGameMessage(const std::string& channel, const std::string& nick, int32_t type);
    // Players who stayed away past the grace: 70 to the one who stayed.
    std::vector<SAction> OnTick(time_t now);

    size_t GameCount() const { return m_games.size(); }

private:
    SGame* Find_(const std::string& channel);

    int m_graceSeconds;
    std::map<std::string, SGame> m_games; // by channel, lower case
};

// Lower case of ASCII letters (channel and nick keys).
std::string Lower(const std::string& text);

} // namespace orbsrv::chat
