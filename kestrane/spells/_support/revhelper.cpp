/*
 * Attaches the helpers that take attacks away and registers how each is built from its number. A
 * strike on a minion that already carries 4261 goes through AddCount instead of a new cast. Both
 * attach functions create their helper by number, so RegisterRevHelpers has to run before them.
 */
#include "kestrane/spells/_support/revhelper.h"

#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/spell_factory.h"

void HCancelAttacks::Activate() {
    TCloneAs::Activate();
    SetRoundFromNow(1);
}

void HCancelAttacks::AddCount(int n) {
    TCloneAs::AddCount(n);
    SetRoundFromNow(1);
}

CSpell* AttachCancelAttacks(YDCreature* victim, CSpell* source) {
    if (!victim)
        return nullptr;
    if (auto* present = dynamic_cast<HCancelAttacks*>(victim->FindSpell(4261))) {
        present->AddCount(1);
        return present;
    }
    CPlayer* controller = source ? source->GetController() : nullptr;
    return CastSpellOnMinion(CreateHelperById(4261, controller), victim, source, 0);
}

CSpell* AttachCancelOtherAttacks(YDCreature* minion, CSpell* source) {
    if (!minion)
        return nullptr;
    // Without a source the minion's own controller stands in, whereas AttachCancelAttacks passes a
    // null controller on.
    CPlayer* controller = source ? source->GetController() : minion->GetController();
    return CastSpellOnMinion(CreateHelperById(4262, controller), minion, nullptr, 0);
}

void RegisterRevHelpers() {
    RegisterHelperCreator(HCancelAttacks::kId, CreateSpellOf<HCancelAttacks>);
    RegisterHelperCreator(HCancelOtherAttacksChild::kId, CreateSpellOf<HCancelOtherAttacksChild>);
    RegisterHelperCreator(HCancelOtherAttacks::kId, CreateSpellOf<HCancelOtherAttacks>);
}
