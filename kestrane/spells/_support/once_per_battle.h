// A battle tells its combat events to each of its sides, so a spell that hears both (a world spell) hears
// each twice. TOncePerBattle passes on one begin, each round number once and one end per battle; the
// repetitions answer "continue" without asking the chain.
#pragma once

#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/espell.h"
#include "orbhold/selements/walk.h"

template <class Chain> class TOncePerBattle : public Chain {
public:
    using Chain::Chain;

    WalkAnswerName OnBeginCombat() override {
        if (m_battle)
            return kWalkNeutral;
        IKSKernel* kernel = this->Kernel();
        m_battle = kernel ? kernel->GetBattle() : nullptr;
        m_lastRound = 0;
        return Chain::OnBeginCombat();
    }
    WalkAnswerName OnNewCombatRound(int round) override {
        if (round == m_lastRound)
            return kWalkNeutral;
        m_lastRound = round;
        return Chain::OnNewCombatRound(round);
    }
    void OnEndCombat() override {
        if (!m_battle)
            return;
        m_battle = nullptr;
        m_lastRound = 0;
        Chain::OnEndCombat();
    }

    bool IsFollowingBattle() const { return m_battle != nullptr; }

private:
    int m_lastRound = 0;
    // Only told apart from null: the battle belongs to the kernel.
    const CBattle* m_battle = nullptr;
};
