// The game screen's popups and how urgently the player is waited for. One slot per kind of popup holds it
// while it exists; the modal ones are swapped in and out with a check, so that the wait handling can end
// a running one from inside its loop. Raising the wait state while the player still orders sends a notice
// or ends the orders; once the orders are in, it closes the popups up to its level.
#pragma once

#include <functional>
#include <string>

#include "kestrane/msgfactory/table4_gamemsgs.h" // the menu questions' game messages
#include "kestrane/world/turn_phase.h"

// The kinds of popup, each with its slot.
enum class EPopup { Menu, MinionHelp, SpellHelp, ManaChoice, ChooseMinion, Ponder, Count };

class IPopupHost {
public:
    virtual ~IPopupHost() = default;
    // The end-turn button is enabled.
    virtual bool IsOrdering() = 0;
    virtual int GetWaitState() = 0;
    virtual void StoreWaitState(int level) = 0;
    // Game message 25 with the local clock.
    virtual void NotifyWait(int code, const std::string& text) = 0;
    // Ends the local orders as the end-turn button does.
    virtual void EndTurn() = 0;
    virtual void ExciteLocalClock() = 0;
    // Takes the popup's window down (a modal one ends its loop).
    virtual void DestroyPopup(EPopup kind, void* popup) = 0;
    // Whether a running modal popup waits for the player.
    virtual bool PopupIsWaiting(void* popup) = 0;
    virtual EPlayMode PlayMode() = 0;
    // Whether a concession goes to the game's end-of-game agent, which tells the player the result (a game
    // against another client; the screen may add others), rather than leaving the screen.
    virtual bool ConcedesToTheGame() { return PlayMode() == EPlayMode::Online; }
    virtual void SendGameMessage(int id) = 0;
    virtual void ReturnToLobby() = 0;
    // A question by message id: true for Yes. Tell only shows.
    virtual bool Ask(const std::string& messageId) = 0;
    virtual void Tell(const std::string& messageId) = 0;
    virtual bool DrawOffered() = 0;
    virtual void SetDrawOffered() = 0;
};

class CPopupSlots {
public:
    explicit CPopupSlots(IPopupHost* host);

    void* Slot(EPopup kind) const { return m_slots[static_cast<int>(kind)]; }
    // The running mana dialog, else the running choose-minion dialog, else null.
    void* CurrentPopup() const;
    // A modeless popup: the slot's former popup is destroyed first.
    void Open(EPopup kind, void* popup);
    void Destroy(EPopup kind);
    // Runs a modal popup in its slot; -1 and a report when the slot was taken or changed meanwhile.
    int RunModal(EPopup kind, void* popup, const std::string& trace, const std::function<int()>& run);

    void SetWaitState(int level);
    // Raises only.
    void RaiseWaitState(int level);
    void ClosePopups(int level);
    void CloseAllPopups() { ClosePopups(3); }
    void WaitChange(int code, const std::string& text);

    void MenuConcede();
    void MenuOfferDraw();
    void ConcedeOrLeave();
    void DrawOrLeave();

private:
    IPopupHost* m_host;
    void* m_slots[static_cast<int>(EPopup::Count)] = {};
    // Slots whose popup runs modally now.
    bool m_running[static_cast<int>(EPopup::Count)] = {};
};
