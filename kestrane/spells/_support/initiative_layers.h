// Spells that decide who holds the edge: TSwitchInitiative hands it to a chosen player when the spell takes
// effect, TKeepInitiative also answers every later decision of the edge for that player while it lasts.
#pragma once

#include "kestrane/services/player_services.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/espell.h"

// kWho is a player choice of ChoosePlayer (kChooseController, kChooseNoEdge, ...).
template <PlayerChoiceName kWho, class Chain> class TSwitchInitiative : public Chain {
public:
    using Chain::Chain;

    CPlayer* GetInitiativePlayer() { return ChoosePlayer(kWho, this); }

    void Activate() override {
        Chain::Activate();
        // The kernel ignores the neutral player.
        if (IKSKernel* kernel = this->Kernel())
            if (CPlayer* player = GetInitiativePlayer())
                kernel->SetEdgePlayer(player);
    }
};

template <PlayerChoiceName kWho, class Chain> class TKeepInitiative : public TSwitchInitiative<kWho, Chain> {
public:
    using TSwitchInitiative<kWho, Chain>::TSwitchInitiative;

    // Whoever the kernel proposes, the chosen player gets the edge.
    void AlterEdgePlayer(int* index) override {
        if (CPlayer* player = this->GetInitiativePlayer())
            *index = PlayerIndexOf(player);
    }
};
