// A countdown of a random length redrawn when it runs out (TVariadic), the board hop it drives
// (TVariadBoardHop: a group on the spell's square goes away for a random number of turns and comes back),
// a per-minion action on every group that enters the square (TIterGroupOnEnter), a withdrawal from
// enemies that hold a minion of some kind (TWithdrawAgainst), and their functors.
#pragma once

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_support/board_hop.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "orbhold/selements/houses.h"

// A draw from the game's generator in 0..n-1 (0 without a game).
int DrawFromGame(const CSpell* spell, int n);

template <int kMinTurns, int kMaxTurns, class Chain> class TVariadic : public Chain {
    static_assert(kMinTurns <= kMaxTurns, "the bounds are inclusive");

public:
    using Chain::Chain;

    int DrawCountdown() {
        m_countdown = kMinTurns + DrawFromGame(this, kMaxTurns - kMinTurns + 1);
        return m_countdown;
    }
    // True draws a new countdown.
    virtual bool OnCountdownExpired() { return true; }

    void Activate() override {
        Chain::Activate();
        DrawCountdown();
    }
    // Only the step onto 0 expires; a countdown left at 0 goes on below it and never fires again.
    void OnCommencePhase() override {
        Chain::OnCommencePhase();
        TCountedRef<CSpell> keep(this);
        if (--m_countdown != 0)
            return;
        if (OnCountdownExpired())
            DrawCountdown();
    }
    int GetCountdown() const { return m_countdown; }
    void SetCountdown(int turns) { m_countdown = turns; }

private:
    int m_countdown = 0;
};

// Every turn with no group away it tries to take the group on its square; a taken group stays away a
// drawn number of turns, then comes back as soon as the square lets it.
template <int kMinTurns, int kMaxTurns, class Pred, class Chain>
class TVariadBoardHop : public TBoardHop<Pred, TVariadic<kMinTurns, kMaxTurns, Chain>> {
    using Base = TBoardHop<Pred, TVariadic<kMinTurns, kMaxTurns, Chain>>;

public:
    using Base::Base;

    // The drawn countdown is overwritten, but the draw is taken all the same.
    void Activate() override {
        Base::Activate();
        this->SetCountdown(1);
    }
    bool OnCountdownExpired() override {
        this->SetCountdown(1);
        ToggleHop();
        return false;
    }
    void OnHoppedOff() override {
        this->DrawCountdown();
        ShowSpellCard(this, nullptr);
    }
    void ToggleHop() {
        if (!this->GetAwayGroup() && this->GetRemainingTurns() != 0)
            this->HopOff();
        else if (this->GetAwayGroup())
            this->HopBackOn();
    }
};

template <class Fn, class Chain> class TIterGroupOnEnter : public TItersGroup<Fn, Chain> {
public:
    using TItersGroup<Fn, Chain>::TItersGroup;
    void OnEnter(CGroup* group, CSquare* square) override {
        TItersGroup<Fn, Chain>::OnEnter(group, square);
        if (group)
            this->Sweep(group);
    }
};

template <class Pred, class Chain> class TWithdrawAgainst : public TGetsEnemy<TWithdraw<Chain>> {
public:
    using TGetsEnemy<TWithdraw<Chain>>::TGetsEnemy;
    bool ShouldWithdraw() override { return QueryEnemy_() == kWalkRefuse; }
    WalkAnswerName OnEnemyFound(CGroup*, CGroup* enemy, CSquare*) override {
        for (YDCreature* m = enemy ? enemy->GetFirstMinion() : nullptr; m; m = m->GetNext())
            if (m->IsAlive() && Pred()(this, m))
                return kWalkRefuse;
        return kWalkNeutral;
    }

private:
    // No group, no enemy or nobody alive on either side: no withdrawal.
    int QueryEnemy_() {
        YDCreature* minion = this->GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        CGroup* enemy = group ? group->GetEnemy() : nullptr;
        if (!GroupHasLivingMinion(group) || !GroupHasLivingMinion(enemy))
            return kWalkNeutral;
        return OnEnemyFound(group, enemy, enemy->GetSquare());
    }
};

// Spell comparator: the other spell's house is one of the mask's.
template <HouseMaskName kHouseMask> struct TCmpHouse {
    bool operator()(const CSpell*, const CSpell* other) const {
        return other && (other->GetHouseMask() & kHouseMask) != 0;
    }
};

// Group predicate: no minion of the group, living or not, carries the spell.
template <int kSpellId, int kFlag> struct TGroupHasSpell {
    bool operator()(const CSpell*, const CGroup* group) const {
        return !GroupHasSpellIdExcept(group, kSpellId, nullptr);
    }
};

// The current combat victim of the spell's minion is of the houses and classes.
template <HouseMaskName kHouseMask, MinionClassName kClassMask> struct TVictimMinionHouse {
    bool operator()(const CSpell* spell) const {
        return SpellCreatureVictimIsKind(spell, kHouseMask, kClassMask);
    }
};

struct SCreatureHeal {
    int operator()(YDCreature* minion) const { return HealMinion(minion, -1); }
};
