// A counted helper laid on every minion that the spell's minion wounds (TAddOnDealDamage): the first blow
// casts the helper with this card's identity, each further blow counts the one there up.
#pragma once

#include "kestrane/spells/_support/unmaking_layers.h"

template <class Helper, class Chain> class TAddOnDealDamage : public TAddsOnMinion<Helper, Chain> {
    using Base = TAddsOnMinion<Helper, Chain>;

public:
    using Base::Base;

    void OnDealDamage(YDCreature* victim, int amount) override {
        AddHelper(victim);
        Base::OnDealDamage(victim, amount);
    }
    // A victim the blow killed gets nothing.
    void AddHelper(YDCreature* victim) { this->AddOnMinion(victim); }
};
