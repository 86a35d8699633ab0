// Minions leaving, joining and changing groups, and the news of a minion that joined or left a group during
// a battle.
#pragma once

#include "kestrane/spells/_interface/game_fwd.h"

// Group-mother spells update their children; group spells whose mother is gone or sits on another minion
// are dispelled from the minion.
void DetachSpellsOnLeave(YDCreature* minion);
// Takes the minion out of its group (the speaking spell announces a minion that died while leaving); the old
// group. position (when given) receives the minion's former place.
CGroup* LeaveGroup(YDCreature* minion, CSpell* speaker, int* position);
// A living minion joins at the position (-1 at the end) under the group's controller; false for a dead one.
bool JoinGroup(YDCreature* minion, CGroup* group, int position);
// The minion alone in a new group of the old group's controller on the same square; null when it died.
CGroup* SplitMinionFromGroup(YDCreature* minion, CSpell* speaker);
// The two minions change groups, each taking the other's place where both groups keep a minion.
void ExchangeMinions(YDCreature* first, YDCreature* second, CSpell* speaker);
// During a battle: a minion that left both sides hears that the combat ended for it; a side that gained one
// is redrawn. Then the group walks under way are told of it. How many walks looked again.
int RegisterNewMinion(YDCreature* minion);
