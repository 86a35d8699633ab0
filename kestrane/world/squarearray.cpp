/*
 * Draws the board's shape in two text tables and keeps one square object per grid cell in a flat
 * array. The shape functions read the tables; the lookups build on SquareAt, which checks the grid
 * before it indexes, and the playable ones then drop blank cells. SBoardCursor walks the cells of
 * the layout and converts to the local view when it is dereferenced. Serialize sets the game's
 * seed, side and houses before it uses such a walk to read the squares.
 */
#include "kestrane/world/squarearray.h"

#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_interface/kernel_faces.h"

namespace {

// clang-format off
// Which cells are squares: '-' on neither half, 'L' the left half, 'R' the right half, blank none.
constexpr const char* kLayout[kBoardSize] = {
    "    ---     ",
    "   LLL--    ",
    "  LLLLR--   ",
    " LLLLLRR--  ",
    "LLLLLLRRR-- ",
    "LLLLLLRRRR--",
    "LLLLL-RRRRR-",
    " LLLLRRRRRR-",
    "  LLLRRRRRR ",
    "   LLRRRRR  ",
    "    LRRRR   ",
    "     RRR    ",
};
// Distance from the rim.
constexpr const char* kRings[kBoardSize] = {
    "    000     ",
    "   01110    ",
    "  0122210   ",
    " 012333210  ",
    "01234443210 ",
    "012345543210",
    "012345543210",
    " 01234443210",
    "  012333210 ",
    "   0122210  ",
    "    01110   ",
    "     000    ",
};
// clang-format on

char LayoutAt(int x, int y) {
    // The tables are indexed row first, [y][x], while m_squares runs x first. A cell outside the
    // grid reads as blank, so callers need no range check of their own.
    return IsOnBoardGrid(x, y) ? kLayout[y][x] : ' ';
}

} // namespace

bool IsOnBoardGrid(int x, int y) {
    return x >= 0 && x < kBoardSize && y >= 0 && y < kBoardSize;
}

bool IsBoardSquareCell(int x, int y) {
    return LayoutAt(x, y) != ' ';
}

bool IsLeftHalfCell(int x, int y) {
    return LayoutAt(x, y) == 'L';
}

bool IsRightHalfCell(int x, int y) {
    return LayoutAt(x, y) == 'R';
}

int RingOfCell(int x, int y) {
    // Has to come first: it keeps the index inside kRings, where a blank would give ' ' - '0',
    // that is -16.
    if (!IsBoardSquareCell(x, y))
        return -1;
    return kRings[y][x] - '0';
}

CPoint HalfTurn(CPoint cell) {
    return CPoint(kBoardSize - 1 - cell.x, kBoardSize - 1 - cell.y);
}

// A half turn and then one diagonal step, whose signs swap with the view. For red, (8, 4) turns to
// (3, 7) and steps to (2, 8); a second pass gives (9, 3) and then (8, 4) again.
CPoint PartnerCell(CPoint localCell, bool localIsRed) {
    const CPoint turned = HalfTurn(localCell);
    return localIsRed ? CPoint(turned.x - 1, turned.y + 1) : CPoint(turned.x + 1, turned.y - 1);
}

CSquareArray::CSquareArray(CGameContext& game)
    : m_game(game), m_squares(new CSquare[kBoardSize * kBoardSize]),
      m_deadSquare(std::make_unique<CDeadSquare>()) {
    m_deadSquare->SetGame(&game);
    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize; ++x) {
            CSquare& square = m_squares[static_cast<size_t>(x * kBoardSize + y)];
            square.SetGame(&game);
            square.SetPos(IsBoardSquareCell(x, y) ? CPoint(x, y) : CPoint(-1, -1));
        }
    game.SetDeadSquare(m_deadSquare.get());
}

CSquareArray::~CSquareArray() {
    // Clears the game's pointer before the member is destroyed, and only while it still names this
    // board's square, so another one set since then stays.
    if (m_game.DeadSquare() == m_deadSquare.get())
        m_game.SetDeadSquare(nullptr);
}

