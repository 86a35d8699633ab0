// The world both sides of a driven game build alike from the seed (the headless client's, the lockstep
// games'), and the deck each side's driver deals itself.
#pragma once

#include <cstdint>
#include <memory>

#include "kestrane/world/magedlg_start.h"

class CHeadlessKernel;
class CMageDlg;
class COrdersDriver;
class CWorldBuilder;
class CSquare;

// The board of a game: the fixed layout (two keeps and a town, no terrain), or a board drawn by the game's
// board generator from the seed, as a game between two clients is dealt one: a map kind 0..6 and the board
// options (kBoardMirrored), with towns, keeps and terrain.
struct SLockstepBoard {
    int mapKind = -1; // -1: the fixed layout
    uint32_t options = 0;
    bool Generated() const { return mapKind >= 0; }
};

// The seeded world's board and groups as seams of the game start: the structures (of the layout or the board
// generator) on the board the start's seeded generator draws, then the groups, placed by a generator of their
// own.
class CSeededBoard final : public IBoardGeneratorSeam, public IStartingGroupsSeam {
public:
    CSeededBoard(CWorldBuilder& world, int groups, SLockstepBoard board)
        : m_world(world), m_groups(groups), m_board(board) {}
    void GenerateBoard(CMageDlg& kernel) override;
    void PlaceGroups(CMageDlg& kernel, uint32_t seed) override;

private:
    CWorldBuilder& m_world;
    int m_groups;
    SLockstepBoard m_board;
    CSquare* m_keeps[2] = {};
};

// The local deck a driver plays from, dealt by the driver's own generator, and the hand drawn from it.
inline constexpr int kMinDriverDeckCards = 300;
void DealDriverDeck(CMageDlg& kernel, COrdersDriver& driver);

// The driver's deck as the start's deck seam.
class CDriverDeal final : public IDeckDealSeam {
public:
    explicit CDriverDeal(COrdersDriver& driver) : m_driver(driver) {}
    void DealDeck(CMageDlg& kernel) override { DealDriverDeck(kernel, m_driver); }

private:
    COrdersDriver& m_driver;
};

// The start of a game both sides build alike from the seed: the game start with the seeded world's board and
// groups, and a deck dealt by the driver (none: no deck; or the deck seam given, which deals it its own way).
class CSeededGameStart {
public:
    CSeededGameStart(CWorldBuilder& world, int groups, SLockstepBoard board = {},
                     COrdersDriver* driver = nullptr, IDeckDealSeam* deck = nullptr);
    ~CSeededGameStart();
    CSeededGameStart(const CSeededGameStart&) = delete;
    CSeededGameStart& operator=(const CSeededGameStart&) = delete;

    // The board, the groups and the deck dealt from the seed, and turn 1 begun.
    void Commence(uint32_t seed) { m_start.Commence(seed); }
    CGameStart& Start() { return m_start; }

private:
    SLaunchData m_launch;
    CSeededBoard m_board;
    std::unique_ptr<CDriverDeal> m_driverDeal;
    CGameStart m_start;
    CHeadlessKernel* m_headless = nullptr;
};
