/*
 * Shows the animated connecting picture and the reconnection window's text. Opening finds the
 * pictures first and then creates the window, whose initialisation loads five frames and starts a
 * timer; a tick copies the next frame into the background picture and repaints at once. A dialog
 * that goes with its window is queued when the window is destroyed and deleted later from the
 * event loop. The reconnection window is created on its first showing and afterwards just hidden
 * and shown.
 */
#include "mirovane/mvdialogs/connecting.h"

#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/filedib.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"

namespace {

const std::string kFolder = "intrface\\connections\\";

std::string FindConnectImage(const std::string& name) {
    return FindGameFile(MV::kGDirBitmaps, kFolder + name, "CantFindConnectImage", 3);
}

// Deletes windows that asked to go with their window, once the call chain that destroyed them has returned.
class CDeferredDelete : public plat::MessageTarget {
public:
    void Delete(CConnectingDlg* dialog) {
        m_pending.push_back(dialog);
        plat::TheEventLoop().Post(this, plat::WM_USER);
    }
    plat::LRESULT HandleMessage(plat::MsgId, plat::WPARAM, plat::LPARAM) override {
        // Emptied before the deletes, so a dialog queued by one of the destructors cannot disturb
        // the loop. Two dialogs queued together post two messages: the first deletes both and the
        // second finds an empty list.
        std::vector<CConnectingDlg*> now;
        now.swap(m_pending);
        for (CConnectingDlg* d : now)
            delete d;
        return 0;
    }

private:
    std::vector<CConnectingDlg*> m_pending;
};

CDeferredDelete& Deleter() {
    static CDeferredDelete deleter;
    return deleter;
}

plat::Window* LoopMainWindow() {
    return dynamic_cast<plat::Window*>(plat::TheEventLoop().MainTarget());
}

} // namespace

CConnectingDlg::CConnectingDlg(int target, bool deleteOnDestroy, bool destroyOnDelete)
    : m_target(target), m_deleteOnDestroy(deleteOnDestroy), m_destroyOnDelete(destroyOnDelete) {}

CConnectingDlg::~CConnectingDlg() {
    // Cleared first: destroying the window below runs OnDestroy, which would otherwise queue this
    // object for a second delete.
    m_deleteOnDestroy = false;
    if (m_destroyOnDelete)
        DestroyWindow();
}

bool CConnectingDlg::Open(int closeAfterSeconds, bool closeOnClick, plat::Window* parent) {
    const std::string target =
        FindConnectImage(ConnectionPictureName(static_cast<size_t>(m_target)) + ".bmp");
    if (target.empty())
        return false;
    const std::string background = FindConnectImage("Connex.bm_");
    if (background.empty())
        return false;
    const bool made = Create(background, target, kTargetPos, closeAfterSeconds, closeOnClick,
                             parent ? parent : LoopMainWindow(), CPoint(0, 0), CPoint(0, 0));
    Invalidate(true);
    UpdateWindow();
    return made;
}

CDIB* CConnectingDlg::GetFramePicture(int frame) const {
    return frame >= 0 && frame < 5 ? m_frames[static_cast<size_t>(frame)].get() : nullptr;
}

bool CConnectingDlg::OnInitDialog() {
    CJustImageDlg::OnInitDialog();
    std::string name = "1.bmp";
    // A frame that is missing or fails to load leaves a null slot; its tick advances the counter
    // without drawing.
    for (auto& frame : m_frames) {
        frame = std::make_unique<CDIB>();
        const std::string path = FindConnectImage(name);
        if (path.empty() || !frame->Load(path))
            frame.reset();
        ++name[0];
    }
    SetWindowPos(nullptr, 0, 0, 0, 0, plat::SWP_NOMOVE | plat::SWP_NOSIZE | plat::SWP_NOACTIVATE);
    // The base class uses the object's address as its close timer's id; this one is the address
    // plus 1, so the two stay apart.
    SetTimer(FrameTimer_(), kFrameMs);
    return true;
}

void CConnectingDlg::OnTimer(plat::TimerId id) {
    if (id != FrameTimer_()) {
        CJustImageDlg::OnTimer(id);
        return;
    }
    const int frame = m_counter.Step();
    CDIB* picture = GetFramePicture(frame);
    CDIB* background = GetPictureDIB();
    if (!picture || !background)
        return;
    // The frame goes into the background's own pixels, so later repaints show it too. Open passes
    // offset (0, 0), so picture and client coordinates agree: a 24 x 24 frame invalidates (97, 0)
    // to (121, 24).
    BlitDIBOpaque(picture, background, kFramePos, CPoint(0, 0), CSize(0, 0));
    const CRect area(kFramePos, picture->GetSize());
    InvalidateRect(&area, false);
    UpdateWindow();
}

void CConnectingDlg::OnDestroy() {
    CJustImageDlg::OnDestroy();
    KillTimer(FrameTimer_());
    if (m_deleteOnDestroy) {
        m_deleteOnDestroy = false;
        Deleter().Delete(this);
    }
}

// ---------------------------------------------------------------------------------------------------

namespace MV {

CIrcReconnView::CIrcReconnView(plat::Window* owner)
    : CJustConcatDlg(2, "\r\n", owner, kJmdLarge, kJmdButtonsNone, plat::IDNO), m_owner(owner) {}

void CIrcReconnView::Show() {
    if (!IsCreated() && !CreateModeless(m_owner))
        return;
    if (m_owner != nullptr)
        CenterWindow(m_owner);
    ShowWindow(plat::SW_SHOW);
    UpdateWindow();
}

void CIrcReconnView::Hide() {
    if (IsCreated())
        ShowWindow(plat::SW_HIDE);
}

void CIrcReconnView::SetText(const std::string& text) {
    // The slot is filled even without a window, so text set before Show is kept for it.
    ReplaceSlot(1, text);
    if (IsCreated())
        ShowPage();
}

} // namespace MV
