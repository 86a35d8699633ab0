/*
 * Keeps the board's picture in memory and brings it up to date as squares, selection, lamps and
 * panes change. A square is composed off screen, rim and lamps first and its own layers over them,
 * then copied by DrawOnBoard, which clips it and tells the host which window rectangle to redraw.
 * Selecting a square also moves the move mark and informs the group bar. While a pane holds part
 * of the picture, square animation ticks are dropped, and a selection made meanwhile is repeated
 * by FlushPendingBoardUpdates when the board is given back. The current map, the pending
 * selection, the refresh queue and the timer counter are shared by the whole file.
 */
#include "kestrane/ksui/game/graphics/strategic_map.h"

#include <algorithm>

#include "kestrane/entities/group.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/graphics/board_art.h"
#include "kestrane/ksui/game/graphics/draw_queues.h"
#include "kestrane/ksui/game/graphics/square_painter.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/world/squarearray.h"
#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "orbhold/sui/common/art_paths.h"
#include "orbhold/sui/common/ui_sounds.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// Not owned: the map's destructor clears the pointer if it still names that map.
CStrategicMap* g_currentMap = nullptr;
uintptr_t g_lastAnimationId = 105;
CSquare* g_pendingSelection = nullptr;
// Holds bare pointers, so a queued square has to live until the next flush or reset. A square
// queued twice is refreshed twice.
std::vector<CSquare*> g_refreshQueue;

struct SRimBand {
    const CRect* band;
    int image;
};

// Blits the part of a rim picture laid over its band that falls inside the square's rectangle.
void DrawBand_(CDIB* squareImage, const CRect& squareRect, const CRect& band, int image) {
    const CDIB* picture = GetUIImage(image);
    if (!picture)
        return;
    // Just the top left corner of the band counts; the extent comes from the picture's own size.
    BlitDIBClippedTransparent(picture, squareImage, CRect(band.TopLeft(), picture->GetSize()), squareRect);
}

// The highlight bits change first and the repaint follows, so the new picture already shows them.
void SetSquareSelected_(CSquare* square, bool selected) {
    IKSKernel* kernel = square->Kernel();
    SetSquareSelected(square, kernel ? kernel->GetBoard() : nullptr, selected ? 1 : 0);
    square->Repaint(0);
}

} // namespace

CStrategicMap::CStrategicMap(IMapHost* host) : m_host(host), m_screen(std::make_unique<CDIB>()) {
    const std::string path =
        FindGameFile(MV::kGDirBitmaps, "intrface\\game\\mainboard.bm_", "CantFindMainboard", 3);
    if (!path.empty() && m_screen->Load(path) && m_screen->GetBitCount() != 16)
        m_screen->ConvertTo(16);
    // A copy taken before anything is drawn on the board. RepaintBoardArea puts its pixels back
    // under the squares it redraws.
    m_background = std::make_unique<CDIB>();
    if (!m_screen->IsEmpty())
        m_background->CopyFrom(m_screen.get(), m_screen->GetSize(), 16);
}

CStrategicMap::~CStrategicMap() {
    // Another map may have become current in the meantime, and that one must stay.
    if (g_currentMap == this)
        g_currentMap = nullptr;
}

// Answers 0 when the square is already selected, unless bit 1 of the flags forces the work to be
// done again; bit 2 plays the terrain's sound. A null square clears the selection.
int CStrategicMap::SelectSquare(CSquare* square, int flags) {
    if (square == m_selected && !(flags & 1))
        return 0;
    // The selection still takes effect at once; it is also remembered so that the flush can repeat
    // it after the pane. A null square overwrites, and so cancels, an earlier one.
    if (GetCurrentPane())
        g_pendingSelection = square;
    SDrawLock lock;
    if (m_selected)
        SetSquareSelected_(m_selected, false);
    m_selected = square;
    // Deselecting a square hides its group's move range, so the new mark is set after the old
    // square is done with. This matters most for a forced reselection, where both are the same
    // square.
    SetMoveMark(square, nullptr);
    if (square) {
        SetSquareSelected_(square, true);
        QueueSpritesAroundOnTop(square->GetPos(), square->GetGroup() != nullptr);
        if (flags & 2)
            PlayTerrainSelectSound(square->GetTerrainOverride());
    }
    if (m_host)
        m_host->ShowInGroupBar(square, flags);
    return 1;
}

