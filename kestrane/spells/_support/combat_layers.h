// Layers that follow the course of a battle: which combat round is fought (TInCombatRound), lasting while
// the minion fights (TExpires, TWhileFighting), a visible count (THasQuantity), another card's name
// (TNameIdArt) and leaving a fight (TWithdraw and its variants). A battle raises, on each side, event 27 when
// it starts, 28 with the round number at each round and 29 when it ends; an answer below 5 to 27 or 28
// makes the side withdraw.
#pragma once

#include <string>
#include <type_traits>

#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/finite.h"

// The round of the battle in progress, -1 when none is (or the spell belongs to no game yet).
int CurrentCombatRound(const CSpell* spell);
// The card data's name of a card id.
std::string CardNameOf(int cardId);

// Keeps the current combat round: -1 out of combat, 0 from the start of a battle, n from round n. It is
// set before the chain's hook runs, so layers above see the new round.
template <class Chain> class TInCombatRound : public Chain {
public:
    explicit TInCombatRound(CPlayer* owner) : Chain(owner), m_round(CurrentCombatRound(this)) {}

    WalkAnswerName OnBeginCombat() override {
        m_round = 0;
        return Chain::OnBeginCombat();
    }
    WalkAnswerName OnNewCombatRound(int round) override {
        m_round = round;
        return Chain::OnNewCombatRound(round);
    }
    void OnEndCombat() override {
        m_round = -1;
        Chain::OnEndCombat();
    }

    int GetRound() const { return m_round; }

protected:
    int m_round;
};

template <class Chain> class TExpires : public Chain {
public:
    using Chain::Chain;
    virtual bool ShowsCardOnExpiry() { return this->HasCard(); }
    // The card at the spell's square (when it shows one), then the dispel.
    void Expire() {
        TCountedRef<CSpell> keep(this);
        if (ShowsCardOnExpiry())
            ShowSpellCard(this, nullptr);
        this->Dispel();
    }
};

// Dispelled when the first battle its side fights ends.
template <class Chain> class TWhileFighting : public TExpires<Chain> {
public:
    using TExpires<Chain>::TExpires;
    void OnEndCombat() override {
        TExpires<Chain>::OnEndCombat();
        this->Expire();
    }
};

// A count of its own (1 at the start), apart from the spell's quantity, shown as "Quantity" and "(xN)".
template <class Chain> class THasQuantity : public Chain {
public:
    using Chain::Chain;
    std::string GetQuantityLabel(int& value) const override {
        value = m_count;
        return QuantityLabel();
    }
    std::string GetNameSuffix() const override { return FormatQuantitySuffix(m_count); }
    virtual void AddCount(int n) { m_count += n; }
    int GetCount() const { return m_count; }

private:
    int m_count = 1;
};

// The name of the card whose picture the spell shows.
template <class Chain> class TNameIdArt : public Chain {
public:
    using Chain::Chain;
    std::string GetName() const override { return CardNameOf(this->GetArtId()); }
};

// Leaves every fight its chain lets it into (answer 4), showing its card the first time in a turn.
template <class Chain> class TWithdraw : public TNameIdArt<Chain> {
public:
    using TNameIdArt<Chain>::TNameIdArt;

    void OnCommencePhase() override { m_shown = 0; }
    WalkAnswerName OnBeginCombat() override {
        const WalkAnswerName answer = TNameIdArt<Chain>::OnBeginCombat();
        return answer > 4 ? Withdraw() : answer;
    }
    WalkAnswerName OnNewCombatRound(int round) override {
        const WalkAnswerName answer = TNameIdArt<Chain>::OnNewCombatRound(round);
        return answer > 4 ? Withdraw() : answer;
    }

    virtual bool ShouldWithdraw() { return true; }
    // Once a turn, and for a group spell only by the copy that speaks for the group.
    virtual bool ShowsCardOnWithdraw() {
        if (m_shown != 0)
            return false;
        if constexpr (std::is_base_of_v<CInfectiousCreatureSpell, Chain>)
            return this->TryBecomeActiveCopy();
        else
            return true;
    }

    WalkAnswerName Withdraw() {
        if (!ShouldWithdraw())
            return kWalkNeutral;
        if (ShowsCardOnWithdraw()) {
            ShowSpellCard(this, nullptr);
            ++m_shown;
        }
        return kWalkRefuse;
    }

private:
    int m_shown = 0;
};

// Fights rounds 1 to n - 1 and withdraws from round n on.
template <int kRound, class Chain> class TWithdrawInRound : public TWithdraw<TInCombatRound<Chain>> {
public:
    using TWithdraw<TInCombatRound<Chain>>::TWithdraw;
    bool ShouldWithdraw() override { return this->GetRound() >= kRound; }
};

// Withdraws without showing a card.
template <class Chain> class TWithdrawNoZoom : public TWithdraw<Chain> {
public:
    using TWithdraw<Chain>::TWithdraw;
    bool ShowsCardOnWithdraw() override { return false; }
};
