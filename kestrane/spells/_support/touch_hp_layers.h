// A hit-point change computed from the minion when the spell takes effect: Calc (minion, possibly null) ->
// the signed change, read at that moment, so that alterations of the maximum then in force count.
#pragma once

#include <algorithm>

#include "kestrane/entities/minion.h"
#include "kestrane/spells/_support/hp_layers.h"

template <class Calc, class Chain> class TTouchCurHpCalc : public TTouchCurHp<Chain> {
public:
    using TTouchCurHp<Chain>::TTouchCurHp;
    int GetCurHpTouch() override { return Calc()(this->GetCreature()); }
};

// N minus the current hit points, never above Max: with Max 0 it only ever hurts.
template <int kN, int kMax> struct TNMinusCurHp {
    int operator()(YDCreature* minion) const {
        const int hp = minion ? minion->GetHitPoints() : 0;
        return std::min(kN - hp, kMax);
    }
};
