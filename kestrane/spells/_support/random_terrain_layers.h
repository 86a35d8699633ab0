// A random choice from a policy's value table, drawn when the spell takes effect and again at every turn
// start (TRandom), applied as the terrain of the spell's square (TRandTerrain). The policy gives Count()
// and Values(); the table's order is part of the game, since both clients pick by the same drawn index.
#pragma once

#include "kestrane/facades/random_facade.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_support/espell.h"

template <class Policy, class Chain> class TRandom : public Chain {
public:
    using Chain::Chain;

    // The number of leading table entries the next draw may pick from.
    virtual int AdjustChoiceCount(int n) { return n; }
    virtual void ApplyChoice(const int*) {}

    void OnCommencePhase() override {
        Chain::OnCommencePhase();
        TCountedRef<CSpell> keep(this);
        Roll();
    }
    // One draw among two or more entries, none among one.
    void Roll() {
        int n = AdjustChoiceCount(Policy::Count());
        if (n > Policy::Count())
            n = Policy::Count();
        if (n < 1)
            return;
        int i = 0;
        if (n > 1) {
            CGameContext* game = this->Game();
            if (!KS_CHECK(game != nullptr))
                return;
            i = RandomIndex(*game, n);
        }
        ApplyChoice(&Policy::Values()[i]);
    }
};

template <class Policy, class Chain> class TRandTerrain : public TRandom<Policy, Chain> {
public:
    using TRandom<Policy, Chain>::TRandom;

    void Activate() override {
        TRandom<Policy, Chain>::Activate();
        this->Roll();
    }
    // A draw of the square's own terrain casts nothing.
    void ApplyChoice(const int* kind) override {
        if (kind)
            SetSquareTerrain(this->GetSquare(), *kind, this->GetController(), 0, true);
    }
};
