// What a chat server takes from the other servers of its network: a game text relayed into a game channel
// (ORBGMSG inside ENCAP), a player's result relayed to every server (ORBRESULT), a game opened on the server
// where a challenge was accepted (ORBGAME), and the person text a user of another server carries as
// metadata. The daemon's module hands them here.
#pragma once

#include <string>
#include <vector>

#include "servers/chat/chat_rules.h"

namespace orbsrv::chat {

// The referee's part of a game text that reached a channel, from a user of this server or relayed by
// another: a game piece in a game channel counts for the sender's account.
std::vector<SAction> RefereeOnGameText(CReferee& referee, const std::string& channel,
                                       const std::string& account, const std::string& text);
// A result (40-43) a player of this server sent into a game channel as a channel message, which reaches only
// the servers of the channel's members: it goes on to every server (ORBRESULT), so that every referee
// decides the game, the one that records it too, whoever left the channel first. 0 for any other text.
int32_t ResultToRelay(const std::string& channel, const std::string& text);
// A result another server relayed (its type as that server sent it), counted for the sender's account; a
// referee that also saw it as a channel message counts it once.
std::vector<SAction> RefereeOnRelayedResult(CReferee& referee, const std::string& channel,
                                            const std::string& account, const std::string& type);
// A game of the network: true when the referee now follows it, false for one it already follows or cannot
// open.
bool OpenLinkedGame(CReferee& referee, const std::string& channel, const std::string& red,
                    const std::string& blue);
// The person text the lobby shows of a user of another server: the text his server sent, or the text of the
// default statistics when it sent none.
std::string RemotePersonText(const std::string* sent, const std::string& defaultStats);

} // namespace orbsrv::chat
