// TFinite2: a spell that lasts a number of turns. It counts its remaining turns down at the start of every
// turn and, when they run out, shows its card, dispels itself and gives the layers above a last call; the
// layers above may keep it in play instead (the board hop retries its return every later turn). Also the
// shared labels under which the screens show a spell's counters.
#pragma once

#include <string>

#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_support/espell.h"

const std::string& RemainingTurnsLabel();
const std::string& TurnsUntilActivatedLabel();
const std::string& QuantityLabel();
const std::string& TokensLabel();
// "(x" n ")".
std::string FormatQuantitySuffix(int n);

template <int kTurns, class Chain> class TFinite2 : public Chain {
public:
    explicit TFinite2(CPlayer* owner) : Chain(owner) { this->SetRemainingTurns(kTurns); }

    void OnCommencePhase() override {
        Chain::OnCommencePhase();
        TCountedRef<CSpell> keep(this); // the end of the spell may let go of it
        this->SetRemainingTurns(this->GetRemainingTurns() - 1);
        OnFiniteTick();
        if (this->GetRemainingTurns() > 0)
            return;
        if (ShowsCardWhenDone() && this->HasCard())
            ShowSpellCard(this, nullptr);
        if (DispelsWhenDone())
            this->Dispel();
        OnFiniteExpired();
    }

    // After every count.
    virtual void OnFiniteTick() {}
    virtual bool ShowsCardWhenDone() { return true; }
    virtual bool DispelsWhenDone() { return true; }
    // After the end (and at every later turn start when the spell stays in play).
    virtual void OnFiniteExpired() {}

    CSpell* ReturnClone(CSpell* copy) override {
        copy->SetRemainingTurns(this->GetRemainingTurns());
        return Chain::ReturnClone(copy);
    }
};
