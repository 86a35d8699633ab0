// TTempTerrain: a square helper that gives its square a terrain for as long as its countdown runs (TFinite2
// in the chain) and another one when the countdown ends. While it is being cast the terrain is not asked
// for; once in play a square without the terrain drops it, and only the end of the countdown sets the second
// terrain.
// TZoomPostSummoning: a summoning watcher (TOnSummoning in the chain) shows its card once it has acted.
#pragma once

#include "kestrane/services/spell_services.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/espell.h"
#include "orbhold/selements/board.h"

template <TerrainName kTerrain, int kAfter, class Chain>
class TTempTerrain : public TCheckState<8, TCheckTerrain<kTerrain, 1>, Chain, kWalkNeutral, kWalkRefuse> {
    using Base = TCheckState<8, TCheckTerrain<kTerrain, 1>, Chain, kWalkNeutral, kWalkRefuse>;

public:
    using Base::Base;

    void Activate() override {
        Base::Activate();
        SetSquareTerrain(this->GetSquare(), kTerrain, this->GetController(), 0, true);
    }
    void OnPostEnchant(CSpell* executed) override {
        Base::OnPostEnchant(executed);
        if (executed == this)
            DropIfRequirementFails(this);
    }
    void OnFiniteExpired() override {
        if (this->GetSquare())
            SetSquareTerrain(this->GetSquare(), kAfter, this->GetController(), 0, true);
        Base::OnFiniteExpired();
    }
};

template <class Chain> class TZoomPostSummoning : public Chain {
public:
    using Chain::Chain;
    void OnSummoned() override {
        Chain::OnSummoned();
        ShowSpellCard(this, nullptr);
    }
};
