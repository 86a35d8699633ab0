// The game screen's dialogs and menu: the popup slots with the game menu, the help popups, the spell card,
// the terms of the challenge and the modal questions of a spell (mana, choose-minion); the screen's buttons,
// the two clocks and the turn counter; the wait and the end of the game as the player meets them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/ksui/game/controls/choose_minion_dialog.h"
#include "kestrane/ksui/game/controls/two_clock_text.h"
#include "kestrane/ksui/game/graphics/popup_slots.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/world/two_clock.h"
#include "mirovane/mvcontrols/bitmap_buttons.h"
#include "platform/ui/window.h"

class CGameScreen;
class CMageDlg;
class CMenuDialog;
class CManaDialog;
class CMinionHelp;
class CSpellHelp;

// A modal run of the game's challenge terms: the runner sets end while its dialog runs, so that the screen
// can stop it from outside (with OK).
struct SPonderRun {
    std::function<void(int code)> end;
};
using PonderRunner = std::function<int(SPonderRun& run)>;

// The screen's buttons: close-town (shown only while a structure's pane is open), end-turn, exit (hidden at
// start; it shares the menu's place) and menu.
inline constexpr int kCloseTownButton = 160;
inline constexpr int kEndTurnButton = 161;
inline constexpr int kExitButton = 162;
inline constexpr int kMenuButton = 163;
CRect CloseTownButtonRect();
CRect EndTurnButtonRect();
CRect ExitButtonRect();
CRect MenuButtonRect();
// The chat display's line once the local orders of a turn are in.
inline constexpr const char* kWaitingForOpponent = "Waiting for the opponent to end the turn";
// The chat display's line once a turn has carried out the dedication of a novice of the local keep to mana.
std::string DedicationText(int manaKind);

