// A game between two clients as one client's log holds it, read back so that the client can take the game
// up again after it stopped in the middle of it (the program was closed or killed): the session's record,
// the deck the client was dealt, and every game piece of the game channel, ours and the opponent's,
// unscrambled, each once, in the order the log has them, with the messages they make up.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "kestrane/services/order_replay.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "pombrel/ptcommservice/irc_private.h"
#include "pombrel/ptlog/logrecord.h"
#include "pombrel/pttext/stringlist.h"

struct SLoggedPiece {
    bool own = false;
    // Our login for our own pieces, the opponent's nick for its.
    std::string sender;
    // As it went: the channel, the urgent marker, the verb "G" and the piece's text, scrambled or not.
    PT::CIrcPrivData record{std::string(), std::string(), std::string(), std::string(), 0};
    // On the first piece of our orders: the records of our casts and uncasts the log has between our
    // previous orders and this piece, as they stand.
    std::vector<PT::SLioText> casts;
};

struct SLoggedMessage {
    YDStringList message;
    // -1 ours, 0 the opponent's.
    int side = 0;
    // Our orders: the hand slots of the cards they cast and of the card dropped into the whirlpool.
    SHandSlots hand;
};

struct SGameLog {
    // A log longer than this many game pieces is not taken up again.
    static constexpr size_t kMaxPieces = 400000;

    std::string path;
    bool hasSession = false;
    MV::SServerPlayData session;
    // The challenge's record as the log holds it ("" without one).
    std::string challengeText;
    // The local deck as the game dealt it: the last deck record before the first turn's orders.
    std::string deckText;
    std::vector<SLoggedPiece> pieces;
    std::vector<SLoggedMessage> messages;
    // The inits of the handshake (type 0 when the log has none).
    YDStringList redInit;
    YDStringList blueInit;
    // The game ended in the log: a result of ours, the opponent's concession, the referee's verdict, or the
    // server's refusal of the game channel (it knew the game no longer).
    bool over = false;
    bool tooLong = false;

    // Why the game of this launch cannot be taken up again from this log; "" when it can.
    std::string Unusable(const MV::SServerPlayData& launch) const;
};

SGameLog ReadGameLog(const std::string& path);
// The same game: players, sides, server and game channel (names and channel without regard to case).
bool IsSameGame(const MV::SServerPlayData& a, const MV::SServerPlayData& b);
// The newest log file in the folder whose session is the launch's game, other than `exclude` (the log being
// written now); "" when there is none. A log's session is its first record.
std::string FindGameLog(const std::string& folder, const MV::SServerPlayData& launch,
                        const std::string& exclude);
// The log of the game against another client that a stopped client of this login left unfinished: the
// newest log in the folder (other than `exclude`) of a game of the login, written within the window before
// now, when its game can be taken up again; "" otherwise (a later game was played, or that one ended).
std::string FindUnfinishedGame(const std::string& folder, const std::string& login,
                               std::chrono::seconds window, const std::string& exclude);
