// The helpers that take attacks away in a battle: HCancelAttacks (4261) stops one minion's attacks in the
// round after the current one; HCancelOtherAttacks (4262) stops every other minion of a group for the rest
// of a battle through its infectious child 4263.
#pragma once

#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/mother_layers.h"

class HCancelAttacks
    : public TCloneAs<HCancelAttacks,
                      THelper<4261, 0,
                              TAlterRound<4, -1000, 1,
                                          TAlterRoot<TWhileFighting<THasQuantity<ESpell<
                                              YDCreatureSpell, kSpellTypeConjuration, kTargetMinion>>>>>>> {
public:
    using TCloneAs::TCloneAs;
    // The attacks go in the round after the current one.
    void Activate() override;
    // Struck again: one more, and the round after the current one again.
    void AddCount(int n) override;
};

class HCancelOtherAttacks;

// On every minion of the mother's group but the mother's own: no attacks.
using HCancelOtherAttacksChild =
    THelper<4263, 0,
            TTellsMother<
                HCancelOtherAttacks,
                TAlterIf<4, -1000, SIsntMother,
                         TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetGroup>>>>>;

class HCancelOtherAttacks
    : public TCloneAs<
          HCancelOtherAttacks,
          THelper<
              4262, 0,
              TGroupMother<HCancelOtherAttacksChild,
                           TWhileFighting<ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetMinion>>>>> {
public:
    using TCloneAs::TCloneAs;
};

// Helper 4261 on the victim: a second strike renews the one there, else a new one for the caster's
// controller is cast on the minion.
CSpell* AttachCancelAttacks(YDCreature* victim, CSpell* source);
// Helper 4262 for the caster's controller on the minion whose group-mates are to stop attacking.
CSpell* AttachCancelOtherAttacks(YDCreature* minion, CSpell* source);

// Registers 4261, 4263 and 4262.
void RegisterRevHelpers();
