// How the services describe the squares they want: one flag word and an optional gather context, the test
// of one square against them, the description of a square in the same words, and the filtering and counting
// of gathered squares.
#pragma once

#include <cstdint>

#include "kestrane/spells/_interface/game_fwd.h"
#include "orbhold/selements/card_name.h"
#include "yd/ydnode/ydnode.h"

// Bits of the square-filter word.
inline constexpr uint32_t kSqNoGroup = 0x1;
inline constexpr uint32_t kSqNoStructure = 0x2;
inline constexpr uint32_t kSqExcludeTerrain = 0x4;
inline constexpr uint32_t kSqNoFootprint = 0x8;
inline constexpr uint32_t kSqGroup = 0x10;
inline constexpr uint32_t kSqStructure = 0x20;
inline constexpr uint32_t kSqSelectTerrain = 0x40;
inline constexpr uint32_t kSqFootprint = 0x80;
inline constexpr uint32_t kSqNotAdjacent = 0x100;
inline constexpr uint32_t kSqTerrainBits = 0xFFE00;
inline constexpr uint32_t kSqOwn = 0x100000;
inline constexpr uint32_t kSqNotOwn = 0x200000;
inline constexpr uint32_t kSqNoMonsterGroup = 0x400000;
inline constexpr uint32_t kSqNoRecruitGroup = 0x800000;
inline constexpr uint32_t kSqRing0 = 0x1000000; // shifted left by the ring, 0..5
inline constexpr uint32_t kSqRingBits = 0x3F000000;
inline constexpr uint32_t kSqSameColumn = 0x40000000;
inline constexpr uint32_t kSqSameRow = 0x80000000;
// Gather types (squares_facade_list.h) and the flags a gather type carries are names of one vocabulary.
using GatherTypeName = TCardName<struct SGatherTypeNames>;
// Extra flag of the context: leave out the squares that carry the context's spell.
inline constexpr GatherTypeName kGatherSkipSpell{0x100};

struct SGatherContext {
    explicit SGatherContext(CPlayer* player = nullptr) : m_player(player) {}
    CSquare* m_origin = nullptr;
    CPlayer* m_player = nullptr;
    int m_extraFlags = 0;
    int m_spellId = 0;
};

// The filter bit of a terrain kind (0 for kinds that are no square terrain).
uint32_t TerrainFilterBit(int terrainKind);
// The cell is the other's or one of its four orthogonal neighbours (the other on the board).
bool SquaresAreAdjacent(const CSquare* square, const CSquare* other);

bool SquareMatchesFilter(CSquare* square, uint32_t flags, const SGatherContext* context);
bool SquareLacksContextSpell(CSquare* square, int extraFlags, const SGatherContext* context);
uint32_t ClassifySquare(CSquare* square, uint32_t flags, const SGatherContext* context);
// Removes, in place and in order, the squares that fail the filter; the rest, or null when none is left.
YDNode<CSquare>* FilterSquareList(YDNode<CSquare>* list, uint32_t flags, const SGatherContext* context);
