// Kills the spell's own minion at a fixed moment: -100 when the spell takes effect, 32 when all combat of
// the turn is over.
#pragma once

#include "kestrane/spells/_support/dying_layers.h"

template <int kWhen, int kCause, class Chain> class TDieMinion : public TDiesMinion<kCause, Chain> {
    using Base = TDiesMinion<kCause, Chain>;

public:
    using Base::Base;
    void Activate() override {
        Base::Activate();
        if (kWhen == -100)
            this->DieOwnMinion();
    }
    void OnAllCombatOver() override {
        Base::OnAllCombatOver();
        if (kWhen == 32)
            this->DieOwnMinion();
    }
};
