// Renewing a minion: full healing, an optional change of house and an optional dispel of the card spells
// that lie on it.
#pragma once

#include "kestrane/spells/_support/espell.h"

// Heals the minion fully, gives it the house bit (0 keeps it) and dispels the card enchantments whose
// target type shares a bit with the mask (0 dispels nothing); the spell speaks when the minion dies on the
// way. True when the minion came through alive.
bool Rejuvenate(YDCreature* minion, int dispelMask, int newHouse, CSpell* spell);
// Dispels the minion's card enchantments of type 3 or 4 (all but the excepted one) whose target type shares
// a bit with the mask, each weighing the weight; the sum, a negative weight ending the walk. 0 for no minion.
int DispelMatchingSpells(YDCreature* minion, int targetMask, CSpell* exceptSpell, int weight);

// Gives the layers above it the renewal of a minion with the layer's own numbers.
template <int kDispelMask, int kNewHouse, class Chain> class TRejuvenates : public Chain {
public:
    using Chain::Chain;

    bool Rejuvenate(YDCreature* minion) { return ::Rejuvenate(minion, kDispelMask, kNewHouse, this); }
};
