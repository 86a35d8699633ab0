// Board vocabulary: map kinds, terrain, neighbour steps, sprite words, stored facing and structure codes.
#pragma once

#include <string>
#include <string_view>

#include "orbhold/selements/card_name.h"
#include "platform/core/geometry.h"

// Map kind -1..6 (-1 none; 4 is not a valid kind).
inline constexpr int kMapNone = -1;

const std::string& GetMapKindDescription(int mapKind); // checked: -1..6
int GetMapKindCardId(int mapKind);                     // checked: -1..6
bool MapHasVariableTowns(int mapKind);                 // 2, 3, 5, 6; 4 and out of range: internal error
const std::string& GetMapKindName(int mapKind);        // "noMap" (-1), "Veldt" .. "Random" (6); checked

// Terrain -1..12.
using EnumTerrain = int;
using TerrainName = TCardName<struct STerrainNames>;
inline constexpr TerrainName kTerrainNone{-1};
inline constexpr TerrainName kTerrainPlains{0};
inline constexpr TerrainName kTerrainForest{1};
inline constexpr TerrainName kTerrainWater{2};
inline constexpr TerrainName kTerrainMountain{3};
inline constexpr TerrainName kTerrainDesert{4};
inline constexpr TerrainName kTerrainVolcano{5};
inline constexpr TerrainName kTerrainVoid{6};
inline constexpr TerrainName kTerrainSwamp{7};
inline constexpr TerrainName kTerrainWhirlpool{8};
inline constexpr TerrainName kTerrainGlobe{9};
inline constexpr TerrainName kTerrainIce{10};
inline constexpr TerrainName kTerrainLava{11};
inline constexpr TerrainName kTerrainBarren{12};

const std::string& GetTerrainName(EnumTerrain terrain); // checked: -1..12
EnumTerrain ParseTerrainName(std::string_view text);    // "" or "<..." -> 0; unknown -> -1
char GetTerrainLetter(EnumTerrain terrain);             // ".&~^=>*$@!+%,"; checked: 0..12
EnumTerrain ParseTerrainLetter(int letter);             // low 8 bits; -1 when absent
std::string GetTerrainSidebarArt(EnumTerrain terrain);  // "sidebars\terrain\<name>.jpg"
int TerrainToSquareFilterBit(EnumTerrain terrain);      // 0 for Whirlpool, Globe and others

// Neighbour steps 0..12 as (column, row) in a CPoint (x column, y row).
int NeighbourFlagToStep(int flagWord); // lowest set bit among bits 20..31 -> 1..12; 0 when none
CPoint GetNeighbourStep(int position); // checked: 0..12
int FindNeighbourStep(CPoint step);    // 0 when not in the table
int StepQuarter(int position);         // 0..3 for 1..12, -1 otherwise

int CompareSizes(CSize a, CSize b); // 2 equal; 0 when either is (0,0); else 1

const std::string& GetAnimationWord(int position); // "walk", "attack"; shared empty string otherwise
const std::string& GetFacingWord(int facing);      // folds 2..3; "up"/"down"; empty otherwise
int FacingFromStoredCode(int code);                // 1->2, 2->1, 3->0, 4->3; else internal error, -1
int StructureKindFromStored(int code);             // 0->0, 1->4, 2->2; else internal error, 0
