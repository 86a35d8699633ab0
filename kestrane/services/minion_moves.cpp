/*
 * Moves minions between groups by pairing LeaveGroup with JoinGroup. Leaving detaches spells,
 * takes the minion out and tells a running battle; joining sets the controller, inserts the minion
 * and then settles spells and infections. LeaveGroup does not remove a group it has emptied:
 * callers keep the returned pointer and call RemoveGroupIfEmpty once the joins that need the group
 * are done. Detaching spells can kill the minion, so its life is tested again before it is
 * inserted.
 */
#include "kestrane/services/minion_moves.h"

#include <vector>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/minion.h"
#include "kestrane/facades/create_facade.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/services/battle.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_interface/kernel_faces.h"

namespace {

// Trades a lone minion, stays, for one whose group keeps other minions. The mover joins before the
// lone one leaves, so that staysGroup is not empty in between; stays then takes the mover's former
// position.
void TradePlaces(YDCreature* stays, YDCreature* moves, CSpell* speaker) {
    int position = -1;
    CGroup* movesGroup = LeaveGroup(moves, speaker, &position);
    CGroup* staysGroup = stays->GetGroup();
    JoinGroup(moves, staysGroup, -1);
    LeaveGroup(stays, nullptr, nullptr);
    RemoveGroupIfEmpty(staysGroup);
    JoinGroup(stays, movesGroup, position);
    RemoveGroupIfEmpty(movesGroup);
}

// Both minions are out at once, so each group needs at least two. With sizes 3 and 2 the groups
// shrink to 2 and 1, then fill up again at the remembered positions.
void SwapPlaces(YDCreature* a, YDCreature* b, CSpell* speaker) {
    int positionA = -1;
    int positionB = -1;
    CGroup* groupA = LeaveGroup(a, speaker, &positionA);
    CGroup* groupB = LeaveGroup(b, speaker, &positionB);
    JoinGroup(a, groupB, positionB);
    RemoveGroupIfEmpty(groupB);
    JoinGroup(b, groupA, positionA);
    RemoveGroupIfEmpty(groupA);
}

} // namespace

void DetachSpellsOnLeave(YDCreature* minion) {
    // The spells are collected first and held by reference, because updating or dispelling one can
    // change the list being walked.
    std::vector<TCountedRef<CSpell>> spells;
    for (CSpellNode* n = minion->GetFirstSpellNode(true); n; n = n->GetNext(true, false))
        if (n->GetSpell())
            spells.emplace_back(n->GetSpell());
    for (TCountedRef<CSpell>& ref : spells) {
        CSpell* spell = ref.Get();
        if (spell->IsGroupMother())
            spell->UpdateChildren();
        if ((spell->GetTargetType() & (4 | 8)) == 0)
            continue;
        // A mother on this same minion goes along with it, so her spell stays.
        CSpell* mother = spell->GetMother();
        if (!mother || mother->GetCreature() != minion)
            spell->DispelFromTarget();
    }
}

CGroup* LeaveGroup(YDCreature* minion, CSpell* speaker, int* position) {
    CGroup* group = minion->GetGroup();
    if (position)
        *position = minion->GetPositionInGroup();
    // Read before the spells go, since the announcement needs it after a death.
    const std::string name = MinionNameText(minion);
    DetachSpellsOnLeave(minion);
    // A dead minion is not taken out of the group here, yet the old group is still returned, so
    // callers must test IsAlive themselves.
    if (!minion->IsAlive()) {
        if (speaker)
            SpellAnnounceString(speaker, name + " died while leaving its group!", 2, 20);
        return group;
    }
    if (group)
        group->RemoveMinion(minion);
    // The minion has no group by now, so during a battle it receives ON_END_COMBAT.
    RegisterNewMinion(minion);
    return group;
}

bool JoinGroup(YDCreature* minion, CGroup* group, int position) {
    if (!minion->IsAlive() || !group)
        return false;
    minion->SetController(group->GetController());
    group->InsertMinion(minion, position);
    DropInvalidSpells(minion, nullptr);
    group->SpreadInfections();
    return true;
}

CGroup* SplitMinionFromGroup(YDCreature* minion, CSpell* speaker) {
    CGroup* old = LeaveGroup(minion, speaker, nullptr);
    if (!minion->IsAlive() || !old || !old->GetSquare())
        return nullptr;
    CGroup* group = CreateGroup(old->GetController(), old->GetSquare());
    if (!group)
        return nullptr;
    JoinGroup(minion, group, -1);
    RemoveGroupIfEmpty(old);
    return group;
}

void ExchangeMinions(YDCreature* first, YDCreature* second, CSpell* speaker) {
    const int a = first->GetGroup() ? first->GetGroup()->GetSize() : 0;
    const int b = second->GetGroup() ? second->GetGroup()->GetSize() : 0;
    if (a >= 2 && b >= 2) {
        SwapPlaces(first, second, speaker);
    } else if (a >= 2) {
        // The lone minion goes first in the call: with sizes 3 and 1, second stays and first
        // moves.
        TradePlaces(second, first, speaker);
    } else if (b >= 2) {
        TradePlaces(first, second, speaker);
    } else {
        // A placeholder keeps the first group from emptying while its minion moves out.
        YDCreature* placeholder = CreateRecruitInGroup(first->GetGroup(), nullptr, 1, 0x1000, 1);
        TradePlaces(second, first, speaker);
        // By now second stands in this group, so it does not empty when the placeholder goes.
        if (placeholder)
            placeholder->Kick(nullptr, nullptr, kKillRemove);
    }
}

int RegisterNewMinion(YDCreature* minion) {
    IKSKernel* kernel = minion->Kernel();
    if (CBattle* battle = kernel ? kernel->GetBattle() : nullptr) {
        const int change = battle->UpdateSides(minion);
        CGroup* group = minion->GetGroup();
        if (!group || (group != battle->GetSide(0) && group != battle->GetSide(1)))
            minion->RaiseEvent(ON_END_COMBAT);
        else if (change == 1)
            if (IKSUI* ui = minion->UI())
                ui->RefreshGroupPane(group);
    }
    return ExtendGroupIters(minion);
}
