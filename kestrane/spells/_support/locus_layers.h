// The whole mana chains that the locus cards of every set share (a burst for the next turn, a source on
// the world, a source on a structure), and the cancelling of a town's basic mana while a spell test holds.
#pragma once

#include "kestrane/entities/recruit_factory.h"
#include "kestrane/spells/_support/expiry_layers.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "kestrane/spells/_support/structure_layers.h"
#include "orbhold/selements/mana.h"

// A town's (kind mask 12) basic mana is cancelled only while the spell test holds.
template <int kKindMask, class Pred, class Chain>
class TCancelStructureManaIf : public TCancelStructureMana<kKindMask, Chain> {
public:
    using TCancelStructureMana<kKindMask, Chain>::TCancelStructureMana;
    bool CancelsManaOf(CRecruitFactory* structure) override {
        return TCancelStructureMana<kKindMask, Chain>::CancelsManaOf(structure) &&
               Pred()(this, structure->GetSquare());
    }
};

// 2 of the kind at the production of the turn after the cast only.
template <ManaKindName kManaKind>
class TGlobeBurst
    : public TNextTurnOnly<
          TAddMana<TOneMana<2, kManaKind>, ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>>> {
public:
    using TNextTurnOnly<TAddMana<TOneMana<2, kManaKind>,
                                 ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>>>::TNextTurnOnly;
};
// 1 of the kind to the caster at every production; never chosen by a copying card.
template <ManaKindName kManaKind>
class TGlobe1Mana
    : public TAddMana<TOneMana<1, kManaKind>, ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>> {
public:
    explicit TGlobe1Mana(CPlayer* owner)
        : TAddMana<TOneMana<1, kManaKind>, ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>>(owner) {
        this->SetMirageProof(true);
    }
};
// 2 of the kind at every production to whoever holds the structure then.
template <ManaKindName kManaKind>
class TTown2Mana
    : public TAddMana<TOneMana<2, kManaKind>, ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>> {
public:
    using TAddMana<TOneMana<2, kManaKind>, ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>>::TAddMana;
};
