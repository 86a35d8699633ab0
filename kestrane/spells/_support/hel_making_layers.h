// A stat alteration that comes back every K combat rounds (TAlterEveryKthRound): weapons that strike hard
// but not every round, and bonuses that return at a fixed period.
#pragma once

#include "kestrane/spells/_support/alter.h"

// TAlterRound's stat + amount in its first round R (-1: 1 for a minion with a missile attack, else 2), and
// again in R + K, R + 2K ... of the same combat. A round just used moves the next one K rounds on; each
// combat starts again from R.
template <int kStat, int kAmount, int kRound, int kPeriod, class Chain>
class TAlterEveryKthRound : public TAlterRound<kStat, kAmount, kRound, Chain> {
    static_assert(kPeriod > 0, "a period of at least one round");
    using Base = TAlterRound<kStat, kAmount, kRound, Chain>;

public:
    using Base::Base;

    // The round compared is the one just finished, before the base layer takes the new one.
    WalkAnswerName OnNewCombatRound(int round) override {
        if (this->GetRound() == this->GetApplyingRound())
            this->SetRoundFromNow(kPeriod);
        return Base::OnNewCombatRound(round);
    }
};
