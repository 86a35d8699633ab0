/*
 * Implements a dialog and a child view that take their size from a background picture and paint it
 * beneath their own foreground. Both load the picture when the window is set up, fit the window to
 * it and then create the optional buffer at the picture's size. Painting goes through one shared
 * routine, which falls back to drawing straight on the window when there is no prepared buffer.
 * The dialog can also be filled and emptied repeatedly, while the view keeps the picture it was
 * constructed with.
 */
#include "mirovane/mvdialogs/bmp_background.h"

#include "mirovane/mvdialogs/window_ops.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"

namespace {

// Picture, foreground and buffer in the order both bases paint them.
template <class Draw>
void PaintLayers(plat::DC& dc, CFileDIB* picture, CDoubleBuffer* buffer, bool prepared, Draw foreground) {
    // A buffer that exists but was not prepared is passed over, so a failed buffer costs the
    // buffering and not the picture.
    plat::DC* target = buffer && prepared ? buffer->GetDC() : &dc;
    if (picture)
        picture->Draw(*target);
    foreground(*target);
    // Same condition as above: whatever was drawn in the buffer reaches the window through this
    // copy alone.
    if (buffer && prepared)
        buffer->BlitTo(&dc);
}

} // namespace

CBmpBackgroundDlg::CBmpBackgroundDlg(const std::string& picture, CSize templateSize, plat::Window* parent,
                                     bool doubleBuffered, CPoint origin, CPoint offset)
    : plat::Dialog(ResolveParentWindow(parent), templateSize), m_origin(origin),
      m_picture(std::make_unique<CFileDIB>(picture, offset)),
      m_buffer(doubleBuffered ? std::make_unique<CDoubleBuffer>() : nullptr) {}

CBmpBackgroundDlg::CBmpBackgroundDlg() : plat::Dialog(ResolveParentWindow(nullptr)) {}

CBmpBackgroundDlg::~CBmpBackgroundDlg() {
    // Called here, while the object is still of this class, so that its own OnDestroy can run. In
    // the base destructor that override would no longer be reached.
    DestroyWindow();
}

bool CBmpBackgroundDlg::Create(const std::string& picture, CSize templateSize, plat::Window* parent,
                               bool doubleBuffered, CPoint origin, CPoint offset) {
    // Drops the picture and buffer of an earlier use. If the window then can't be created, the
    // dialog is left without a background.
    FreeBackground();
    SetDialogSize(templateSize);
    if (!CreateModeless(ResolveParentWindow(parent)))
        return false;
    m_origin = origin;
    m_picture = std::make_unique<CFileDIB>(picture, offset);
    if (doubleBuffered)
        m_buffer = std::make_unique<CDoubleBuffer>();
    // The window is fitted first because FitToPicture loads the picture, whose size the buffer
    // then takes.
    FitToPicture();
    PrepareBuffer_();
    return true;
}

void CBmpBackgroundDlg::FreeBackground() {
    m_buffer.reset();
    // Reset together with the buffer, or a new buffer would count as prepared and never be
    // created.
    m_bufferPrepared = false;
    m_picture.reset();
}

bool CBmpBackgroundDlg::OnInitDialog() {
    FitToPicture();
    PrepareBuffer_();
    return true;
}

// Does nothing without a buffer or once it is prepared. After a failed attempt the flag stays
// false, so a later call tries again.
void CBmpBackgroundDlg::PrepareBuffer_() {
    if (m_buffer && !m_bufferPrepared)
        m_bufferPrepared = m_buffer->Create(this, GetPictureSize());
}

// Without a loadable picture the window keeps its size and place.
void CBmpBackgroundDlg::FitToPicture() {
    if (!m_picture || !m_picture->Load())
        return;
    const bool visible = IsWindowVisible();
    // Hidden while it is resized and moved, so the steps in between aren't seen. It is shown again
    // only if it was visible before.
    ShowWindow(plat::SW_HIDE);
    m_picture->FitWindow(this);
    Place();
    if (visible)
        ShowWindow(plat::SW_SHOW);
}

void CBmpBackgroundDlg::Place() {
    // The origin (0, 0) stands for "centre the window". Any other is relative to the parent's
    // client area: with that area at (100, 100) on the screen, origin (10, 20) gives (110, 120).
    // Without a parent it is taken as a screen position.
    if (m_origin == CPoint(0, 0)) {
        CenterWindow();
        return;
    }
    CPoint at = m_origin;
    if (GetParent())
        GetParent()->ClientToScreen(at);
    MoveWindow(CRect(at, GetPictureSize()), true);
}

// Before the window exists the origin is just stored, and FitToPicture applies it later.
void CBmpBackgroundDlg::SetOrigin(CPoint origin) {
    m_origin = origin;
    if (IsCreated())
        Place();
}

CDIB* CBmpBackgroundDlg::GetPictureDIB() const {
    return m_picture ? m_picture->GetDIB() : nullptr;
}

CSize CBmpBackgroundDlg::GetPictureSize() const {
    return m_picture ? m_picture->GetSize() : CSize(0, 0);
}

void CBmpBackgroundDlg::Paint(plat::DC& dc) {
    PaintLayers(dc, m_picture.get(), m_buffer.get(), m_bufferPrepared,
                [this](plat::DC& target) { DrawForeground(target); });
}

void CBmpBackgroundDlg::Redraw() {
    Invalidate(false);
    UpdateWindow();
}

void CBmpBackgroundDlg::OnPaint(plat::DC& dc) {
    Paint(dc);
}

void CBmpBackgroundDlg::OnDestroy() {
    // Released with the window, so a later Paint on this object finds neither picture nor buffer.
    FreeBackground();
    plat::Dialog::OnDestroy();
}

// ---------------------------------------------------------------------------------------------------

CBmpBackgroundView::CBmpBackgroundView(const std::string& picture, bool doubleBuffered)
    : m_picture(std::make_unique<CFileDIB>(picture, CPoint(0, 0))),
      m_buffer(doubleBuffered ? std::make_unique<CDoubleBuffer>() : nullptr) {}

CBmpBackgroundView::~CBmpBackgroundView() {
    DestroyWindow();
}

bool CBmpBackgroundView::Create(plat::Window* parent, const CRect& rect, int id) {
    if (!plat::Window::Create(parent, rect, id, plat::WS_CHILD | plat::WS_VISIBLE))
        return false;
    OnInitialUpdate();
    // Asked again because the window may have been destroyed during OnInitialUpdate.
    return IsCreated();
}

void CBmpBackgroundView::OnInitialUpdate() {
    // On failure the view keeps the rectangle it was created with and gets no buffer.
    if (!m_picture->Load())
        return;
    m_picture->FitWindow(this);
    if (m_buffer && !m_bufferPrepared)
        m_bufferPrepared = m_buffer->Create(this, GetPictureSize());
}

void CBmpBackgroundView::OnDraw(plat::DC& dc) {
    PaintLayers(dc, m_picture.get(), m_buffer.get(), m_bufferPrepared,
                [this](plat::DC& target) { DrawForeground(target); });
}

CDIB* CBmpBackgroundView::GetPictureDIB() const {
    // No null test as in the dialog: the constructor sets the picture, and no method here releases
    // it.
    return m_picture->GetDIB();
}

CSize CBmpBackgroundView::GetPictureSize() const {
    return m_picture->GetSize();
}
