// A walk over the living minions of the spell's target group at the start of every turn
// (TIterGroupOnCommence, with the functor that does nothing: SDoNothing); a summoning of a number of
// monsters drawn between two bounds (TCreateMonsterRange); a creature spell that casts a made spell on each
// minion its minion damages, when a test accepts it (TCastOnDealDamage); and the calculation that counts
// the houses of the spell's group (SCountNations, with CountGroupNations).
#pragma once

#include <bit>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/life_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"

// At each turn's start the group on the spell's target (for a square, whoever's group stands there now)
// is walked; the card shows before the walk only when kShowCard is set.
template <class Fn, int kShowCard, class Chain> class TIterGroupOnCommence : public TItersGroup<Fn, Chain> {
    using Base = TItersGroup<Fn, Chain>;

public:
    using Base::Base;

    void OnCommencePhase() override {
        Base::OnCommencePhase();
        TCountedRef<CSpell> keep(this); // what the walk does to the minions may end this spell
        this->Sweep(GetSpellTargetGroup(this));
    }
    bool ShowsCardOnSweep() override { return kShowCard != 0; }
};

// The minion functor that does nothing.
struct SDoNothing {
    void operator()(YDCreature*) const {}
};

// kMin to kMax monsters of the card's art id, the number drawn from the game's generator.
template <int kOwnerChoice, int kMin, int kMax, class Chain>
class TCreateMonsterRange : public TCreatesMonsterGroup<kOwnerChoice, Chain> {
    static_assert(0 < kMin && kMin <= kMax, "the bounds are inclusive");
    using Base = TCreatesMonsterGroup<kOwnerChoice, Chain>;

public:
    using Base::Base;

    void Activate() override {
        Base::Activate();
        TCountedRef<CSpell> keep(this);
        const int count = kMin + DrawFromGame(this, kMax - kMin + 1);
        this->CreateGroup(count, this->GetArtId(), nullptr);
    }
};

// Every minion that the spell's minion damages and Pred accepts gets a spell of Make, cast on the target
// that When picks, before the chain hears of the damage.
template <class Pred, class When, class Make, class Chain>
class TCastOnDealDamage : public TCastsOnMinion<Pred, When, Make, Chain> {
    using Base = TCastsOnMinion<Pred, When, Make, Chain>;

public:
    using Base::Base;

    void OnDealDamage(YDCreature* victim, int amount) override {
        TCountedRef<CSpell> keep(this);
        this->CastOn(this, victim);
        Base::OnDealDamage(victim, amount);
    }
};

// How many houses the group's minions have among them: the first minion whatever its state, then every
// living one after it; a house value of 0 adds nothing.
inline int CountGroupNations(const CGroup* group) {
    YDCreature* first = group ? group->GetFirstMinion() : nullptr;
    if (!first)
        return 0;
    unsigned houses = static_cast<unsigned>(first->GetHouse());
    for (YDCreature* m = first->GetNext(); m; m = m->GetNext())
        if (m->IsAlive())
            houses |= static_cast<unsigned>(m->GetHouse());
    return std::popcount(houses & 0xFFFu);
}

// Adds the number of houses in the spell's group.
struct SCountNations {
    void operator()(const CSpell* spell, int& value) const {
        value += CountGroupNations(GetSpellTargetGroup(spell));
    }
};
