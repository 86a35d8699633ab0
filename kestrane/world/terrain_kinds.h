// The terrain kinds a square can have and the helper spell that gives each: a square's terrain is always
// one of these helpers, whoever lays it (the board at the start of a game, a structure, a card).
#pragma once

#include "orbhold/selements/board.h"

// The terrain helper of a kind; 0 for the kinds that are no square terrain (none, whirlpool, globe).
constexpr int TerrainHelperId(int kind) {
    switch (kind) {
    case kTerrainPlains:
        return 4101;
    case kTerrainForest:
        return 4104;
    case kTerrainWater:
        return 4100;
    case kTerrainMountain:
        return 4105;
    case kTerrainDesert:
        return 4118;
    case kTerrainVolcano:
        return 4255;
    case kTerrainVoid:
        return 4102;
    case kTerrainSwamp:
        return 4119;
    case kTerrainIce:
        return 4103;
    case kTerrainLava:
        return 4155;
    case kTerrainBarren:
        return 4156;
    default:
        return 0;
    }
}

// The kinds that have a helper, in kind order.
inline constexpr int kSquareTerrainKinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12};
