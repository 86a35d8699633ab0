// Creating groups and recruits for the cards and services.
#pragma once

#include <utility>

#include "kestrane/spells/_interface/game_fwd.h"

// A new group of the player (owner and controller) on the square.
CGroup* CreateGroup(CPlayer* player, CSquare* square);
// A recruit of the class code (0x1000 swordsman, 0x2000 archer, 0x3000 ziggy) and house bit for the group's
// controller, into the group (square: where it is created; null: none).
YDCreature* CreateRecruitInGroup(CGroup* group, CSquare* square, int houseBit, int classCode, int extra);
// Dispels the target's nation ability; whether it had one.
bool RemoveNationAbility(CSpellTarget* target);

// Whether a monster of the id may join the group for the player: yes for no group; else the group must be
// the player's, led by a monster of the same id, with room.
bool GroupAcceptsMonster(const CGroup* group, const CPlayer* player, int monsterId);
// The spell that summons for the spell's controller: the helper (with the spell as its source) when a helper
// id is given, else a spell of the id without source.
std::pair<CSpell*, CSpell*> MakeSummonSpell(CSpell* spell, int spellId, int helperId);
