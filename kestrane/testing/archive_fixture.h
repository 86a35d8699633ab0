// Writing the game's archive for test fixtures: the board's "Map" section with its square records and the
// players' spell lists, in the layout the game reads. The game itself only reads these archives.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "kestrane/spells/_interface/game_fwd.h"
#include "platform/core/archive.h"
#include "platform/core/geometry.h"

class CTestWorld;

class CGameArchiveWriter {
public:
    plat::Archive& Archive() { return m_ar; }
    // Seed, stored view, the houses of the neutral, red and blue player, scenario id.
    void WriteMapHeader(uint32_t seed, bool localIsRed, int neutralHouse, int redHouse, int blueHouse,
                        int scenarioId);
    // One square record: its cell, the group standing on it (with its minions), its structure, and the
    // animation's stored state.
    void WriteSquare(const CSquare* square);
    // The header and the 94 square records of the world's board in its own order. A custom writer may write
    // the record of a square itself (answering true), to store what the game would refuse.
    using SquareWriter = std::function<bool(const CSquare*, plat::Archive&)>;
    void WriteBoard(CTestWorld& world, uint32_t seed, const SquareWriter& custom = {});
    // The player's colour flag and spell list.
    void WritePlayer(CPlayer* player);
    std::vector<uint8_t> TakeBytes() { return m_ar.TakeBuffer(); }

private:
    plat::Archive m_ar;
};

// Reads the board (and, when given, the neutral, red and blue players' parts that follow it) into a
// world, as the game's loader does. Throws what the archive throws.
void ReadBoardInto(CTestWorld& world, const std::vector<uint8_t>& bytes, bool withPlayers);
