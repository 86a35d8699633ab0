// The squares around a square. Offsets are in the local view; where two clients must visit the same
// squares in the same order, the operations negate their offsets on the blue client.
#pragma once

#include "kestrane/spells/_interface/game_fwd.h"
#include "platform/core/geometry.h"
#include "yd/ydnode/ydnode.h"

// A run of offsets of one of the tables, in table order.
struct SOffsetRange {
    const CPoint* begin;
    const CPoint* end;
    int size() const { return static_cast<int>(end - begin); }
};

// (0, 1), (0, -1), (-1, 0), (1, 0): adjacency, battles, terrain blocking.
SOffsetRange AdjacentRange();
// The 12 squares within two orthogonal steps or one diagonal step.
SOffsetRange NeighbourRange();
// The 8 surrounding squares.
SOffsetRange SurroundingRange();
// The squares a square's picture overlaps: behind (3), in front (9), at the back (9), all (13).
SOffsetRange OverlapBehindRange();
SOffsetRange OverlapFrontRange();
SOffsetRange OverlapBackRange();
SOffsetRange OverlapAllRange();
// The cell and its four orthogonal neighbours.
SOffsetRange CrossRange();

// Appends to the list (whose head must exist) the playing squares at origin + offset for each offset of
// the range. Answers the last node appended up to and including entry n (counted from 1), or the head
// when none was yet (null for n = 0). The board is the kernel's when none is given.
YDNode<CSquare>* AddNeighbourSquares(CSquare* origin, YDNode<CSquare>* list, SOffsetRange range, int n,
                                     CSquareArray* board = nullptr);
// The same squares in the same order, without a list: at most SNeighbourSquares::kMax of them.
struct SNeighbourSquares {
    static constexpr int kMax = 16;
    CSquare* squares[kMax];
    int count = 0;
    CSquare* const* begin() const { return squares; }
    CSquare* const* end() const { return squares + count; }
};
SNeighbourSquares NeighbourSquares(CSquare* origin, SOffsetRange range, CSquareArray* board = nullptr);
YDNode<CSquare>* AddAdjacentSquares(CSquare* origin, YDNode<CSquare>* list, CSquareArray* board = nullptr);
YDNode<CSquare>* AddSurroundingSquares(CSquare* origin, YDNode<CSquare>* list, CSquareArray* board = nullptr);
// The surrounding squares with the origin once more after the fourth of them; answers the origin's node.
YDNode<CSquare>* AddSurroundingAndOrigin(CSquare* origin, YDNode<CSquare>* list,
                                         CSquareArray* board = nullptr);

// The playing square at the cell plus the offset of a direction (0..12).
CSquare* SquareInDirection(CSquare* square, int direction, CSquareArray* board = nullptr);
// The offset comes packed (low 16 bits x, high 16 bits y, signed); the opponent's offsets are negated.
CSquare* SquareAtPlayerOffset(CSquare* square, int32_t packedOffset, CPlayer* player);
// The facing (0 up, 1 right, 2 down, 3 left) of the step between the cells; -1 when it is not a step.
int FacingTowards(const CSquare* from, const CSquare* to);
// Turns the group toward the square; its facing, or -1.
int TurnGroupTowards(CGroup* group, const CSquare* square);
