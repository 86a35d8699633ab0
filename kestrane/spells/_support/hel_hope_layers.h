// Layers and functors of the Heliad hope cards, reused by later spheres and sets:
// - TDispelIf clears the matching card enchantments off the spell's target when it takes effect; TWrackIf
//   also refuses every later spell of the same target-type mask.
// - TTerrainWalkIf grants terrain abilities only to the minions a predicate accepts.
// - TAddInitDelta claims structures for the target's controller while the spell takes effect.
// - TCastEachGroup is a square applier that casts a made spell on each group of the visited squares.
// - TCmpState (spell comparator), TSpSp1st, TSpAnd and TSpId_neq (spell predicates for TDispelIf).
#pragma once

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/spell_placement.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/cast_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/square_appliers.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

// Taking effect, first dispels every card enchantment (spell type 3 or 4) of the spell's own target whose
// target type shares a bit with the mask (0: any) and that a fresh Pred(candidate, this) accepts; the
// spell itself is never one of them. Spells on the groups and minions standing on a target square are not
// looked at.
template <TargetTypeName kMask, class Pred, class Chain> class TDispelIf : public Chain {
public:
    using Chain::Chain;

    void Activate() override {
        DispelMatching();
        Chain::Activate();
    }

    // The summed weights of the spells dispelled (1 each).
    int DispelMatching() {
        CSpellTarget* target = GetSpellTarget(this);
        if (!target)
            return 0;
        const SpellFilter except = SExceptSpell(this, kMask);
        const CSpell* self = this;
        return ::DispelMatching(
            target, [&except, self](const CSpell* s) { return except(s) && Pred()(s, self); }, SDispel(1));
    }
};

// TDispelIf, and afterwards every spell whose target type shares a bit with the mask is refused.
template <TargetTypeName kMask, class Pred, class Chain>
class TWrackIf : public TDispelIf<kMask, Pred, TSquander<TCmpTT<kMask>, Chain, kWalkNeutral, kWalkRefuse>> {
    using Base = TDispelIf<kMask, Pred, TSquander<TCmpTT<kMask>, Chain, kWalkNeutral, kWalkRefuse>>;

public:
    using Base::Base;
};

// TTerrainWalk whose abilities reach only the minions a fresh Pred(spell, minion) accepts; without a minion
// (the "own" hooks) the spell's own minion is asked, and no minion at all gets nothing.
template <class Pred, WalkKindName kWalkMask, class Chain>
class TTerrainWalkIf : public TTerrainWalk<kWalkMask, Chain> {
    using Base = TTerrainWalk<kWalkMask, Chain>;

public:
    using Base::Base;

    bool WalkAppliesTo(YDCreature* minion) override {
        YDCreature* m = minion ? minion : this->GetCreature();
        return m != nullptr && Pred()(this, m);
    }
};

// While the spell takes effect its target's controller claims kDelta structures more. The claim is taken
// back from the player it was given to, even when the target has changed hands or died meanwhile, so that
// the claims of both players always balance.
template <int kDelta, class Chain> class TAddInitDelta : public Chain {
public:
    using Chain::Chain;

    void Activate() override {
        Chain::Activate();
        m_claimant = GetTargetController(this);
        if (m_claimant)
            m_claimant->AddEdgeClaim(kDelta);
    }
    void Deactivate() override {
        Chain::Deactivate();
        if (CPlayer* claimant = m_claimant) {
            m_claimant = nullptr;
            claimant->AddEdgeClaim(-kDelta);
        }
    }

private:
    CPlayer* m_claimant = nullptr;
};

// A square applier (TApplyToSquares) that casts a made spell on each group of each visited square: a fresh
// GroupFilter(spell, group) must accept the group, a fresh CastTarget(spell, group, made id) names the group
// to cast on (null: none), and a fresh Maker(controller) makes the spell, cast with the spell as source.
template <class GroupFilter, class CastTarget, class Maker>
class TCastEachGroup : public TCastsOnGroup_mi<GroupFilter, CastTarget, Maker>, public CAppliesToSquare {
public:
    explicit TCastEachGroup(CSpell* spell) : CAppliesToSquare(spell) {}
    TCastEachGroup(const TCastEachGroup&) = default;
    TCastEachGroup& operator=(const TCastEachGroup&) = default;
    ~TCastEachGroup() override = default;

    void ApplyToGroup(CGroup* group) override { this->CastOnGroupWith(GetSpell(), group); }
};

// Spell comparator: the other spell's state shares a bit with kBits (1 in a hand, 2 played, 4 being cast,
// 8 in play, 16 dispelled); 0 accepts any spell.
template <int kBits> struct TCmpState {
    bool operator()(const CSpell*, const CSpell* other) const { return SpellHasState(kBits, other); }
};

// A two-spell predicate (candidate, this spell) that asks the one-spell predicate P of the candidate.
template <class P> struct TSpSp1st {
    bool operator()(const CSpell* candidate, const CSpell*) const { return P()(candidate); }
};

// Both one-spell predicates hold; P2 is asked only when P1 holds.
template <class P1, class P2> struct TSpAnd {
    bool operator()(const CSpell* spell) const { return P1()(spell) && P2()(spell); }
};

// The spell's id is not kId.
template <int kId> struct TSpId_neq {
    bool operator()(const CSpell* spell) const { return spell && spell->GetSpellId() != kId; }
};
