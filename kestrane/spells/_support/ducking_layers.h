// A spell on one minion that reacts to its minion's fights: the minion ducks a fixed number of attacks in
// every combat round (TAlwaysDucksN), or the spell ends at the first enemy hit on the minion, with its card
// (TExpireWhenStruck) or without (TExpireNzWhenStruck).
#pragma once

#include <cstdint>

#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/espell.h"
#include "orbhold/selements/walk.h"

// The first kN attacks of each combat round that would hit the minion miss; a refusal from below is passed
// on and uses up none of them.
template <int32_t kN, class Chain> class TAlwaysDucksN : public Chain {
public:
    using Chain::Chain;

    WalkAnswerName OnNewCombatRound(int round) override {
        m_wouldHits = 0;
        return Chain::OnNewCombatRound(round);
    }
    WalkAnswerName OnAttackedWouldHit(YDCreature* attacker, YDCreature* defender) override {
        const WalkAnswerName answer = Chain::OnAttackedWouldHit(attacker, defender);
        if (answer < kWalkNeutral)
            return answer;
        ++m_wouldHits;
        // kN is read unsigned, as the count is: a negative one ducks every attack.
        return m_wouldHits <= static_cast<uint32_t>(kN) ? kWalkRefuse : kWalkNeutral;
    }

    uint32_t WouldHitsThisRound() const { return m_wouldHits; }

private:
    uint32_t m_wouldHits = 0;
};

// Ends the first time an enemy hits its minion, showing its card when it has one.
template <class Chain> class TExpireWhenStruck : public TExpires<Chain> {
public:
    using TExpires<Chain>::TExpires;

    void OnHitByEnemy(YDCreature* attacker) override {
        TExpires<Chain>::OnHitByEnemy(attacker);
        this->Expire();
    }
};

// The same, without the card.
template <class Chain> class TExpireNzWhenStruck : public TExpireWhenStruck<Chain> {
public:
    using TExpireWhenStruck<Chain>::TExpireWhenStruck;
    bool ShowsCardOnExpiry() override { return false; }
};
