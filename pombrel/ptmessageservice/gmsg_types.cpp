#include "pombrel/ptmessageservice/gmsg_types.h"

#include "pombrel/ptlog/assertion.h"

namespace PT {

bool IsInGameMsgType(int32_t type) {
    if (type == 4 || (type >= 20 && type <= 25) || (type >= 40 && type <= 43) || (type >= 50 && type <= 52) ||
        type == 60 || type == 61 || type == 70 || type == 80)
        return true;
    if (type == 0 || type == 7 || type == 8 || type == 11 || type == 30 || (type >= 990 && type <= 995) ||
        type == 998)
        return false;
    PT_FAIL("IsInGameMsgType: unknown message type");
    return true;
}

bool IsServerMsgType(int32_t type) {
    return type == kMsgReady || type == kMsgResultValid || type == kMsgResultDisputed ||
           type == kMsgOpponentDisconnected || type == kMsgRuleViolation;
}

const std::string& SideName(int side) {
    static const std::string names[] = {"broadcast", "local", "remote"};
    static const std::string unknown = "unknown";
    return side >= -2 && side <= 0 ? names[side + 2] : unknown;
}

} // namespace PT
