/*
 * Converts between board squares, board pixels and window pixels, and answers which part of the
 * board a point or square belongs to. A square goes through isometric coordinates to a board
 * pixel, then by the board origin and the pane shift to the window; clicks take the same path
 * backwards. The current pane is global state, so window results change while a covering pane is
 * open.
 */
#include "kestrane/ksui/game/tiles/board_geometry.h"

#include <cmath>

#include "kestrane/ksui/game/tiles/pane.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "pombrel/ptlog/logstream.h"

namespace {

int g_uiFlags = 15;
// Not owned. The conversions call through it, so it has to be cleared before the pane is
// destroyed.
IPane* g_currentPane = nullptr;
CPoint g_opponentHome = kOpponentHomeStart;

int PaneShiftWidth_() {
    if (g_currentPane && g_currentPane->CoversBoard())
        return g_currentPane->GetVisibleSize().cx;
    return 0;
}

bool InRect_(const CRect& r, int x, int y) {
    return r.PtInRect(CPoint(x, y));
}

} // namespace

CPoint SquareToIso(CPoint cell) {
    return CPoint(cell.x - cell.y, cell.x + cell.y);
}

// Multiplies before halving, so odd steps keep their half tile: with a width of 80, 3 gives 120,
// not 80.
CPoint HalfTileScale(CPoint p) {
    return CPoint(p.x * kTileSize.cx / 2, p.y * kTileSize.cy / 2);
}

CPoint SquarePixel(int x, int y) {
    return HalfTileScale(SquareToIso(CPoint(x, y)) + kBoardSquareOffset);
}

// (280, -40) is the top corner of square (0, 0). For (280, 180) both sums are 220 / 40 = 5.5,
// which gives square (5, 5). Floor, unlike a plain cast, sends -0.5 to -1, so points just off the
// board do not fall into row 0.
CPoint PixelToSquare(int px, int py) {
    const double qx = px - 280.0;
    const double qy = py + 40.0;
    return CPoint(static_cast<int32_t>(std::floor(qy / 40.0 + qx / 80.0)),
                  static_cast<int32_t>(std::floor(qy / 40.0 - qx / 80.0)));
}

CPoint DiamondCentre(CPoint p) {
    return p + CPoint(0, 20);
}

// Centres the image on the square's top corner and puts its bottom edge 40 pixels below, so taller
// images grow upwards: 80 x 90 gives (-40, -50).
CPoint ImageAnchorOffset(int w, int h) {
    return CPoint(-w / 2, 40 - h);
}

CPoint SquareImagePos(int x, int y, int w, int h) {
    return SquarePixel(x, y) + ImageAnchorOffset(w, h);
}

CPoint SquareOfImagePos(CPoint topLeft, int w, int h) {
    return PixelToSquare(topLeft - ImageAnchorOffset(w, h));
}

CRect SquareImageRect(int x, int y) {
    return CRect(SquareImagePos(x, y, kSpriteCellSize.cx, kSpriteCellSize.cy), kSpriteCellSize);
}

CPoint ShiftForPane(CPoint p) {
    return p - CPoint(PaneShiftWidth_(), 0);
}

CPoint UnshiftForPane(CPoint p) {
    return p + CPoint(PaneShiftWidth_(), 0);
}

// Board (100, 100) is window (332, 262), or (104, 262) while a covering pane 228 wide is open.
CPoint BoardToWindow(CPoint boardPoint) {
    return ShiftForPane(boardPoint + kBoardOrigin);
}

CPoint WindowToBoard(CPoint windowPoint) {
    return UnshiftForPane(windowPoint - kBoardOrigin);
}

CRect BoardToWindow(const CRect& boardRect) {
    return CRect(BoardToWindow(boardRect.TopLeft()), boardRect.Size());
}

CPoint SquareToWindow(CPoint cell) {
    return BoardToWindow(SquarePixel(cell));
}

CPoint WindowToSquare(CPoint windowPoint) {
    return PixelToSquare(WindowToBoard(windowPoint));
}

CSize TilesToPixels(CSize tiles) {
    return tiles * kTileSize;
}

CSize TilesToHalfPixels(CSize tiles) {
    return TilesToPixels(tiles) / 2;
}

CSize operator*(CSize a, const CSize& b) {
    return CSize(a.cx * b.cx, a.cy * b.cy);
}

CSize operator*(CSize size, int n) {
    return CSize(size.cx * n, size.cy * n);
}

CSize& operator*=(CSize& size, int n) {
    size = size * n;
    return size;
}

CSize operator/(CSize size, int n) {
    return CSize(size.cx / n, size.cy / n);
}

CSize& operator/=(CSize& size, int n) {
    size = size / n;
    return size;
}

// Leaves out the square root, so compare it with squared limits. A 32-bit int holds the sum for
// sides up to 32767.
int DistanceSquared(CSize size) {
    return size.cx * size.cx + size.cy * size.cy;
}

