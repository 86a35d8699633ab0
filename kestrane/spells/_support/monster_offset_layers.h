// Monster summonings that finish what the group's making left undone: a group mother cast on a monster before
// its group was complete places its children once the group stands (TFixMonsterMother), and a summoning
// takes its monsters' statistics from a definition a fixed offset above the one that gives their pictures
// (TCreateMonsterOffset).
#pragma once

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_support/summon_layers.h"

// Chain is a summoning built on TCreatesMonsterGroup; Mother a TGroupMother that the monsters carry under the
// id.
template <class Mother, int kMotherId, class Chain> class TFixMonsterMother : public Chain {
public:
    using Chain::Chain;
    void SetCreatedGroup(CGroup* group) override {
        for (CMinionIter it(group); !it.AtEnd(); ++it)
            if (auto* mother = dynamic_cast<Mother*>((*it)->FindSpell(kMotherId)))
                mother->CastOnGroup();
        Chain::SetCreatedGroup(group);
    }
};

// Count monsters of the spell's art id, whose statistics are those of the id + offset; the spell's quantity
// is left alone.
template <int kOwnerChoice, int kCount, int kOffset, class Chain>
class TCreateMonsterOffset : public TCreatesMonsterGroup<kOwnerChoice, Chain> {
public:
    using TCreatesMonsterGroup<kOwnerChoice, Chain>::TCreatesMonsterGroup;
    int GetMonsterIdOffset() override { return kOffset; }
    void Activate() override {
        TCreatesMonsterGroup<kOwnerChoice, Chain>::Activate();
        this->CreateGroup(kCount, this->GetArtId(), nullptr);
    }
};
