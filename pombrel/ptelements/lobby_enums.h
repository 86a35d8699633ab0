// The lobby's small enumerations, with the names and code letters they travel as in server texts, the
// log and the screen. A value outside a table throws std::out_of_range; an unknown text gives the
// documented default. The option names live with the settings (ptdata/registry.h), the connection
// states with the chat socket and the game-message kinds with the message service.
#pragma once

#include <string>

namespace PT {

enum EnumGameKind : int { kGameNone = 0, kGameUnranked = 1, kGameRanked = 2, kGameAny = 3, kGameTrading = 4 };
enum EnumMapKind : int { kNoMap = -1, kMapRandom = 6 };
enum EnumStateKind : int { kStateJoin = 0, kStateWelcome = 1, kStateChange = 2 };

const std::string& GameKindName(int kind);
const std::string& GameKindShortName(int kind);
// The sentence about unranked players when the effective kind is unranked, else the kind's long name.
const std::string& GameKindText(int kind, int effectiveKind);
char GameKindCode(int kind);
// 1 (unranked) for any character that is not one of "UNCBT".
int GameKindFromCode(char letter);
// Any game is played unranked; every other kind stays.
int ConcreteGameKind(int kind);

const std::string& MapKindName(int mapKind);
// -1 for a text not in the table (exact comparison).
int MapKindFromName(const std::string& name);

const std::string& StateKindName(int kind);
int StateKindFromName(const std::string& name);

} // namespace PT
