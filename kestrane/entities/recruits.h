// Recruits: the minions players train in their keeps and towns and that many spells add to the board.
// Their stats follow from their recruit type alone (the recruit stat table of critter_stats.h); their house
// bit comes from whoever creates them. CreateRecruit is the one way a new recruit reaches the board.
#pragma once

#include "kestrane/entities/critter_stats.h"
#include "kestrane/spells/_interface/game_fwd.h"
#include "orbhold/selements/spell_ids.h"

// The base entry plus the bonus of each of the bits 1, 2 and 4 of the type, in that order; then the house.
CritterStats MakeRecruitStats(int recruitType, int houseBit);
const CritterStats& GetRecruitBaseStats();
// The stat change a beast-spirit card applies to the minion it transforms; the zero change for any other id.
const CritterStats& GetFormStats(EnumSpellId spellId);

// A minion of the recruit type that belongs to no group: 1 and 8 a warrior, 2 an archer, 3 an archer of type
// 3; any other type is reported and made a warrior.
YDCreature* CreateRecruitMinion(CPlayer* owner, int recruitType, int houseBit);

// Puts a new recruit on the board. Without an owner the neutral player's; without a group the square's
// group, else a new one of the owner founded there; with a group its controller owns the recruit.
// Position -1 appends with the join event and the group's checks; any other inserts there unchecked. A novice
// (type 8) joins nothing. Null when the join was refused or the recruit came to life dead.
YDCreature* CreateRecruit(CGameContext& game, CPlayer* owner, CSquare* square, int recruitType, int houseBit,
                          CGroup* group, int position);
