/*
 * Turns text from players and other servers into referee calls; it keeps no state, so recognising
 * a repeated result is left to the CReferee passed in.
 */
#include "servers/chat/link_messages.h"

#include "pombrel/ptwire/wire_rules.h"

namespace orbsrv::chat {

std::vector<SAction> RefereeOnGameText(CReferee& referee, const std::string& channel,
                                       const std::string& account, const std::string& text) {
    const SPrivText priv = ReadPrivText(text);
    if (priv.verb == "G" && PT::IsGameChannelName(channel))
        return referee.OnGameMessage(channel, account, priv.pieceType);
    return {};
}

int32_t ResultToRelay(const std::string& channel, const std::string& text) {
    if (!IsChannelName(channel) || !PT::IsGameChannelName(channel))
        return 0;
    const SPrivText priv = ReadPrivText(text);
    // The type must lie between kMsgVictory and kMsgDraw inclusive: G_43 returns 43, while G_50
    // returns 0.
    return priv.verb == "G" && priv.pieceType >= kMsgVictory && priv.pieceType <= kMsgDraw ? priv.pieceType
                                                                                           : 0;
}

std::vector<SAction> RefereeOnRelayedResult(CReferee& referee, const std::string& channel,
                                            const std::string& account, const std::string& type) {
    // Only what ResultToRelay sends: two digits.
    if (type.size() != 2 || type[0] < '0' || type[0] > '9' || type[1] < '0' || type[1] > '9' ||
        !PT::IsGameChannelName(channel))
        return {};
    // "42" becomes 4 * 10 + 2 = 42. The digits are not limited to results, so "60" also reaches
    // the referee, which has to ignore it.
    return referee.OnGameMessage(channel, account, (type[0] - '0') * 10 + (type[1] - '0'));
}

bool OpenLinkedGame(CReferee& referee, const std::string& channel, const std::string& red,
                    const std::string& blue) {
    // Looking first means a repeated announcement never reaches OpenGame, leaving the followed
    // game as it is.
    return referee.Find(channel) == nullptr && referee.OpenGame(channel, red, blue);
}

std::string RemotePersonText(const std::string* sent, const std::string& defaultStats) {
    if (sent != nullptr && !sent->empty())
        return *sent;
    // A null pointer and an empty text both end here.
    return PersonText(0, defaultStats, std::string());
}

} // namespace orbsrv::chat
