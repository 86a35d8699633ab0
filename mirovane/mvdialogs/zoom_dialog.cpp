/*
 * Animates a picture window by timer. ZoomFrom sets the first size and starts the animation timer;
 * a tick runs one Grow_ or Shrink_ step, chosen by m_shrinking, and OnTimer sets the timer again
 * while the step returns true. Both steps work on m_currentSize, from which ZoomRect_ computes the
 * window's place around the anchor. FitToPicture must come before ZoomFrom, since it takes the
 * full size from the picture. The close timer or a direct StartZoomOut turns the animation round,
 * and the last shrink step destroys the window.
 */
#include "mirovane/mvdialogs/zoom_dialog.h"

#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvdialogs/window_ops.h"
#include "mirovane/mvgeometry2d/planetiling.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"

bool SizeBelow(CSize a, CSize b) {
    return a.cy < b.cy || (a.cy == b.cy && a.cx < b.cx);
}

CZoomDialog::CZoomDialog(CSize templateSize, plat::Window* parent) : CPaintDialog(templateSize, parent) {
    RestoreIfMinimised(parent);
}

CZoomDialog::~CZoomDialog() {
    // Done here, while this class still exists, so that its OnDestroy can run; overrides in
    // derived classes are already gone.
    DestroyWindow();
}

plat::TimerId CZoomDialog::AnimationTimer_() const {
    return reinterpret_cast<plat::TimerId>(this);
}

plat::TimerId CZoomDialog::CloseTimer_() const {
    // The object's address identifies the animation timer. One more cannot be another dialog's
    // address, as objects of this class are larger than a byte.
    return reinterpret_cast<plat::TimerId>(this) + 1;
}

bool CZoomDialog::OnInitDialog() {
    ShowWindow(plat::SW_HIDE);
    m_picture = std::make_unique<CDIB>();
    return true;
}

void CZoomDialog::Draw(plat::DC& dc) {
    // The window's own size, not the current size: the growing step doubles that right after painting, and
    // the window may be painted again before the next step (first shown, exposed).
    const CSize size = GetClientRect().Size();
    if (m_picture && !m_picture->IsEmpty() && size.cx > 0 && size.cy > 0)
        StretchDrawDIB(m_picture.get(), dc, size, CPoint(0, 0));
}

void CZoomDialog::FitToPicture() {
    m_fullSize = m_picture ? m_picture->GetSize() : CSize(0, 0);
    m_currentSize = m_fullSize;
    MoveWindow(CRect(CPoint(0, 0), m_fullSize), false);
    CenterWindow();
}

void CZoomDialog::ZoomFrom(CPoint anchor) {
    m_anchor = anchor;
    // Whole division: 100 x 100 gives a step of 12, so the window shows 12, 24, 48, 96 and then
    // 100.
    m_stepSize = CSize(m_fullSize.cx / 8, m_fullSize.cy / 8);
    m_currentSize = m_stepSize;
    MoveTo_(CRect(0, 0, 0, 0), false);
    m_shrinking = false;
    SetTimer(AnimationTimer_(), kZoomTickMs);
}

void CZoomDialog::CloseAfter(uint32_t milliseconds) {
    SetTimer(CloseTimer_(), milliseconds);
}

bool CZoomDialog::MarkClosing() {
    if (m_closing)
        return true;
    m_closing = true;
    return false;
}

void CZoomDialog::StartZoomOut() {
    KillTimer(CloseTimer_());
    KillTimer(AnimationTimer_());
    m_shrinking = true;
    // Growing doubles the size after painting, so it may be past the full one: with a 100 x 100
    // picture, showing 96 leaves 192. Shrinking then starts from 100.
    if (SizeBelow(m_fullSize, m_currentSize))
        m_currentSize = m_fullSize;
    if (!m_closing)
        OnZoomOutUnasked();
    SetTimer(AnimationTimer_(), kZoomTickMs);
}

void CZoomDialog::OnOK() {
    CPaintDialog::OnOK();
    DestroyWindow();
}

