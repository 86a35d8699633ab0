// The terrain helpers: one pre-made helper per terrain kind, the only spells that give a square its
// terrain.
#pragma once

#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/terrain_layers.h"

using HPlains = THelper<4101, 0, TTerrain<0, 0, 0, 0, 0, 0, SDoNil>>;
using HForest = THelper<4104, 89, TConceal<6, TTerrain<1, 89, 1, 100, 0, 0, SDoNil>>>;
using HWater = THelper<4100, 87, TApplyOn<31, TPlaySound<4, 28, TTerrain<2, 87, 6, 200, 2, 2, TDies_<1>>>>>;
using HMountain = THelper<4105, 85, TPlaySound<0, 26, TTerrain<3, 85, 4, 100, 4, 0, SDoNil>>>;
using HDesert = THelper<4118, 346, TApplyOn<2, TTerrain<4, 346, 3, 200, 0, 1, TDamages_<1>>>>;
using HVolcano =
    THelper<4255, 92, TPlaySound<0, 13, TApplyOn<2, TTerrain<5, 92, 5, 100, 4, 16, TDamages_<5>>>>>;
using HVoid = THelper<4102, 91, TApplyOn<31, TTerrain<6, 91, 7, 100, 0, 32, TDies_<4>>>>;
using HSwamp = THelper<4119, 84, TPlaySound<0, 27, TMustBacktrack<TTerrain<7, 84, 2, 100, 8, 0, SDoNil>>>>;
using HIce = THelper<4103, 454, TApplyOnEnter<SSlides_, TTerrain<10, 454, 9, 200, 0, 0, SDoNil>>>;
using HLava = THelper<4155, 0, TApplyOn<2, TTerrain<11, 0, 10, 200, 0, 16, TDamages_<3>>>>;
using HBarren = THelper<4156, 0, TTerrain<12, 0, 8, 200, 0, 0, SDoNil>>;

void RegisterTerrainHelpers();
