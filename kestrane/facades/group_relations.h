// How groups on one square rank, whether groups may join or must fight, and healing and damage over groups.
#pragma once

#include <utility>

#include "kestrane/spells/_interface/game_fwd.h"
#include "yd/ydnode/ydnode.h"

// The position (from 0) of the group in the list; -1 when absent.
int IndexInGroupList(const YDNode<CGroup>* list, const CGroup* group);
// The position (from 0) in its square's group list; -1 when absent.
int GroupIndexOnSquare(const CGroup* group);
// Positive when the first ranks higher: a stationary group above a moving one, two stationary ones by their
// place on the square, then the edge holder's group, then the bigger one; a null group ranks below any.
int CompareGroups(const CGroup* first, const CGroup* second);
// The two highest-ranking groups of a square's list.
std::pair<CGroup*, CGroup*> TopTwoGroups(const YDNode<CGroup>* groups);
// A recruit group, or one whose first minion carries the merge marker.
bool GroupMayJoinOthers(const CGroup* group);
bool CanGroupsJoin(CGroup* first, CGroup* second);
bool SameControllerCanJoin(CGroup* first, CGroup* second);
// The groups' order keys compared: side letter, then number.
bool GroupKeyLess(const CGroup* first, const CGroup* second);
bool HostileAndOrdered(const CGroup* first, const CGroup* second);
CSquare* GroupSquare(const CGroup* group);
CSquare* GroupOfMinionSquare(const YDCreature* minion);

int HealMinionFully(YDCreature* minion);
int HealGroup(CGroup* group, int n);
// Heals the living minions of the kind (house or monster-kind mask, class mask); the points healed.
int HealMatchingMinions(CGroup* group, int houseMask, int classMask, int n);
int HealMatchingOnSquare(CSquare* square, int houseMask, int classMask, int n);
int HealGroupFully(CGroup* group);
int HealSquareGroupsFully(CSquare* square);
// Every living minion but the excluded one takes base plus a draw below extra + 1 (no draw for extra 0).
void DamageGroupMinions(CGroup* group, int base, int extra, CSpell* spell, YDCreature* excluded, int kind);
// Heals n, or for a negative n deals -n as damage of kind 12 (answering 0).
int HealOrDamageMinion(YDCreature* minion, CSpell* spell, int n);
// The most wounded other living minion of the group (the first in group order on a tie); null alone.
YDCreature* FindGroupMate(YDCreature* minion);
