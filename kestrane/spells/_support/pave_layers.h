// Paving: TPave gives the spell's square a terrain at one moment of the game (-100 taking effect, 13 a
// summoning on the square, 32 the end of all combat, -101 the death of the last living minion of the
// spell's group); TPavesArea gives the squares gathered around the spell's square a terrain, and
// TPaveArea does that when the spell takes effect.
#pragma once

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/minion.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_support/espell.h"
#include "orbhold/selements/board.h"

inline constexpr int kPaveOnActivate = -100;
inline constexpr int kPaveOnLastDeath = -101;
inline constexpr int kPaveOnSummoning = 13;
inline constexpr int kPaveOnAllCombatOver = 32;

template <int kWhen, TerrainName kTerrain, class Chain> class TPave : public Chain {
public:
    using Chain::Chain;

    void Pave(int occasion) {
        if (occasion != kWhen)
            return;
        if (CSquare* square = GetSpellSquare(this))
            SetSquareTerrain(square, kTerrain, this->GetController(), 0, true);
    }

    void Activate() override {
        Chain::Activate();
        Pave(kPaveOnActivate);
    }
    void OnSummoning(CSquare* square) override {
        Chain::OnSummoning(square);
        Pave(kPaveOnSummoning);
    }
    void OnAllCombatOver() override {
        Chain::OnAllCombatOver();
        Pave(kPaveOnAllCombatOver);
    }
    void OnOwnDies(YDCreature* killer) override {
        Chain::OnOwnDies(killer);
        YDCreature* minion = this->GetCreature();
        if (minion && !GroupHasLivingMinion(minion->GetGroup()))
            Pave(kPaveOnLastDeath);
    }
};

template <GatherTypeName kGatherType, TerrainName kTerrain, class Chain> class TPavesArea : public Chain {
public:
    using Chain::Chain;
    // How many squares took the terrain; none without a square.
    int PaveArea() {
        CSquare* origin = GetSpellSquare(this);
        return origin ? SetTerrainAround(origin, kGatherType, kTerrain, this->GetController()) : 0;
    }
};

template <GatherTypeName kGatherType, TerrainName kTerrain, class Chain>
class TPaveArea : public TPavesArea<kGatherType, kTerrain, Chain> {
    using Base = TPavesArea<kGatherType, kTerrain, Chain>;

public:
    using Base::Base;
    void Activate() override {
        Base::Activate();
        TCountedRef<CSpell> keep(this); // a terrain laid under its group may end the spell
        this->PaveArea();
    }
};
