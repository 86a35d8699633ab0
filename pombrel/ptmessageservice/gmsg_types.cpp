/*
 * Looks types up in the shared table and sides in a fixed list, with a fallback for values they do
 * not hold.
 */
#include "pombrel/ptmessageservice/gmsg_types.h"

#include "pombrel/ptlog/assertion.h"

namespace PT {

bool IsInGameMsgType(int32_t type) {
    if (const SGameMsgKind* kind = FindGameMsgKind(type))
        return kind->inGame;
    PT_FAIL("IsInGameMsgType: unknown message type");
    return true;
}

const std::string& SideName(int side) {
    static const std::string names[] = {"broadcast", "local", "remote"};
    static const std::string unknown = "unknown";
    // Side -2 becomes index 0 and side 0 index 2.
    return side >= -2 && side <= 0 ? names[side + 2] : unknown;
}

} // namespace PT
