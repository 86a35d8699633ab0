// Deaths and reshaping: the whole group of the spell's minion killed in one step, with a hook before and
// after (TDiesGroup); a minion's own death in combat turned into a cast on the killer's side
// (TDiesCastOnEnemy); the forced mark cleared when the spell takes effect (TRealshift).
#pragma once

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/espell.h"

// Cause 4 kills without the dying and death events, so nothing can save a minion; 1 to 3 raise both.
template <int kCause, class Chain> class TDiesGroup : public Chain {
public:
    using Chain::Chain;

    virtual void OnGroupWillDie(CGroup*) {}
    virtual void OnGroupDied(CSquare*, int) {}

    void KillGroup() {
        TCountedRef<CSpell> keep(this);
        YDCreature* minion = this->GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        CSquare* square = group ? group->GetSquare() : nullptr;
        if (!KS_CHECK(minion != nullptr) || !KS_CHECK(group != nullptr) || !KS_CHECK(square != nullptr))
            return;
        OnGroupWillDie(group);
        const int count = group->GetSize();
        group->KickAll(nullptr, this, kCause, nullptr);
        OnGroupDied(square, count);
    }
};

template <class Pred, class Cast, class Make, class Chain>
class TDiesCastOnEnemy : public TCastsOnMinion<Pred, Cast, Make, Chain> {
public:
    using TCastsOnMinion<Pred, Cast, Make, Chain>::TCastsOnMinion;
    using TCastsOnMinion<Pred, Cast, Make, Chain>::CastOnMinion;

    void OnOwnDies(YDCreature* killer) override {
        Chain::OnOwnDies(killer);
        YDCreature* minion = this->GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        CGroup* enemy = group ? group->GetEnemy() : nullptr;
        if (!enemy)
            return;
        this->CastOnMinion(killer ? killer : enemy->GetFirstMinion());
    }
};

template <class Chain> class TRealshift : public Chain {
public:
    using Chain::Chain;
    void Activate() override {
        Chain::Activate();
        this->SetForced(false);
    }
};
