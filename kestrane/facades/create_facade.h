// Creating groups and recruits for the cards and services.
#pragma once

#include "kestrane/spells/_interface/game_fwd.h"

// A new group of the player (owner and controller) on the square.
CGroup* CreateGroup(CPlayer* player, CSquare* square);
// A recruit of the class code (0x1000 swordsman, 0x2000 archer, 0x3000 ziggy) and house bit for the group's
// controller, into the group (square: where it is created; null: none).
YDCreature* CreateRecruitInGroup(CGroup* group, CSquare* square, int houseBit, int classCode, int extra);
// The same on the group's square, appended, while the group has room and its spells let a recruit join;
// null otherwise.
YDCreature* CreateRecruitInGroupIfRoom(CGroup* group, int houseBit, int classCode);
// Dispels the target's nation ability; whether it had one.
bool RemoveNationAbility(CSpellTarget* target);
