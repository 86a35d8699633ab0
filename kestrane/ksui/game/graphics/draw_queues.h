// Deferred board drawing: squares to repaint and cells whose sprites must be drawn again, each an
// iso-ordered queue that merges duplicates. While a draw lock or sprite sentry lives, changes only queue;
// the outermost guard flushes once, repaints first, then sprites back to front (the selected square's
// sprite last, on top). Also the registry of groups anchored at a square while they move between two.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "kestrane/ksui/game/graphics/fast_totem.h"
#include "platform/core/geometry.h"

class CSquare;
class CGroup;

// What a flush does with the cells it visits; the game screen installs one over its board.
class IBoardDrawer {
public:
    virtual ~IBoardDrawer() = default;
    // Draws again the sprites of the groups standing on the cell (those whose move starts there) and of
    // the groups anchored at it.
    virtual void RedrawSpritesAt(CPoint cell) = 0;
    // Repaints the square of the cell; the mask's neighbour bits name the neighbours whose overlapping
    // parts it draws too, bit 1 the board's border.
    virtual void RepaintSquareAt(CPoint cell, uint32_t mask) = 0;
    // The square a group's sprite belongs to: where its planned move starts, else where it stands.
    virtual CSquare* SpriteSquareOf(CGroup* group) = 0;
    // A hidden sprite outside the visible board: its square is redrawn with the next board refresh.
    virtual void QueueSquareRefresh(CSquare* square) = 0;
    // The square repaints itself and the sprites over it.
    virtual void RefreshSprites(CSquare* square) = 0;
    // Whether RedrawBoardArea draws: a sprite shown, hidden, moved or given a new picture then asks it of
    // the area it leaves and takes, so that nothing of an older picture stays. Otherwise the sprite draws
    // itself and erases itself with what lay under it.
    virtual bool RedrawsAreas() const { return false; }
    // Draws the board inside the rectangle (board-picture points) as a whole redraw leaves it: the squares
    // there, then every shown group sprite over them back to front, all clipped to it.
    virtual void RedrawBoardArea(const CRect& boardRect) { (void)boardRect; }
};

// Null: flushes visit and empty the queues but draw nothing.
void SetBoardDrawer(IBoardDrawer* drawer);
IBoardDrawer* GetBoardDrawer();

CBoardTotem& SpriteQueue();
CBoardTotem& RepaintQueue();

// The nine cells whose sprites can overlap the given one.
void QueueSpritesAround(CPoint cell);
// QueueSpritesAround, then the cell itself moved to the appended part when it holds a group (drawn last).
bool QueueSpritesAroundOnTop(CPoint cell, bool holdsGroup);
int FlushSprites();
bool QueueSquareRepaint(CPoint cell);
int FlushRepaints();
// The repaint mask of a cell at flush time: the neighbours' bits less those queued again, plus the border
// bit.
uint32_t RepaintMaskOf(CPoint cell);

inline constexpr uint32_t kRepaintNeighbourBits = 0x00F00000;
inline constexpr uint32_t kRepaintBorderBit = 0x1;

class SSpriteDrawSentry {
public:
    SSpriteDrawSentry();
    virtual ~SSpriteDrawSentry();
    SSpriteDrawSentry(const SSpriteDrawSentry&) = delete;
    SSpriteDrawSentry& operator=(const SSpriteDrawSentry&) = delete;
    bool IsOutermost() const { return m_outermost; }

private:
    bool m_outermost;
};

class SDrawLock {
public:
    SDrawLock();
    ~SDrawLock();
    SDrawLock(const SDrawLock&) = delete;
    SDrawLock& operator=(const SDrawLock&) = delete;

private:
    SSpriteDrawSentry* m_sentry;
    bool m_cleared;
};

// Groups anchored at squares while they move between two (several per square, in insertion order).
void AnchorGroup(CSquare* square, CGroup* group);
void UnanchorGroup(CSquare* square, CGroup* group);
std::vector<CGroup*> GroupsAnchoredAt(const CSquare* square);
size_t AnchoredCount();
// At game end: logs every pair left and "GLITCH: n sprites still anchored!" through a squawk, then empties
// the registry. Answers how many pairs there were.
size_t ReportStillAnchored();

// A new game and tests: empty queues (enabled again) and registry; flags are the board geometry's.
void ResetDrawQueues();