// A null square redoes the current selection, without sound.
void CStrategicMap::Reselect(CSquare* square) {
    SelectSquare(square ? square : m_selected, 1);
}

void CStrategicMap::SelectByClick(CSquare* square) {
    SelectSquare(square, 2);
}

void CStrategicMap::SetMoveMark(CSquare* square, CSquare* target) {
    // Whatever range shows goes first, also without a marked square.
    if (m_host)
        m_host->ShowMoveTarget(m_moveMark, false);
    // m_reachOf names the group whose range is on show. It is set again at the end, after the
    // checks that the group is the local player's and not a computer's; on every earlier return it
    // stays null, though m_moveMark already names the new square.
    m_reachOf = nullptr;
    m_moveMark = square;
    if (!square || !m_host)
        return;
    CGroup* group = square->GetGroup();
    if (!group) {
        m_host->ShowMoveTarget(square, false);
        return;
    }
    IKSKernel* kernel = group->Kernel();
    if (group->IsBot() || !kernel || group->GetController() != kernel->GetLocalPlayer())
        return;
    if (target)
        m_host->ShowMoveArrow(square, target);
    m_host->ShowMoveTarget(square, true);
    m_reachOf = group;
}

// Acts once the group has left the marked square; other changes to a group that stays there keep
// its range on show.
void CStrategicMap::GroupChanged(const CGroup* group) {
    if (group && group == m_reachOf && group->GetSquare() != m_moveMark)
        GroupGone(group);
}

// The group is compared by address and not read. m_moveMark stays as it was, so the next
// SetMoveMark hides that square's range once more, even though nothing shows.
void CStrategicMap::GroupGone(const CGroup* group) {
    if (!group || group != m_reachOf)
        return;
    m_reachOf = nullptr;
    if (m_host)
        m_host->ShowMoveTarget(m_moveMark, false);
}

void CStrategicMap::RefreshMoveMark() {
    SetMoveMark(m_selected, nullptr);
}

// Hides the range but keeps the mark and its group; RefreshMoveMark shows it again for the
// selected square.
void CStrategicMap::ClearMoveMark() {
    if (m_moveMark && m_host)
        m_host->ShowMoveTarget(m_moveMark, false);
}

// Answers the terrain of the square hit, 8 for the whirlpool, 9 for the globe or -1 for nothing. A
// square wins over both, and the whirlpool is tried before the globe.
int CStrategicMap::OnClick(CPoint windowPoint, CSquare* square) {
    if (square) {
        SelectByClick(square);
        return square->GetTerrainOverride();
    }
    for (auto [place, hit] : {std::pair{8, IsWhirlpoolAtWindowPoint(windowPoint)},
                              std::pair{9, IsGlobeAtWindowPoint(windowPoint)}}) {
        if (!hit)
            continue;
        // The selection is cleared first because that sends a null square to the group bar; the
        // other way round it would follow the place chosen below.
        SelectByClick(nullptr);
        if (m_host)
            m_host->GroupBarSelect(place);
        return place;
    }
    return -1;
}

void CStrategicMap::ComposeOverlay(const CDIB* overlay) {
    // With a pane open the overlay is dropped and not kept for later.
    if (overlay && !GetCurrentPane())
        BlitDIBTransparent(overlay, m_screen.get(), CPoint(1, 0), CPoint(0, 0), CSize(0, 0));
}

// Answers 0 for nothing drawn, 1 for a clipped picture and 2 for a whole one. The point is in
// board coordinates, the clip in window coordinates.
int CStrategicMap::DrawOnBoard(const CDIB* image, CPoint boardPoint, const CRect& clip,
                               COLORREF transparent) {
    if (!image || m_screen->IsEmpty())
        return 0;
    const CRect window(BoardToWindow(boardPoint), image->GetSize());
    CRect drawn;
    if (!drawn.IntersectRect(window, clip))
        return 0;
    // The part cut off at the left and top is skipped in the source. An 80 x 90 picture at window
    // (-20, 10) with a clip starting at (0, 0) is drawn at (0, 10) from source (20, 0), 60 x 90 in
    // size, and answers 1.
    const CPoint source = drawn.TopLeft() - window.TopLeft();
    BlitDIBTransparent(image, m_screen.get(), drawn.TopLeft(), source, drawn.Size(), transparent);
    if (m_host)
        m_host->InvalidateRect(drawn);
    return drawn.Size() == image->GetSize() ? 2 : 1;
}

