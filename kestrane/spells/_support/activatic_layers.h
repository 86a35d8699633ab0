// A one-shot action a fixed number of turns after the spell takes effect (TActivatic): the countdown of
// TVariadic with equal bounds, so setting it draws nothing, and no new countdown once it has run out.
#pragma once

#include "kestrane/spells/_support/life_layers.h"

template <int kTurns, class Chain> class TActivatic : public TVariadic<kTurns, kTurns, Chain> {
public:
    using TVariadic<kTurns, kTurns, Chain>::TVariadic;

    virtual void OnActivatic() {}

    // The countdown goes on below 0 afterwards and never fires again.
    bool OnCountdownExpired() override {
        OnActivatic();
        return false;
    }
};
