// Three layers of the Cordane hope cards: a spell that empties hands when it takes effect (TDiscardHand), a
// minion whose attacks pass the level test at once (TAlwaysHits) and a minion whose weapon flavour gains
// flag bits while a condition holds (TAlterFlavor).
#pragma once

#include "kestrane/entities/minion.h"
#include "kestrane/services/combat_victims.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/unmaking_layers.h"

// When it takes effect, the hands of the players the mask chooses (ChoosePlayer bits 1, 2, 4, 8) are
// emptied, each on its holder's client only.
template <int kPlayerMask, class Chain> class TDiscardHand : public TDiscardsHand<kPlayerMask, Chain> {
public:
    using TDiscardsHand<kPlayerMask, Chain>::TDiscardsHand;
    void Activate() override {
        TDiscardsHand<kPlayerMask, Chain>::Activate();
        this->DiscardHands();
    }
};

// The minion's hit credit is full at every combat round's start and after every attack that passed the
// level test: it hits every victim at most five levels above it from the first attack on.
template <class Chain> class TAlwaysHits : public Chain {
public:
    using Chain::Chain;
    WalkAnswerName OnNewCombatRound(int round) override {
        PrimeHit_();
        return Chain::OnNewCombatRound(round);
    }
    WalkAnswerName OnAttackWillHit(YDCreature* attacker, YDCreature* victim) override {
        PrimeHit_();
        return Chain::OnAttackWillHit(attacker, victim);
    }

private:
    void PrimeHit_() {
        if (YDCreature* minion = this->GetCreature())
            FillHitCredit(minion);
    }
};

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
