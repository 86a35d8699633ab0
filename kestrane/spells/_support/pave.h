// A spell that lays a terrain on its square when it takes effect (TPave with the moment -100).
#pragma once

#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/espell.h"

template <int kWhen, int kTerrain, class Chain> class TPave : public Chain {
public:
    using Chain::Chain;
    void Activate() override {
        Chain::Activate();
        Pave(-100);
    }
    // Only at the layer's own moment; a square that has the terrain already keeps its terrain spell.
    void Pave(int occasion) {
        if (occasion != kWhen)
            return;
        if (CSquare* square = GetSpellSquare(this))
            SetSquareTerrain(square, kTerrain, this->GetController(), 0, true);
    }
};
