// A minion spell that acts when its group moves onto a keep or town (TOnEnterStructure, with the action
// that dispels the spell: SSGQZoomDispel); a minion spell that decides once, when a combat begins, whether
// the enemy holds a minion of some kind and then leaves that combat from a given round on
// (TWithdrawInRoundIf); a structure spell that puts its own mana in place of the structure's basic
// production (TReplaceStructureMana, with TManaSeqByDur: one kind of mana that follows the spell's
// remaining turns); and a spell comparator that accepts what either of two accepts (TCmpOr).
#pragma once

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/life_layers.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/walk.h"

// Action(spell, group, square) when the minion's group has moved onto a square with a keep or town.
template <class Action, class Chain> class TOnEnterStructure : public Chain {
public:
    using Chain::Chain;
    void OnMove(CGroup* group, CSquare* square) override {
        if (!square || !square->HasStructure())
            return;
        TCountedRef<CSpell> keep(this); // the action may end this spell
        Action()(this, group, square);
    }
};

// The action that shows the spell's card and dispels it.
struct SSGQZoomDispel {
    int operator()(CSpell* spell, CGroup*, CSquare*) const { return DispelSpell(spell, nullptr); }
};

// At each combat start the side decides whether the enemy group holds a living minion that Pred accepts;
// if so it calls OnWillWithdraw at once and leaves the combat when round kRound begins. The decision holds
// for the whole combat.
template <class Pred, int kRound, class Chain>
class TWithdrawInRoundIf : public TWithdrawAgainst<Pred, TInCombatRound<Chain>> {
    using Base = TWithdrawAgainst<Pred, TInCombatRound<Chain>>;

public:
    using Base::Base;

    // The moment the decision to leave is taken.
    virtual void OnWillWithdraw() {}

    WalkAnswerName OnBeginCombat() override {
        TCountedRef<CSpell> keep(this);
        m_enemyMatched = FindEnemy_() == kWalkRefuse;
        if (m_enemyMatched)
            OnWillWithdraw();
        return Base::OnBeginCombat();
    }
    bool ShouldWithdraw() override { return m_enemyMatched && this->GetRound() >= kRound; }

    bool EnemyMatched() const { return m_enemyMatched; }

private:
    // No group, no enemy or nobody alive on either side: no decision.
    WalkAnswerName FindEnemy_() {
        YDCreature* minion = this->GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        CGroup* enemy = group ? group->GetEnemy() : nullptr;
        if (!GroupHasLivingMinion(group) || !GroupHasLivingMinion(enemy))
            return kWalkNeutral;
        return this->OnEnemyFound(group, enemy, enemy->GetSquare());
    }

    bool m_enemyMatched = false;
};

// The structure's basic mana is thrown away; ManaPolicy(spell, record) writes what it makes instead.
template <class ManaPolicy, class Chain> class TReplaceStructureMana : public Chain {
public:
    using Chain::Chain;
    void AlterBasicStructureMana(CSpellCost* cost) override {
        if (!cost)
            return;
        cost->Clear();
        ManaPolicy()(this, *cost);
    }
};

// kAmount mana of the kind 7 minus the spell's remaining turns: nothing at 7 remaining, then Order, Strife,
// Clarity, Mystery, Will and World down to 1 remaining. Other counts add nothing.
template <int kAmount> struct TManaSeqByDur {
    void operator()(const CSpell* spell, CSpellCost& cost) const {
        const int kind = 7 - spell->GetRemainingTurns();
        if (kind < 1 || kind > 6)
            return;
        cost.AddCost(ManaTypeToBit(kind), kAmount);
    }
};

// Spell comparator: the first accepts, or else the second.
template <class Cmp1, class Cmp2> struct TCmpOr {
    bool operator()(const CSpell* self, const CSpell* other) const {
        return Cmp1()(self, other) || Cmp2()(self, other);
    }
};
