// A petrifying gaze: each strike of the carrier on an enemy minion counts one more Gaze helper on that
// minion, and the strike that brings the count to kKillAt kills it. The count lives on the enemy, so every
// carrier of the same gaze adds to one count. An enemy carrying the mirror card (kMirrorId, 0 for none)
// turns the gaze back: the striker dies instead and the enemy's count stays as it was.
#pragma once

#include <string>

#include "kestrane/entities/minion.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/alter_quantity.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/unmaking_layers.h"

template <class Gaze, int kKillAt, int kMirrorId, class Chain>
class TGazeOnStrikeEnemy : public TAddsOnMinion<Gaze, Chain> {
    using Base = TAddsOnMinion<Gaze, Chain>;

public:
    using Base::Base;

    void OnStrikeEnemy(YDCreature* enemy) override {
        TCountedRef<CSpell> keep(this); // the strike may end the carrier and this spell with it
        Base::OnStrikeEnemy(enemy);
        if (!enemy)
            return;
        if (kMirrorId != 0) {
            if (CSpell* mirror = enemy->FindSpell(kMirrorId)) {
                if (YDCreature* striker = this->GetCreature())
                    KillMinionBySpell(mirror, striker, nullptr, nullptr, nullptr);
                return;
            }
        }
        this->AddOnMinion(enemy);
    }

    void OnAddedOnMinion(YDCreature* minion, int count) override {
        Base::OnAddedOnMinion(minion, count);
        if (count >= kKillAt)
            KillMinionBySpell(this, minion, this->GetCreature(), nullptr, nullptr);
    }
};

// The gaze counter on a minion: the count comes off both weapons and onto the armour. A copy starts again
// at one. The gorgon's cards and Shield of Vela lay it on the minions they strike (Shield of Vela being
// the other card whose counter it is).
class HGorgonsGaze final
    : public TCloneAs<
          HGorgonsGaze,
          THelper<4183, 614,
                  TAlterQuantity<
                      1, SSubQuantity,
                      TAlterQuantity<
                          2, SSubQuantity,
                          TAlterQuantity<8, SAddQuantity,
                                         TAlterRoot<THasQuantity<ESpell<YDCreatureSpell, kSpellTypeAlteration,
                                                                        kTargetMinion>>>>>>>> {
public:
    using TCloneAs::TCloneAs;
    std::string GetName() const override { return "Gorgon's Gaze"; }
};
