// Recursive and expanse costs: when such a card takes effect from its controller's hand, a fresh copy goes
// into that hand holding one more token than the spell that made it, and costing one more of its first
// costed mana kind for each token above the first. The tokens are the spell's quantity; the raised cost lives
// in the copy's own cost record only (the card data's cost table never changes), and the cast order carries
// both, so the other client builds the spell with the same tokens and cost. An expanse card is a recursive
// one that the Mirage never copies and whose pop-up never shows its tokens.
#pragma once

#include <string>

#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/finite.h"
#include "orbhold/scost/spell_cost.h"

class IHasTokens {
public:
    virtual ~IHasTokens() = default;
    virtual int GetTokens() const = 0;
    virtual void SetTokens(int tokens) = 0;
};

// The cast flags of a spell that came from its controller's hand: not forced, not under 0x100, and in a
// group-wide cast only the first member's execution.
inline bool CastFlagsRecurse(int flags) {
    if ((flags & 1) != 0 || (flags & 0x100) != 0)
        return false;
    return (flags & 0x20) == 0 || (flags & 0x40) != 0;
}

template <int kN, class Chain> class TRecurseCost : public Chain, public IHasTokens {
    static_assert(kN == 1, "a spell starts with one token and its copy holds one more");

public:
    explicit TRecurseCost(CPlayer* owner) : Chain(owner) { this->CSpell::SetQuantity(kN); }

    std::string GetQuantityLabel(int& value) const override {
        value = GetTokens();
        return TokensLabel();
    }
    bool CountsAsInPlay() const override { return true; }
    void Activate() override {
        Chain::Activate();
        Recurse();
    }
    virtual bool CanRecurse() const { return CastFlagsRecurse(this->GetCastFlags()); }

    int GetTokens() const override { return this->GetQuantity(); }
    // Each token above the first costs one more of the first costed kind; an empty cost stays empty.
    void SetTokens(int tokens) override {
        const int delta = tokens - GetTokens();
        CSpellCost& cost = this->GetMutableCost();
        cost.AddCost(cost.GetFirstManaType(), delta);
        this->SetQuantity(tokens);
    }

    // Only the controller's client gets a copy: the other one keeps no hand of that player.
    void Recurse() {
        if (!CanRecurse())
            return;
        CSpell* copy = AddCardToHand(this->GetController(), this->GetSpellId(), this->GetHouse());
        if (!copy)
            return;
        auto* tokens = dynamic_cast<IHasTokens*>(copy);
        if (!tokens)
            return;
        tokens->SetTokens(GetTokens() + kN);
        // The hand bar drew the tile before the cost was raised: publish it again where it stands.
        if (IKSUI* ui = this->UI())
            ui->RemoveFromHandBar(copy);
    }
};

template <class Chain> class TExpanseCost : public TRecurseCost<1, Chain> {
public:
    explicit TExpanseCost(CPlayer* owner) : TRecurseCost<1, Chain>(owner) { this->SetMirageProof(true); }

    bool CountsAsInPlay() const override { return false; }
};
