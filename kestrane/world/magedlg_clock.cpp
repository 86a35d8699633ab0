#include "kestrane/world/magedlg_clock.h"

#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/world/game_link.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/player.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/stringlist.h"

namespace {

// The value a clock text passes to its clock's phases and notices.
constexpr uintptr_t kClockValue = 100;
// A reported time beyond a year is not a clock reading.
constexpr uint32_t kMaxClockSeconds = 366u * 24 * 3600;

} // namespace

void CKernelClockHost_::PlayTickSound() {
    Log(7) << "CMD: clock tick sound" << std::endl;
}

void CKernelClockHost_::RaiseWaitState(int level) {
    if (m_kernel.GetWaitState() < level)
        m_kernel.ChangeWaitState(level);
}

void CKernelClockHost_::ClockExpired() {
    m_kernel.ConcedeOrLeave();
}

void CKernelClockHost_::ConfirmDelay() {
    m_kernel.EndTurn();
}

void CKernelClockHost_::ClockExpired2() {
    m_kernel.DrawOrLeave();
}

void CKernelClockHost_::SetWaitState(int level) {
    if (level == 0) {
        m_kernel.SetWaitState(0);
        return;
    }
    if (m_kernel.IsOrdering()) {
        if (level == 1)
            m_kernel.NotifyWait(1, "Set(EXC)");
        else if (level == 2)
            m_kernel.EndTurn();
        return;
    }
    m_kernel.SetWaitState(level);
}

void CKernelClockHost_::WaitChange(int code, const std::string& text) {
    if (m_kernel.GetWaitState() != 0)
        m_kernel.NotifyWait(code, text);
}

// ---------------------------------------------------------------------------------------------------

void CMageDlg::MakeClocks_() {
    m_clockHost = std::make_unique<CKernelClockHost_>(*this);
    m_ownClock = std::make_unique<CHeadlessTwoClock>(m_clockHost.get());
    AttachClockScreen(nullptr, nullptr);
}

IClockText& CMageDlg::GetClockHost() {
    return *m_clockHost;
}

void CMageDlg::AttachClockScreen(ITwoClock* clock, IWaitState* wait) {
    m_clock = clock ? clock : m_ownClock.get();
    m_wait = wait ? wait : m_clockHost.get();
}

void CMageDlg::SetupClocks(const MV::BChallengeClock* clock) {
    CPlayer* local = GetLocalPlayer();
    CPlayer* remote = GetRemotePlayer();
    m_clock->SetupClocks(IsLiveOrders(), IsLocalRed(), remote ? remote->GetName() : std::string(),
                         local ? local->GetName() : std::string());
    if (clock)
        m_clock->SetClock(*clock);
    m_atOrdersTurn = -1;
    m_atOrdersSeen[0] = m_atOrdersSeen[1] = false;
}

void CMageDlg::StartLocalClock() {
    m_clock->ClockEnter1(kClockLocal, kClockValue);
}

void CMageDlg::SetClock(int side, int time) {
    m_clock->Sync(side, time);
}

void CMageDlg::SetClockAndWait(int side, int time, bool waiting) {
    m_clock->Sync(side, time);
    if (m_clock->IsRunning(side))
        m_clock->ClockNotifyB(side, kClockValue);
    if (side == kClockLocal)
        ChangeWaitState(0);
    else if (waiting)
        ChangeWaitState(1);
}

void CMageDlg::RunClock(int side, int time, int code) {
    m_clock->Sync(side, time);
    if (code == 0) {
        m_clock->ClockNotifyB(side, kClockValue);
    } else if (code == 1) {
        if (side == kClockLocal && !m_ordering)
            m_clock->ClockEnterL(side);
        m_clock->ClockNotifyA(side, kClockValue);
    }
}

void CMageDlg::ChangeWaitState(int level) {
    m_wait->SetWaitState(level);
}

void CMageDlg::WaitChange(int code, const std::string& text) {
    m_wait->WaitChange(code, text);
}

void CMageDlg::NotifyWait(int code, const std::string& text) {
    YDStringList list;
    WriteClockMsg(list, SMsgGameClock_(static_cast<uint32_t>(m_clock->GetShownSeconds(kClockLocal)),
                                       GetMapKind(), m_turn, code, text));
    SendClockMessage_(list);
}

void CMageDlg::EndTurn() {
    if (IsLeaving_())
        return;
    m_ordering = false;
    if (m_wait)
        m_wait->OrdersChanged(false);
    if (IsExecuting()) {
        Log(6) << "SOI_: busy executing." << std::endl;
        return;
    }
    SubmitOrders();
}

void CMageDlg::ConcedeOrLeave() {
    if (m_playMode == 2)
        SendGameResult_(kMsgConcede);
    else
        ReturnToLobby();
}

void CMageDlg::DrawOrLeave() {
    if (m_playMode == 2)
        SendGameResult_(kMsgDraw);
    else
        ReturnToLobby();
}

int CMageDlg::TickClocks() {
    return m_clock->Tick();
}

void CMageDlg::ClockAtTurnStart_() {
    WaitChange(1, "AtL_: IsExcited_");
    m_clock->ClockEnterL(kClockLocal);
    YDStringList list;
    WriteAtLMsg(list, SMsgGameAtL_(static_cast<uint32_t>(m_clock->GetShownSeconds(kClockLocal)), 8, m_turn));
    SendClockMessage_(list);
    m_waitState = 0;
}

void CMageDlg::ClockAtOrders_() {
    m_clock->ClockEnterM(kClockLocal);
    YDStringList list;
    WriteAtMMsg(list, SMsgGameAtM_(static_cast<uint32_t>(m_clock->GetShownSeconds(kClockLocal)), 9, m_turn));
    SendClockMessage_(list);
    // Against the computer its side submits with ours: its message 24 is only handled here.
    if (m_playMode == 1) {
        YDStringList remote;
        WriteAtMMsg(remote,
                    SMsgGameAtM_(static_cast<uint32_t>(m_clock->GetShownSeconds(kClockRemote)), 9, m_turn));
        TakeClockMessage_(remote, kClockRemote);
    }
}

void CMageDlg::SendClockMessage_(const YDStringList& message) {
    if (m_link)
        m_link->SendToOpponent(message);
    TakeClockMessage_(message, kClockLocal);
}

void CMageDlg::TakeClockMessage_(const YDStringList& message, int side) {
    SStringListReader reader(message);
    SMsgGameClock_ clock;
    if (message.GetType() == kMsgClock)
        ReadClockMsg(reader, clock);
    else
        clock.Read(reader);
    if (clock.m_time > kMaxClockSeconds) {
        Log(2) << "CMD: clock message " << message.GetType() << " with time " << clock.m_time << " refused"
               << std::endl;
        return;
    }
    const int time = static_cast<int>(clock.m_time);
    switch (message.GetType()) {
    case kMsgAtL:
        SetClock(side, time);
        break;
    case kMsgAtM: {
        if (clock.m_turn != m_atOrdersTurn) {
            m_atOrdersTurn = clock.m_turn;
            m_atOrdersSeen[0] = m_atOrdersSeen[1] = false;
        }
        m_atOrdersSeen[side == kClockLocal ? 0 : 1] = true;
        SetClockAndWait(side, time, !(m_atOrdersSeen[0] && m_atOrdersSeen[1]));
        break;
    }
    default:
        RunClock(side, time, clock.m_value);
        break;
    }
}
