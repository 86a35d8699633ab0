// A spell that kills its own minion with a death cause when it takes effect (trigger -100).
#pragma once

#include "kestrane/spells/_support/dying_layers.h"

template <int kTrigger, int kCause, class Chain> class TDieMinion : public TDiesMinion<kCause, Chain> {
    static_assert(kTrigger == -100, "only the kill on taking effect is defined");

public:
    using TDiesMinion<kCause, Chain>::TDiesMinion;
    void Activate() override {
        Chain::Activate();
        this->DieOwnMinion();
    }
};
