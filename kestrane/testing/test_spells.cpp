#include "kestrane/testing/test_spells.h"

#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/spell_cast.h"

CTestMinionSpell* CastTestHelper(YDCreature* minion, int id, STestSpellScript* script) {
    auto* spell = new CTestMinionSpell(minion->GetOwner(), id, script);
    spell->SetHasCard(false);
    CSpell* cast = CastSpellOnMinion(spell, minion, nullptr, 0);
    if (script && script->log)
        script->log->clear();
    return cast ? spell : nullptr;
}

template class TTestSpell<ESpell<YDCreatureSpell, 3, 3>>;
template class TTestSpell<ESpell<CSpell, 3, 16>>;
template class TTestSpell<ESpell<CSpell, 3, 64>>;
template class TTestSpell<ESpell<CSpell, 3, 128>>;
template class TTestSpell<ESpell<CInfectiousCreatureSpell, 3, 12>>;