CSquare* CSquareArray::SquareAt(int x, int y) const {
    if (!IsOnBoardGrid(x, y))
        return nullptr;
    return &m_squares[static_cast<size_t>(x * kBoardSize + y)];
}

CSquare* CSquareArray::SquareInRect(CPoint cell) const {
    return SquareAt(cell.x, cell.y);
}

CSquare* CSquareArray::PlayableSquareAt(CPoint cell) const {
    CSquare* square = SquareInRect(cell);
    return square && square->IsOnBoard() ? square : nullptr;
}

CSquare* CSquareArray::PlayableSquareAtView(CPoint cell, bool asIs) const {
    return PlayableSquareAt(asIs ? cell : HalfTurn(cell));
}

CSquare* CSquareArray::GetDeadSquare() const {
    return m_deadSquare.get();
}

int CSquareArray::ForEachFactory(const std::function<bool(CRecruitFactory*)>& visitor) const {
    IKSKernel* kernel = m_game.Kernel();
    int accepted = 0;
    // Without a kernel the walk takes the stored cells as they are. The visitor runs only for
    // squares with a structure, and a refusal lowers the count but does not stop the walk.
    for (SBoardCursor c(this, !kernel || kernel->IsLocalRed()); c.Next();)
        if (CSquare* square = *c; square && square->HasStructure() && visitor(square->GetStructure()))
            ++accepted;
    return accepted;
}

void CSquareArray::RepaintCells(CPoint cell, const CPoint* begin, const CPoint* end) {
    for (const CPoint* offset = begin; offset != end; ++offset)
        if (CSquare* square = PlayableSquareAt(CPoint(cell.x + offset->x, cell.y + offset->y)))
            square->Repaint(0);
}

void CSquareArray::Serialize(plat::Archive& ar) {
    if (!KS_CHECK(ar.IsLoading()))
        throw plat::ArchiveError("archive: boards are written by the board tools only");
    IKSKernel* kernel = m_game.Kernel();
    if (!kernel)
        throw plat::ArchiveError("archive: a board is read only into a game with a kernel");
    m_game.SeedRandom(ar.ReadUInt32());
    kernel->SetLocalIsRed(ar.ReadInt32() != 0);
    for (int player : {2, 0, 1}) {
        const int32_t house = ar.ReadInt32();
        // The house is read and checked even when the kernel has no such player, so the next field
        // still starts at the right byte. Valid houses are 0 to 12, and the neutral player's comes
        // first.
        if (house < 0 || house > 12)
            throw plat::ArchiveBadDataError("archive: a player of house " + std::to_string(house));
        if (CPlayer* p = kernel->GetPlayer(player))
            p->SetHouse(house);
    }
    m_scenarioId = ar.ReadInt32();
    // The flag is true whatever side was just set: the records follow the cells as stored, with no
    // half turn.
    for (SBoardCursor c(this, true); c.Next();)
        (*c)->Serialize(ar);
}

SBoardCursor::SBoardCursor(IKSKernel* kernel)
    : m_board(kernel ? kernel->GetBoard() : nullptr), m_asIs(!kernel || kernel->IsLocalRed()) {}

bool SBoardCursor::Next() {
    // The cell starts at (-1, 0), so the first step lands on (0, 0) and blanks carry it on to (4,
    // 0). After (7, 11) the walk runs through the blanks to (0, 12), which is off the grid and
    // ends the loop.
    do {
        if (++m_cell.x >= kBoardSize) {
            m_cell.x = 0;
            ++m_cell.y;
        }
    } while (IsInside() && !IsBoardSquareCell(m_cell.x, m_cell.y));
    return IsInside();
}

bool SBoardCursor::IsInside() const {
    return IsOnBoardGrid(m_cell.x, m_cell.y);
}

CPoint SBoardCursor::LocalCell() const {
    return m_asIs ? m_cell : HalfTurn(m_cell);
}

CSquare* SBoardCursor::operator*() const {
    return m_board ? m_board->SquareInRect(LocalCell()) : nullptr;
}
