// The group and minion queries that the board's entities ask themselves (the facades offer them to the
// spells and services as well, beside the queries of their own).
#pragma once

#include "kestrane/spells/_interface/game_fwd.h"

// A minion of the group is alive; false for a null group.
bool GroupHasLivingMinion(const CGroup* group);
// The group's square lists the group.
bool GroupIsOnSquare(const CGroup* group);
bool MinionGroupIsOnSquare(const YDCreature* minion);
// One of the three players lists the group among its groups.
bool GroupHasOwner(const CGroup* group);
bool GroupHasNoOwner(const CGroup* group);
bool IsMinionAlive(const YDCreature* minion);
// The minion's type (after event 57) shifted left by 12: 0x1000 swordsman, 0x2000 archer, 0x3000 ziggy,
// 0x4000 monster.
int GetMinionClassCode(YDCreature* minion);
// The class code shares a bit with the class mask and the minion's house (a monster's by its number, a
// recruit's by its bit) with the house mask (4095 any house).
bool MinionIsKind(YDCreature* minion, int houseMask, int classMask);
// Repaints one square; the board view draws the cells behind it too. Nothing for null.
void RedrawSquare(CSquare* square);
// Both groups' first minions carry the marker helper that lets monster groups merge.
bool GroupsShareJoinHelper(const CGroup* a, const CGroup* b);
// An empty group leaves its square, the kernel forgets it and its controller keeps it among the dead groups
// of the turn; a group that still has minions is only redrawn.
void RemoveGroupIfEmpty(CGroup* group);
// Every player forgets the group, the player (when given) lists it, its sprite is redrawn.
void GiveGroupToPlayer(CGroup* group, CPlayer* player);
// A neutral recruit that became the head of its group with another house than the old head's: the group's
// sprite takes the new house; true when it did.
bool ReskinNeutralRecruit(YDCreature* minion, int oldHouse);
