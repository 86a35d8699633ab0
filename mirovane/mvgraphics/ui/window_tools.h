// Window tools: the timer procedure that asks its object for the next period, the drag thunk, and the
// repaint of what lies under a transparent control.
#pragma once

#include <cstdint>

#include <memory>
#include <string>

#include "mirovane/mvgeometry2d/planetiling.h"
#include "mirovane/mvgraphics/dib.h"
#include "platform/loop/event_loop.h"

namespace plat {
class Window;
class OwnerDrawButton;
} // namespace plat
class CDIBDlg;

namespace MV {

// An object driven by a re-arming timer: answers the next period in milliseconds, 0 to stop.
class ITimer {
public:
    virtual ~ITimer() = default;
    virtual uint32_t OnTimer(plat::MessageTarget* window) = 0;
};

} // namespace MV

// The timer procedure whose timer id is an MV::ITimer pointer: kills the timer, asks the object, and sets
// the timer again with the answered period unless it is 0 (or the timer was already gone).
void RearmTimerProc(plat::MessageTarget* window, plat::TimerId id);

// Invalidates, in the child's parent, the rectangle the child covers (erasing first when asked), so that a
// transparent child is drawn again over fresh parent pixels. Nothing for a null child or one without parent.
void InvalidateUnderWindow(plat::Window* child, bool erase);

namespace MVUI {

// Drags a picture of a window across the screen, noting when the cursor enters a new cell of a grid.
class CDragThunk {
public:
    CDragThunk(plat::Window* lockWindow, CPoint offset, CPoint hotSpot, const MV2d::CPlaneTiling* grid);
    virtual ~CDragThunk();
    void BeginDrag(plat::Window* window, bool uncover);
    void DragMove(CPoint point, bool noteAlways);
    void EndDrag(CPoint point);
    // True when the point is to be noted as entering a new cell (always when forced or without a grid).
    bool SnapToCell(CPoint point, bool force);
    bool IsDragging() const { return m_image != nullptr && m_dragging; }
    const CDIB* DragPicture() const { return m_picture.get(); }
    // The drag image's top-left in screen coordinates (offset + point - hot spot, in the lock window).
    CPoint ImagePosition() const { return m_imagePos; }

private:
    plat::Window* m_lockWindow;
    CPoint m_offset;
    CPoint m_hotSpot;
    const MV2d::CPlaneTiling* m_grid;
    CPoint m_lastCell{-1, -1};
    std::unique_ptr<CDIB> m_picture;
    std::unique_ptr<CDIBDlg> m_image;
    CPoint m_imagePos;
    bool m_dragging = false;
};

} // namespace MVUI

// "  drag ---- " label point " => " point + offset, at level 5.
void DragTrace(const std::string& label, CPoint offset, CPoint point);
