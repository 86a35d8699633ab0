/*
 * Answers questions about a spell's minion, group, square and controller, and makes small changes
 * to a spell's identity, cost and attachments. The kind checks hand over to MinionIsKind after
 * stepping from spell to minion or from minion to victim. The lookups try their sources in a fixed
 * order that differs between functions, so they cannot replace one another. A null spell is
 * accepted throughout and gives null, false or no effect.
 */
#include "kestrane/extensions/minion_predicates.h"

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/spell_placement.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/spell.h"
#include "orbhold/scard/card_manager.h"

bool SpellCreatureIsKind(const CSpell* spell, int houseMask, int classMask) {
    return spell && MinionIsKind(spell->GetCreature(), houseMask, classMask);
}

bool VictimIsKind(const YDCreature* minion, int houseMask, int classMask) {
    return minion && MinionIsKind(minion->GetVictim(), houseMask, classMask);
}

bool SpellCreatureVictimIsKind(const CSpell* spell, int houseMask, int classMask) {
    return spell && VictimIsKind(spell->GetCreature(), houseMask, classMask);
}

CGroup* GetSpellGroup(const CSpell* spell) {
    if (!spell)
        return nullptr;
    // A minion that stands in no group does not end the search; the bound group is tried next.
    if (const YDCreature* minion = spell->GetCreature(); minion && minion->GetGroup())
        return minion->GetGroup();
    return spell->GetBoundGroup();
}

CSquare* GetSpellSquare(const CSpell* spell) {
    if (!spell)
        return nullptr;
    if (const CGroup* group = GetSpellGroup(spell))
        return group->GetSquare();
    return spell->GetSquare();
}

bool SpellHasState(int bits, const CSpell* spell) {
    if (!spell)
        return false;
    // One shared bit is enough: state 4 matches bits 6 but not bits 3.
    return bits == 0 || (spell->GetState() & bits) != 0;
}

CPlayer* GetTargetController(const CSpell* spell) {
    if (!spell)
        return nullptr;
    // A minion settles the answer even if its controller is null; the group and the structure are
    // then not tried.
    if (YDCreature* minion = spell->GetCreature())
        return minion->GetController();
    if (const CGroup* group = spell->GetBoundGroup())
        return group->GetController();
    if (spell->GetTargetType() == 64)
        if (const CSquare* square = spell->GetSquare(); square && square->GetStructure())
            return square->GetStructure()->GetOwner();
    return nullptr;
}

CPlayer* GetTargetControllerOrOwn(const CSpell* spell) {
    CPlayer* controller = GetTargetController(spell);
    // Null only when there is no spell, or when neither the target nor the spell has a controller.
    return controller ? controller : (spell ? spell->GetController() : nullptr);
}

CSquare* GetSpellTargetSquare(const CSpell* spell) {
    if (!spell)
        return nullptr;
    const int type = spell->GetTargetType();
    // Types with bit 1 or 2 stop here: without a minion or its group the answer is null, and the
    // spell's own square is not used instead.
    if (type & 3) {
        const YDCreature* minion = spell->GetCreature();
        const CGroup* group = minion ? minion->GetGroup() : nullptr;
        return group ? group->GetSquare() : nullptr;
    }
    // Bits 4 and 8, the group kinds.
    if (type & 0xC) {
        // A copy on one minion of the group is bound to no group itself.
        const CGroup* group = spell->GetBoundGroup();
        if (!group)
            if (const YDCreature* minion = spell->GetCreature())
                group = minion->GetGroup();
        return group ? group->GetSquare() : nullptr;
    }
    return spell->GetSquare();
}

CGroup* GetSpellTargetGroup(const CSpell* spell) {
    if (!spell)
        return nullptr;
    // The reverse of GetSpellGroup: here the bound group wins over the group of the minion. The
    // two differ for a spell that has both.
    if (CGroup* group = spell->GetBoundGroup())
        return group;
    if (const YDCreature* minion = spell->GetCreature(); minion && minion->GetGroup())
        return minion->GetGroup();
    return spell->GetSquare() ? spell->GetSquare()->GetGroup() : nullptr;
}

void ApplyForcedCast(CSpell* spell, unsigned castFlags, CSpell* source) {
    if (!spell)
        return;
    // Set in both cases, so an unforced cast also clears a mark left from before.
    spell->SetForced(IsForcedCast(castFlags));
    if (IsForcedCast(castFlags))
        spell->CopyIdentityFrom(source);
}

void SetArtAndCost(CSpell* spell, int cardId) {
    if (!spell)
        return;
    spell->SetArtId(cardId);
    spell->SetCost(GetCardManager().GetSpellCost(cardId));
}

void ClearHasCard(CSpell* spell) {
    if (spell)
        spell->SetHasCard(false);
}

bool RemoveSpellFromController(CSpell* spell) {
    CPlayer* controller = spell ? spell->GetController() : nullptr;
    return controller ? controller->RemoveSpell(spell) : false;
}

CSpellTarget* DetachSpellEverywhere(CSpell* spell) {
    if (!spell)
        return nullptr;
    // The answer is ignored on purpose of the next step: a spell without a controller must still
    // come off its target.
    RemoveSpellFromController(spell);
    CSpellTarget* target = GetSpellTargetObject(spell);
    if (target)
        target->DetachSpell(spell);
    return target;
}
