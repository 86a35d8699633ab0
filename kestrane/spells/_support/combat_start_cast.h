// A creature spell that, when its group meets an enemy group at the start of a combat, casts a freshly made
// spell on every living creature of that enemy group that passes a test.
#pragma once

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_support/enemy_layers.h"

// Test (source, creature) -> bool; When picks the creature cast on; Make makes the spell for the controller.
template <class Test, class When, class Make, class Base>
class TCastIterBeginCombat : public TCastsOnMinion<Test, When, Make, TGetEnemy<27, Base>> {
    using Chain_ = TCastsOnMinion<Test, When, Make, TGetEnemy<27, Base>>;

public:
    using Chain_::CastOnMinion;
    using Chain_::Chain_;

    WalkAnswerName OnEnemyFound(CGroup*, CGroup* enemy, CSquare*) override {
        TCountedRef<CSpell> keep(this);
        // The walk holds the next living creature, so a cast that kills the current one does not end it.
        for (CMinionIter it(enemy); !it.AtEnd(); ++it)
            if ((*it)->IsAlive())
                this->CastOnMinion(*it);
        return kWalkNeutral;
    }
};
