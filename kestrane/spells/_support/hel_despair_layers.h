// Layers first needed by the Heliad despair cards and reused by later sets:
//   TMapTerrain   the spell's square changes terrain through a table the card supplies;
//   TBurstCostN   for the next turn, one player's spells cost a fixed amount more (or less) in each of the
//                 two mana kinds of that player's house.
#pragma once

#include <map>

#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/expiry_layers.h"
#include "kestrane/spells/_support/justice_layers.h"

// A terrain the table does not name stays, and then the spell does not take effect at all. A square that
// no spell gives a terrain reads as Plains.
template <class Chain> class TMapTerrain : public Chain {
public:
    using Chain::Chain;
    using TerrainMap = std::map<int, int>;

    virtual const TerrainMap* GetTerrainMap() = 0;

    void Activate() override {
        CSquare* square = this->GetSquare();
        const TerrainMap* map = GetTerrainMap();
        if (!square || !map)
            return;
        const auto found = map->find(square->GetTerrainOverride());
        if (found == map->end())
            return;
        SetSquareTerrain(square, found->second, this->GetController(), 0, true);
        Chain::Activate();
    }
};

// Costs are reckoned only on the client of the player who pays them, so only there does the record alter
// a cost or redraw the hand (TAltersWhoseCost). The spell itself lives alike on both clients, from its
// execution to the next turn's movement, so that their world spells stay in step; the change shows from the
// next commencement until that turn's movement.
template <PlayerChoiceName kWhose, int kAmount, class Chain>
class TBurstCostN : public TNextTurnOnly<TAltersFixedCost<kWhose, Chain>> {
    using Base = TNextTurnOnly<TAltersFixedCost<kWhose, Chain>>;

public:
    using Base::Base;

    void Activate() override {
        if (CPlayer* chosen = ChoosePlayer(kWhose, this)) {
            this->m_fixedCost.SetForHouse(chosen->GetHouse(), kAmount, kAmount, -1);
            this->m_fixedCost.SetHouse(0);
        }
        Base::Activate();
    }
    void OnCommencePhase() override {
        Base::OnCommencePhase();
        this->SetActive(true);
    }
};
