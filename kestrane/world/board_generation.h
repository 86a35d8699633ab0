// A new game's random board: both clients build it from the shared seed and the challenge's map kind and
// board options, the same square for square, because every later turn is computed on each side and only
// compared. Neutral towns first, then the two keeps, then the terrain of every square, all drawn from the
// game's one generator in a fixed order.
//
// Game start: CreateGameRandomizer(game, seed), then GenerateBoard(game, mapKind, boardOptions).
#pragma once

#include <array>
#include <cstdint>

#include "kestrane/spells/_interface/game_fwd.h"
#include "platform/core/geometry.h"

// Bit 0 of the board options: the two halves of the board mirror each other across the middle line
// (otherwise the board is symmetric under the half turn).
inline constexpr uint32_t kBoardMirrored = 1;

// Map kinds: 0 Veldt, 1 Volgaria, 2 Frost, 3 Badlands, 4 Pacifica, 5 Arboria, 6 Random.
inline constexpr int kMapRandom = 6;

// The terrain weights of a map kind: the kind that blocked squares take and, per zone 0..4, the percentage
// of each terrain kind 0..12.
struct STerrainTemplate {
    int defaultKind;
    std::array<std::array<int, 13>, 5> weights;
};
// The template of a map kind 0..5; null for any other.
const STerrainTemplate* TerrainTemplate(int index);
// The zone (0..4) of a board-view cell; -1 for a cell that is no square.
int ZoneOfCell(int x, int y);
// The kind a roll 0..99 picks from the zone's weights.
int PickTerrainKind(const STerrainTemplate& terrainTemplate, int zone, int roll);

// Seeds the game's generator; with the option "TerrainSeed" in force the Debug setting "TerrainSeedNum"
// replaces the seed.
void CreateGameRandomizer(CGameContext& game, uint32_t seed);

// The terrain of the board's squares, chosen square by square.
class CBoardTerrain {
public:
    explicit CBoardTerrain(CGameContext& game);

    // Every square takes the template of the map kind (0..5) and its zone.
    void AssignTerrainZones(int templateIndex);
    // Each "R" square draws a kind and gives it to its partner on the left; the middle squares draw their
    // own.
    void GenerateSymmetricTerrain();
    // Every square draws its own kind.
    void GenerateFreeTerrain();

    // The kind the square's generator chose, by board-view cell; -1 when it chose none (a partner's
    // square, a square not generated).
    int ChosenKind(CPoint boardCell) const;

private:
    bool Generate_(CSquare* square, CPoint boardCell);
    bool GenerateMirrored_(CSquare* square, CPoint boardCell, CSquare* partner);
    bool Apply_(CSquare* square, int kind);
    bool IsBlocked_(CSquare* square);

    CGameContext& m_game;
    const STerrainTemplate* m_template = nullptr;
    std::array<int, 144> m_kinds;
};

// Draws the terrain of every square again, square by square in board-view order, from the template the
// board was drawn from (a board that was not drawn: the kernel's map kind, Veldt for a random one).
void RandomizeBoardTerrain(CGameContext& game);

// Builds a new game's board on the kernel's board: towns, keeps and terrain, with the journal's board
// records. False, and nothing built, for a map kind without a template (below 0 or above 6).
bool GenerateBoard(CGameContext& game, int mapKind, uint32_t boardOptions);