void CZoomDialog::OnTimer(plat::TimerId id) {
    if (id == CloseTimer_()) {
        StartZoomOut();
        return;
    }
    if (id != AnimationTimer_()) {
        CPaintDialog::OnTimer(id);
        return;
    }
    // Stopped before the step, not after: Grow_ may call StartZoomOut, which sets this same timer
    // for the shrink and would lose it.
    KillTimer(AnimationTimer_());
    if (m_shrinking ? Shrink_() : Grow_())
        SetTimer(AnimationTimer_(), kZoomTickMs);
}

void CZoomDialog::OnDestroy() {
    KillTimer(AnimationTimer_());
    KillTimer(CloseTimer_());
    m_picture.reset();
    CPaintDialog::OnDestroy();
}

CRect CZoomDialog::ZoomRect_() const {
    CRect r(CPoint(m_anchor.x - m_currentSize.cx / 2, m_anchor.y - m_currentSize.cy / 2), m_currentSize);
    CPoint origin(0, 0);
    if (GetParent())
        GetParent()->ClientToScreen(origin);
    // The size stays and just the corner moves, so near an edge the window is no longer centred on
    // the anchor. For a modal dialog the monitor's limits are applied last and win.
    r = MV2d::KeepRectInside(r, CRect(origin, MinimumScreenSize()));
    if (IsModal())
        r = MV2d::KeepRectInside(r, MonitorRectOfWindow(GetParent()));
    return r;
}

void CZoomDialog::MoveTo_(const CRect& rect, bool repaint) {
    // Kept as computed. At width -12 around x = 400 it runs from 406 to 394, while the window gets
    // 406 to 406.
    m_shownRect = rect;
    CRect shown = rect;
    // An inverted rectangle shows as an empty one.
    if (shown.right < shown.left)
        shown.right = shown.left;
    if (shown.bottom < shown.top)
        shown.bottom = shown.top;
    MoveWindow(shown, repaint);
}

bool CZoomDialog::Grow_() {
    bool more = true;
    // A picture under 8 rows has no step to grow by: it shows at its full size at once.
    if (SizeBelow(m_currentSize, m_fullSize) && m_stepSize.cy > 0) {
        MoveTo_(ZoomRect_(), false);
        Invalidate(false);
        UpdateWindow();
        m_currentSize = CSize(m_currentSize.cx * 2, m_currentSize.cy * 2);
    } else {
        m_currentSize = m_fullSize;
        MoveTo_(ZoomRect_(), false);
        Invalidate(false);
        UpdateWindow();
        OnZoomedIn();
        if (GetParent() && GetParent()->IsIconic())
            StartZoomOut();
        more = false;
    }
    if (m_firstShowPending) {
        m_firstShowPending = false;
        ShowWindow(plat::SW_SHOW);
        SetFocus();
    }
    return more;
}

bool CZoomDialog::Shrink_() {
    // Without a step (a picture under 8 rows, or none) it could never shrink away: it ends at once.
    if (SizeBelow(m_currentSize, CSize(0, 0)) || m_stepSize.cy <= 0) {
        // A size of 0 still takes one more step, so a 96 x 96 picture ends on the tick after -12.
        // The qualified call skips this class's OnOK and any override of it.
        CPaintDialog::OnOK();
        DestroyWindow();
        return false;
    }
    const CRect before = ZoomRect_();
    bool inside = false;
    CRect parentRect;
    if (GetParent()) {
        parentRect = GetParent()->GetWindowRect();
        inside = before.left >= parentRect.left && before.top >= parentRect.top &&
                 before.right <= parentRect.right && before.bottom <= parentRect.bottom;
    }
    m_currentSize = CSize(m_currentSize.cx - m_stepSize.cx, m_currentSize.cy - m_stepSize.cy);
    Invalidate(false);
    // Inside the parent, the move leaves the repaint off, and the old area is invalidated in the
    // parent below instead, converted from screen coordinates.
    MoveTo_(ZoomRect_(), !inside);
    UpdateWindow();
    if (GetParent()) {
        if (inside) {
            CRect inParent = before;
            GetParent()->ScreenToClient(inParent);
            GetParent()->InvalidateRect(&inParent, true);
        }
        GetParent()->UpdateWindow();
    }
    return true;
}
