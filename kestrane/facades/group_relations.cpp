/*
 * Ranks the groups on a square, decides which may join or are hostile in order, and spreads
 * healing and damage over their minions. CompareGroups is the base of the ranking, and
 * TopTwoGroups finds the leaders with it in one pass. Healing runs from squares to groups to
 * single minions, adding up the points that HealMinion reports, and a negative amount heals fully
 * on every level.
 */
#include "kestrane/facades/group_relations.h"

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/spells/_base/game_assert.h"

namespace {

// A group without a move object counts as stationary.
bool IsStationary(const CGroup* group) {
    const CGroupMove* move = group->PeekGroupMove();
    return !move || move->IsStationary();
}

bool HoldsEdge(const CGroup* group) {
    const CPlayer* controller = group->GetController();
    return controller && controller->HasEdge();
}

} // namespace

int IndexInGroupList(const YDNode<CGroup>* list, const CGroup* group) {
    int index = 0;
    // Nodes are counted even if they hold no group, so the index is the place in the list itself.
    for (const YDNode<CGroup>* n = list; n; n = n->GetNext(), ++index)
        if (n->GetValue() == group)
            return index;
    return -1;
}

int GroupIndexOnSquare(const CGroup* group) {
    const CSquare* square = group ? group->GetSquare() : nullptr;
    return square ? IndexInGroupList(square->GetGroups(), group) : -1;
}

int CompareGroups(const CGroup* first, const CGroup* second) {
    // Comparing null with null is reported as an internal error and then answers 0; a single null
    // is normal, as TopTwoGroups starts with empty places.
    if (!first || !second) {
        KS_CHECK(first || second);
        return first ? 1 : second ? -1 : 0;
    }
    const bool stillFirst = IsStationary(first);
    const bool stillSecond = IsStationary(second);
    if (stillFirst != stillSecond)
        return stillFirst ? 1 : -1;
    if (stillFirst) {
        const int a = GroupIndexOnSquare(first);
        const int b = GroupIndexOnSquare(second);
        // Places are only comparable on one square: two groups that both stand first on different
        // squares have index 0 each, which fails this check and counts as a tie.
        if (!KS_CHECK(a != b))
            return 0;
        return a < b ? 1 : -1;
    }
    // Two groups of one controller share its edge, so they go straight to size.
    if (first->GetController() != second->GetController()) {
        const bool edgeFirst = HoldsEdge(first);
        if (edgeFirst != HoldsEdge(second))
            return edgeFirst ? 1 : -1;
    }
    // Sizes 5 and 1 give 4; equal sizes give 0, a tie.
    return first->GetSize() - second->GetSize();
}

std::pair<CGroup*, CGroup*> TopTwoGroups(const YDNode<CGroup>* groups) {
    CGroup* first = nullptr;
    CGroup* second = nullptr;
    for (const YDNode<CGroup>* n = groups; n; n = n->GetNext()) {
        CGroup* group = n->GetValue();
        if (!group)
            continue;
        // Strictly greater, so on a tie the earlier group stays first. The displaced leader moves
        // to second place: for ranks 1, 3, 2 the pair goes from 1 alone to 3 and 1, then to 3 and
        // 2.
        if (CompareGroups(group, first) > 0) {
            second = first;
            first = group;
        } else if (CompareGroups(group, second) > 0) {
            second = group;
        }
    }
    return {first, second};
}

bool GroupMayJoinOthers(const CGroup* group) {
    return group && group->IsMergeable();
}

bool CanGroupsJoin(CGroup* first, CGroup* second) {
    if (!first || !second || !GroupMayJoinOthers(first) || !GroupMayJoinOthers(second))
        return false;
    return first->CanJoin(second);
}

bool SameControllerCanJoin(CGroup* first, CGroup* second) {
    if (!first || !second || first->GetController() != second->GetController())
        return false;
    return CanGroupsJoin(first, second);
}

bool GroupKeyLess(const CGroup* first, const CGroup* second) {
    return GroupOrderKey(first) < GroupOrderKey(second);
}

bool HostileAndOrdered(const CGroup* first, const CGroup* second) {
    // The order key makes a hostile pair count in one direction, so a loop over both orders meets
    // it once rather than twice.
    return GroupsAreHostile(first, second) && GroupKeyLess(first, second);
}

CSquare* GroupSquare(const CGroup* group) {
    return group ? group->GetSquare() : nullptr;
}

CSquare* GroupOfMinionSquare(const YDCreature* minion) {
    return minion ? GroupSquare(minion->GetGroup()) : nullptr;
}

int HealMinionFully(YDCreature* minion) {
    return HealMinion(minion, -1);
}

int HealGroup(CGroup* group, int n) {
    int total = 0;
    // The amount is for each minion, not shared: n of 2 on three minions with 2 wounds each heals
    // 6.
    for (YDCreature* m : GroupMinionVector(group))
        total += HealMinion(m, n);
    return total;
}

int HealMatchingMinions(CGroup* group, int houseMask, int classMask, int n) {
    int total = 0;
    for (YDCreature* m : GroupMinionVector(group))
        if (MinionIsKind(m, houseMask, classMask))
            total += HealMinion(m, n);
    return total;
}

int HealMatchingOnSquare(CSquare* square, int houseMask, int classMask, int n) {
    int total = 0;
    for (YDNode<CGroup>* g = square ? square->GetGroups() : nullptr; g; g = g->GetNext())
        total += HealMatchingMinions(g->GetValue(), houseMask, classMask, n);
    return total;
}

int HealGroupFully(CGroup* group) {
    return HealGroup(group, -1);
}

int HealSquareGroupsFully(CSquare* square) {
    int total = 0;
    for (YDNode<CGroup>* g = square ? square->GetGroups() : nullptr; g; g = g->GetNext())
        total += HealGroupFully(g->GetValue());
    return total;
}

// The draw is made anew for each minion hit: base 1 and extra 2 give 1 to 3 points each. Being
// alive is tested just before each hit, because an earlier hit in the same loop may have killed a
// later minion.
void DamageGroupMinions(CGroup* group, int base, int extra, CSpell* spell, YDCreature* excluded, int kind) {
    CGameContext* game = group ? group->Game() : nullptr;
    if (!game)
        return;
    // A snapshot: a minion that dies leaves the group's list.
    for (YDCreature* m : GroupMinionVector(group))
        if (m != excluded && m->IsAlive())
            m->Ding(nullptr, spell, base + RandomIndex(*game, extra + 1), kind);
}

int HealOrDamageMinion(YDCreature* minion, CSpell* spell, int n) {
    // Zero goes the healing way, so it never reaches Ding.
    if (n >= 0)
        return HealMinion(minion, n);
    if (minion)
        minion->Ding(nullptr, spell, -n, 12);
    return 0;
}

YDCreature* FindGroupMate(YDCreature* minion) {
    YDCreature* best = nullptr;
    // Below any wound count, so an unhurt mate with 0 wounds can still be chosen.
    int mostWounds = -1;
    for (YDCreature* m : GroupMinionVector(minion ? minion->GetGroup() : nullptr)) {
        if (m == minion)
            continue;
        if (const int wounds = m->GetWounds(); wounds > mostWounds) {
            best = m;
            mostWounds = wounds;
        }
    }
    return best;
}
