/*
 * Passes window requests on to the game screen, records and starts sounds, and carries out both
 * halves of a board switch. The window calls check IsCreated first, so they do nothing while the
 * screen has no window. BoardReplacing must run before BoardReplaced: the first drops what the
 * screen holds of the old board, the second paints the new one.
 */
#include "kestrane/ksui/game/controls/screen_presenter.h"

#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/spells/_base/spell.h"
#include "orbhold/sui/common/ui_sounds.h"
#include "platform/media/sound.h"
#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/logstream.h"

CScreenPresenter::CScreenPresenter(CGameScreen& screen, CBoardPainter& board, CBoardPointer& pointer,
                                   CScreenDialogs& dialogs, CScreenChat& chat)
    : m_screen(screen), m_board(board), m_pointer(pointer), m_dialogs(dialogs), m_chat(chat) {}

// --- the window ---

void CScreenPresenter::UiInvalidate(bool erase) {
    if (m_screen.IsCreated())
        m_screen.Invalidate(erase);
}

void CScreenPresenter::UiInvalidateRect(const CRect& rect, bool erase) {
    if (m_screen.IsCreated())
        m_screen.InvalidateRect(&rect, erase);
}

void CScreenPresenter::UiKillTimer(KernelTimerId id) {
    if (m_screen.IsCreated())
        m_screen.KillTimer(static_cast<plat::TimerId>(id));
}

// The window converts the local copy in place; without a window the caller gets its own
// coordinates back unchanged.
CPoint CScreenPresenter::UiScreenToClient(CPoint point) {
    if (m_screen.IsCreated())
        m_screen.ScreenToClient(point);
    return point;
}

void CScreenPresenter::UiUpdateWindow() {
    if (m_screen.IsCreated())
        m_screen.UpdateWindow();
}

// --- the sounds ---

void CScreenPresenter::PlayGameSound(int sound) {
    // Recorded before playing, so the list holds what was asked for, repeats included, whatever
    // comes of the playing.
    m_sounds.push_back(sound);
    ::PlayGameSound(sound);
}

void CScreenPresenter::PlayGameMusic(int sound, bool looping) {
    // Music joins the same list as the sounds; looping changes only the play flag.
    m_sounds.push_back(sound);
    ::PlayGameSound(sound, looping ? plat::DSBPLAY_LOOPING : 0);
}

void CScreenPresenter::StopGameMusic(int sound) {
    ::StopGameSound(sound);
}

void CScreenPresenter::PlayCardSound(int cardId) {
    // The player is a callback that may be unset, and then the card is silent. Card sounds are not
    // added to m_sounds.
    if (CardSoundPlayer player = GetCardSoundPlayer())
        player(cardId);
}

// --- the tutorial and the board switch ---

int CScreenPresenter::ShowInstructionPages(const std::vector<std::string>& pages, CPoint offset) {
    return m_screen.ShowInstructionPages(pages, offset);
}

void CScreenPresenter::BoardReplacing() {
    Log(kLogDetail) << "CGS: the board is replaced" << std::endl;
    m_board.Map().SelectSquare(nullptr, 1);
    m_pointer.CloseRightBar();
    m_board.CloseBattleDisplay();
    m_dialogs.Popups().CloseAllPopups();
    m_pointer.ReleaseCardsAndTiles();
    m_board.DropAnimations();
    m_pointer.Drag().Reset();
    m_board.Sprites().Clear();
    m_pointer.ForgetStructureClicked();
}

void CScreenPresenter::BoardReplaced() {
    m_board.RedrawAll();
    // Asks for a repaint without erasing, after RedrawAll has renewed the picture.
    UiInvalidate(false);
}

// --- handed on ---
