// A spell on a minion that watches the minion's group: TTestsOwner asks a group predicate about a group and
// calls OnOwnerTestPassed when it holds; TTestOwner asks it about the spell's target group at the start of
// the turn, before movement, before combat and at the beginning and end of each combat;
// TTestedAddSpellsToGroup casts the chain's group spells once the test holds and then leaves play, so it
// acts once. TGrSize_eq holds for a group of exactly n living minions.
#pragma once

#include "kestrane/entities/group.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_support/espell.h"

// Group predicate: exactly kCount living minions (dead ones are not counted).
template <int kCount> struct TGrSize_eq {
    bool operator()(int, const CGroup* group) const { return group && CountGroupMinions(group) == kCount; }
};

template <class Test, class Chain> class TTestsOwner : public Chain {
public:
    using Chain::Chain;

    virtual void TestOwner(CGroup* group) {
        if (Test()(0, group))
            OnOwnerTestPassed(group);
    }
    virtual void OnOwnerTestPassed(CGroup*) {}
};

// The test runs before the layer below hears the hook, and never changes its answer.
template <class Test, class Chain> class TTestOwner : public TTestsOwner<Test, Chain> {
    using Base = TTestsOwner<Test, Chain>;

public:
    using Base::Base;

    // A spell whose minion has left the board, or that has left play, tests nothing.
    void TestTargetGroup() {
        if (this->IsDispelled())
            return;
        if (CGroup* group = GetSpellTargetGroup(this))
            this->TestOwner(group);
    }

    void OnCommencePhase() override {
        TCountedRef<CSpell> keep(this);
        TestTargetGroup();
        Base::OnCommencePhase();
    }
    void OnPreMovePhase() override {
        TCountedRef<CSpell> keep(this);
        TestTargetGroup();
        Base::OnPreMovePhase();
    }
    WalkAnswerName OnPreCombatPhase() override {
        TCountedRef<CSpell> keep(this);
        TestTargetGroup();
        return Base::OnPreCombatPhase();
    }
    WalkAnswerName OnBeginCombat() override {
        TCountedRef<CSpell> keep(this);
        TestTargetGroup();
        return Base::OnBeginCombat();
    }
    void OnEndCombat() override {
        TCountedRef<CSpell> keep(this);
        TestTargetGroup();
        Base::OnEndCombat();
    }
};

// Chain: a TAddsSpellsToGroup_ over a TTestOwner. The group spells go on the group, then the spell leaves
// play; the caller's hook holds it until it returns.
template <class Chain> class TTestedAddSpellsToGroup : public Chain {
public:
    using Chain::Chain;

    void OnOwnerTestPassed(CGroup* group) override {
        TCountedRef<CSpell> keep(this);
        this->AddSpellsToGroup(group);
        if (!this->IsDispelled())
            this->Dispel();
    }
};
