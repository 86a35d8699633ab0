/*
 * Walks and edits linked lists of spell nodes. A node can be marked removed and stay linked, so
 * the walks that look for spells pass over such nodes, while the editing functions really take a
 * node out and may move the caller's head pointer.
 */
#include "kestrane/facades/spellnode_facade.h"

#include <ostream>
#include <sstream>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_node.h"
#include "pombrel/ptlog/logstream.h"

int CountSpellNodes(const CSpellNode* node) {
    int count = 0;
    for (; node; node = node->GetNextRaw())
        ++count;
    return count;
}

// GetNext only skips nodes after the current one, so a removed starting node has to be passed over
// first. An n of 0 then gives the first live spell.
CSpell* NthSpellFrom(const CSpellNode* node, int n) {
    if (node && node->IsRemoved())
        node = node->GetNext(true, false);
    for (; node && n > 0; --n)
        node = node->GetNext(true, false);
    return node ? node->GetSpell() : nullptr;
}

CSpellNode* UnlinkSpellNode(CSpellNode** head, CSpellNode* node) {
    if (!head || !*head || !node)
        return nullptr;
    return CSpellNode::DetachNode(*head, node);
}

CSpellNode* DeleteSpellNode(CSpellNode** head, CSpellNode* node) {
    if (!head || !*head || !node)
        return nullptr;
    return CSpellNode::UnlinkNode(*head, node);
}

CSpellNode* RemoveSpellNode(CSpellNode** head, CSpell* spell) {
    if (!head || !*head)
        return nullptr;
    // If the search yields null, DeleteSpellNode's own check turns it into a null result.
    return DeleteSpellNode(head, (*head)->FindNode(spell));
}

// The node stays in its list, so a walk that stands on it can still go on; only the controller's
// hold on the spell is dropped at once.
void MarkSpellNodeRemoved(CSpellNode* node) {
    if (!KS_CHECK(node != nullptr))
        return;
    node->MarkRemoved();
    CSpell* spell = node->GetSpell();
    if (CPlayer* controller = spell ? spell->GetController() : nullptr)
        controller->RemoveSpell(spell);
}

std::ostream& PrintSpellList(const CSpellNode* node, std::ostream& os) {
    os << "{";
    if (node && node->IsRemoved())
        node = node->GetNext(true, false);
    for (; node; node = node->GetNext(true, false))
        if (const CSpell* spell = node->GetSpell())
            os << " " << spell->GetId();
    return os << " }";
}

void LogSpellList(const CSpellNode* node, const std::string& title) {
    std::ostringstream text;
    text << title;
    PrintSpellList(node, text);
    // The line is put together beforehand and reaches the log as one piece.
    Log(kLogTrace) << text.str() << "." << std::endl;
}

int DropInvalidSpellsOfGroup(CGroup* group, CSpell* except) {
    int dropped = 0;
    for (CMinionIter it(group); !it.AtEnd(); ++it)
        if ((*it)->IsAlive())
            dropped += DropInvalidSpells(*it, except);
    return dropped;
}
