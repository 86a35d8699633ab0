// The reading order of squares as the local player sees the board: row by row from the top, left to right.
// The two clients see the board turned differently, so a sort that both must agree on needs another key.
#pragma once

#include <tuple>
#include <type_traits>

#include "kestrane/entities/square.h"
#include "platform/core/geometry.h"

// Row (the second coordinate) first, then column.
inline bool PointReadingLess(const CPoint& a, const CPoint& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

// Orders entries whose third member is a square (or the squares themselves) by their local-view cells.
struct SquareReadingLess {
    static bool Less(const CSquare* a, const CSquare* b) {
        return PointReadingLess(a->GetLocalViewPos(), b->GetLocalViewPos());
    }
    bool operator()(const CSquare* a, const CSquare* b) const { return Less(a, b); }
    template <class Entry>
    requires(!std::is_pointer_v<Entry>) bool operator()(const Entry& a, const Entry& b) const {
        return Less(std::get<2>(a), std::get<2>(b));
    }
};
