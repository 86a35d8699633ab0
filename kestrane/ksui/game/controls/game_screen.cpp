/*
 * Ties the window to the kernel and forwards its events to the member objects that do the work.
 * Attach registers m_presenter as the kernel's UI and Detach undoes it; both check the presenter's
 * attached flag, so repeated calls do nothing. CreateScreen makes the window and its controls
 * separately from attaching.
 */
#include "kestrane/ksui/game/controls/game_screen.h"

#include "kestrane/world/magedlg.h"

// Members are built in the order the header declares them. Each receives *this while later ones do
// not exist yet, so their constructors must not reach those through the screen; m_presenter comes
// last because it takes references to the other four.
CGameScreen::CGameScreen(CMageDlg& kernel)
    : m_kernel(kernel), m_board(*this, kernel), m_pointer(*this, kernel), m_dialogs(*this, kernel),
      m_chat(*this, kernel), m_presenter(*this, m_board, m_pointer, m_dialogs, m_chat) {}

CGameScreen::~CGameScreen() {
    // Must run while m_presenter still exists, or the kernel would keep a pointer to a destroyed
    // object.
    Detach();
    m_dialogs.ReleasePopups();
    if (IsCreated())
        DestroyWindow();
}

void CGameScreen::Attach() {
    if (m_presenter.IsAttached())
        return;
    m_presenter.SetAttached(true);
    m_board.Attach();
    m_kernel.SetUI(&m_presenter);
    // A game's start decides the edge before the screen presents it.
    m_kernel.ShowEdgeMarker();
    m_board.AttachSprites();
    m_dialogs.AttachClocks();
}

void CGameScreen::Detach() {
    if (!m_presenter.IsAttached())
        return;
    // Cleared before the teardown, so a Detach reached from one of the steps below returns at
    // once.
    m_presenter.SetAttached(false);
    m_board.DetachDrawer();
    m_pointer.CloseRightBar();
    m_board.CloseBattleDisplay();
    m_dialogs.Popups().CloseAllPopups();
    m_pointer.ReleaseCardsAndTiles();
    m_board.DropAnimations();
    m_board.StopGroupTimer();
    m_pointer.Drag().Reset();
    m_board.Sprites().Clear();
    // Another UI may have been set since Attach; only this screen's own presenter is removed.
    if (m_kernel.GetUI() == &m_presenter)
        m_kernel.SetUI(nullptr);
    m_dialogs.DetachClocks();
    m_board.Detach();
}

bool CGameScreen::CreateScreen(plat::Window* parent, uint32_t topLevelStyle) {
    // topLevelStyle counts only without a parent; a child window ignores it.
    const uint32_t style = parent ? plat::WS_CHILD | plat::WS_VISIBLE : topLevelStyle | plat::WS_VISIBLE;
    if (!Create(parent, CRect(0, 0, 800, 600), 0, style))
        return false;
    m_chat.CreateControls();
    // A failure here returns false but leaves the window created; the destructor destroys it.
    return m_dialogs.CreateControls();
}

int CGameScreen::ShowInstructionPages(const std::vector<std::string>& pages, CPoint offset) {
    return m_dialogs.ShowPages(pages, offset);
}

void CGameScreen::SendChatLine(const std::string& speaker, const std::string& text, int) {
    m_chat.KeepSentLine(speaker, text);
}

void CGameScreen::SendGameMessage(int id) {
    m_dialogs.PassGameMessage(id);
}

void CGameScreen::ReturnToLobby() {
    m_dialogs.MarkLeaving();
}

void CGameScreen::OnLButtonDown(uint32_t, CPoint pt) {
    m_pointer.OnLButtonDown(pt);
}

void CGameScreen::OnLButtonUp(uint32_t, CPoint pt) {
    m_pointer.OnLButtonUp(pt);
}

void CGameScreen::OnLButtonDblClk(uint32_t, CPoint pt) {
    m_pointer.OnLButtonDblClk(pt);
}

void CGameScreen::OnMouseMove(uint32_t flags, CPoint pt) {
    m_pointer.OnMouseMove(flags, pt);
}

void CGameScreen::OnRButtonDown(uint32_t flags, CPoint pt) {
    m_pointer.OnRButtonDown(flags, pt);
}

void CGameScreen::OnMButtonDown(uint32_t flags, CPoint pt) {
    // Groups left standing by a lost tick move on: the pending animations get their timer again.
    m_board.RearmAnimations();
    if (!m_pointer.OnMButtonDown(pt))
        plat::Window::OnMButtonDown(flags, pt);
}

void CGameScreen::OnMouseWheel(uint32_t, int delta, CPoint pt) {
    m_pointer.OnMouseWheel(delta, pt);
}

void CGameScreen::OnKeyDown(uint32_t vk, uint32_t, uint32_t) {
    m_pointer.OnKeyDown(vk);
}

void CGameScreen::OnClose() {
    // The base handler is not called, so the response to a close request rests with m_dialogs.
    m_dialogs.OnClose();
}

void CGameScreen::OnPaint(plat::DC& dc) {
    m_board.Paint(dc);
}

bool CGameScreen::OnEraseBkgnd(plat::DC&) {
    return true; // the picture covers the whole window
}

bool CGameScreen::OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) {
    // The base class sees the command only when OnButton returns false.
    return m_dialogs.OnButton(wParam) || plat::Window::OnCommand(wParam, lParam);
}
