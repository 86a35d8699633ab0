// TFullyHeal heals the spell's minion to its maximum once the chain has taken effect.
#pragma once

#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/spells/espell.h"

template <class Chain> class TFullyHeal : public Chain {
public:
    using Chain::Chain;
    void Activate() override {
        Chain::Activate();
        HealMinion(this->GetCreature(), -1);
    }
};
