/*
 * Casts a scripted test spell on a minion through the kernel's own cast function, and holds the
 * single instantiation of each test spell template that the header declares extern.
 */
#include "kestrane/testing/test_spells.h"

#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/spell_cast.h"

CTestMinionSpell* CastTestHelper(YDCreature* minion, int id, STestSpellScript* script) {
    auto* spell = new CTestMinionSpell(minion->GetOwner(), id, script);
    spell->SetHasCard(false);
    CSpell* cast = CastSpellOnMinion(spell, minion, nullptr, 0);
    // Cleared after a refused cast too, so the log a test reads next starts empty either way.
    if (script && script->log)
        script->log->clear();
    return cast ? spell : nullptr;
}

template class TTestSpell<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>;
template class TTestSpell<ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>;
template class TTestSpell<ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>>;
template class TTestSpell<ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>>;
template class TTestSpell<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>>;
