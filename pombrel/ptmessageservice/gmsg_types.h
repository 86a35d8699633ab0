// Game-message types the transport must know: which are in-game (numbered, kept and acknowledged), and the
// names of the sides a message comes from. The numbers themselves, and which only the server's referee
// sends, are the table of pombrel/ptwire/game_messages.h.
#pragma once

#include <cstdint>
#include <string>

#include "pombrel/ptwire/game_messages.h"

namespace PT {

// The table's in-game types (4, 20-25, 40-43, 50-52, 60, 61, 70, 80). Any type the program does not know
// counts as in-game (and is reported).
bool IsInGameMsgType(int32_t type);
// "broadcast", "local", "remote" for the sides -2, -1, 0.
const std::string& SideName(int side);

} // namespace PT
