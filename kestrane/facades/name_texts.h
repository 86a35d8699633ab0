// The names and texts the cards show of spells, minions and groups, a minion's base hit points, and the hand
// over of a group to another player.
#pragma once

#include <string>

#include "kestrane/spells/_interface/game_fwd.h"

// The spell's name; empty for null.
std::string SpellNameString(const CSpell* spell);
// The name of the first forced spell on the target of the spell and target types with a name.
std::string SpellNameOfKind(const CSpellTarget* target, int spellType, int targetType);
// The first hero name a spell on the target supplies.
std::string FirstHeroName(const CSpellTarget* target);
// The remaining turns of the target's first spell other than the nation ability, when it is a forced,
// not infectious spell of type 4; else 0.
int RemainingTurnsOf(const CSpellTarget* target);
// Ids whose sprite copies another's (only 565).
bool IsSpriteCopyKind(int id);
// New base maximum hit points with the same wounds; the wounds.
int SetMinionBaseHp(YDCreature* minion, int hitPoints);
// Exactly one of minion and group: the group goes to the player (default: the minion's controller) unless
// it has no owner or the player lists it already. A group under the player's orders first plans its step
// again by its last delta.
bool TransferMinionOwnership(YDCreature* minion, CGroup* group, CPlayer* player);

// The minion's attack text with its armour ("3,2/4"); empty for null.
std::string AttackSummaryText(YDCreature* minion);
