// A spell in play that takes away the damage a minion of a house and class takes from attackers a Pred
// accepts (TAlterTheirDamageZeroIf), and the cast-target policy of the group casts that casts on every group
// it is given, even one that carries the spell already (SCastGroupAlways).
#pragma once

#include "kestrane/spells/_support/justice_layers.h"
#include "orbhold/selements/houses.h"

// Pred: (spell, attacker) -> bool, asked first; a missing attacker is never accepted. The damaged minion
// must then be of the house and class (TAltersDamageZero); spell damage (flag 4) always passes.
template <int kDamageKind, HouseMaskName kHouseMask, MinionClassName kClassMask, class Pred, class Chain>
class TAlterTheirDamageZeroIf : public TAltersDamageZero<kDamageKind, kHouseMask, kClassMask, Chain> {
    using Base = TAltersDamageZero<kDamageKind, kHouseMask, kClassMask, Chain>;

public:
    using Base::Base;

    void AlterDamageTaken(YDCreature* attacker, YDCreature* victim, int* damage, int flags) override {
        Base::AlterDamageTaken(attacker, victim, damage, flags);
        if (!damage || !attacker || !Pred()(this, attacker))
            return;
        this->ZeroDamageFrom(victim, *damage, flags);
    }
};

// Cast-target policy: the group itself, whatever it carries.
struct SCastGroupAlways {
    CGroup* operator()(const CSpell*, CGroup* group, int) const { return group; }
};
