// Spells that act on many squares at once: TAppliesToSquares gathers the squares and walks an applier over
// them, TApplyToSquares does so when the spell takes effect. An applier is a small value object made for
// one walk: it sees the squares (CAppliesToSquare), their groups or their living minions
// (CAppliesToGroup), and finishes once after the last square. It is copied into the walk and the copy that
// comes back, holding everything gathered, is the one that finishes; so effects that kill (TApplyEachMinion)
// wait until the walk is over and never disturb it.
#pragma once

#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_support/espell.h"

// The root of the appliers: Finish does nothing.
class SApplyConst {
public:
    virtual void Finish() {}

protected:
    // Appliers are values, never deleted through this root.
    ~SApplyConst() = default;
};

// An applier made for a spell; it sees the groups of each square in the square's order.
class CAppliesToSquare : public SApplyConst {
public:
    explicit CAppliesToSquare(CSpell* spell) : m_spell(spell) {}

    virtual void ApplyToGroup(CGroup*) {}

    CSpell* GetSpell() const { return m_spell; }
    void ApplyToSquare(CSquare* square) {
        if (!square)
            return;
        for (YDNode<CGroup>* n = square->GetGroups(); n; n = n->GetNext())
            if (CGroup* group = n->GetValue())
                ApplyToGroup(group);
    }

protected:
    ~CAppliesToSquare() = default;

private:
    CSpell* m_spell;
};

// Sees every living minion of every group, in group order; dead and dying minions are passed over.
class CAppliesToGroup : public CAppliesToSquare {
public:
    using CAppliesToSquare::CAppliesToSquare;

    void ApplyToGroup(CGroup* group) override {
        for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
            if (m->IsAlive())
                ApplyToMinion(m);
    }
    virtual void ApplyToMinion(YDCreature*) {}

protected:
    ~CAppliesToGroup() = default;
};

// Remembers the minions a fresh Pred(spell, minion) accepts during the walk; Finish hands each to an
// Action made with the spell, first remembered first.
template <class Pred, class Action> class TApplyEachMinion : public CAppliesToGroup {
public:
    using CAppliesToGroup::CAppliesToGroup;

    void ApplyToMinion(YDCreature* minion) override {
        if (Pred()(GetSpell(), minion))
            m_minions.push_back(minion);
    }
    void Finish() override {
        Action action(GetSpell());
        for (YDCreature* minion : m_minions)
            action(minion);
    }

    const std::vector<YDCreature*>& GetGathered() const { return m_minions; }

private:
    std::vector<YDCreature*> m_minions;
};

// Kills a minion with the cause (no killer, the spell as the blame).
template <int kCause> class TKicksTheBucket {
public:
    explicit TKicksTheBucket(CSpell* spell) : m_spell(spell) {}
    void operator()(YDCreature* minion) const {
        if (minion)
            minion->Kick(nullptr, m_spell, kCause);
    }

private:
    CSpell* m_spell;
};

// Gathers the squares of the gather type and filter word for the chosen player and walks the applier over
// them. OnApplied sees the applier after it finished.
template <PlayerChoiceName kPlayerChoice, GatherTypeName kGatherType, int kGatherArgument, class Applier,
          class Chain>
class TAppliesToSquares : public Chain {
public:
    using Chain::Chain;

    virtual void OnApplied(Applier&) {}

    void ApplyToSquares() { ApplyAt(GetSpellTargetSquare(this), ChoosePlayer(kPlayerChoice, this)); }
    void ApplyAt(CSquare* centre, CPlayer* player) {
        CGameContext* game = this->Game();
        if (!KS_CHECK(game != nullptr))
            return;
        TCountedRef<CSpell> keep(this); // the applier's effects may dispel the spell
        SGatherContext context(player);
        YDNode<CSquare>* squares = GatherSquares(*game, kGatherType, centre,
                                                 static_cast<uint32_t>(kGatherArgument), &context, nullptr);
        Applier applier = Walk_(Applier(this), squares);
        applier.Finish();
        OnApplied(applier);
        YDNode<CSquare>::DeleteList(squares);
    }

private:
    static Applier Walk_(Applier applier, YDNode<CSquare>* squares) {
        for (YDNode<CSquare>* n = squares; n; n = n->GetNext())
            applier.ApplyToSquare(n->GetValue());
        return applier;
    }
};

template <PlayerChoiceName kPlayerChoice, GatherTypeName kGatherType, int kGatherArgument, class Applier,
          class Chain>
class TApplyToSquares
    : public TAppliesToSquares<kPlayerChoice, kGatherType, kGatherArgument, Applier, Chain> {
    using Base = TAppliesToSquares<kPlayerChoice, kGatherType, kGatherArgument, Applier, Chain>;

public:
    using Base::Base;
    void Activate() override {
        Base::Activate();
        this->ApplyToSquares();
    }
};
