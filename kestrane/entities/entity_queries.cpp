/*
 * Answers questions about groups and minions and does the bookkeeping when a group empties,
 * changes hands or gets a new head. The queries follow the links between group, square, kernel and
 * players. CGroup calls the functions that change something: after a join has emptied a group,
 * when its controller has changed, and when its head is removed.
 */
#include "kestrane/entities/entity_queries.h"

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/minions.h"

bool GroupHasLivingMinion(const CGroup* group) {
    if (!group)
        return false;
    for (const YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
        if (m->IsAlive())
            return true;
    return false;
}

// The link is checked from both ends, since a square pointer alone does not prove that the square
// still lists the group.
bool GroupIsOnSquare(const CGroup* group) {
    return group && group->GetSquare() && group->GetSquare()->HasGroup(group);
}

bool MinionGroupIsOnSquare(const YDCreature* minion) {
    return minion && GroupIsOnSquare(minion->GetGroup());
}

bool GroupHasOwner(const CGroup* group) {
    IKSKernel* kernel = group ? group->Kernel() : nullptr;
    if (!kernel)
        return false;
    for (int i = 0; i < 3; ++i)
        if (const CPlayer* p = kernel->GetPlayer(i); p && p->OwnsGroup(group))
            return true;
    return false;
}

bool GroupHasNoOwner(const CGroup* group) {
    return !GroupHasOwner(group);
}

bool IsMinionAlive(const YDCreature* minion) {
    return minion && minion->IsAlive();
}

int GetMinionClassCode(YDCreature* minion) {
    return minion ? MakeMinionClassCode(minion->GetMinionType()) : 0;
}

bool MinionIsKind(YDCreature* minion, int houseMask, int classMask) {
    if (!minion)
        return false;
    const int code = GetMinionClassCode(minion);
    // One shared bit is enough: a ziggy's 0x3000 passes a class mask of 0x2000 as well as one of
    // 0x1000.
    if ((classMask & code) == 0)
        return false;
    if (code & 0x4000)
        return (houseMask & HouseToMaskNoCheck(minion->GetMonsterHouse())) != 0;
    if (code & 0x3000)
        return (houseMask & minion->GetHouse()) != 0;
    KS_FAIL("a minion of an unknown class");
    return false;
}

void RedrawSquare(CSquare* square) {
    if (square)
        square->Repaint(0);
}

bool GroupsShareJoinHelper(const CGroup* a, const CGroup* b) {
    const YDCreature* first = a ? a->GetFirstMinion() : nullptr;
    const YDCreature* second = b ? b->GetFirstMinion() : nullptr;
    return first && second && first->FindSpell(kMergeMarkerHelper) && second->FindSpell(kMergeMarkerHelper);
}

void RemoveGroupIfEmpty(CGroup* group) {
    if (!group)
        return;
    // Empty means no minion in the list at all; a dead minion that is still linked keeps the
    // group.
    if (!group->GetFirstMinion()) {
        if (CSquare* square = group->GetSquare())
            square->RemoveGroup(group);
        if (IKSKernel* kernel = group->Kernel())
            kernel->ForgetGroup(group);
        // With no minion left, GetController falls back to the controller stored in the group, and
        // GetResponsiblePlayer can still find that player through the dead groups.
        if (CPlayer* controller = group->GetController())
            controller->AddDeadGroup(group);
        return;
    }
    group->UpdateSprite(2);
    if (!group->GetEnemy())
        if (IKSUI* ui = group->UI())
            ui->RefreshGroupPane(group);
}

void GiveGroupToPlayer(CGroup* group, CPlayer* player) {
    if (!KS_CHECK(group != nullptr))
        return;
    // Forgetting comes first, so the group does not stay in a former player's list; a null player
    // then leaves it in nobody's.
    if (IKSKernel* kernel = group->Kernel())
        kernel->ForgetGroup(group);
    if (player)
        player->AddGroup(group);
    group->UpdateSprite(14);
}

bool ReskinNeutralRecruit(YDCreature* minion, int oldHouse) {
    if (!minion || !minion->GetGroup() || minion->GetHouse() == oldHouse)
        return false;
    const int type = minion->GetMinionType();
    // Types are compared whole, so a ziggy (type 3) is turned away although it shares both bits.
    if (type != kMinionSwordsman && type != kMinionArcher)
        return false;
    IKSKernel* kernel = minion->Kernel();
    if (!kernel || minion->GetController() != kernel->GetNeutralPlayer())
        return false;
    minion->GetGroup()->UpdateSprite(14);
    return true;
}
