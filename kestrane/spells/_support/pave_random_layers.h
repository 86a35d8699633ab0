// New terrain on squares drawn at random around the spell's square: TPavesRandom draws up to a count of
// distinct squares of a gathering (by the game's seeded generator, in the gatherer's board-view order) and
// gives them the terrain; TPaveRandom does it when the spell takes effect.
#pragma once

#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_support/espell.h"
#include "orbhold/selements/board.h"

// kFlags: the square filter word; kGatherType: the squares facade's gatherer.
template <int kCount, int kFlags, GatherTypeName kGatherType, TerrainName kTerrain, class Chain>
class TPavesRandom : public Chain {
public:
    using Chain::Chain;

    // The number of squares whose terrain changed.
    int PaveRandomSquares() {
        // A world spell has no square: its gathering then has no reference square.
        CSquare* centre = GetSpellSquare(this);
        CGameContext* game = this->Game();
        if (!KS_CHECK(centre != nullptr || this->GetTargetType() == kTargetWorld) || !game)
            return 0;
        SGatherContext context(GetTargetController(this));
        const uint32_t filter = ClassifySquare(centre, static_cast<uint32_t>(kFlags), &context);
        YDNode<CSquare>* squares = PickRandomSquares(*game, kCount, kGatherType, centre, filter, &context);
        return SetTerrainOfSquares(squares, kTerrain, this->GetController());
    }
};

template <int kCount, int kFlags, GatherTypeName kGatherType, TerrainName kTerrain, class Chain>
class TPaveRandom : public TPavesRandom<kCount, kFlags, kGatherType, kTerrain, Chain> {
public:
    using TPavesRandom<kCount, kFlags, kGatherType, kTerrain, Chain>::TPavesRandom;
    void Activate() override {
        Chain::Activate();
        this->PaveRandomSquares();
    }
};
