// Spells that end at a moment of the game rather than after a count of turns: when a group enters the
// spell's square (TUntilEntered), after a combat (TExpireAfterCombat), when the movement phase of a later
// turn begins (TNextTurnOnly) or the combat phase of the same turn (TThisTurnOnly). The phased ones first
// become timed spells that no longer stand for their card (TTypeshift, TPhasedFinite). TPeriodic runs the
// card's action every n turns.
#pragma once

#include "kestrane/services/structure_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/espell.h"

template <class Chain> class TUntilEntered : public Chain {
public:
    using Chain::Chain;
    // Any group, the caster's own too.
    void OnEnter(CGroup* group, CSquare* square) override {
        Chain::OnEnter(group, square);
        this->Expire();
    }
};

template <class Chain> class TExpireAfterCombat : public Chain {
public:
    using Chain::Chain;
    void OnPostCombat() override {
        Chain::OnPostCombat();
        this->Expire();
    }
};

template <int kCardFlag, int kNewType, class Chain> class TTypeshifts : public Chain {
public:
    using Chain::Chain;
    bool ShiftType() {
        if (this->GetSpellType() == kNewType)
            return false;
        this->SetSpellType(kNewType);
        return true;
    }
};

template <int kCardFlag, int kNewType, class Chain>
class TTypeshift : public TTypeshifts<kCardFlag, kNewType, Chain> {
public:
    using TTypeshifts<kCardFlag, kNewType, Chain>::TTypeshifts;
    void Activate() override {
        TTypeshifts<kCardFlag, kNewType, Chain>::Activate();
        ShiftAndMark();
    }
    bool ShiftAndMark() {
        if (!this->ShiftType())
            return false;
        this->SetForced(true);
        this->SetHasCard(kCardFlag != 0);
        return true;
    }
};

// A timed spell from the turn it takes effect until that turn + turns.
template <int kTurns, class Chain> class TPhasedFinite : public TTypeshift<0, 4, Chain> {
public:
    using TTypeshift<0, 4, Chain>::TTypeshift;
    void Activate() override {
        TTypeshift<0, 4, Chain>::Activate();
        this->SetRemainingTurns(kTurns);
        m_endTurn = CurrentTurn(this) + kTurns;
    }
    int UpdateRemaining() {
        this->SetRemainingTurns(m_endTurn - CurrentTurn(this));
        return this->GetRemainingTurns();
    }
    int GetEndTurn() const { return m_endTurn; }

private:
    int m_endTurn = 0;
};

// In play through the commence phase of the next turn; no card is shown when it goes.
template <class Chain> class TNextTurnOnly : public TPhasedFinite<1, Chain> {
public:
    using TPhasedFinite<1, Chain>::TPhasedFinite;
    void OnPreMovePhase() override {
        TPhasedFinite<1, Chain>::OnPreMovePhase();
        ExpireIfDone();
    }
    int ExpireIfDone() {
        TCountedRef<CSpell> keep(this);
        const int remaining = this->UpdateRemaining();
        if (remaining > 0)
            return remaining;
        this->Dispel();
        return 0;
    }
};

// Ends when the combat phase of its turn begins (or the movement phase of a later turn).
template <class Chain> class TThisTurnOnly : public TPhasedFinite<0, Chain> {
public:
    using TPhasedFinite<0, Chain>::TPhasedFinite;
    void OnPreMovePhase() override {
        TPhasedFinite<0, Chain>::OnPreMovePhase();
        TCountedRef<CSpell> keep(this);
        if (this->UpdateRemaining() < 0)
            this->Dispel();
    }
    WalkAnswerName OnPreCombatPhase() override {
        const WalkAnswerName result = TPhasedFinite<0, Chain>::OnPreCombatPhase();
        TCountedRef<CSpell> keep(this);
        if (this->UpdateRemaining() <= 0)
            this->Dispel();
        return result;
    }
};

// The first run after 1 turn start for n = 1, after 3 for n = 2; then every n.
template <int kN, class Chain> class TPeriodic : public Chain {
    static_assert(kN == 1 || kN == 2, "the first period is known for periods of 1 and 2");

public:
    explicit TPeriodic(CPlayer* owner) : Chain(owner) { this->SetRemainingTurns(kN == 1 ? 1 : 3); }

    virtual void OnPeriod() {}

    void OnCommencePhase() override {
        Chain::OnCommencePhase();
        TCountedRef<CSpell> keep(this);
        this->SetRemainingTurns(this->GetRemainingTurns() - 1);
        if (this->GetRemainingTurns() > 0)
            return;
        this->SetRemainingTurns(kN);
        OnPeriod();
    }
};