// Draws the rim, lamps and corner art that fall into one square's picture. It has to run before
// ComposeSquare, whose layers lie on top. The masks of the sides add up: cell (1, 7) has x < 2 and
// x - y = -6, so it gets the top and left bands and answers 0xAE000000.
uint32_t CStrategicMap::DrawSquareBorder(CDIB* squareImage, const CSquare* square) {
    if (!squareImage || !square)
        return 0;
    const CPoint p = square->GetPos();
    const CRect r = SquareImageRect(p.x, p.y);
    uint32_t mask = 0;
    if (p.x + p.y < 6 || p.x < 2 || p.y < 2) {
        DrawBand_(squareImage, r, kBoardTopBand, 94);
        mask |= 0x0E000000;
        m_lamps.DrawAllClipped(squareImage, r);
    } else if (p.x + p.y == 18) {
        DrawBand_(squareImage, r, kBoardBottomBand, 95);
    }
    if (p.x - p.y == -6) {
        DrawBand_(squareImage, r, kBoardLeftBand, 96);
        mask |= 0xAA000000;
    } else if (p.x - p.y == 6) {
        DrawBand_(squareImage, r, kBoardRightBand, 97);
        mask |= 0xCC000000;
    }
    if (p.x < 2)
        return mask;
    // The first match wins, so (11, 1) gets the globe and (11, 11) the whirlpool.
    const int corner = p.y < 2 ? kCornerGlobe : p.x == 11 ? kCornerWhirlpool : p.y == 11 ? kCornerEdge : 0;
    if (corner)
        DrawBoardArtPart(corner, squareImage, r);
    return mask;
}

// Saves the picture the pane will hide. When the pane covers the board, the board slides left
// instead: with a view 600 wide and a pane of 200 at its right, columns 0 to 199 are saved and 200
// to 599 move to 0, which frees the last 200.
std::unique_ptr<CDIB> CStrategicMap::TakeBoardUnderPane(const CRect& paneRect, bool coversBoard) {
    SetBoardAnimLive(false);
    if (!coversBoard)
        return CopyDIBRect(m_screen.get(), paneRect);
    CRect left = paneRect;
    left.OffsetRect(kBoardOrigin.x - paneRect.left, 0);
    auto saved = CopyDIBRect(m_screen.get(), left);
    const CRect rest = SubtractRect(kBoardViewRectWide, left);
    if (!rest.IsRectEmpty()) {
        // Moved by way of a copy, because source and destination can overlap in the same picture.
        auto moved = CopyDIBRect(m_screen.get(), rest);
        BlitDIBOpaque(moved.get(), m_screen.get(), kBoardOrigin, CPoint(0, 0), moved->GetSize());
    }
    if (m_host)
        m_host->InvalidateRect(kBoardViewRectWide);
    return saved;
}

void CStrategicMap::GiveBoardUnderPane(const CRect& paneRect, bool coversBoard, std::unique_ptr<CDIB> saved) {
    // Square animations stay off only while a pane really holds part of the picture.
    SetBoardAnimLive(true);
    if (!saved) {
        Log(kLogSystem) << "CStrategicMap::GiveBoardUnderPane(): no saved picture." << std::endl;
        return;
    }
    // Reverses the slide: what lies outside the pane moves right by the pane's width, then the
    // saved strip goes back to the board's origin.
    if (coversBoard) {
        const CRect rest = SubtractRect(kBoardViewRectWide, paneRect);
        if (!rest.IsRectEmpty()) {
            auto moved = CopyDIBRect(m_screen.get(), rest);
            BlitDIBOpaque(moved.get(), m_screen.get(), kBoardOrigin + CPoint(paneRect.Width(), 0),
                          CPoint(0, 0), moved->GetSize());
        }
        BlitDIBOpaque(saved.get(), m_screen.get(), kBoardOrigin, CPoint(0, 0), saved->GetSize());
        RedrawBoardArt(kCornerEdge);
        if (m_host)
            m_host->InvalidateRect(kBoardViewRectWide);
    } else {
        BlitDIBOpaque(saved.get(), m_screen.get(), paneRect.TopLeft(), CPoint(0, 0), saved->GetSize());
        RedrawBoardArt(kCornerGlobe);
        RedrawBoardArt(kCornerWhirlpool);
        if (m_host)
            m_host->InvalidateRect(paneRect);
    }
    saved.reset();
    // Comes last, since the reselection and the sprite refreshes may draw on the board; done
    // earlier, the blits above would cover their work.
    FlushPendingBoardUpdates();
}

