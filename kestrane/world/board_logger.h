// Developer aids that print the board as text: a histogram of how often each cell was hit, and the map of
// a group's path search with the cost of every square it weighed.
#pragma once

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "kestrane/spells/_interface/game_fwd.h"
#include "platform/core/geometry.h"

// A 12 by 12 matrix addressed by a board cell; a cell outside throws std::out_of_range naming "TMatriq".
template <class T> class TMatriq {
public:
    T& operator[](CPoint cell) { return m_cells[Index_(cell)]; }
    const T& operator[](CPoint cell) const { return m_cells[Index_(cell)]; }
    void Fill(const T& value) { m_cells.fill(value); }

private:
    static size_t Index_(CPoint cell);
    std::array<T, 144> m_cells{};
};

struct SBoardHistogram {
    void Hit(CPoint cell);
    int Get(CPoint cell) const { return m_counts[cell]; }
    int m_count = 0;
    int m_largest = 0;
    TMatriq<int> m_counts;
};
// "board histogram (N = n):", then one line per column x with the cells (x, 11) down to (x, 0).
std::ostream& operator<<(std::ostream& out, const SBoardHistogram& histogram);

// One square the path search weighed.
struct SMoveCostEntry {
    CSquare* square = nullptr;
    int cost = 0;
    bool onPath = false;
};

class CMoveCostMap {
public:
    // withIndex: each cell also shows the entry's index.
    std::string Render(const std::vector<SMoveCostEntry>& entries, int startIndex, bool withIndex);

private:
    TMatriq<std::string> m_cells;
};

// The character of a square in the move-cost map: its group's first minion's initial (lower case for a
// recruit), "S" a structure, "#" its footprint, else the terrain's symbol.
char CellChar(CSquare* square);
