// The game screen: the window that shows a kernel's game. It keeps only the window and hands each of its
// events to the member whose job it is, each the host of its own widgets:
// - the board painter draws the board, its sprites and the panes over it into the strategic map's one
//   800 x 600 screen picture, which the window's paint only copies;
// - the pointer turns the mouse into selections, group drags and card casts over the hand, the group bar
//   and the structure's pane;
// - the dialogs hold the menu, the popups, the buttons and the clocks;
// - the chat its display and edit;
// - the presenter is the IKSUI face the kernel talks to, exactly as the headless presenter is, and hands
//   each call on.
// Painting reads the game and never changes it.
#pragma once

#include <string>
#include <vector>

#include "kestrane/ksui/game/controls/board_painter.h"
#include "kestrane/ksui/game/controls/board_pointer.h"
#include "kestrane/ksui/game/controls/screen_chat.h"
#include "kestrane/ksui/game/controls/screen_dialogs.h"
#include "kestrane/ksui/game/controls/screen_presenter.h"
#include "platform/ui/window.h"

class CMageDlg;

class CGameScreen : public plat::Window {
public:
    explicit CGameScreen(CMageDlg& kernel);
    ~CGameScreen() override;
    CGameScreen(const CGameScreen&) = delete;
    CGameScreen& operator=(const CGameScreen&) = delete;

    // The screen's presenter becomes the kernel's, and the board the sprites' host; Detach gives both back.
    void Attach();
    void Detach();
    // The 800 x 600 top-level window (parent null), of the style given (by default a borderless pop-up), or
    // a child of the shell's frame.
    bool CreateScreen(plat::Window* parent = nullptr, uint32_t topLevelStyle = plat::WS_POPUP);

    CMageDlg& Kernel() { return m_kernel; }
    CBoardPainter& Board() { return m_board; }
    CBoardPointer& Pointer() { return m_pointer; }
    CScreenDialogs& Dialogs() { return m_dialogs; }
    CScreenChat& Chat() { return m_chat; }
    CScreenPresenter& Presenter() { return m_presenter; }

    // What the program around the screen adds to it (its game window overrides these): the tutorial's
    // pages, a chat line for the opponent, a game message and the way back to the lobby.
    virtual int ShowInstructionPages(const std::vector<std::string>& pages, CPoint offset);
    virtual void SendChatLine(const std::string& speaker, const std::string& text, int flags);
    virtual void SendGameMessage(int id);
    virtual void ReturnToLobby();
    // Whether the game's end-of-game agent tells the player the result of a concession here, also where no
    // opponent is told of it (none where the program adds nothing).
    virtual bool TellsGameResult() { return false; }

    // Mouse and key input, in window pixels (public so that scripted sessions can drive it).
    void OnLButtonDown(uint32_t flags, CPoint pt) override;
    void OnLButtonUp(uint32_t flags, CPoint pt) override;
    void OnLButtonDblClk(uint32_t flags, CPoint pt) override;
    void OnMouseMove(uint32_t flags, CPoint pt) override;
    void OnRButtonDown(uint32_t flags, CPoint pt) override;
    void OnMButtonDown(uint32_t flags, CPoint pt) override;
    void OnMouseWheel(uint32_t flags, int delta, CPoint pt) override;
    void OnKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) override;

protected:
    void OnClose() override;
    void OnPaint(plat::DC& dc) override;
    bool OnEraseBkgnd(plat::DC& dc) override;
    bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;

private:
    CMageDlg& m_kernel;
    CBoardPainter m_board;
    CBoardPointer m_pointer;
    CScreenDialogs m_dialogs;
    CScreenChat m_chat;
    CScreenPresenter m_presenter;
};
