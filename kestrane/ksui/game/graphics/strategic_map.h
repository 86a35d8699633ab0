// The board view of the game window. It owns the screen picture (the whole 800 x 600 game screen) into
// which the board, the phase lamps, the corner art, the squares and the sprites are drawn; the window's
// paint only copies it. It keeps the selected square and the square whose move is shown, turns clicks
// into selections, lends the picture under a pane that covers the board and takes it back, and keeps the
// squares whose animations run on timers.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "kestrane/ksui/game/graphics/phase_lamps.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "platform/core/geometry.h"

class CDIB;
class CGroup;
class CSquare;

using MapTimerProc = void (*)(uintptr_t id);

// What the map needs of the game window.
class IMapHost {
public:
    virtual ~IMapHost() = default;
    virtual void StartMapTimer(uintptr_t id, int periodMs, MapTimerProc proc) = 0;
    virtual bool StopMapTimer(uintptr_t id) = 0;
    // Shows the square's group in the group bar (flags bit 0: even when it shows it already).
    virtual void ShowInGroupBar(CSquare* square, int flags) = 0;
    // A special place in the group bar: 8 the whirlpool, 9 the world.
    virtual void GroupBarSelect(int place) = 0;
    // Invalidates without erasing.
    virtual void InvalidateRect(const CRect& rect) = 0;
    // The square's planned-move marker and arrow.
    virtual void ShowMoveTarget(CSquare* square, bool show) = 0;
    virtual void ShowMoveArrow(CSquare* square, CSquare* target) = 0;
    // One tick of a square's own animation.
    virtual void OnSquareAnimationTick(CSquare* square, uintptr_t timerId) = 0;
};

class CStrategicMap {
public:
    // Loads "intrface\game\mainboard.bm_"; a missing file leaves an empty picture (reported once).
    explicit CStrategicMap(IMapHost* host);
    ~CStrategicMap();
    CStrategicMap(const CStrategicMap&) = delete;
    CStrategicMap& operator=(const CStrategicMap&) = delete;

    IMapHost* GetHost() const { return m_host; }
    CDIB* GetBoardDIB() const { return m_screen.get(); }
    // The screen picture as loaded, before anything was drawn into it.
    const CDIB* GetBackground() const { return m_background.get(); }
    CSquare* GetSelectedSquare() const { return m_selected; }
    CSquare* GetMoveMark() const { return m_moveMark; }
    CPhaseLamps& GetPhaseLamps() { return m_lamps; }

    // Flags: bit 0 force, bit 1 by the player (sounds). 0 when nothing changed.
    int SelectSquare(CSquare* square, int flags);
    void Reselect(CSquare* square);
    void SelectByClick(CSquare* square);
    void SetMoveMark(CSquare* square, CSquare* target);
    void ClearMoveMark();
    // A new turn: the range shown is worked out again for the group now on the selected square (the one it
    // was drawn for has moved on, or died, in the turn carried out).
    void RefreshMoveMark();
    // The group whose reach shows stood where it was drawn, or is gone: its outlines go as soon as it leaves
    // the square (while the turn is carried out), or dies.
    void GroupChanged(const CGroup* group);
    void GroupGone(const CGroup* group);
    // The square's terrain code, 8 whirlpool, 9 world, -1 nothing.
    int OnClick(CPoint windowPoint, CSquare* square);
    // The overlay (when given and no pane is open) goes into the picture one pixel right of its corner;
    // the window then copies the whole picture.
    void ComposeOverlay(const CDIB* overlay);
    // Coverage: 0 nothing drawn, 1 part, 2 all.
    int DrawOnBoard(const CDIB* image, CPoint boardPoint, const CRect& clip, COLORREF transparent);
    // The rim pieces over a square's image; answers the neighbour mask.
    uint32_t DrawSquareBorder(CDIB* squareImage, const CSquare* square);
    // The caller owns the copy.
    std::unique_ptr<CDIB> TakeBoardUnderPane(const CRect& paneRect, bool coversBoard);
    void GiveBoardUnderPane(const CRect& paneRect, bool coversBoard, std::unique_ptr<CDIB> saved);
    void ShowPhase(int lamp);
    int GetPhase() const { return m_lamps.GetLitLamp(); }

    void StartSquareAnimation(CSquare* square, uintptr_t timerId, int periodMs);
    void StopSquareAnimation(CSquare* square, uintptr_t timerId);
    CSquare* FindAnimatingSquare(uintptr_t timerId) const;

private:
    IMapHost* m_host;
    std::unique_ptr<CDIB> m_screen;
    std::unique_ptr<CDIB> m_background;
    CPhaseLamps m_lamps;
    std::vector<std::pair<CSquare*, uintptr_t>> m_animating;
    CSquare* m_selected = nullptr;
    CSquare* m_moveMark = nullptr;
    const CGroup* m_reachOf = nullptr; // the group whose reach the can-move outlines show
};

// Sprites drawn straight onto a map's board picture, every cell visible.
class CMapSpriteHost : public ISprite {
public:
    explicit CMapSpriteHost(CStrategicMap& map) : m_map(map) {}
    IPane* GetWnd() override { return nullptr; }
    CDIB* GetBoardImage() override { return m_map.GetBoardDIB(); }
    int SpriteVisibility(CDIB*, CPoint) override { return 2; }
    void DrawSprite(CDIB* picture, CPoint point) override;

private:
    CStrategicMap& m_map;
};

// The map of the game on screen (set by the game window while it shows a board).
void SetCurrentStrategicMap(CStrategicMap* map);
CStrategicMap* GetCurrentStrategicMap();
// Square animation ids: 106, 107, ... (104 is the battle display).
uintptr_t NextAnimationTimerId();
void SquareAnimationTimerProc(uintptr_t timerId);

// While a pane holds part of the picture: the selection to make and the squares to refresh afterwards.
void SetPendingSelection(CSquare* square);
CSquare* GetPendingSelection();
void QueueSquareRefresh(CSquare* square);
size_t PendingRefreshCount();
void FlushPendingBoardUpdates();
void ResetStrategicMapState();

class CSquareArray;
// Draws the board-art corners and then every playable square back to front into the map's picture (rim
// pieces, the square's layers, tall neighbours in front); answers how many squares were drawn whole.
int RepaintWholeBoard(CStrategicMap& map, const CSquareArray& board);
// The board inside the clip (window points) as RepaintWholeBoard leaves it: the screen's own picture, the
// corners and the squares whose pictures meet it back to front, all clipped to it (sprites are the
// caller's). Answers how many squares were drawn.
int RepaintBoardArea(CStrategicMap& map, const CSquareArray& board, const CRect& clip);
// Draws one square into the map's picture, with its rim pieces; true when it was drawn whole.
bool RepaintSquareOnMap(CStrategicMap& map, const CSquareArray& board, const CSquare* square, int flags = 0);
