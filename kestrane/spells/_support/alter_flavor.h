// A minion whose weapon flavour gains flag bits while a condition holds (TAlterFlavor).
#pragma once

#include "kestrane/spells/_support/alter.h"

// The stat (64, the weapon flavour) gains the flag bits while a fresh Pred(spell) holds.
template <int kStat, int kFlags, class Pred, class Chain>
class TAlterFlavor
    : public TOwnStatModifier<kStat, TAlterFlavor<kStat, kFlags, Pred, Chain>, IAlter2<Chain>> {
public:
    using TOwnStatModifier<kStat, TAlterFlavor, IAlter2<Chain>>::TOwnStatModifier;
    void ChangeOwnStat_(int& value) {
        if (Pred()(this))
            value |= kFlags;
    }
};
