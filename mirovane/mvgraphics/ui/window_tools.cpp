#include "mirovane/mvgraphics/ui/window_tools.h"

#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "mirovane/mvgraphics/ui/snoop.h"
#include "platform/ui/window.h"
#include "pombrel/ptlog/logstream.h"

void RearmTimerProc(plat::MessageTarget* window, plat::TimerId id) {
    const bool killed = plat::TheEventLoop().KillTimer(window, id);
    auto* timer = reinterpret_cast<MV::ITimer*>(id);
    const uint32_t period = timer ? timer->OnTimer(window) : 0;
    if (killed && period != 0)
        plat::TheEventLoop().SetTimer(window, id, period, RearmTimerProc);
}

void InvalidateUnderWindow(plat::Window* child, bool erase) {
    plat::Window* parent = child ? child->GetParent() : nullptr;
    if (!parent)
        return;
    CRect r = child->GetWindowRect();
    parent->ScreenToClient(r);
    parent->InvalidateRect(&r, erase);
}

void DragTrace(const std::string& label, CPoint offset, CPoint point) {
    Log(kLogInfo) << "  drag ---- " << label << point << " => " << (point + offset) << std::endl;
}

namespace MVUI {

CDragThunk::CDragThunk(plat::Window* lockWindow, CPoint offset, CPoint hotSpot,
                       const MV2d::CPlaneTiling* grid)
    : m_lockWindow(lockWindow), m_offset(offset), m_hotSpot(hotSpot), m_grid(grid) {}

CDragThunk::~CDragThunk() = default;

void CDragThunk::BeginDrag(plat::Window* window, bool uncover) {
    if (window)
        window->SetCapture();
    m_image.reset();
    m_picture = std::make_unique<CDIB>();
    m_dragging = true;
    if (!window || !CaptureWindow(window, *m_picture, uncover)) {
        m_picture.reset();
        return;
    }
    DragTrace("{ enter @", m_offset, m_hotSpot);
    m_imagePos = m_offset;
    m_image = std::make_unique<CDIBDlg>(m_picture.get(), m_imagePos);
    if (plat::CanCreateWindows() && m_image->CreateModeless(m_lockWindow))
        m_image->ShowWindow(plat::SW_SHOWNA);
}

void CDragThunk::DragMove(CPoint point, bool noteAlways) {
    if (!m_image)
        return;
    if (SnapToCell(point, noteAlways))
        DragTrace("% move =>", m_offset, point);
    m_imagePos = m_offset + point - m_hotSpot;
    CPoint screen = m_imagePos;
    if (m_lockWindow)
        m_lockWindow->ClientToScreen(screen);
    m_image->SetPosition(screen);
}

void CDragThunk::EndDrag(CPoint point) {
    if (m_image) {
        DragTrace("} leave @", m_offset, point);
        m_image->ShowWindow(plat::SW_HIDE);
    }
    m_dragging = false;
    plat::Window::ReleaseCapture();
}

bool CDragThunk::SnapToCell(CPoint point, bool force) {
    if (force || !m_grid)
        return true;
    const CSize step = m_grid->GetStepNonZero();
    const CPoint origin = m_grid->GetFirstCellCorner();
    auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const CPoint cell(floorDiv(point.x - origin.x, step.cx), floorDiv(point.y - origin.y, step.cy));
    if (cell == m_lastCell)
        return false;
    m_lastCell = cell;
    return true;
}

} // namespace MVUI
