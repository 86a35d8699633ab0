// Stat bonuses that follow a combat: the blows a minion has taken from attackers in the current combat
// (TCountStruckBy), and the group's dead of the combat, capped at three, added to a stat (SAddBerserk_ for
// TAlterCalc over TCountDiesInCombat).
#pragma once

#include "kestrane/spells/_support/combat_deaths.h"
#include "kestrane/spells/_support/espell.h"

template <class Chain> class TCountStruckBy : public Chain {
public:
    using Chain::Chain;

    virtual void OnStruckCountChanged(int) {}

    WalkAnswerName OnBeginCombat() override {
        SetCount_(0);
        return Chain::OnBeginCombat();
    }
    void OnEndCombat() override {
        SetCount_(0);
        Chain::OnEndCombat();
    }
    // Damage from spells has no attacker and is not a blow; a blow counts even when it ends up harmless.
    void AlterOwnDamageTaken(YDCreature* attacker, int* damage, int flags) override {
        if (attacker)
            SetCount_(m_struck + 1);
        Chain::AlterOwnDamageTaken(attacker, damage, flags);
    }

    int GetStruckCount() const { return m_struck; }

private:
    void SetCount_(int count) {
        m_struck = count;
        OnStruckCountChanged(count);
    }

    int m_struck = 0;
};

// The spell's shared datum (TSingleDatum) added to the value, at most 3.
struct SAddBerserk_ {
    template <class Spell> void operator()(const Spell* spell, int& value) const {
        const int n = static_cast<int>(spell->GetValue());
        value += n < 3 ? n : 3;
    }
};
