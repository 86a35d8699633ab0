// Layers first needed by the death cards: a call applied to minions (TCallsOnMinion), to every minion the
// spell's minion damages (TCallOnDealDamage) with the call that kills on the spell's behalf (SModalKill); a
// sweep of board squares at every turn start (TApplyCommenceSquares) with the per-minion touch of hit points
// (TCreatureTouchCurHp); and a group that paves the squares it moves between (TPaveOnMove).
#pragma once

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/facades/group_relations.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/square_appliers.h"
#include "orbhold/selements/board.h"

// Call(spell, minion) on each minion that Pred(spell, minion) accepts; AfterCall then sees the minion.
template <class Pred, class Call, class Chain> class TCallsOnMinion : public Chain {
public:
    using Chain::Chain;

    virtual YDCreature* CallOnMinion(YDCreature* minion) {
        if (!minion || !Pred()(this, minion))
            return nullptr;
        Call()(this, minion);
        AfterCall(minion);
        return minion;
    }
    virtual void AfterCall(YDCreature*) {}
};

// Every minion that the spell's minion damages, before any other spell on the dealer hears of it; the amount
// does not matter.
template <class Pred, class Call, class Chain>
class TCallOnDealDamage : public TCallsOnMinion<Pred, Call, Chain> {
public:
    using TCallsOnMinion<Pred, Call, Chain>::TCallsOnMinion;

    void OnDealDamage(YDCreature* damaged, int amount) override {
        TCountedRef<CSpell> keep(this); // the kill may reach the spell's own minion
        this->CallOnMinion(damaged);
        TCallsOnMinion<Pred, Call, Chain>::OnDealDamage(damaged, amount);
    }
};

// Kills the minion on the spell's behalf, its card shown at the spell's own minion.
struct SModalKill {
    void operator()(CSpell* spell, YDCreature* minion) const {
        KillMinionBySpell(spell, minion, nullptr, nullptr, spell->GetCreature());
    }
};

// At every turn start, before the layers below, the applier walks the squares of the gather type and filter
// word (for the chosen player; 0: none).
template <PlayerChoiceName kPlayerChoice, GatherTypeName kGatherType, int kGatherArgument, class Applier,
          class Chain>
class TApplyCommenceSquares
    : public TAppliesToSquares<kPlayerChoice, kGatherType, kGatherArgument, Applier, Chain> {
    using Base = TAppliesToSquares<kPlayerChoice, kGatherType, kGatherArgument, Applier, Chain>;

public:
    using Base::Base;
    void OnCommencePhase() override {
        TCountedRef<CSpell> keep(this);
        this->ApplyToSquares();
        Base::OnCommencePhase();
    }
};

// Heals n, or for a negative n deals -n damage (kind 12) from the spell it was made for.
template <int kN> class TCreatureTouchCurHp {
public:
    explicit TCreatureTouchCurHp(CSpell* spell) : m_spell(spell) {}
    void operator()(YDCreature* minion) const {
        if (minion)
            HealOrDamageMinion(minion, m_spell, kN);
    }

private:
    CSpell* m_spell;
};

// The square the group's move started from gets terrain fromKind and the square it entered toKind, for the
// spell's controller (kTerrainNone: that square keeps its terrain).
template <TerrainName kFromKind, TerrainName kToKind, class Chain> class TPaveOnMove : public Chain {
public:
    using Chain::Chain;

    void OnMove(CGroup* group, CSquare* entered) override {
        CGroupMove* move = group ? group->PeekGroupMove() : nullptr;
        CSquare* from = move ? move->GetFromSquare() : nullptr;
        if (kFromKind != kTerrainNone && from)
            SetSquareTerrain(from, kFromKind, this->GetController(), 0, true);
        if (kToKind != kTerrainNone && entered)
            SetSquareTerrain(entered, kToKind, this->GetController(), 0, true);
        Chain::OnMove(group, entered);
    }
};
