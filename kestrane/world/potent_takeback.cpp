/*
 * Undoes a played potent in a fixed order: both null checks, a held reference, the cards' uncast,
 * the target's removal, and last the log line.
 */
#include "kestrane/world/potent_takeback.h"

#include <ostream>

#include "kestrane/entities/spell_placement.h"
#include "kestrane/msgfactory/kio_records.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "pombrel/ptlog/logstream.h"

void TakeBackPotent(CSpell* spell) {
    if (!KS_CHECK(spell != nullptr))
        return;
    IKSKernel* kernel = spell->Kernel();
    if (!KS_CHECK(kernel != nullptr))
        return;
    TCountedRef<CSpell> held(spell); // leaving the lists may take the last reference
    kernel->Cards().UncastPotent(spell);
    if (CSpellTarget* target = GetSpellTarget(spell))
        target->RemoveSpell(spell);
    // The hand index is asked for after the uncast, so it reflects the hand as UncastPotent left
    // it.
    Log(kLogInfo) << SKioCastPotent(spell->GetName(), kernel->Cards().HandIndexOf(spell), nullptr)
                  << std::endl;
}
