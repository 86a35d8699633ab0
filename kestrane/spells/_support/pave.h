// TPave gives the spell's square a terrain at one moment of the game: -100 taking effect, 13 a summoning
// on the square, 32 the end of all combat, -101 the death of the last living minion of the spell's group.
// TPavesArea gives the squares around the spell's square a terrain; TPaveArea does it on taking effect.
#pragma once

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/minion.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/espell.h"

template <int kWhen, int kTerrain, class Chain> class TPave : public Chain {
public:
    using Chain::Chain;

    // Only for the moment of the template; a square that has the terrain already stays as it is.
    void Pave(int occasion) {
        if (occasion != kWhen)
            return;
        if (CSquare* square = GetSpellSquare(this))
            SetSquareTerrain(square, kTerrain, this->GetController(), 0, true);
    }

    void Activate() override {
        Chain::Activate();
        Pave(-100);
    }
    void OnSummoning(CSquare* square) override {
        Chain::OnSummoning(square);
        Pave(13);
    }
    void OnAllCombatOver() override {
        Chain::OnAllCombatOver();
        Pave(32);
    }
    void OnOwnDies(YDCreature* killer) override {
        Chain::OnOwnDies(killer);
        YDCreature* minion = this->GetCreature();
        if (minion && !GroupHasLivingMinion(minion->GetGroup()))
            Pave(-101);
    }
};

// The squares of the gather type around the spell's square take the terrain (structures and squares that
// have it already are left alone); how many changed.
template <int kGatherType, int kTerrain, class Chain> class TPavesArea : public Chain {
public:
    using Chain::Chain;
    int PaveArea() {
        CSquare* origin = GetSpellSquare(this);
        return origin ? SetTerrainAround(origin, kGatherType, kTerrain, this->GetController()) : 0;
    }
};

template <int kGatherType, int kTerrain, class Chain>
class TPaveArea : public TPavesArea<kGatherType, kTerrain, Chain> {
public:
    using TPavesArea<kGatherType, kTerrain, Chain>::TPavesArea;
    void Activate() override {
        TPavesArea<kGatherType, kTerrain, Chain>::Activate();
        TCountedRef<CSpell> keep(this); // a terrain laid under its group may end the spell
        this->PaveArea();
    }
};
