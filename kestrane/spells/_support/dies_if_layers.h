// A minion that dies while a check holds: TDiesMinionIf kills the spell's minion (DieIfDue) when its check
// functor, asked about the spell's target square, says so.
#pragma once

#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/spells/_support/dying_layers.h"

// Check is a check functor of the TCheckTerrain kind (spell, square; null: the spell's target square).
template <int kCause, class Check, class Chain> class TDiesMinionIf : public TDiesMinion<kCause, Chain> {
public:
    using TDiesMinion<kCause, Chain>::TDiesMinion;

    bool CanDie() override { return Check()(this, GetSpellTargetSquare(this)); }
    // True when the minion was kicked.
    bool DieIfDue(YDCreature* minion) { return this->DieMinion(minion); }
};