void CStrategicMap::ShowPhase(int lamp) {
    const CRect changed = m_lamps.SetPhase(lamp, m_screen.get());
    if (m_host)
        m_host->InvalidateRect(m_lamps.GetRect());
    SSpriteDrawSentry sentry;
    // Sprites are queued around the cells under two opposite corners of the changed area, or once
    // if both fall on the same cell.
    const CPoint first = PixelToSquare(WindowToBoard(changed.TopLeft()));
    const CPoint second = PixelToSquare(WindowToBoard(changed.BottomRight()));
    QueueSpritesAround(first);
    if (second != first)
        QueueSpritesAround(second);
}

void CStrategicMap::StartSquareAnimation(CSquare* square, uintptr_t timerId, int periodMs) {
    m_animating.emplace_back(square, timerId);
    if (m_host)
        m_host->StartMapTimer(timerId, periodMs, &SquareAnimationTimerProc);
}

// An id of -1 stands for no timer. The host's timer is stopped even if this square and id are not
// in the list, provided the list is not empty.
void CStrategicMap::StopSquareAnimation(CSquare* square, uintptr_t timerId) {
    if (m_animating.empty() || timerId == static_cast<uintptr_t>(-1))
        return;
    auto it = std::find(m_animating.begin(), m_animating.end(), std::pair{square, timerId});
    if (it != m_animating.end())
        m_animating.erase(it);
    if (m_host)
        m_host->StopMapTimer(timerId);
}

CSquare* CStrategicMap::FindAnimatingSquare(uintptr_t timerId) const {
    for (const auto& [square, id] : m_animating)
        if (id == timerId)
            return square;
    return nullptr;
}

void SetCurrentStrategicMap(CStrategicMap* map) {
    g_currentMap = map;
}

CStrategicMap* GetCurrentStrategicMap() {
    return g_currentMap;
}

uintptr_t NextAnimationTimerId() {
    // Counted up before it is handed out, so the first id after the start or a reset is 106.
    return ++g_lastAnimationId;
}

void SquareAnimationTimerProc(uintptr_t timerId) {
    // The timer keeps running while a pane holds the board; its ticks are simply lost. A tick that
    // arrives after its square has stopped finds no square and does nothing.
    if (!GetBoardAnimLive() || !g_currentMap)
        return;
    if (CSquare* square = g_currentMap->FindAnimatingSquare(timerId))
        if (IMapHost* host = g_currentMap->GetHost())
            host->OnSquareAnimationTick(square, timerId);
}

void SetPendingSelection(CSquare* square) {
    g_pendingSelection = square;
}

CSquare* GetPendingSelection() {
    return g_pendingSelection;
}

void QueueSquareRefresh(CSquare* square) {
    if (square)
        g_refreshQueue.push_back(square);
}

size_t PendingRefreshCount() {
    return g_refreshQueue.size();
}

void FlushPendingBoardUpdates() {
    if (g_pendingSelection) {
        CSquare* square = g_pendingSelection;
        if (g_currentMap)
            g_currentMap->Reselect(square);
        // Cleared after Reselect, because SelectSquare stores the square again if a pane is still
        // open.
        g_pendingSelection = nullptr;
    }
    std::vector<CSquare*> squares;
    // Takes the queue over whole, so a square queued during a refresh waits for the next flush and
    // does not disturb the loop. Without a drawer the squares are dropped.
    squares.swap(g_refreshQueue);
    IBoardDrawer* drawer = GetBoardDrawer();
    for (CSquare* square : squares)
        if (drawer)
            drawer->RefreshSprites(square);
}

void ResetStrategicMapState() {
    g_currentMap = nullptr;
    g_lastAnimationId = 105;
    g_pendingSelection = nullptr;
    g_refreshQueue.clear();
}

namespace {
// A square's picture starts empty (black), and the board leaves out what stayed empty: its corner is no key,
// since a lamp or a rim may cover it.
constexpr COLORREF kEmptySquareKey = RGB(0, 0, 0);
} // namespace