int DistanceSquared(CPoint point) {
    return point.x * point.x + point.y * point.y;
}

bool IsInGlobeArea(int x, int y) {
    if (InRect_(kGlobeStripRect, x, y))
        return true;
    const CRect& t = kGlobeTriangleRect;
    if (!InRect_(t, x, y))
        return false;
    const int dx = x - t.left, dy = y - t.top;
    // Keeps the part above the diagonal from top left to bottom right, cross-multiplied to avoid
    // division. In a 100 x 50 rectangle (60, 20) is inside, as 2000 < 3000; the diagonal itself is
    // outside.
    return t.Width() * dy < t.Height() * dx;
}

bool IsInWhirlpoolArea(int x, int y) {
    const CRect& r = kWhirlpoolRect;
    if (!InRect_(r, x, y))
        return false;
    const int dx = x - r.left, dy = y - r.top;
    // Keeps the part below the diagonal from bottom left to top right: in a 100 x 50 rectangle
    // (60, 30) is inside, as 2000 < 3000.
    return r.Height() * (r.Width() - dx) < r.Width() * dy;
}

bool IsGlobeAtWindowPoint(CPoint windowPoint) {
    const CPoint p = WindowToBoard(windowPoint);
    return IsInGlobeArea(p.x, p.y);
}

bool IsWhirlpoolAtWindowPoint(CPoint windowPoint) {
    const CPoint p = WindowToBoard(windowPoint);
    return IsInWhirlpoolArea(p.x, p.y);
}

bool IsBorderSquare(CPoint cell) {
    // The opponent's home is exempt even when it lies on the rim, so the answer changes with
    // SetOpponentHomePos.
    if (cell == g_opponentHome)
        return false;
    const int sum = IsoSum(cell), diff = IsoDiff(cell);
    return sum == 4 || sum == 5 || sum == 18 || diff == -6 || diff == 6 || cell.y == 11 || cell.x == 11;
}

// A strict order for drawing back to front: larger sums lie lower on the screen, and ties go by x.
bool IsoLess(CPoint a, CPoint b) {
    const int da = IsoSum(a), db = IsoSum(b);
    return da < db || (da == db && a.x < b.x);
}

bool TestUiFlags(int mask) {
    // True only when all bits of the mask are set; a mask of 0 always passes.
    return (g_uiFlags & mask) == mask;
}

void SetUiFlags(int mask, bool on) {
    g_uiFlags = on ? (g_uiFlags | mask) : (g_uiFlags & ~mask);
}

IPane* GetCurrentPane() {
    return g_currentPane;
}

void SetCurrentPane(IPane* pane) {
    g_currentPane = pane;
    Log(kLogTrace) << "OUI: Pane shows "
                   << (!pane                 ? "all"
                       : pane->CoversBoard() ? "right"
                                             : "left")
                   << "." << std::endl;
}

CPoint GetOpponentHomePos() {
    return g_opponentHome;
}

void SetOpponentHomePos(CPoint cell) {
    g_opponentHome = cell;
}

// Gives a smaller rectangle only when b cuts a full strip off one edge: (0, 0, 100, 50) less (60,
// 0, 100, 50) is (0, 0, 60, 50). A bite from a corner or the middle leaves a whole, since the rest
// would not be one rectangle.
CRect SubtractRect(const CRect& a, const CRect& b) {
    if (a.IsRectEmpty())
        return CRect();
    CRect overlap;
    if (!overlap.IntersectRect(a, b))
        return a;
    if (overlap == a)
        return CRect();
    CRect result = a;
    if (overlap.top == a.top && overlap.bottom == a.bottom) {
        if (overlap.left == a.left)
            result.left = overlap.right;
        else if (overlap.right == a.right)
            result.right = overlap.left;
    } else if (overlap.left == a.left && overlap.right == a.right) {
        if (overlap.top == a.top)
            result.top = overlap.bottom;
        else if (overlap.bottom == a.bottom)
            result.bottom = overlap.top;
    }
    return result;
}

CRect GetVisibleBoardRect() {
    if (!g_currentPane || !g_currentPane->GetPaneRect())
        return kBoardViewRect;
    return SubtractRect(kBoardViewRect, *g_currentPane->GetPaneRect());
}

void ResetBoardUiState() {
    g_uiFlags = 15;
    g_currentPane = nullptr;
    g_opponentHome = kOpponentHomeStart;
}

int HitPointBarHeight(int current, int maximum) {
    if (maximum <= 0)
        return 0;
    // Multiplies first, since current / maximum alone would be 0 below full health. The result
    // stays within the bar only for current from 0 to maximum.
    return current * kHitPointBarSize.cy / maximum;
}

// The limits are pixels of bar height, not percent: 40 gives 0, 39 and 25 give 1, 24 gives 2.
int HitPointBarColour(int height) {
    if (height >= 40)
        return 0;
    return height < 25 ? 2 : 1;
}
