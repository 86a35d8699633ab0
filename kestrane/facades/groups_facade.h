// Questions about a group and its minions for the spells and services, and the vectors of a group's
// minions that the combat code uses. (The queries the entities ask themselves live beside them and are
// offered here as well.)
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/spells/_interface/game_fwd.h"
#include "yd/ydnode/ydnode.h"

// (side letter, group number): 'i' when the group's controller holds the edge this turn, 'o' for the other
// of red and blue, 'n' otherwise; the number is the group's instance number.
std::pair<char, int> GroupOrderKey(const CGroup* group);
// Whether the two groups fight: always when either is the neutral player's or has hostility 3; else groups of
// different controllers when either hostility has bit 1, of one controller when either has bit 2. A recruit
// group's hostility is 1, a computer group's that of its move description.
bool GroupsAreHostile(const CGroup* first, const CGroup* second);
// The name of the card the minion's card id names; empty for null.
std::string MonsterCardName(YDCreature* minion);
// A monster's card name; a recruit's inspection card name, else its house's race name; empty for null.
std::string MinionNameText(YDCreature* minion);
// The name of the first minion; empty for null.
std::string GroupNameText(const CGroup* group);
int CountGroupMinions(const CGroup* group);
// The different houses among the minions.
int CountGroupHouses(const CGroup* group);
int CountGroupCardSpells(const CGroup* group);
template <class T> bool ListContainsObject(const T* object, const YDNode<T>* list) {
    return object && list && list->Contains(object);
}
// The group stands on a square that has a structure.
bool GroupIsInStructure(const CGroup* group);
bool MinionGroupIsInStructure(const YDCreature* minion);
// Event 8 raised on the group answers above 4 (true for no group).
bool GroupAllowsRecruitJoin(CGroup* group);
// A group with room that allows a recruit to join (true for no group).
bool CanRecruitJoinGroup(CGroup* group);
// Applies the functor to every living minion in order.
std::function<void(YDCreature*)> ForEachGroupMinion(const CGroup* group,
                                                    std::function<void(YDCreature*)> functor);
std::vector<YDCreature*> GroupMinionVector(const CGroup* group);
// The minions whose victim is the minion.
std::vector<YDCreature*> GroupMinionsTargeting(const CGroup* group, const YDCreature* minion);
// The minions with attacks left and no victim that the predicate (when given) accepts.
std::vector<YDCreature*> GroupFreeAttackers(const CGroup* group,
                                            const std::function<bool(YDCreature*)>& predicate);
// Appends every minion but the excluded one that is of the masks' kind; how many.
int AppendGroupMinionsOfKind(const CGroup* group, std::vector<YDCreature*>& out, int houseMask, int classMask,
                             const YDCreature* excluded);

// Whether a side-bar pane shows the group (or the minion's group); false for null or without a presenter.
bool IsGroupInBar(CGroup* group);
bool IsMinionGroupInBar(YDCreature* minion);
