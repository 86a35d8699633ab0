// The terrain helpers: one pre-made helper per terrain kind, the only spells that give a square its
// terrain.
#pragma once

#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/terrain_layers.h"
#include "orbhold/selements/sounds.h"

using HPlains = THelper<4101, 0, TTerrain<kTerrainPlains, 0, 0, 0, kWalkNone, kWalkNone, SDoNil>>;
using HForest =
    THelper<4104, 89,
            TConceal<kMatchOther, TTerrain<kTerrainForest, 89, 1, 100, kWalkNone, kWalkNone, SDoNil>>>;
using HWater = THelper<
    4100, 87,
    TApplyOn<31, TPlaySound<4, kSoundCreateWater,
                            TTerrain<kTerrainWater, 87, 6, 200, kWalkSwimming, kWalkSwimming, TDies_<1>>>>>;
using HMountain =
    THelper<4105, 85,
            TPlaySound<0, kSoundCreateMountain,
                       TTerrain<kTerrainMountain, 85, 4, 100, kWalkClimbing, kWalkNone, SDoNil>>>;
using HDesert =
    THelper<4118, 346,
            TApplyOn<2, TTerrain<kTerrainDesert, 346, 3, 200, kWalkNone, kWalkDesert, TDamages_<1>>>>;
using HVolcano = THelper<
    4255, 92,
    TPlaySound<0, kSoundSelectVolcano,
               TApplyOn<2, TTerrain<kTerrainVolcano, 92, 5, 100, kWalkClimbing, kWalkFlame, TDamages_<5>>>>>;
using HVoid =
    THelper<4102, 91, TApplyOn<31, TTerrain<kTerrainVoid, 91, 7, 100, kWalkNone, kWalkFlying, TDies_<4>>>>;
using HSwamp =
    THelper<4119, 84,
            TPlaySound<0, kSoundCreateSwamp,
                       TMustBacktrack<TTerrain<kTerrainSwamp, 84, 2, 100, kWalkSwamp, kWalkNone, SDoNil>>>>;
using HIce =
    THelper<4103, 454,
            TApplyOnEnter<SSlides_, TTerrain<kTerrainIce, 454, 9, 200, kWalkNone, kWalkNone, SDoNil>>>;
using HLava =
    THelper<4155, 0, TApplyOn<2, TTerrain<kTerrainLava, 0, 10, 200, kWalkNone, kWalkFlame, TDamages_<3>>>>;
using HBarren = THelper<4156, 0, TTerrain<kTerrainBarren, 0, 8, 200, kWalkNone, kWalkNone, SDoNil>>;

// Defining an alias above does not register it: a new terrain helper also needs its line in this
// function, and its creator can be found by id only after this has run. The layers a helper is
// built from come along with its type. For ice that includes the slide: a group entering ice at
// (5, 5) from (4, 5) steps by (1, 0), goes on while the square it reaches holds ice, and with ice
// also at (6, 5) ends on (7, 5) if nothing stops it.
void RegisterTerrainHelpers();
