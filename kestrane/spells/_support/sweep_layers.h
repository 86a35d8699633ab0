// Sweeps over a group (TItersGroup walks the living minions with a policy, TIterGroup does it over the
// spell's target group when the spell takes effect; SDiesNaked kills the unenchanted ones) and the card's
// helper id (THasHelper).
#pragma once

#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/minion.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_support/espell.h"

// Kicks (cause 1, no killer) a minion that carries no card enchantment.
struct SDiesNaked {
    CSpell* m_spell = nullptr;
    void operator()(YDCreature* minion) const {
        if (minion && !minion->HasCreatureCard())
            minion->Kick(nullptr, m_spell, 1);
    }
};

template <class SweepPolicy, class Chain> class TItersGroup : public Chain {
public:
    using Chain::Chain;

    virtual bool ShowsCardOnSweep() { return true; }
    virtual void OnSweptMinion(YDCreature*) {}

    void Sweep(CGroup* group) {
        TCountedRef<CSpell> keep(this);
        if (ShowsCardOnSweep())
            ShowSpellCard(this, nullptr);
        SweepPolicy policy;
        // The walk holds the next living minion, so the current one may die on the way.
        for (CMinionIter it(group); !it.AtEnd(); ++it) {
            YDCreature* minion = *it;
            if (!minion->IsAlive())
                continue;
            policy(minion);
            OnSweptMinion(minion);
        }
    }
};

template <class Sweep, class Chain> class TIterGroup : public TItersGroup<Sweep, Chain> {
public:
    explicit TIterGroup(CPlayer* owner) : TItersGroup<Sweep, Chain>(owner) { this->SetInfectiousFlag(true); }

    void Activate() override {
        TItersGroup<Sweep, Chain>::Activate();
        this->Sweep(GetSpellTargetGroup(this));
    }
    bool ShowsCardOnSweep() override { return false; }
};

template <int kHelperId, class Chain> class THasHelper : public Chain {
public:
    explicit THasHelper(CPlayer* owner) : Chain(owner) { this->SetHelperId(kHelperId); }
};
