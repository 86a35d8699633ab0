// Surgery on spell lists (a target's lists and a player's), shared by the kernel, the entities and the
// cards.
#pragma once

#include <iosfwd>
#include <string>

#include "kestrane/spells/_interface/game_fwd.h"

// Every node from this one to the end, removed ones too; 0 for none.
int CountSpellNodes(const CSpellNode* node);
// The n-th spell (from 0) of a forward walk that skips removed nodes; null past the end.
CSpell* NthSpellFrom(const CSpellNode* node, int n);
// Takes the node out of its list (the head moves on when it was the head) without deleting it; the former
// previous node, null when the head or the node is null.
CSpellNode* UnlinkSpellNode(CSpellNode** head, CSpellNode* node);
// Takes the node out and deletes it (its spell reference goes).
CSpellNode* DeleteSpellNode(CSpellNode** head, CSpellNode* node);
// Deletes the node that holds the spell; null for an empty list.
CSpellNode* RemoveSpellNode(CSpellNode** head, CSpell* spell);
// Marks the node removed; the spell's controller, if any, lets go of the spell too.
void MarkSpellNodeRemoved(CSpellNode* node);
// "{", a blank and the id of each spell of the walk (removed nodes skipped), " }". Printing changes nothing.
std::ostream& PrintSpellList(const CSpellNode* node, std::ostream& os);
// The title and the printed list at log level 7, then ".".
void LogSpellList(const CSpellNode* node, const std::string& title);
// DropInvalidSpells for every living minion of the group; 0 for no group.
int DropInvalidSpellsOfGroup(CGroup* group, CSpell* except);
