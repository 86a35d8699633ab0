// Taking cards off the top of a deck for good. Each client holds only its own player's deck, so a removal
// happens on the client whose local player stands in the relation kWhom to the player named (1 local,
// 2 opponent, 4 neutral); the other client leaves its deck alone.
#pragma once

#include "kestrane/services/player_services.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/note_insert_layers.h"

// RemoveCards draws kCount cards (0: the spell's quantity) off the local deck, the draw-next pile first,
// and tells OnCardRemoved of each in turn. They go nowhere: not to the hand, not back to the deck. An
// exhausted deck answers (0, 0) for each further card, which an override must pass over.
template <int kWhom, int kCount, class Chain> class TRemovesCards : public TLocalInWhom<kWhom, Chain> {
    using Base = TLocalInWhom<kWhom, Chain>;

public:
    using Base::Base;

    virtual void OnCardRemoved(int /*cardId*/, int /*house*/) {}

    bool MatchesWhom(const CPlayer* player) const { return PlayerMatchesRelation(kWhom, player); }

    void RemoveCards(CPlayer* player) {
        if (!MatchesWhom(player))
            return;
        IKSKernel* kernel = this->Kernel();
        if (!kernel)
            return;
        const int n = kCount != 0 ? kCount : this->GetQuantity();
        for (int i = 0; i < n; ++i) {
            const SCardRef card = kernel->DrawFromDeck();
            this->OnCardRemoved(card.cardId, card.house);
        }
    }
};
