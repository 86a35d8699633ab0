// Dragging a group from its square to another one gives its move order. The record is owned by the game
// window, which feeds it the mouse; while the mouse moves, a free sprite follows it with the group's picture,
// or with a warning when the group cannot get there, and the tip beside the pointer says why ("Blocked by:
// ...") or what the square will do to the group. A release over the start square is a plain click; a
// release where the group may not go orders nothing and says why.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "platform/core/geometry.h"

class CDIB;
class CGroup;
class CPlayer;
class CSprite;
class CSquare;
class CStrategicMap;

// What the drag needs of the game window.
class IBoardDragHost {
public:
    virtual ~IBoardDragHost() = default;
    // The mouse capture of the window that owns the drag (the popup host while one shows).
    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;
    virtual bool HasMouseCapture() = 0;
    virtual CSquare* SquareAtPixel(CPoint windowPoint) = 0;
    virtual CStrategicMap* GetStrategicMap() = 0;
    // The group's picture as it shows now; null when it has none.
    virtual CDIB* GroupFrameImage(CGroup* group) = 0;
    // Plans the group's move to the square, or cancels its planned move when the square is its own.
    virtual void OrderGroupMove(CGroup* group, CSquare* target) = 0;
    // The tip beside the pointer while the drag runs; an empty text takes it down.
    virtual void ShowTooltip(const std::string& text, CPoint windowPoint) = 0;
    // The tip that says why a release ordered nothing, for a few seconds.
    virtual void ShowRefusal(const std::string& text, CPoint windowPoint) = 0;
};

// Results of a release.
inline constexpr int kDropNothing = 0;
inline constexpr int kDropClick = 1;
inline constexpr int kDropDragged = 2;
// Release flags: clicks count, drops count.
inline constexpr int kDropAllowClick = 1;
inline constexpr int kDropAllowDrop = 2;

class CDragManager {
public:
    CDragManager();
    ~CDragManager();
    CDragManager(const CDragManager&) = delete;
    CDragManager& operator=(const CDragManager&) = delete;

    void Reset();
    void BeginDrag(IBoardDragHost* host, CPoint windowPoint, CSquare* square);
    // True when the drag sprite was updated.
    bool OnMouseMove(IBoardDragHost* host, CPoint windowPoint, CPlayer* player);
    // A release without the mouse capture orders nothing and ends the drag.
    int EndDrag(IBoardDragHost* host, CSquare* square, int flags);
    bool IsDragging();
    bool IsArmed() const { return m_startSquare != nullptr; }
    CSquare* GetStartSquare() const { return m_startSquare; }
    CSprite* GetSprite() const { return m_sprite.get(); }

    friend std::ostream& operator<<(std::ostream& out, const CDragManager& drag);

private:
    bool DropAllowed_() const;
    int Drop_(IBoardDragHost* host, CSquare* square);
    void ShowTip_(IBoardDragHost* host, const std::string& text, CPoint windowPoint);

    CPoint m_lastPoint{-1, -1};
    CPoint m_startPoint{-1, -1};
    CSquare* m_startSquare = nullptr;
    std::unique_ptr<CDIB> m_image;
    std::unique_ptr<CSprite> m_sprite;
    std::string m_tip; // the drag's tip shown now
};

// The group on the square that the player may drag: its own, not moved by the computer.
CGroup* DraggableGroup(CSquare* square, CPlayer* player);
// The group's picture with the drag overlay over it; null for a missing group or picture.
CDIB* MakeDragImage(IBoardDragHost* host, CGroup* group, CDIB* image);
// Null when the group on the start square may go to the target; else the blocked or the out-of-range
// picture.
CDIB* DropVerdictImage(CSquare* start, CSquare* target);
// The tip over the target: "Blocked by: " and why where the verdict is the blocked picture, "Warning: " and
// what the target's terrain will do to the group where it may go and will be hurt; else empty.
std::string DropVerdictText(CSquare* start, CSquare* target);
bool SetMoveOrder(IBoardDragHost* host, CGroup* group, CSquare* start, CSquare* target);
void CancelMoveAt(IBoardDragHost* host, CSquare* square, CPlayer* player);
