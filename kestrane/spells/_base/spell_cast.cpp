/*
 * Binds spells to what they act on, hands them to the kernel for execution, and drops spells whose
 * requirements have failed. Both the Execute and the Cast functions end in ExecuteThroughKernel,
 * which holds a reference during the call. On the way out, DropInvalidSpells repeats passes over a
 * target's list, and each pass dispels through DropIfRequirementFails.
 */
#include "kestrane/spells/_base/spell_cast.h"

#include <vector>

#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/entity_links.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_interface/kernel_faces.h"

CSpell* ExecuteThroughKernel(CSpell* spell, unsigned castFlags, CSpell* source) {
    if (!spell)
        return nullptr;
    IKSKernel* kernel = spell->Kernel();
    if (!KS_CHECK(kernel != nullptr)) {
        // Taking and releasing a reference destroys a spell that nobody else holds, so callers
        // need not clean up after a failure.
        TCountedRef<CSpell> drop(spell);
        return nullptr;
    }
    // Keeps the spell alive while the kernel works on it. The reference ends on return, so the
    // caller gets a borrowed pointer and must take its own reference to keep the spell.
    TCountedRef<CSpell> keep(spell);
    if (kernel->ExecuteSpell(spell, castFlags, source))
        return spell;
    return nullptr; // the reference taken here was the only one: the refused spell goes with it
}

CSpell* ExecuteSpellPlain(CSpell* spell, unsigned castFlags) {
    return ExecuteThroughKernel(spell, castFlags, nullptr);
}

CSpell* ExecuteOnSquare(CSpell* spell, CSquare* square, unsigned castFlags) {
    if (!spell)
        return nullptr;
    // The square is set before the call so that the kernel already finds it on the spell.
    spell->SetSquare(square);
    return ExecuteSpellPlain(spell, castFlags);
}

CSpell* ExecuteOnMinion(CSpell* spell, YDCreature* minion, unsigned castFlags) {
    if (!spell)
        return nullptr;
    spell->SetCreature(minion);
    return ExecuteSpellPlain(spell, castFlags);
}

CSpell* ExecuteOnGroup(CSpell* spell, CGroup* group, unsigned castFlags) {
    if (!spell)
        return nullptr;
    spell->SetGroup(group);
    return ExecuteSpellPlain(spell, castFlags);
}

CSpell* CastSpell(CSpell* spell, CSpell* source, unsigned castFlags) {
    // Flags 0 become 7, 4 becomes 5, and 5 stays 5.
    return ExecuteThroughKernel(spell, castFlags == 0 ? 7u : castFlags | 1u, source);
}

CSpell* CastSpellOnSquare(CSpell* spell, CSquare* square, CSpell* source, unsigned castFlags) {
    if (!KS_CHECK(spell != nullptr))
        return nullptr;
    spell->SetSquare(square);
    return CastSpell(spell, source, castFlags);
}

CSpell* CastSpellOnMinion(CSpell* spell, YDCreature* minion, CSpell* source, unsigned castFlags) {
    if (!KS_CHECK(spell != nullptr))
        return nullptr;
    spell->SetCreature(minion);
    return CastSpell(spell, source, castFlags);
}

CSpell* CastSpellOnGroup(CSpell* spell, CGroup* group, CSpell* source, unsigned castFlags) {
    if (!KS_CHECK(spell != nullptr))
        return nullptr;
    spell->SetGroup(group);
    return CastSpell(spell, source, castFlags);
}

CSpellTarget* AttachedTarget(const CSpell* spell) {
    if (!spell)
        return nullptr;
    const IEntityLinks* links = spell->EntityLinks();
    return links ? links->AttachedTarget(*spell) : nullptr;
}

void RemoveFromController(CSpell* spell) {
    // The spell itself must not be null here; only a missing controller is tolerated.
    CPlayer* controller = spell->GetController();
    if (!controller)
        return;
    if (const IEntityLinks* links = spell->EntityLinks(); KS_CHECK(links != nullptr))
        links->RemoveSpell(*controller, spell);
}

int DropIfRequirementFails(CSpell* spell) {
    if (!spell || spell->IsDispelled())
        return 0;
    const IEntityLinks* links = spell->EntityLinks();
    // Without links the requirements cannot be asked, so the spell stays and counts as not
    // dropped.
    if (!KS_CHECK(links != nullptr) || links->RequirementsHold(*spell))
        return 0;
    spell->DispelFromTarget();
    return 1;
}

int DropFailingSpellsOnce(CSpellNode* node, CSpell* except) {
    // The spells of this pass, held: dropping one dispels it, and a target may react by dropping more.
    std::vector<TCountedRef<CSpell>> spells;
    for (CSpellNode* n = node; n; n = n->GetNext(true, true))
        if (!n->IsRemoved() && n->GetSpell())
            spells.emplace_back(n->GetSpell());
    int dropped = 0;
    for (const TCountedRef<CSpell>& spell : spells)
        if (spell.Get() != except && !spell->IsDispelled())
            dropped += DropIfRequirementFails(spell.Get());
    return dropped;
}

int DropInvalidSpells(CSpellTarget* target, CSpell* except) {
    if (!KS_CHECK(target != nullptr))
        return 0;
    int total = 0;
    // One drop can break the requirement of a spell already passed, so the list is fetched afresh
    // for each pass. Passes dropping 2, 1 and 0 spells give 3.
    while (const int dropped = DropFailingSpellsOnce(target->GetFirstSpellNode(true), except))
        total += dropped;
    return total;
}
