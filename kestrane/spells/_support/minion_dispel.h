// Taking the card enchantments off one minion.
#pragma once

#include "kestrane/entities/minion.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "orbhold/selements/spell_types.h"

// Dispels every spell on the minion that stands for a card, is an alteration or conjuration and lies on a
// single minion (target type 1 or 2), sparing one spell; the summed weights (0 without a minion).
inline int DispelMinionSpells(YDCreature* minion, const CSpell* spared, int weight) {
    return minion ? DispelSpellsOn(minion, spared, weight, kTargetMinion) : 0;
}
