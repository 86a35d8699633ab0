// The fixed forms of two sibling layers: a hit-point touch of a fixed amount when the spell takes effect
// (TTouchCurHpFixed), and the whole group of the spell's minion killed when it takes effect (TDieGroup).
#pragma once

#include "kestrane/spells/_support/death_layers.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/hp_layers.h"

// Below 0 deals that much damage (kind 12) from the spell; 0 or more heals up to that much.
template <int kAmount, class Chain> class TTouchCurHpFixed : public TTouchCurHp<Chain> {
public:
    using TTouchCurHp<Chain>::TTouchCurHp;
    int GetCurHpTouch() override { return kAmount; }
};

// Cast on a group it lands once, on the first minion that takes it; taking effect, it kills the group.
template <int kCause, class Chain> class TDieGroup : public TDiesGroup<kCause, Chain> {
public:
    explicit TDieGroup(CPlayer* owner) : TDiesGroup<kCause, Chain>(owner) { this->SetInfectiousFlag(true); }
    void Activate() override {
        this->KillGroup();
        TDiesGroup<kCause, Chain>::Activate();
    }
};