int RepaintWholeBoard(CStrategicMap& map, const CSquareArray& board) {
    std::vector<CPoint> cells;
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y)
            if (board.PlayableSquareAt(CPoint(x, y)))
                cells.emplace_back(x, y);
    // Neighbouring pictures overlap and the later one covers the earlier, so the drawing order
    // shows on screen; cells that IsoLess ranks equal keep their order by x and then y.
    std::stable_sort(cells.begin(), cells.end(), IsoLess);
    // The corners whole first: the parts outside every square's image show only from here.
    for (int corner : {kCornerEdge, kCornerGlobe, kCornerWhirlpool}) {
        const CRect drawn = DrawBoardArt(corner, map.GetBoardDIB());
        if (!drawn.IsRectEmpty() && map.GetHost())
            map.GetHost()->InvalidateRect(drawn);
    }
    CDIB picture;
    int whole = 0;
    const CRect clip = GetVisibleBoardRect();
    for (CPoint cell : cells) {
        const CSquare* square = board.PlayableSquareAt(cell);
        // Created anew for each cell, so nothing of the last square is left in it and the
        // untouched pixels are the black that DrawOnBoard leaves out.
        picture.Create(kSpriteCellSize, 16);
        map.DrawSquareBorder(&picture, square);
        ComposeSquare(square, &board, &picture, 0);
        whole +=
            map.DrawOnBoard(&picture, SquareImagePos(cell.x, cell.y, kSpriteCellSize.cx, kSpriteCellSize.cy),
                            clip, kEmptySquareKey) == 2;
    }
    return whole;
}

// Redraws one window rectangle from the bottom up: background, corner art, then the squares that
// reach into it. The background has to come first because black pixels of a square are left out,
// and old contents would show through there. Answers the number of squares drawn, clipped ones
// included.
int RepaintBoardArea(CStrategicMap& map, const CSquareArray& board, const CRect& clip) {
    CDIB* screen = map.GetBoardDIB();
    if (!screen || screen->IsEmpty() || clip.IsRectEmpty())
        return 0;
    if (const CDIB* background = map.GetBackground(); background && !background->IsEmpty())
        BlitDIBOpaque(background, screen, clip.TopLeft(), clip.TopLeft(), clip.Size());
    for (int corner : {kCornerEdge, kCornerGlobe, kCornerWhirlpool})
        DrawBoardArtClipped(corner, screen, clip);
    std::vector<CPoint> cells;
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y) {
            CRect meet;
            if (board.PlayableSquareAt(CPoint(x, y)) &&
                meet.IntersectRect(BoardToWindow(SquareImageRect(x, y)), clip))
                cells.emplace_back(x, y);
        }
    std::stable_sort(cells.begin(), cells.end(), IsoLess);
    CDIB picture;
    for (CPoint cell : cells) {
        const CSquare* square = board.PlayableSquareAt(cell);
        picture.Create(kSpriteCellSize, 16);
        map.DrawSquareBorder(&picture, square);
        ComposeSquare(square, &board, &picture, 0);
        map.DrawOnBoard(&picture, SquareImagePos(cell.x, cell.y, kSpriteCellSize.cx, kSpriteCellSize.cy),
                        clip, kEmptySquareKey);
    }
    if (map.GetHost())
        map.GetHost()->InvalidateRect(clip);
    return static_cast<int>(cells.size());
}

// Answers true when the picture was drawn whole; false also stands for a clipped one and for a
// square that this board does not hold at its local position. The background is not restored, so
// old pixels stay where the new picture is empty.
bool RepaintSquareOnMap(CStrategicMap& map, const CSquareArray& board, const CSquare* square, int flags) {
    if (!square)
        return false;
    const CPoint cell = square->GetLocalViewPos();
    if (board.PlayableSquareAt(cell) != square)
        return false;
    CDIB picture;
    picture.Create(kSpriteCellSize, 16);
    map.DrawSquareBorder(&picture, square);
    ComposeSquare(square, &board, &picture, flags);
    return map.DrawOnBoard(&picture, SquareImagePos(cell.x, cell.y, kSpriteCellSize.cx, kSpriteCellSize.cy),
                           GetVisibleBoardRect(), kEmptySquareKey) == 2;
}

void CMapSpriteHost::DrawSprite(CDIB* picture, CPoint point) {
    // A sprite is drawn with CLR_NONE as its key and not with the black that squares leave out.
    m_map.DrawOnBoard(picture, point, GetVisibleBoardRect(), plat::CLR_NONE);
}
