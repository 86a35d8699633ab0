// A spell that reorders the local deck when it takes effect: every card a predicate accepts comes before
// the others, each group in its order (TPartitionDeck, with its step TPartitionsDeck). Each client holds
// only its own player's deck, so each reorders its own when its player stands in the relation kWhom to
// the spell's controller.
#pragma once

#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/note_insert_layers.h"
#include "orbhold/scoll/card_predicates.h"

// Pred is a default-constructible ICardPred; it lives only for the one reordering.
template <int kWhom, class Pred, class Chain> class TPartitionsDeck : public TLocalInWhom<kWhom, Chain> {
public:
    using TLocalInWhom<kWhom, Chain>::TLocalInWhom;

    void Partition() {
        if (!this->IsLocalInWhom())
            return;
        CGameContext* game = this->Game();
        IKSKernel* kernel = game ? game->Kernel() : nullptr;
        if (!kernel)
            return;
        const Pred pred;
        kernel->Cards().PartitionDeck(static_cast<const ICardPred&>(pred));
    }
};

template <int kWhom, class Pred, class Chain>
class TPartitionDeck : public TPartitionsDeck<kWhom, Pred, Chain> {
    using Base = TPartitionsDeck<kWhom, Pred, Chain>;

public:
    using Base::Base;

    void Activate() override {
        Base::Activate();
        this->Partition();
    }
};
