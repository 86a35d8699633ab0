// A layer first needed by the despair cards of the third set: a call applied to the spell's own minion as
// the spell takes effect (TCallOnMinion).
#pragma once

#include "kestrane/spells/_support/damage_sweep_pave_layers.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/minion_effects.h"

// Call(spell, minion) on the spell's own minion, every minion accepted, before the layers below take
// effect.
template <class Call, class Chain> class TCallOnMinion : public TCallsOnMinion<SIsTrue, Call, Chain> {
    using Base = TCallsOnMinion<SIsTrue, Call, Chain>;

public:
    using Base::Base;
    void Activate() override {
        this->CallOnMinion(this->GetCreature());
        Base::Activate();
    }
};
