// Board geometry: squares are 80 x 40 diamonds on a 560 x 360 board picture shown at (232, 162) of the
// 800 x 600 game window. Conversions between board cells, board-picture pixels and window pixels, the
// special corner areas, the drawing order of squares, and the board interface's few globals: the flag
// word, the open pane and the opponent's home cell.
#pragma once

#include <cstdint>
#include <ostream>

#include "platform/core/geometry.h"

class IPane;

// Board-picture <-> cells.
CPoint SquareToIso(CPoint cell);
CPoint HalfTileScale(CPoint p);
CPoint SquarePixel(int x, int y);
inline CPoint SquarePixel(CPoint cell) {
    return SquarePixel(cell.x, cell.y);
}
CPoint PixelToSquare(int px, int py);
inline CPoint PixelToSquare(CPoint p) {
    return PixelToSquare(p.x, p.y);
}
CPoint DiamondCentre(CPoint p);
CPoint ImageAnchorOffset(int w, int h);
CPoint SquareImagePos(int x, int y, int w, int h);
CPoint SquareOfImagePos(CPoint topLeft, int w, int h);
CRect SquareImageRect(int x, int y);

// Window <-> board picture; a covering pane slides the board left by its visible width.
CPoint ShiftForPane(CPoint p);
CPoint UnshiftForPane(CPoint p);
CPoint BoardToWindow(CPoint boardPoint);
CPoint WindowToBoard(CPoint windowPoint);
CRect BoardToWindow(const CRect& boardRect);
CPoint SquareToWindow(CPoint cell);
CPoint WindowToSquare(CPoint windowPoint);

CSize TilesToPixels(CSize tiles);
CSize TilesToHalfPixels(CSize tiles);
CSize operator*(CSize a, const CSize& b);
CSize operator*(CSize size, int n);
CSize& operator*=(CSize& size, int n);
CSize operator/(CSize size, int n);
CSize& operator/=(CSize& size, int n);
int DistanceSquared(CSize size);
int DistanceSquared(CPoint point);

// Corner areas (board-picture pixels, then window pixels).
bool IsInGlobeArea(int x, int y);
bool IsInWhirlpoolArea(int x, int y);
bool IsGlobeAtWindowPoint(CPoint windowPoint);
bool IsWhirlpoolAtWindowPoint(CPoint windowPoint);

inline int IsoDiff(CPoint p) {
    return p.x - p.y;
}
inline int IsoSum(CPoint p) {
    return p.x + p.y;
}
bool IsBorderSquare(CPoint cell);
// Back to front: smaller depth x + y first, then smaller x.
bool IsoLess(CPoint a, CPoint b);

// The board-UI flag word (initial 15).
inline constexpr int kUiAnimationsOn = 1;
inline constexpr int kUiBoardAnimLive = 2;
inline constexpr int kUiAnimate = 4;
inline constexpr int kUiSpriteDraw = 8;
bool TestUiFlags(int mask);
void SetUiFlags(int mask, bool on);
inline bool GetAnimationsOn() {
    return TestUiFlags(kUiAnimationsOn);
}
inline bool GetBoardAnimLive() {
    return TestUiFlags(kUiBoardAnimLive);
}
inline void SetBoardAnimLive(bool on) {
    SetUiFlags(kUiBoardAnimLive, on);
}
inline bool GetAnimateFlag() {
    return TestUiFlags(kUiAnimate);
}
inline void SetAnimateFlag(bool on) {
    SetUiFlags(kUiAnimate, on);
}
inline bool GetSpriteDrawFlag() {
    return TestUiFlags(kUiSpriteDraw);
}
inline void SetSpriteDrawFlag(bool on) {
    SetUiFlags(kUiSpriteDraw, on);
}

IPane* GetCurrentPane();
void SetCurrentPane(IPane* pane);
CPoint GetOpponentHomePos();
void SetOpponentHomePos(CPoint cell);
// The board view less the open pane (a pane that covers a whole side is cut off, else nothing).
CRect GetVisibleBoardRect();
// A game's set-up and tests: flags 15, no pane, opponent home (0, 0).
void ResetBoardUiState();

// Windows rectangle subtraction: b is removed from a only when it covers a whole side of it; empty when b
// covers all of a.
CRect SubtractRect(const CRect& a, const CRect& b);

int HitPointBarHeight(int current, int maximum);
int HitPointBarColour(int height);

inline constexpr int NoviceButtonId = 1001;
inline constexpr int MinionButtonId = 2001;
inline constexpr int SpellButtonId = 3001;
inline int PlayerImage(int n) {
    return 209 + n;
}
