/*
 * Translates between a spell and its place on the board by switching on the spell's target type
 * number. The lookups and the requirement check read the links the spell already holds, to its
 * minion, group, square or kernel. CBoardEntityLinks puts these functions and some player calls
 * behind IEntityLinks, and BoardEntityLinks() hands out the one shared instance. Its StoredPlace
 * and BindStored are two halves of a round trip: the first reduces a spell's links to a cell and a
 * position, the second finds the entity again from them.
 */
#include "kestrane/entities/spell_placement.h"

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/entity_links.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_interface/kernel_faces.h"

// Group spells (4, 8, 12) answer their minion here too, so the result is null while such a spell
// holds no minion.
CSpellTarget* GetSpellTargetObject(const CSpell* spell) {
    if (!spell)
        return nullptr;
    switch (spell->GetTargetType()) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 8:
    case 12:
        return spell->GetCreature();
    case 16:
    case 32:
    case 64:
        return spell->GetSquare();
    case 128:
        // A world spell without a kernel quietly answers null; the assertion below is kept for
        // type numbers outside the list.
        if (IKSKernel* kernel = spell->Kernel())
            return kernel->GetWorldTarget();
        return nullptr;
    default:
        KS_FAIL("a spell of an unknown target type");
        return nullptr;
    }
}

CSpellTarget* GetSpellTarget(const CSpell* spell) {
    if (!spell)
        return nullptr;
    switch (spell->GetTargetType()) {
    case 4:
    case 8:
    case 12:
        // The minion wins over the bound group, so the group is answered only while the spell has
        // no minion.
        if (YDCreature* minion = spell->GetCreature())
            return minion;
        return spell->GetBoundGroup();
    default:
        return GetSpellTargetObject(spell);
    }
}

// Requirement answers are numbers: 4 or less is a refusal, 5 or more holds. Minion spells (1 to 3)
// and world spells skip the square test.
bool SpellRequirementsHold(CSpell* spell) {
    if (!spell)
        return false;
    switch (spell->GetTargetType()) {
    case 4:
    case 8:
    case 12:
    case 16:
    case 32:
    case 64:
        // A missing square is no refusal: the spell's own requirement then decides alone.
        if (CSquare* square = spell->GetSquare())
            if (spell->CheckRequirementOn(square) <= 4)
                return false;
        break;
    default:
        break;
    }
    return spell->CheckRequirement() > 4;
}

// The spell must still know its minion when this is called, since the group is reached through it;
// without a minion nothing happens.
void RevertGroupEffectIfLast(CSpell* spell) {
    YDCreature* minion = spell->GetCreature();
    if (!minion)
        return;
    const CGroup* group = minion->GetGroup();
    if (!KS_CHECK(group != nullptr))
        return;
    const int id = spell->GetSpellId();
    for (const YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext()) {
        // The spell's own minion is skipped, so the result is the same whether or not the spell is
        // still on its list.
        if (m == minion)
            continue;
        // Ids are compared, not pointers: another copy of the same spell on a fellow minion keeps
        // the group effect alive.
        for (const CSpellNode* n = m->GetFirstSpellNode(false); n; n = n->GetNext(true, false))
            if (n->GetSpell() && n->GetSpell()->GetSpellId() == id)
                return;
    }
    spell->OnGroupLostEffect();
}

namespace {

// The group a spell acts on for the stored form: the group of its minion, else its own group.
const CGroup* StoredGroupOf(const CSpell& spell) {
    if (const YDCreature* minion = spell.GetCreature())
        return minion->GetGroup();
    return spell.GetGroup();
}

// Counts from 0 along the group's minion list; -1 stands for no minion, no group or a minion not
// in the list.
int PositionInGroup(const YDCreature* minion) {
    const CGroup* group = minion ? minion->GetGroup() : nullptr;
    if (!group)
        return -1;
    int index = 0;
    for (const YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext(), ++index)
        if (m == minion)
            return index;
    return -1;
}

// The inverse of PositionInGroup. In a group of three, position 2 takes two steps to the third
// minion, and position 3 runs off the end and gives null.
YDCreature* MinionAt(const CGroup* group, int position) {
    if (!group || position < 0)
        return nullptr;
    YDCreature* m = group->GetFirstMinion();
    for (int i = 0; m && i < position; ++i)
        m = m->GetNext();
    return m;
}

class CBoardEntityLinks final : public IEntityLinks {
public:
    bool RemoveSpell(CPlayer& player, CSpell* spell) const override { return player.RemoveSpell(spell); }
    bool DetachSpell(CPlayer& player, CSpell* spell) const override { return player.DetachSpell(spell); }
    void RaiseCostEvent(CPlayer& player, CSpell* spell, CSpellCost* cost) const override {
        player.RaiseCostEvent(spell, cost);
    }
    CSpellTarget* AttachedTarget(const CSpell& spell) const override { return GetSpellTargetObject(&spell); }
    bool RequirementsHold(CSpell& spell) const override { return SpellRequirementsHold(&spell); }
    bool HasStructure(const CSquare& square) const override { return square.HasStructure(); }
    bool GroupHasLivingMinion(const CGroup* group) const override { return ::GroupHasLivingMinion(group); }
    // A minion without a group counts as listed; otherwise one of the players 0 to 2 must own the
    // group.
    bool MinionGroupIsListed(const YDCreature& minion, IKSKernel& kernel) const override {
        const CGroup* group = minion.GetGroup();
        if (!group)
            return true;
        for (int i = 0; i < 3; ++i)
            if (const CPlayer* p = kernel.GetPlayer(i); p && p->OwnsGroup(group))
                return true;
        return false;
    }
    void StoredPlace(const CSpell& spell, CPoint& cell, int& position) const override {
        const int type = spell.GetTargetType();
        const CSquare* square = nullptr;
        // The low four bits cover minion and group types, whose cell is that of their group's
        // square.
        if (type & 0xF) {
            const CGroup* group = StoredGroupOf(spell);
            square = group ? group->GetSquare() : nullptr;
        } else if (type == 16 || type == 32 || type == 64) {
            square = spell.GetSquare();
        }
        cell = square ? square->GetPos() : CPoint(-1, -1);
        // Only minion types need a position: type 2 has a bit in common with 3, while 12 & 3 is 0
        // and stores -1.
        position = (type & 3) ? PositionInGroup(spell.GetCreature()) : -1;
    }
    // Groups must already stand on the square with their minions in the stored order, or the
    // position picks another minion. On false the spell has not been bound.
    bool BindStored(CSpell& spell, CSquare* square, int targetType, int position) const override {
        if (targetType & 3) {
            YDCreature* minion = MinionAt(square ? square->GetGroup() : nullptr, position);
            if (!minion)
                return false;
            spell.SetCreature(minion);
        } else if (targetType & 0xC) {
            CGroup* group = square ? square->GetGroup() : nullptr;
            if (!group)
                return false;
            spell.SetGroup(group);
        } else {
            // Types without a low bit end here, world spells (128) included, and the square is
            // passed on even when null.
            spell.SetSquare(square);
        }
        return true;
    }
};

} // namespace

const IEntityLinks& BoardEntityLinks() {
    // Built on the first call and kept until the program ends, so the reference stays valid; the
    // class has no fields, so games can share it.
    static const CBoardEntityLinks links;
    return links;
}
