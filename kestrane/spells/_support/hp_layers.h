// Hit points: TChangeHpFixed changes them every turn (a positive amount raises the minion's natural
// healing, a negative one is dealt as damage at each turn start), TChangeHpCheck makes that depend on a check
// of the spell's square; TTouchCurHp heals or damages once when the spell takes effect by the amount an
// outer layer gives (TTouchesCurHp), and TAlterMaxCurHp raises the maximum by n and heals n with it.
#pragma once

#include "kestrane/entities/minion.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/group_relations.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/espell.h"

// Damage of these layers: no source minion, the spell, kind 12.
inline constexpr int kSpellDamageKind = 12;

template <int kN, class Chain> class TChangeHpFixed : public Chain {
public:
    using Chain::Chain;

    // Each layer answers for its own n; another layer's n goes to the layer below, so that stacked layers
    // keep their own checks although this operation overrides theirs.
    KS_LAYER_HOOK_BEGIN
    virtual bool AppliesHpChange(int n, CSpell* spell) { return n == kN || InnerApplies(n, spell); }
    KS_LAYER_HOOK_END

    bool InnerApplies(int n, CSpell* spell) {
        if constexpr (requires(Chain & c) { c.AppliesHpChange(n, spell); })
            return Chain::AppliesHpChange(n, spell);
        return true;
    }

    void OnCommencePhase() override {
        Chain::OnCommencePhase();
        if (kN < 0 && AppliesHpChange(kN, this))
            if (YDCreature* minion = this->GetCreature())
                minion->Ding(nullptr, this, -kN, kSpellDamageKind);
    }
    void AlterNaturalHealing(YDCreature* minion, int* value) override {
        Chain::AlterNaturalHealing(minion, value);
        if (kN > 0 && AppliesHpChange(kN, this))
            *value += kN;
    }
    void AlterOwnNaturalHealing(int* value) override {
        Chain::AlterOwnNaturalHealing(value);
        if (kN > 0 && AppliesHpChange(kN, this))
            *value += kN;
    }
};

// Check: (spell, square) -> bool, asked with the spell's square.
template <int kN, class Check, class Chain> class TChangeHpCheck : public TChangeHpFixed<kN, Chain> {
public:
    using TChangeHpFixed<kN, Chain>::TChangeHpFixed;
    bool AppliesHpChange(int n, CSpell* spell) override {
        if (n == kN)
            return Check()(this, GetSpellSquare(this));
        return this->InnerApplies(n, spell);
    }
};

template <class Chain> class TTouchesCurHp : public Chain {
public:
    using Chain::Chain;
    // Hit points to add (0 or more) or to deal as damage (below 0) when the spell takes effect.
    virtual int GetCurHpTouch() = 0;
};

template <class Chain> class TTouchCurHp : public TTouchesCurHp<Chain> {
public:
    using TTouchesCurHp<Chain>::TTouchesCurHp;
    void Activate() override {
        TTouchesCurHp<Chain>::Activate();
        TouchCurHp();
    }
    int TouchCurHp() { return HealOrDamageMinion(this->GetCreature(), this, this->GetCurHpTouch()); }
};

// Root is a TAlterRoot chain: the maximum stands n higher while the spell lies on the minion.
template <int kN, class Root> class TAlterMaxCurHp : public TAlterFixed<32, kN, TTouchCurHp<Root>> {
public:
    using TAlterFixed<32, kN, TTouchCurHp<Root>>::TAlterFixed;
    int GetCurHpTouch() override { return kN; }
};
