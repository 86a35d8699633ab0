// CSquareArray: the board of one game, a 12 by 12 grid of cells of which 94 are playing squares, and the
// off-board square of the game.
//
// Orientation. Each client stores the board in its own local view: the red client as the board is laid
// out (the "board view"), the blue client turned by half a turn, (x, y) -> (11 - x, 11 - y). A square's
// cell is the cell it is stored at, so it is in the local view. Everything both clients must do alike
// walks or picks cells in the board view and converts them to the local view: the cursor visits the 94
// squares in board-view row order (first (4, 0), last (7, 11)) on both clients, so on the blue client
// the square visited for (4, 0) is the one stored at (7, 11); the neighbour helpers negate their offsets
// on the blue client so that both clients list the same squares in the same order. The half turn and the
// partner reflection (left half <-> right half) are their own inverses.
#pragma once

#include <functional>
#include <memory>

#include "kestrane/spells/_interface/game_fwd.h"
#include "platform/core/archive.h"
#include "platform/core/geometry.h"

inline constexpr int kBoardSize = 12;
inline constexpr int kBoardSquares = 94;

// The board's shape, cells in board view.
bool IsOnBoardGrid(int x, int y);
bool IsBoardSquareCell(int x, int y);
bool IsLeftHalfCell(int x, int y);
bool IsRightHalfCell(int x, int y);
// Distance from the board's rim (0 on the rim, 5 at the centre); -1 for a blank cell.
int RingOfCell(int x, int y);
// (11 - x, 11 - y).
CPoint HalfTurn(CPoint cell);
// The cell across the board's middle line, for a cell in the local view of the red (or blue) client.
CPoint PartnerCell(CPoint localCell, bool localIsRed);

class IKSKernel;

class CSquareArray {
public:
    // Every cell gets its square: its own cell when the layout makes it a square, (-1, -1) otherwise.
    explicit CSquareArray(CGameContext& game);
    ~CSquareArray();
    CSquareArray(const CSquareArray&) = delete;
    CSquareArray& operator=(const CSquareArray&) = delete;

    // The square object of a cell inside the grid (a blank cell's too), else null.
    CSquare* SquareAt(int x, int y) const;
    CSquare* SquareInRect(CPoint cell) const;
    // Null for a cell that is not a playing square.
    CSquare* PlayableSquareAt(CPoint cell) const;
    // The cell as it is (flag true) or its half turn (flag false).
    CSquare* PlayableSquareAtView(CPoint cell, bool asIs) const;
    CSquare* GetDeadSquare() const;

    int GetScenarioId() const { return m_scenarioId; }
    void SetScenarioId(int id) { m_scenarioId = id; }
    // The terrain template (0..5) the board's terrain was drawn from; -1 for a board that was not drawn.
    int GetTerrainTemplate() const { return m_terrainTemplate; }
    void SetTerrainTemplate(int index) { m_terrainTemplate = index; }

    // Applies the visitor to the structure of every square that has one, in board-view order; how many it
    // accepted.
    int ForEachFactory(const std::function<bool(CRecruitFactory*)>& visitor) const;
    // Under one draw lock, every playing square at the cell plus an offset of the range repaints itself.
    void RepaintCells(CPoint cell, const CPoint* begin, const CPoint* end);

    // The board's part of the game's archive ("Map"): the seed, the stored view, the three houses, the
    // scenario id and the 94 square records in the board's own order. Reading it seeds the game's
    // generator, sets the local side and the players' houses before the squares are read.
    void Serialize(plat::Archive& ar);

private:
    CGameContext& m_game;
    std::unique_ptr<CSquare[]> m_squares;
    std::unique_ptr<CSquare> m_deadSquare;
    int m_scenarioId = -1;
    int m_terrainTemplate = -1;
};

// Walks the 94 squares in board-view row order. The standard loop:
//   for (SBoardCursor c(board, isLocalRed); c.Next();) use(*c);
class SBoardCursor {
public:
    // localIsRed: the board is stored in the red view (no conversion).
    SBoardCursor(const CSquareArray* board, bool localIsRed) : m_board(board), m_asIs(localIsRed) {}
    // The kernel's board and side.
    explicit SBoardCursor(IKSKernel* kernel);
    // Moves to the next square; false when the walk is over.
    bool Next();
    bool IsInside() const;
    // The cell in board view, and the cell the square is stored at.
    CPoint Cell() const { return m_cell; }
    CPoint LocalCell() const;
    CSquare* operator*() const;

private:
    const CSquareArray* m_board;
    bool m_asIs;
    CPoint m_cell{-1, 0};
};
