// Keeping spells off a target: TSquander refuses spells cast on the target while it lies there when a
// comparator matches them (naming itself as the reason); TDispel removes the card enchantments already
// there when it takes effect; TWrack does both for one target-type mask.
#pragma once

#include "kestrane/entities/spell_placement.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/espell.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

// Dispels the card enchantments (spell type 3 or 4) of the target whose target type has a bit of the mask
// (0: any), sparing one spell; the sum of the weights (a negative weight ends the walk).
int DispelSpellsOn(CSpellTarget* target, const CSpell* spared, int weight, int targetMask);

// Comparators: (this spell, other spell) -> bool.
template <TargetTypeName kMask> struct TCmpTT {
    bool operator()(const CSpell*, const CSpell* other) const {
        return other && (other->GetTargetType() & kMask) != 0;
    }
};
// Answers the flag whatever the spell.
template <int kFlag> struct TCmpBool {
    bool operator()(const CSpell*) const { return kFlag != 0; }
    bool operator()(const CSpell*, const CSpell*) const { return kFlag != 0; }
};
template <PlayerMatchName kChoice> struct TCmpCaster {
    bool operator()(const CSpell* self, const CSpell* other) const {
        return other && PlayerMatchesChoice(kChoice, other->GetController(), self->GetController());
    }
};

template <class Cmp, class Chain, WalkAnswerName kOkCode, WalkAnswerName kRefusedCode>
class TSquander : public Chain {
public:
    using Chain::Chain;

    virtual bool IsSquanderActive(CSpell*) { return true; }
    virtual void OnSquandered(CSpell*) {}

    // An objection of the chain stands; an allowance above 5 gives way to this layer's own answer.
    WalkAnswerName OnAllowEnchant(CSpell* spell, CStringList* reasons) override {
        const WalkAnswerName result = Chain::OnAllowEnchant(spell, reasons);
        if (result < kWalkNeutral || !IsSquanderActive(spell))
            return result;
        if (Cmp()(this, spell)) {
            if (reasons)
                reasons->push_back(this->GetName());
            OnSquandered(spell);
            return kRefusedCode;
        }
        return kOkCode;
    }
};

template <TargetTypeName kTargetMask, class Chain> class TDispel : public Chain {
public:
    using Chain::Chain;
    void Activate() override {
        DispelSpellsOn(GetSpellTarget(this), this, 1, kTargetMask);
        Chain::Activate();
    }
};

template <TargetTypeName kTargetMask, class Chain>
class TWrack : public TDispel<kTargetMask, TSquander<TCmpTT<kTargetMask>, Chain, kWalkNeutral, kWalkRefuse>> {
public:
    using TDispel<kTargetMask, TSquander<TCmpTT<kTargetMask>, Chain, kWalkNeutral, kWalkRefuse>>::TDispel;
};
