// Spells that cast a made spell: on a group, at most once per group (TCastsOnGroup, TCastOnGroup,
// SCastGroupOnce), on the spell's own minion (TCastOnMinion), and on every recruit a structure makes
// (TEquipTrainee).
#pragma once

#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/despair_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/sweep_layers.h"

// The casting half: a made spell onto a group that a fresh Pred accepts and a fresh Cast names.
template <class Pred, class Cast, class Make> class TCastsOnGroup_mi : public SCastsHelper {
public:
    // The group cast on, or null; the spell is only made once a target is known.
    virtual CGroup* CastOnGroupWith(CSpell* spell, CGroup* group) {
        if (!group || !Pred()(spell, group))
            return nullptr;
        CGroup* target = Cast()(spell, group, MadeSpellId<Make>());
        if (!target)
            return nullptr;
        CSpell* made = Make()(spell->GetController());
        CSpell* cast = made ? this->CastOnGroup(made, target, spell) : nullptr;
        OnCastOnGroup(target, cast);
        return target;
    }
    virtual void OnCastOnGroup(CGroup*, CSpell*) {}
};

template <class Pred, class Cast, class Make, class Chain>
class TCastsOnGroup : public TCastsOnGroup_mi<Pred, Cast, Make>, public Chain {
public:
    explicit TCastsOnGroup(CPlayer* owner) : Chain(owner) {}
    // Without a group, the group of the spell's target.
    virtual CGroup* CastsOnGroup(CGroup* group) {
        return this->CastOnGroupWith(this, group ? group : GetCastGroup());
    }
    virtual CGroup* GetCastGroup() { return GetSpellTargetGroup(this); }
};

template <class Pred, class Cast, class Make, class Chain>
class TCastOnGroup : public TCastsOnGroup<Pred, Cast, Make, Chain> {
public:
    using TCastsOnGroup<Pred, Cast, Make, Chain>::TCastsOnGroup;
    void Activate() override {
        Chain::Activate();
        this->CastsOnGroup(nullptr);
    }
};

// Taking effect, the made spell goes on the spell's own minion (its group for an infectious one).
template <class Pred, class Make, class Chain>
class TCastOnMinion : public TCastsOnMinion<Pred, SCastAlways, Make, Chain> {
public:
    using TCastsOnMinion<Pred, SCastAlways, Make, Chain>::TCastsOnMinion;
    void Activate() override {
        Chain::Activate();
        this->CastOnMinion(this->GetCreature());
    }
};

template <int kHelperId, class Chain>
class TEquipTrainee : public THasHelper<kHelperId, TEquipsTrainee<Chain>> {
public:
    using THasHelper<kHelperId, TEquipsTrainee<Chain>>::THasHelper;
    CSpell* MakeTraineeHelper(CPlayer* player) override { return CreateHelperById(kHelperId, player); }
};

// Only the new recruits that pass a fresh minion predicate are equipped.
template <int kHelperId, class Pred, class Chain>
class TEquipTraineeIf : public TEquipTrainee<kHelperId, Chain> {
public:
    using TEquipTrainee<kHelperId, Chain>::TEquipTrainee;
    bool ShouldEquipTrainee(YDCreature* recruit) override { return Pred()(this, recruit); }
};
