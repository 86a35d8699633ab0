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

bool OpenLinkedGame(CReferee& referee, const std::string& channel, const std::string& red,
                    const std::string& blue) {
    return referee.Find(channel) == nullptr && referee.OpenGame(channel, red, blue);
}

std::string RemotePersonText(const std::string* sent, const std::string& defaultStats) {
    if (sent != nullptr && !sent->empty())
        return *sent;
    return PersonText(0, defaultStats, std::string());
}

} // namespace orbsrv::chat
