// Game-message types the transport must know: which are in-game (numbered, kept and acknowledged), which
// only the server's referee may send, and the names of the sides a message comes from.
#pragma once

#include <cstdint>
#include <string>

namespace PT {

enum EnumMsgType : int32_t {
    kMsgNone = 0,
    kMsgChatRelay = 4,
    kMsgRedInit = 7,
    kMsgBlueInit = 8,
    kMsgScry = 11,
    kMsgOrders = 20,
    kMsgChecksum = 22,
    kMsgReady = 30,
    kMsgVictory = 40,
    kMsgDefeat = 41,
    kMsgConcede = 42,
    kMsgDraw = 43,
    kMsgOfferDraw = 50,
    kMsgAcceptDraw = 51,
    kMsgRefuseDraw = 52,
    kMsgResultValid = 60,
    kMsgResultDisputed = 61,
    kMsgOpponentDisconnected = 70,
    kMsgRuleViolation = 80,
    kMsgOpponentLost = 990,
    kMsgWaitExpired = 991,
    kMsgReconnected = 992,
    kMsgResumed = 993,
    kMsgResumeDone = 994,
    kMsgGameOver = 995,
    kMsgUnused998 = 998,
};

// 4, 20-25, 40-43, 50-52, 60, 61, 70, 80. Any type the program does not know counts as in-game (and is
// reported).
bool IsInGameMsgType(int32_t type);
// 30, 60, 61, 70 and 80: only the server's referee sends them.
bool IsServerMsgType(int32_t type);
// "broadcast", "local", "remote" for the sides -2, -1, 0.
const std::string& SideName(int side);

} // namespace PT
