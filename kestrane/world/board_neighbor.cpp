/*
 * Finds the squares around a square by adding table offsets to its position and keeping those the
 * board accepts as playable. The range functions hand out slices of constant tables, and the list
 * and array collectors walk such a slice in order, mirrored on the blue client. Table order
 * therefore decides both which squares a slice holds and the order in which callers see them. The
 * direction and facing functions use the numbered neighbour steps instead and do not mirror.
 */
#include "kestrane/world/board_neighbor.h"

#include <array>

#include "kestrane/entities/group.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/world/squarearray.h"
#include "orbhold/selements/board.h"

namespace {

// Grouped so that ranges can be prefixes: four orthogonal steps, four diagonals, then four double
// steps. AdjacentRange depends on the first group staying in front.
constexpr std::array<CPoint, 12> kNeighbours = {
    {{0, 1}, {0, -1}, {-1, 0}, {1, 0}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}, {0, 2}, {0, -2}, {-2, 0}, {2, 0}}};
// AddSurroundingAndOrigin splits this table after its fourth entry, so moving an entry across that
// point changes where the origin lands among its neighbours.
constexpr std::array<CPoint, 8> kSurrounding = {
    {{-1, -1}, {-1, 0}, {0, -1}, {-1, 1}, {1, -1}, {0, 1}, {1, 0}, {1, 1}}};
// Ordered so that each overlap range is one contiguous slice. Entry 6 is the square itself; the
// back slice (0 to 8) and the front slice (4 to 12) share entries 4 to 8, and the behind slice is
// entries 3 to 5.
constexpr std::array<CPoint, 13> kOverlap = {{{-2, -2},
                                              {-2, -1},
                                              {-1, -2},
                                              {-1, -1},
                                              {-1, 0},
                                              {0, -1},
                                              {0, 0},
                                              {0, 1},
                                              {1, 0},
                                              {1, 1},
                                              {1, 2},
                                              {2, 1},
                                              {2, 2}}};
constexpr std::array<CPoint, 5> kCross = {{{0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}}};

// The last index is exclusive. The pointers stay valid because the tables have static storage.
template <size_t N> SOffsetRange Range(const std::array<CPoint, N>& table, size_t first, size_t last) {
    return {table.data() + first, table.data() + last};
}

// A board passed in wins over the kernel's. The result is null when neither can be had, so callers
// test it before use.
CSquareArray* BoardOf(const CSquare* square, CSquareArray* board) {
    if (board)
        return board;
    IKSKernel* kernel = square ? square->Kernel() : nullptr;
    return kernel ? kernel->GetBoard() : nullptr;
}

bool IsLocalBlue(const CSquare* square) {
    IKSKernel* kernel = square ? square->Kernel() : nullptr;
    return kernel && !kernel->IsLocalRed();
}

} // namespace

SOffsetRange AdjacentRange() {
    return Range(kNeighbours, 0, 4);
}
SOffsetRange NeighbourRange() {
    return Range(kNeighbours, 0, 12);
}
SOffsetRange SurroundingRange() {
    return Range(kSurrounding, 0, 8);
}
SOffsetRange OverlapBehindRange() {
    return Range(kOverlap, 3, 6);
}
SOffsetRange OverlapFrontRange() {
    return Range(kOverlap, 4, 13);
}
SOffsetRange OverlapBackRange() {
    return Range(kOverlap, 0, 9);
}
SOffsetRange OverlapAllRange() {
    return Range(kOverlap, 0, 13);
}
SOffsetRange CrossRange() {
    return Range(kCross, 0, 5);
}

YDNode<CSquare>* AddNeighbourSquares(CSquare* origin, YDNode<CSquare>* list, SOffsetRange range, int n,
                                     CSquareArray* board) {
    if (!KS_CHECK(list != nullptr) || !origin)
        return nullptr;
    board = BoardOf(origin, board);
    if (!KS_CHECK(board != nullptr))
        return nullptr;
    // From (5, 5) the offset (0, 1) gives (5, 6) with sign 1 and (5, 4) on the blue client.
    const int sign = IsLocalBlue(origin) ? -1 : 1;
    YDNode<CSquare>* tail = list;
    while (tail->GetNext())
        tail = tail->GetNext();
    // With n = 0 the answer is null even when squares were appended, so null alone does not mean
    // failure.
    YDNode<CSquare>* answer = n == 0 ? nullptr : list;
    int entry = 0;
    for (const CPoint* offset = range.begin; offset != range.end; ++offset) {
        // Entries are counted before the board test, so n refers to table positions, not to
        // appended squares. From (4, 0) unmirrored, the first three surrounding offsets are off
        // the board and (3, 1) is still entry 4.
        ++entry;
        const CPoint cell(origin->GetX() + sign * offset->x, origin->GetY() + sign * offset->y);
        if (CSquare* square = board->PlayableSquareAt(cell)) {
            tail = tail->Append(square);
            if (entry <= n)
                answer = tail;
        }
    }
    return answer;
}

