/*
 * Ties a spell to the one minion it sits on and lets the copies of a group's spell act on each
 * other. Dispelling, claiming the active role and clearing it elsewhere each hand a functor to
 * LiftToGroup, which reaches the other minions through the spell's own minion and its group. Those
 * calls therefore need a spell that sits on a grouped minion.
 */
#include "kestrane/entities/creature_spell.h"

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "orbhold/scard/card_manager.h"

YDCreatureSpell::YDCreatureSpell(int spellType, CPlayer* owner, int targetType, CGameContext* game)
    : CSpell(spellType, owner, targetType, game) {
    KS_CHECK((targetType & 0xF) != 0);
}

CGroup* YDCreatureSpell::GetGroup() const {
    return m_creature ? m_creature->GetGroup() : nullptr;
}

void YDCreatureSpell::ClearTarget() {
    CSpell::ClearTarget();
    SetCreature(nullptr);
}

void YDCreatureSpell::SetAttribute(int mask, int index, int value) {
    if (!KS_CHECK(index >= -1 && index <= 1))
        return;
    // One mask serves all three slots, so a new mask also decides which reads see values stored
    // earlier. After a mask of 2, a read with 6 passes because 6 & 2 is 2, while a read with 1
    // gets 0.
    m_attributeMask = mask;
    m_attributes[index + 1] = value;
}

int YDCreatureSpell::GetAttribute(int mask, int index) const {
    if (!KS_CHECK(index >= -1 && index <= 1))
        return 0;
    return (mask & m_attributeMask) ? m_attributes[index + 1] : 0;
}

CInfectiousCreatureSpell::CInfectiousCreatureSpell(int spellType, CPlayer* owner, int targetType,
                                                   CGameContext* game, bool infectious)
    : YDCreatureSpell(spellType, owner, targetType, game), m_infectiousFlag(infectious) {
    KS_CHECK((targetType & 0xC) != 0);
}

void CInfectiousCreatureSpell::Dispel() {
    // Keeps this spell alive to the last line, whatever references the dispels drop.
    TCountedRef<CSpell> keep(this);
    auto dispel = [](CSpell* copy) {
        copy->DispelFromTarget();
        return 0;
    };
    LiftToGroup(this, dispel, -1);
    if (const int linked = GetCardManager().GetCardDefn(GetSpellId()).GetEquivalentId(); linked != 0)
        LiftToGroup(this, dispel, linked);
    // Comes last because the walks above need this spell's minion, which is gone once ClearTarget
    // has run.
    CSpell::Dispel();
}

bool CInfectiousCreatureSpell::TryBecomeActiveCopy() {
    const int active = LiftToGroup(
        this,
        [](CSpell* copy) {
            const auto* infectious = dynamic_cast<const CInfectiousCreatureSpell*>(copy);
            return infectious && infectious->IsActiveCopy() ? 1 : 0;
        },
        -1);
    // The walk skips this spell's own minion, so the active copy can call again and stay active.
    m_activeCopy = active == 0;
    return m_activeCopy;
}

void CInfectiousCreatureSpell::DeactivateOtherCopies() {
    LiftToGroup(
        this,
        [](CSpell* copy) {
            if (auto* infectious = dynamic_cast<CInfectiousCreatureSpell*>(copy))
                infectious->SetActiveCopy(false);
            return 0;
        },
        -1);
}

CSpell* CInfectiousCreatureSpell::Duplicate() {
    // Numbers this spell before the copy takes the index, so both carry the same one.
    EnsureInstanceIndex();
    CSpell* copy = Clone();
    if (!KS_CHECK(copy != nullptr))
        return nullptr;
    copy->SetIndex(GetIndex());
    copy->SetRemainingTurns(GetRemainingTurns());
    copy->SetTargetType(GetTargetType());
    copy->SetSquare(GetSquare());
    copy->SetHasCard(HasCard());
    copy->SetQuantity(GetQuantity());
    copy->CopyIdentityFrom(this);
    if (!copy->Game())
        copy->SetGame(Game());
    return copy;
}

int LiftToGroup(CSpell* spell, const std::function<int(CSpell*)>& functor, int id) {
    YDCreature* minion = spell ? spell->GetCreature() : nullptr;
    CGroup* group = minion ? minion->GetGroup() : nullptr;
    if (!KS_CHECK(minion != nullptr) || !KS_CHECK(group != nullptr))
        return 0;
    if (id == -1)
        id = spell->GetId();
    for (YDCreature* other = group->GetFirstMinion(); other;) {
        // Taken before the functor runs, so the walk does not depend on this minion's link
        // afterwards.
        YDCreature* next = other->GetNext();
        if (other != minion)
            if (CSpell* found = other->FindSpell(id))
                if (const int answer = functor(found); answer != 0)
                    return answer;
        other = next;
    }
    return 0;
}