class CScreenDialogs final : public IPopupHost,
                             public IClockText,
                             public IMenuDialog,
                             public ISpellHelp,
                             public IMinionHelp,
                             public IChooseMinionHost,
                             public IWaitState {
public:
    CScreenDialogs(CGameScreen& screen, CMageDlg& kernel);
    ~CScreenDialogs() override;
    CScreenDialogs(const CScreenDialogs&) = delete;
    CScreenDialogs& operator=(const CScreenDialogs&) = delete;

    // The buttons, the clocks and the turn counter on the created window.
    bool CreateControls();
    // The clock texts count on their own timers and show the kernel's clocks while the screen presents it.
    void AttachClocks();
    void DetachClocks();
    // The popups go before the window does.
    void ReleasePopups();

    CPopupSlots& Popups() { return m_popups; }
    CTwoClockText& Clocks() { return m_clocks; }
    // The turn counter's text (control 169).
    CColorText& TurnCounter() { return m_turnCounter; }
    // The end-turn button: the local orders go.
    void OnEndTurn();
    // The menu button: opens the game menu, or closes it when open.
    void OnMenuButton();
    // The close-town button: the open structure pane closes.
    void OnCloseTown();
    // The exit button: the screen is left for the lobby.
    void OnExit();
    // A click of one of the screen's buttons; false for any other command.
    bool OnButton(plat::WPARAM wParam);
    // The window's close button and Alt+F4: the menu's concession question (a game being left goes to the
    // lobby at once).
    void OnClose();
    void EnableEndTurn(bool on);
    CBitmapButton* GetEndTurnButton() const { return m_endTurnButton.get(); }
    CBitmapButton* GetMenuButton() const { return m_menuButton.get(); }
    CBitmapButton* GetCloseTownButton() const { return m_closeTownButton.get(); }
    CBitmapButton* GetExitButton() const { return m_exitButton.get(); }
    // The controls a pane over the right of the board (a structure's or the battle's) displaces, put aside on
    // opening and back on closing.
    void MakeRoomForPane(const CRect& pane);
    void RestoreAfterPane();

    CMenuDialog* GetMenu() const { return m_menu.get(); }
    CManaDialog* GetManaDialog() const { return m_manaDialog; }
    CChooseMinionDialog* GetChooseMinionDialog() const { return m_chooseDialog; }
    CMinionHelp* GetMinionHelp() const { return m_minionHelp.get(); }
    CSpellHelp* GetSpellHelp() const { return m_spellHelp.get(); }
    // The card over the board while ShowSpellCard runs it (null otherwise).
    CSpellHelp* GetSpellCard() const { return m_spellCard; }
    // The spell popup (mode 0) of a spell; nothing for null.
    void ShowSpellHelp(CSpell* spell);
    // The menu's terms button runs this; without one (a game without a challenge) it shows nothing.
    void SetPonderRunner(PonderRunner run) { m_ponderRunner = std::move(run); }
    // The game messages the screen asked the game agent to send (wait notices, concession, draw).
    const std::vector<std::string>& GameMessagesSent() const { return m_gameMessages; }
    int PagesShown() const { return m_pagesShown; }

    // The dialogs' side of the kernel's presenter.
    void ShowMinionHelp(YDCreature* minion);
    void ShowMinionHelpById(int kindId);
    // The running choose-minion dialog: pane updates go to it while it runs.
    IPane* GetPopupHost() { return m_chooseDialog; }
    bool ChooseMinion(CSquare* square, CSpell* spell);
    void ClockTextOp(int op);
    void SetTurnCounter(int turn);
    int AskManaKind(CSpellTarget* target, int options);
    void ShowSpellCard(CSpell* spell, CSpellTarget* target, int mode);

    // What the screen does where the program around it adds nothing: the tutorial's pages, the game
    // message to the kernel, the lobby asked for.
    int ShowPages(const std::vector<std::string>& pages, CPoint offset);
    void PassGameMessage(int id);
    void MarkLeaving();

    // --- IPopupHost ---
    bool IsOrdering() override;
    int GetWaitState() override;
    void StoreWaitState(int level) override;
    void NotifyWait(int code, const std::string& text) override;
    void EndTurn() override { OnEndTurn(); }
    void ExciteLocalClock() override;
    void DestroyPopup(EPopup kind, void* popup) override;
    bool PopupIsWaiting(void* popup) override;
    EPlayMode PlayMode() override;
    bool ConcedesToTheGame() override;
    void SendGameMessage(int id) override;
    void ReturnToLobby() override;
    bool Ask(const std::string& messageId) override;
    void Tell(const std::string& messageId) override;
    bool DrawOffered() override;
    void SetDrawOffered() override;

    // --- IClockText ---
    void PlayTickSound() override;
    void RaiseWaitState(int level) override { m_popups.RaiseWaitState(level); }
    void ClockExpired() override { m_popups.ConcedeOrLeave(); }
    void ConfirmDelay() override { OnEndTurn(); }
    void ClockExpired2() override { m_popups.DrawOrLeave(); }

    // --- IMenuDialog, ISpellHelp, IMinionHelp ---
    IPane* GetPopupParent() override { return GetPopupHost(); }
    void CloseMenu() override { m_popups.Destroy(EPopup::Menu); }
    void ShowPonderDialog() override;
    void MenuConcede() override { m_popups.MenuConcede(); }
    void MenuOfferDraw() override { m_popups.MenuOfferDraw(); }
    void CloseSpellHelp() override { m_popups.Destroy(EPopup::SpellHelp); }
    bool WaitStateAtLeast(int level) override;
    bool IsReplay() override;
    void CloseMinionHelp() override { m_popups.Destroy(EPopup::MinionHelp); }

    // --- IChooseMinionHost ---
    void CloseModelessPopups() override { m_popups.ClosePopups(1); }
    void ShowSpellPopup(CSpell* spell) override { ShowSpellHelp(spell); }
    ISpellButtonHost* GetCardHome() override;

    // --- IWaitState: the kernel's wait changes reach the popups ---
    void SetWaitState(int level) override { m_popups.SetWaitState(level); }
    void WaitChange(int code, const std::string& text) override { m_popups.WaitChange(code, text); }
    // Orders open: the log names where the board shows each group, so that what is seen can be held
    // against the game ("CMD: groups on the board:" and, per group, its controller's index, its square as
    // drawn and its living minions).
    void OrdersChanged(bool open) override;

private:
    CPlayer* LocalPlayer_();
    // The mana kind a novice of the local keep is dedicated to in the open orders, 0 for none.
    int DedicatedManaKind_();
    void CreateButtons_();
    // A child control's rectangle in the window's client pixels.
    CRect ChildRect_(const plat::Window& child) const;
    // Where a popup about the object zooms from, in window pixels: its square on the board, else the
    // middle of the board.
    CPoint PopupPointOf_(CSpellTarget* object);
    // Takes down the help popups and the terms (a popup may be in its own handler: deleted later).
    void DestroyHelpPopup_(EPopup kind, void* popup);

    CGameScreen& m_screen;
    CMageDlg& m_kernel;
    CPopupSlots m_popups{this};
    CTwoClockText m_clocks{this};
    CColorText m_turnCounter;
    std::vector<std::string> m_gameMessages;
    // The menu, and menus closed from inside their own handlers (deleted later).
    std::unique_ptr<CMenuDialog> m_menu;
    std::vector<std::unique_ptr<CMenuDialog>> m_closedMenus;
    CManaDialog* m_manaDialog = nullptr;
    std::unique_ptr<CMinionHelp> m_minionHelp;
    std::unique_ptr<CSpellHelp> m_spellHelp;
    CSpellHelp* m_spellCard = nullptr;
    std::vector<std::unique_ptr<CMinionHelp>> m_closedMinionHelps;
    std::vector<std::unique_ptr<CSpellHelp>> m_closedSpellHelps;
    PonderRunner m_ponderRunner;
    SPonderRun* m_ponderRun = nullptr;
    CChooseMinionDialog* m_chooseDialog = nullptr;
    int m_pagesShown = 0;
    // The chat told the player that the game waits for the opponent's orders.
    bool m_waitTold = false;
    // The mana kind a novice of the local keep was dedicated to in the orders just given (0 none).
    int m_dedicatedMana = 0;
    std::unique_ptr<CBitmapButton> m_endTurnButton;
    std::unique_ptr<CBitmapButton> m_menuButton;
    std::unique_ptr<CBitmapButton> m_closeTownButton;
    std::unique_ptr<CBitmapButton> m_exitButton;
    // What the open structure or battle pane displaced: the button it hid (menu, exit or 0 for none) and
    // where the end-turn and close-town buttons and the chat edit stood.
    struct SPaneRoom {
        int hiddenButton = 0;
        CRect endTurn;
        CRect closeTown;
        CRect chatEdit;
    };
    SPaneRoom m_paneRoom;
};
