/*
 * Turns per-cell data into text grids, one line per x from 0 to 11 with y running from 11 down to
 * 0. Counts and rendered cells both sit in a TMatriq, whose index function checks the range on
 * every cell access. Hit feeds the histogram that operator<< prints, while Render blanks its
 * matrix, writes the entries over it and joins the cells.
 */
#include "kestrane/world/board_logger.h"

#include <cctype>
#include <cstdio>
#include <iomanip>
#include <stdexcept>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_assert.h"
#include "orbhold/selements/board.h"

// Both coordinates are checked because the flat index would hide a bad y: (0, 12) gives 12, the
// index of (1, 0).
template <class T> size_t TMatriq<T>::Index_(CPoint cell) {
    if (cell.x < 0 || cell.x >= 12 || cell.y < 0 || cell.y >= 12)
        throw std::out_of_range("TMatriq: no cell (" + std::to_string(cell.x) + ", " +
                                std::to_string(cell.y) + ")");
    return static_cast<size_t>(cell.x * 12 + cell.y);
}

template class TMatriq<int>;
template class TMatriq<std::string>;

void SBoardHistogram::Hit(CPoint cell) {
    // The lookup comes first because it can throw; a cell off the board then leaves both totals
    // unchanged.
    int& counter = m_counts[cell];
    ++m_count;
    ++counter;
    m_largest = std::max(m_largest, counter);
}

std::ostream& operator<<(std::ostream& out, const SBoardHistogram& histogram) {
    const int width = static_cast<int>(std::to_string(histogram.m_largest).size());
    out << "board histogram (N = " << histogram.m_count << "):" << std::endl;
    for (int x = 0; x < 12; ++x) {
        for (int y = 11; y >= 0; --y)
            out << ' ' << std::setw(width) << histogram.Get({x, y});
        out << std::endl;
    }
    return out;
}

// A group hides any structure on its square, and one without a first minion or a name shows as
// '?'.
char CellChar(CSquare* square) {
    if (CGroup* group = square->GetGroup()) {
        YDCreature* first = group->GetFirstMinion();
        const std::string name = first ? first->GetName() : std::string();
        if (name.empty())
            return '?';
        const bool recruit = (first->GetMinionType() & 3) != 0;
        return recruit ? static_cast<char>(std::tolower(static_cast<unsigned char>(name[0]))) : name[0];
    }
    const int part = square->GetStructurePart();
    if (part == 0)
        return 'S';
    if (part >= 1 && part <= 4)
        return '#';
    KS_CHECK(part == -1);
    return GetTerrainLetter(static_cast<EnumTerrain>(square->GetTerrainOverride()));
}

std::string CMoveCostMap::Render(const std::vector<SMoveCostEntry>& entries, int startIndex, bool withIndex) {
    m_cells.Fill("       ");
    for (size_t i = 0; i < entries.size(); ++i) {
        const SMoveCostEntry& entry = entries[i];
        if (!entry.square)
            continue;
        // The start mark wins over the path mark. The index counts skipped null entries too, so it
        // stays the position in the caller's vector.
        const char mark = static_cast<int>(i) == startIndex ? '!' : entry.onPath ? '@' : ' ';
        char text[32];
        std::snprintf(text, sizeof text, "%3d%c%c", entry.cost, mark, CellChar(entry.square));
        std::string cell = text;
        if (withIndex) {
            std::snprintf(text, sizeof text, "%2d", static_cast<int>(i));
            cell += text;
        }
        m_cells[CPoint{entry.square->GetX(), entry.square->GetY()}] = cell;
    }
    std::string out;
    // With the index, a cell takes 3 + 1 + 1 + 2 = 7 characters, so the text is 1 + 12 * (12 * 7 +
    // 1) = 1021 long.
    out.reserve(1022);
    out += '\n';
    for (int x = 0; x < 12; ++x) {
        for (int y = 11; y >= 0; --y)
            out += m_cells[CPoint{x, y}];
        out += '\n';
    }
    return out;
}
