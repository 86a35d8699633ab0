/*
 * Dispels listed children in order, taking references to all before the first goes.
 */
#include "kestrane/spells/_support/mother_layers.h"

void DispelChildSpells(const std::vector<CSpell*>& children) {
    std::vector<TCountedRef<CSpell>> held(children.begin(), children.end());
    for (const TCountedRef<CSpell>& child : held)
        child->DispelFromTarget();
}
