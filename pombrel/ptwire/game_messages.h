// Every game message of the chat dialect on one line: its number, its name, whether it is in-game
// (numbered, kept, acknowledged and sent again after a return) and whether only the server's referee sends
// it. The client's transport and the chat server both read this table; a number appears nowhere else.
#pragma once

#include <cstdint>

// X(name, number, in-game, referee-only)
#define ORB_GAME_MESSAGES(X)                                                                                 \
    X(kMsgNone, 0, false, false)                                                                             \
    X(kMsgRelayedCommand, 4, true, false)                                                                    \
    X(kMsgRedInit, 7, false, false)                                                                          \
    X(kMsgBlueInit, 8, false, false)                                                                         \
    X(kMsgScry, 11, false, false)                                                                            \
    X(kMsgGameOrders, 20, true, false)                                                                       \
    X(kMsgTurn21, 21, true, false) /* in the turn range; the game sends nothing of this number */            \
    X(kMsgChecksum, 22, true, false)                                                                         \
    X(kMsgAtL, 23, true, false)                                                                              \
    X(kMsgAtM, 24, true, false)                                                                              \
    X(kMsgClock, 25, true, false)                                                                            \
    X(kMsgReady, 30, false, true)                                                                            \
    X(kMsgVictory, 40, true, false)                                                                          \
    X(kMsgDefeat, 41, true, false)                                                                           \
    X(kMsgConcede, 42, true, false)                                                                          \
    X(kMsgDraw, 43, true, false)                                                                             \
    X(kMsgOfferDraw, 50, true, false)                                                                        \
    X(kMsgAcceptDraw, 51, true, false)                                                                       \
    X(kMsgRefuseDraw, 52, true, false)                                                                       \
    X(kMsgResultValid, 60, true, true)                                                                       \
    X(kMsgResultDisputed, 61, true, true)                                                                    \
    X(kMsgOpponentDisconnected, 70, true, true)                                                              \
    X(kMsgRuleViolation, 80, true, true)                                                                     \
    X(kMsgOpponentLost, 990, false, false)                                                                   \
    X(kMsgWaitExpired, 991, false, false)                                                                    \
    X(kMsgReconnected, 992, false, false)                                                                    \
    X(kMsgResumed, 993, false, false)                                                                        \
    X(kMsgResumeDone, 994, false, false)                                                                     \
    X(kMsgGameOver, 995, false, false)                                                                       \
    X(kMsgUnused998, 998, false, false)

enum EnumMsgType : int32_t {
#define ORB_GAME_MESSAGE_ENUM(name, number, inGame, refereeOnly) name = number,
    ORB_GAME_MESSAGES(ORB_GAME_MESSAGE_ENUM)
#undef ORB_GAME_MESSAGE_ENUM
};

namespace PT {

struct SGameMsgKind {
    int32_t number;
    const char* name;
    bool inGame;
    bool refereeOnly;
};

inline constexpr SGameMsgKind kGameMsgKinds[] = {
#define ORB_GAME_MESSAGE_KIND(name, number, inGame, refereeOnly) {number, #name, inGame, refereeOnly},
    ORB_GAME_MESSAGES(ORB_GAME_MESSAGE_KIND)
#undef ORB_GAME_MESSAGE_KIND
};

// The table's row of a number; null for a number the dialect does not know.
constexpr const SGameMsgKind* FindGameMsgKind(int32_t number) {
    for (const SGameMsgKind& kind : kGameMsgKinds)
        if (kind.number == number)
            return &kind;
    return nullptr;
}

// Only the server's referee sends it (an unknown number is not the referee's).
constexpr bool IsRefereeMsgType(int32_t number) {
    for (const SGameMsgKind& kind : kGameMsgKinds)
        if (kind.number == number)
            return kind.refereeOnly;
    return false;
}

} // namespace PT
