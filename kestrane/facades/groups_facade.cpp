/*
 * Answers questions about a group by walking its minions, or by asking its square, its kernel or
 * the game's presenter, and stores nothing of its own. Calls build on one another: the name of a
 * group is that of its first minion, the recruit check adds room to the event's answer, and the
 * minion variants pass the minion's group on. The questions put to a group allow null and give a
 * neutral answer, which for the recruit checks is true. The vector builders keep the order of the
 * group.
 */
#include "kestrane/facades/groups_facade.h"

#include <bit>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/houses.h"

// The letters compare as 'i', 'n', 'o', so sorting by this pair puts the edge holder's groups
// first, those of neither player next and the other player's last. The index then orders groups of
// one side.
std::pair<char, int> GroupOrderKey(const CGroup* group) {
    if (!group)
        return {'n', 0};
    char side = 'n';
    if (IKSKernel* kernel = group->Kernel()) {
        const CPlayer* controller = group->GetController();
        // The controller is tested before the comparison, because a group without one would
        // otherwise match a null player from the kernel.
        if (controller && controller == kernel->GetPlayerByEdge(true))
            side = 'i';
        else if (controller && controller == kernel->GetPlayerByEdge(false))
            side = 'o';
    }
    return {side, group->GetIndex()};
}

namespace {

int GroupHostility(const CGroup* group) {
    return group->IsRecruitGroup() ? 1 : group->GetMoveDesc().m_hostility;
}

} // namespace

bool GroupsAreHostile(const CGroup* first, const CGroup* second) {
    if (!first || !second)
        return false;
    // A null neutral player must not reach the comparison below, or groups without a controller
    // would count as neutral and fight everyone.
    const CPlayer* neutral = first->Kernel() ? first->Kernel()->GetNeutralPlayer() : nullptr;
    const int a = GroupHostility(first);
    const int b = GroupHostility(second);
    if ((neutral && (first->GetController() == neutral || second->GetController() == neutral)) || a == 3 ||
        b == 3)
        return true;
    // One hostile side is enough, since both values are merged. With hostilities 1 and 0,
    // different controllers test bit 1 and fight, while a shared controller tests bit 2 and gives
    // false.
    const int bit = first->GetController() != second->GetController() ? 1 : 2;
    return ((a | b) & bit) != 0;
}

std::string MonsterCardName(YDCreature* minion) {
    return minion ? GetCardManager().GetCardName(minion->GetArt()) : std::string();
}

std::string MinionNameText(YDCreature* minion) {
    if (!minion)
        return {};
    if (minion->IsMonster()) {
        // A monster whose picture is no card's goes by its own name.
        std::string name = MonsterCardName(minion);
        return name.empty() ? minion->GetName() : name;
    }
    // Both a zero card id and a card without a name fall through to the race name.
    if (const int card = minion->GetArt(); card != 0)
        if (const std::string& name = GetCardManager().GetCardName(card); !name.empty())
            return name;
    return GetHouseRaceName(minion->GetHouse());
}

std::string GroupNameText(const CGroup* group) {
    return group ? MinionNameText(group->GetFirstMinion()) : std::string();
}

int CountGroupMinions(const CGroup* group) {
    return group ? group->GetSize() : 0;
}

int CountGroupHouses(const CGroup* group) {
    int houses = 0;
    for (CMinionIter it(group); !it.AtEnd(); ++it)
        houses |= (*it)->GetHouse();
    // Each house is one of the twelve low bits, so repeats merge in the OR. Houses 4, 2, 4 and 8
    // give 14, which has three bits set.
    return std::popcount(static_cast<unsigned>(houses & 0xFFF));
}

int CountGroupCardSpells(const CGroup* group) {
    int count = 0;
    for (const YDCreature* m = group ? group->GetFirstMinion() : nullptr; m; m = m->GetNext())
        count += CountMinionCardSpells(m);
    return count;
}

bool GroupIsInStructure(const CGroup* group) {
    const CSquare* square = group ? group->GetSquare() : nullptr;
    // The square must also list the group; a group that merely points at the square does not
    // count.
    return square && square->HasStructure() && square->GetGroups() && square->HasGroup(group);
}

bool MinionGroupIsInStructure(const YDCreature* minion) {
    return minion && GroupIsInStructure(minion->GetGroup());
}

bool GroupAllowsRecruitJoin(CGroup* group) {
    return !group || group->RaiseEvent(ON_PLAN_RECRUIT_JOIN_GROUP) > 4;
}

bool CanRecruitJoinGroup(CGroup* group) {
    if (!group)
        return true;
    // Room is tested first, so no event is raised on a full group.
    return group->HasRoom() && GroupAllowsRecruitJoin(group);
}

std::function<void(YDCreature*)> ForEachGroupMinion(const CGroup* group,
                                                    std::function<void(YDCreature*)> functor) {
    // The functor is held by value, so state it gathers in itself reaches the caller only through
    // the returned copy.
    for (CMinionIter it(group); !it.AtEnd(); ++it)
        functor(*it);
    return functor;
}

std::vector<YDCreature*> GroupMinionVector(const CGroup* group) {
    std::vector<YDCreature*> minions;
    minions.reserve(kMaxGroupSize);
    for (CMinionIter it(group); !it.AtEnd(); ++it)
        minions.push_back(*it);
    return minions;
}

std::vector<YDCreature*> GroupMinionsTargeting(const CGroup* group, const YDCreature* minion) {
    std::vector<YDCreature*> minions;
    // A null minion selects the minions that have no victim.
    for (CMinionIter it(group); !it.AtEnd(); ++it)
        if ((*it)->GetVictim() == minion)
            minions.push_back(*it);
    return minions;
}

std::vector<YDCreature*> GroupFreeAttackers(const CGroup* group,
                                            const std::function<bool(YDCreature*)>& predicate) {
    std::vector<YDCreature*> minions;
    // The predicate comes last and sees only minions that could still attack.
    for (CMinionIter it(group); !it.AtEnd(); ++it)
        if ((*it)->GetAttacksLeft() > 0 && !(*it)->GetVictim() && (!predicate || predicate(*it)))
            minions.push_back(*it);
    return minions;
}

int AppendGroupMinionsOfKind(const CGroup* group, std::vector<YDCreature*>& out, int houseMask, int classMask,
                             const YDCreature* excluded) {
    int appended = 0;
    // The vector is not cleared, which lets a caller collect several groups into one; the result
    // counts only what this call added.
    for (CMinionIter it(group); !it.AtEnd(); ++it)
        if (*it != excluded && MinionIsKind(*it, houseMask, classMask)) {
            out.push_back(*it);
            ++appended;
        }
    return appended;
}

bool IsGroupInBar(CGroup* group) {
    IKSUI* ui = group && group->Game() ? group->Game()->UI() : nullptr;
    return ui && ui->FindGroupBarFor(group) != nullptr;
}

bool IsMinionGroupInBar(YDCreature* minion) {
    return minion && IsGroupInBar(minion->GetGroup());
}
