// A card that brings a partner group onto the board and binds it to the group it is cast on: a summoning
// helper makes the partner group on a random square around the card's square, then one relation goes on the
// new group and the other on the target group, each bound to the other group.
#pragma once

#include "kestrane/entities/square.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/expiry_layers.h"
#include "kestrane/spells/_support/relations.h"

// kHelperId: the registered summoning helper that makes the partner group; kRange and kGatherType: where it
// may land (the square gatherer's type and its argument); PartnerRelation goes on the new group,
// OwnRelation on the target group. The chain keeps the card's seed (THasSeed), which the helper takes over.
template <int kHelperId, int kRange, GatherTypeName kGatherType, class PartnerRelation, class OwnRelation,
          class Chain>
class TCreateRelation : public TTypeshift<1, 2, Chain> {
    using Base = TTypeshift<1, 2, Chain>;

public:
    // One copy on the target group is enough: the relations spread themselves.
    explicit TCreateRelation(CPlayer* owner) : Base(owner) { this->SetInfectiousFlag(true); }

    void Activate() override {
        Base::Activate();
        CSquare* square = this->GetSquare();
        CGroup* target = square ? square->GetGroup() : nullptr;
        if (!KS_CHECK(target != nullptr))
            return;
        CGroup* created = CastHelperOnRandomSquare(kHelperId, kRange, kGatherType, this, this->GetSeed());
        if (!KS_CHECK(created != nullptr))
            return;
        // A partner group taken off the board as it was made (a spell that holds summoned monsters away)
        // takes no relation; the target then gets none either, or it would name a partner that never
        // tells it of its end.
        if (!BindCreatedGroup(created, target))
            return;
        KS_CHECK(BindTargetGroup(created, target) != nullptr);
    }

    CSpell* BindCreatedGroup(CGroup* created, CGroup* target) {
        return CastBoundRelation_(new PartnerRelation(this->GetController()), created, target);
    }
    CSpell* BindTargetGroup(CGroup* created, CGroup* target) {
        return CastBoundRelation_(new OwnRelation(this->GetController()), target, created);
    }

private:
    template <class Relation> CSpell* CastBoundRelation_(Relation* relation, CGroup* group, CGroup* partner) {
        relation->SetPartner(partner);
        return CastSpellOnGroup(relation, group, this, 0);
    }
};
