// The world both sides of a driven game build alike from the seed (the headless client's, the lockstep
// games'), and the deck each side's driver deals itself.
#pragma once

#include <cstdint>

class CMageDlg;
class COrdersDriver;
class CWorldBuilder;

// The board of a game: the fixed layout (two keeps and a town, no terrain), or a board drawn by the game's
// board generator from the seed, as a game between two clients is dealt one: a map kind 0..6 and the board
// options (kBoardMirrored), with towns, keeps and terrain.
struct SLockstepBoard {
    int mapKind = -1; // -1: the fixed layout
    uint32_t options = 0;
    bool Generated() const { return mapKind >= 0; }
};

// The game's generator seeded, the structures (of the layout or the board generator), then the groups,
// placed by a generator of their own so that the game's generator draws only what the board generator draws.
void SetUpLockstepWorld(CWorldBuilder& world, uint32_t seed, int groups, SLockstepBoard board = {});

// The local deck a driver plays from, dealt by the driver's own generator, and the hand drawn from it.
inline constexpr int kMinDriverDeckCards = 300;
void DealDriverDeck(CMageDlg& kernel, COrdersDriver& driver);
