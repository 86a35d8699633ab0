// Victim choice: a spell on a minion answers the minion's call for a victim (event 33) with a chooser,
// a functor (spell, minion) made afresh for each call. TUnlessVictim runs its chooser only while the minion
// has no victim yet, so that an earlier spell's pick in the same delivery stands.
#pragma once

#include "kestrane/entities/minion.h"
#include "kestrane/spells/_support/espell.h"

template <class Chooser> struct TUnlessVictim {
    // Whether the minion has a victim afterwards.
    bool operator()(const CSpell* spell, YDCreature* minion) const {
        if (minion == nullptr)
            return false;
        if (minion->GetVictim() == nullptr)
            Chooser()(spell, minion);
        return minion->GetVictim() != nullptr;
    }
};

template <class Chooser, class Chain> class TChooseVictim : public Chain {
public:
    using Chain::Chain;

    void OnEnsureVictim(YDCreature* minion) override {
        Chain::OnEnsureVictim(minion);
        Chooser()(this, minion);
    }
};
