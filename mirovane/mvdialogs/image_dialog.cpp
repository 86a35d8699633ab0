/*
 * Shows an image over a background and ends itself by timer, click or window destruction. The
 * constructor used fixes the end mode, and these three ways go through Close, which combines that
 * mode with the caller's request. The modal form loads its image during initialisation, the
 * modeless one after its window exists.
 */
#include "mirovane/mvdialogs/image_dialog.h"

#include "platform/loop/presenter.h"

CJustImageDlg::CJustImageDlg(const std::string& background, const std::string& image, CPoint imagePos,
                             int closeAfterSeconds, bool closeOnClick, plat::Window* parent, CPoint origin,
                             CPoint offset)
    : CBmpBackgroundDlg(background, kJustImageTemplateSize, parent, false, origin, offset),
      m_image(std::make_unique<CFileDIB>(image, imagePos)), m_closeAfter(closeAfterSeconds),
      m_closeOnClick(closeOnClick), m_endMode(kEndsModal) {}

CJustImageDlg::CJustImageDlg() : m_endMode(kEndDestroys) {}

CJustImageDlg::~CJustImageDlg() {
    DestroyWindow();
}

bool CJustImageDlg::Create(const std::string& background, const std::string& image, CPoint imagePos,
                           int closeAfterSeconds, bool closeOnClick, plat::Window* parent, CPoint origin,
                           CPoint offset) {
    FreeBackground();
    // Known before the window's initialisation runs, so that it starts the close timer.
    m_closeAfter = closeAfterSeconds;
    m_closeOnClick = closeOnClick;
    if (!CBmpBackgroundDlg::Create(background, kJustImageTemplateSize, parent, false, origin, offset))
        return false;
    // The base Create ran OnInitDialog while m_image was null, so the image is loaded here and the
    // window repainted with it.
    m_image = std::make_unique<CFileDIB>(image, imagePos);
    m_image->Load();
    Invalidate(false);
    return true;
}

bool CJustImageDlg::OnInitDialog() {
    CBmpBackgroundDlg::OnInitDialog();
    if (m_image)
        m_image->Load();
    // Zero starts no timer; 5 seconds become 5000 ms.
    if (m_closeAfter != 0) {
        SetTimer(CloseTimerId(), static_cast<uint32_t>(m_closeAfter) * 1000);
        m_closeTimer = true;
    }
    ShowWindow(plat::SW_SHOW);
    return true;
}

void CJustImageDlg::Close(int how) {
    if (m_closeTimer) {
        KillTimer(CloseTimerId());
        m_closeTimer = false;
    }
    // A request of 3 yields 1 (destroy) for the modeless form and 2 (end the run) for the modal
    // one. OnDestroy asks for 2, which gives 0 in the modeless form, so a window already going is
    // not destroyed again.
    const int act = how & m_endMode;
    if (act == kEndDestroys)
        DestroyWindow();
    else if (act == kEndsModal && IsModalRunning() && !EndRequested())
        EndDialog(plat::IDCANCEL);
}

void CJustImageDlg::FreeBackground() {
    m_image.reset();
}

void CJustImageDlg::DrawForeground(plat::DC& dc) {
    if (m_image)
        m_image->Draw(dc);
}

void CJustImageDlg::OnTimer(plat::TimerId id) {
    if (id == CloseTimerId())
        Close(3);
    else
        CBmpBackgroundDlg::OnTimer(id);
}

void CJustImageDlg::OnLButtonUp(uint32_t flags, CPoint pt) {
    // The base class handles the click first, since Close may destroy the window.
    CBmpBackgroundDlg::OnLButtonUp(flags, pt);
    if (m_closeOnClick)
        Close(3);
}

void CJustImageDlg::OnDestroy() {
    Close(kEndsModal);
    CBmpBackgroundDlg::OnDestroy();
}