SNeighbourSquares NeighbourSquares(CSquare* origin, SOffsetRange range, CSquareArray* board) {
    SNeighbourSquares out;
    if (!origin)
        return out;
    board = BoardOf(origin, board);
    // The size is checked before the loop because the array is fixed; the longest table here has
    // 13 offsets against kMax 16.
    if (!KS_CHECK(board != nullptr) || !KS_CHECK(range.size() <= SNeighbourSquares::kMax))
        return out;
    const int sign = IsLocalBlue(origin) ? -1 : 1;
    for (const CPoint* offset = range.begin; offset != range.end; ++offset) {
        const CPoint cell(origin->GetX() + sign * offset->x, origin->GetY() + sign * offset->y);
        // Squares off the board leave no gap, and only the first count elements are ever set.
        if (CSquare* square = board->PlayableSquareAt(cell))
            out.squares[out.count++] = square;
    }
    return out;
}

YDNode<CSquare>* AddAdjacentSquares(CSquare* origin, YDNode<CSquare>* list, CSquareArray* board) {
    return AddNeighbourSquares(origin, list, AdjacentRange(), 0, board);
}

YDNode<CSquare>* AddSurroundingSquares(CSquare* origin, YDNode<CSquare>* list, CSquareArray* board) {
    return AddNeighbourSquares(origin, list, SurroundingRange(), 0, board);
}

YDNode<CSquare>* AddSurroundingAndOrigin(CSquare* origin, YDNode<CSquare>* list, CSquareArray* board) {
    // When none of the first four offsets is playable, the answer is the list's head and the
    // origin goes straight after it, ahead of anything the list already held.
    YDNode<CSquare>* after = AddNeighbourSquares(origin, list, SurroundingRange(), 4, board);
    return after ? after->InsertAfter(origin) : nullptr;
}

CSquare* SquareInDirection(CSquare* square, int direction, CSquareArray* board) {
    board = BoardOf(square, board);
    if (!square || !board)
        return nullptr;
    const CPoint step = GetNeighbourStep(direction);
    return board->PlayableSquareAt(CPoint(square->GetX() + step.x, square->GetY() + step.y));
}

CSquare* SquareAtPlayerOffset(CSquare* square, int32_t packedOffset, CPlayer* player) {
    IKSKernel* kernel = square ? square->Kernel() : nullptr;
    CSquareArray* board = kernel ? kernel->GetBoard() : nullptr;
    if (!board)
        return nullptr;
    // Narrowing to int16_t restores the sign of each half: 0xFFFF becomes (-1, 0) instead of
    // (65535, 0), and 1 << 16 becomes (0, 1).
    CPoint offset(static_cast<int16_t>(packedOffset & 0xFFFF),
                  static_cast<int16_t>((packedOffset >> 16) & 0xFFFF));
    // The mirroring here depends on whose offset it is, not on the local colour; a null player
    // counts as not remote.
    if (player && player == kernel->GetRemotePlayer())
        offset = CPoint(-offset.x, -offset.y);
    return board->PlayableSquareAt(CPoint(square->GetX() + offset.x, square->GetY() + offset.y));
}

// Each facing covers its single step, its double step and one diagonal, the one just
// counter-clockwise of it: from (5, 5), the square (4, 4) is up and (6, 4) is right. The same
// square, or one three steps away, gives -1.
int FacingTowards(const CSquare* from, const CSquare* to) {
    if (!from || !to)
        return -1;
    switch (FindNeighbourStep(CPoint(to->GetX() - from->GetX(), to->GetY() - from->GetY()))) {
    case 1:
    case 5:
    case 9:
        return 0;
    case 3:
    case 7:
    case 10:
        return 1;
    case 4:
    case 8:
    case 12:
        return 2;
    case 2:
    case 6:
    case 11:
        return 3;
    default:
        return -1;
    }
}

int TurnGroupTowards(CGroup* group, const CSquare* square) {
    if (!group || !square)
        return -1;
    const int facing = FacingTowards(group->GetSquare(), square);
    // Without a valid step the group keeps the facing it had.
    if (facing != -1)
        group->SetFacing(facing);
    return facing;
}
