// Alterations by an amount that is not fixed: the spell's own counter (THasQuantity below it) added to or
// taken from one own stat, and the remaining turns taken from a stat through TAlterCalc. Both are read at
// every query, so a change of the count or of the turns left shows at once.
#pragma once

#include "kestrane/spells/_support/alter.h"

// The counter's operations: (minion or none, the value, the amount).
struct SAddQuantity {
    void operator()(YDCreature*, int& value, int amount) const { value += amount; }
};
struct SSubQuantity {
    void operator()(YDCreature*, int& value, int amount) const { value -= amount; }
};

// The calculator of TAlterCalc that takes the spell's remaining turns away (a spell without a countdown,
// -1 turns, raises the stat by one).
struct SSubtractDuration {
    void operator()(const CSpell* spell, int& value) const { value -= spell->GetRemainingTurns(); }
};

// Changes one own stat of the minion by the counter of THasQuantity, which the chain holds below.
template <int kStat, class Op, class Chain>
class TAlterQuantity : public TOwnStatModifier<kStat, TAlterQuantity<kStat, Op, Chain>, IAlter2<Chain>> {
public:
    using TOwnStatModifier<kStat, TAlterQuantity, IAlter2<Chain>>::TOwnStatModifier;
    void ChangeOwnStat_(int& value) { Op()(nullptr, value, this->GetCount()); }
};
