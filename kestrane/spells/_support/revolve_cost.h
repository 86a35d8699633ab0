// Revolving costs: while such a card waits in its owner's hand, the cost of its first costed mana kind climbs
// by one at every turn's commencement and wraps from High back to Low. The raised cost lives in the card's
// own cost record only; the cast order carries it, so the other client builds the spell with the same cost.
#pragma once

#include "kestrane/spells/_support/finite.h"
#include "orbhold/scost/spell_cost.h"

template <int kLow, int kHigh, class Chain> class TRevolveCost : public Chain {
public:
    using Chain::Chain;

    bool UpdateCostInHand() override {
        CCheckedSpellCost& cost = this->GetMutableCost();
        const ManaType kind = cost.GetFirstManaType();
        if (kind == kNoMana)
            return false;
        const int next = cost.GetCost(kind) + 1;
        cost.SetCost(kind, next > kHigh ? kLow : next);
        return true;
    }
};

// A revolving card that lasts as many turns as its cost adds up to: the count is taken whenever its cost is
// set, and again as the cost revolves in the hand. The cast order's cost sets it on the other client, so the
// caster's own card, which is not set again when cast, must already count its revolved cost; otherwise the
// two clients would end the spell on different turns.
template <int kLow, int kHigh, class Chain>
class TFiniteRevolveCost : public TFinite2<0, TRevolveCost<kLow, kHigh, Chain>> {
    using Base = TFinite2<0, TRevolveCost<kLow, kHigh, Chain>>;

public:
    using Base::Base;

    void SetCost(const CSpellCost& cost) override {
        Base::SetCost(cost);
        this->SetRemainingTurns(this->GetCost().GetTotal());
    }

    bool UpdateCostInHand() override {
        if (!Base::UpdateCostInHand())
            return false;
        this->SetRemainingTurns(this->GetCost().GetTotal());
        return true;
    }
};
