// The kernel's side of the clocks: what they ask of the game, and the end of the local orders or of the game
// they decide.
#include "kestrane/entities/player.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/world/game_link.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/magedlg_hosts.h"
#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/logstream.h"

int CMageDlg::CClocksHost_::ClockTurn() {
    return m_kernel.m_turn;
}

int CMageDlg::CClocksHost_::ClockMapKind() {
    return m_kernel.GetMapKind();
}

bool CMageDlg::CClocksHost_::IsOrdering() {
    return m_kernel.m_ordering;
}

void CMageDlg::CClocksHost_::SendClockMessage(const YDStringList& message) {
    if (m_kernel.m_link)
        m_kernel.m_link->SendToOpponent(message);
}

void CMageDlg::CClocksHost_::EndTurn() {
    m_kernel.EndTurn();
}

void CMageDlg::CClocksHost_::ConcedeOrLeave() {
    m_kernel.ConcedeOrLeave();
}

void CMageDlg::CClocksHost_::DrawOrLeave() {
    m_kernel.DrawOrLeave();
}

// ---------------------------------------------------------------------------------------------------

bool CMageDlg::IsWaiting() {
    return m_clocks->GetWaitState() > 0;
}

void CMageDlg::SetupClocks(const MV::BChallengeClock* clock) {
    CPlayer* local = GetLocalPlayer();
    CPlayer* remote = GetRemotePlayer();
    m_clocks->SetupClocks(IsLiveOrders(), IsLocalRed(), remote ? remote->GetName() : std::string(),
                          local ? local->GetName() : std::string(), clock);
}

void CMageDlg::EndTurn() {
    if (IsLeaving_())
        return;
    m_ordering = false;
    m_clocks->OrdersChanged(false);
    if (IsExecuting()) {
        Log(kLogDetail) << "SOI_: busy executing." << std::endl;
        return;
    }
    SubmitOrders();
}

void CMageDlg::ConcedeOrLeave() {
    if (m_playMode == EPlayMode::Online)
        SendGameResult_(kMsgConcede);
    else
        ReturnToLobby();
}

void CMageDlg::DrawOrLeave() {
    if (m_playMode == EPlayMode::Online)
        SendGameResult_(kMsgDraw);
    else
        ReturnToLobby();
}
