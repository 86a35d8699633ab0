/*
 * Keeps at most one popup per kind and turns wait levels into host calls. Modeless popups enter a
 * slot through Open and leave it in Destroy; modal ones enter and leave in RunModal, so a Destroy
 * from inside the loop goes to the host but leaves the slot filled. SetWaitState answers through
 * the host while the player orders, and otherwise stores the level and closes popups.
 */
#include "kestrane/ksui/game/graphics/popup_slots.h"

#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptlog/modal_trace.h"

namespace {

const char* PopupName(EPopup kind) {
    switch (kind) {
    case EPopup::Menu:
        return "menu";
    case EPopup::MinionHelp:
        return "minion help";
    case EPopup::SpellHelp:
        return "spell help";
    case EPopup::ManaChoice:
        return "mana dialog";
    case EPopup::ChooseMinion:
        return "choose minion dialog";
    default:
        return "ponder dialog";
    }
}

} // namespace

CPopupSlots::CPopupSlots(IPopupHost* host) : m_host(host) {}

void* CPopupSlots::CurrentPopup() const {
    if (void* mana = Slot(EPopup::ManaChoice))
        return mana;
    return Slot(EPopup::ChooseMinion);
}

void CPopupSlots::Open(EPopup kind, void* popup) {
    Destroy(kind);
    Log(kLogInfo) << "  { // CMD: create " << PopupName(kind) << ": " << popup << std::endl;
    m_slots[static_cast<int>(kind)] = popup;
    Log(kLogInfo) << "  } // CMD: create " << PopupName(kind) << ": " << popup << std::endl;
}

void CPopupSlots::Destroy(EPopup kind) {
    void*& slot = m_slots[static_cast<int>(kind)];
    if (!slot)
        return;
    // Copied because the slot may be cleared before the host call and the last log line.
    void* popup = slot;
    Log(kLogInfo) << "  { // CMD: destroy " << PopupName(kind) << ": " << popup << std::endl;
    // A modal popup leaves its slot itself when its loop ends (the spell help is modal while the board's
    // card runs in it).
    const bool modal = kind == EPopup::ManaChoice || kind == EPopup::ChooseMinion || kind == EPopup::Ponder ||
                       m_running[static_cast<int>(kind)];
    // Clearing before the host call makes a nested Destroy of the same kind do nothing. A modal
    // slot must keep its pointer, or the closing exchange in RunModal would find a change and
    // report it.
    if (!modal)
        slot = nullptr;
    m_host->DestroyPopup(kind, popup);
    Log(kLogInfo) << "  } // CMD: destroy " << PopupName(kind) << ": " << popup << std::endl;
}

int CPopupSlots::RunModal(EPopup kind, void* popup, const std::string& trace,
                          const std::function<int()>& run) {
    void*& slot = m_slots[static_cast<int>(kind)];
    // A taken slot stops here, before run is called or the running flag is touched.
    if (!PT::ExchangeIfUnchanged<void>(slot, nullptr, popup, trace))
        return -1;
    bool& running = m_running[static_cast<int>(kind)];
    const bool wasRunning = running;
    running = true;
    const int result = run();
    running = wasRunning;
    PT::ExchangeIfUnchanged<void>(slot, popup, nullptr, trace);
    return result;
}

void CPopupSlots::SetWaitState(int level) {
    if (level == 0) {
        m_host->StoreWaitState(0);
        return;
    }
    // The level is not stored while the player orders, so with the state still 0 a second
    // RaiseWaitState(1) sends the notice again.
    if (m_host->IsOrdering()) {
        if (level == 1)
            m_host->NotifyWait(1, "Set(EXC)");
        else if (level == 2)
            m_host->EndTurn();
        return;
    }
    m_host->StoreWaitState(level);
    ClosePopups(level);
    // Above level 1 the host has already been told to destroy these dialogs, yet their slots may
    // still be filled until the loops end, so only level 1 sends the notice.
    if (void* popup = CurrentPopup(); popup && m_host->PopupIsWaiting(popup) && level == 1)
        m_host->NotifyWait(1, "Set(EXC): IsWaiting_");
}

void CPopupSlots::RaiseWaitState(int level) {
    if (m_host->GetWaitState() < level)
        SetWaitState(level);
}

void CPopupSlots::ClosePopups(int level) {
    if (level > 0) {
        Destroy(EPopup::Menu);
        Destroy(EPopup::MinionHelp);
        Destroy(EPopup::SpellHelp);
        Destroy(EPopup::Ponder);
    }
    if (level > 1) {
        Destroy(EPopup::ManaChoice);
        Destroy(EPopup::ChooseMinion);
    }
}

void CPopupSlots::WaitChange(int code, const std::string& text) {
    if (m_host->GetWaitState() == 0)
        return;
    // With a dialog up during the orders nothing is sent: code 1 only excites the local clock and
    // other codes are just logged.
    if (!m_host->IsOrdering() || !CurrentPopup()) {
        m_host->NotifyWait(code, text);
        return;
    }
    if (code == 1)
        m_host->ExciteLocalClock();
    else
        Log(kLogTrace) << "WC_: eliding " << code << ", " << text << "." << std::endl;
}

void CPopupSlots::MenuConcede() {
    // A No leaves the menu open, since ConcedeOrLeave is what closes it.
    if (m_host->Ask("MenuConcede"))
        ConcedeOrLeave();
}

void CPopupSlots::MenuOfferDraw() {
    Destroy(EPopup::Menu);
    if (m_host->DrawOffered()) {
        m_host->Tell("MenuOfferedDraw");
        return;
    }
    if (!m_host->Ask("MenuOfferDraw"))
        return;
    // Set only after a Yes, so a declined question can be asked again.
    m_host->SetDrawOffered();
    if (m_host->PlayMode() == EPlayMode::Online)
        m_host->SendGameMessage(kMsgOfferDraw);
    else
        m_host->ReturnToLobby();
}

void CPopupSlots::ConcedeOrLeave() {
    Destroy(EPopup::Menu);
    if (m_host->ConcedesToTheGame())
        m_host->SendGameMessage(kMsgConcede);
    else
        m_host->ReturnToLobby();
}

void CPopupSlots::DrawOrLeave() {
    Destroy(EPopup::Menu);
    if (m_host->PlayMode() == EPlayMode::Online)
        m_host->SendGameMessage(kMsgDraw);
    else
        m_host->ReturnToLobby();
}
