/*
 * Drives the game clocks of both sides through clock messages. A change on this side is written as
 * a message, sent through the host and then fed to TakeClockMessage here as well, so local and
 * received readings take one path: checked, then passed on by type to SetClock, SetClockAndWait or
 * RunClock. The clock and the wait handler behind these calls are swappable pointers that fall
 * back to own objects, whose answers end as calls on the host. The wait level and the marks of
 * whose message 24 came are the state these steps share.
 */
#include "kestrane/world/turn_clocks.h"

#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/stringlist.h"

namespace {

// The value a clock text passes to its clock's phases and notices.
constexpr uintptr_t kClockValue = 100;
// A reported time beyond a year is not a clock reading.
constexpr uint32_t kMaxClockSeconds = 366u * 24 * 3600;

} // namespace

// The answers to the own clocks and the own wait handling, used while no screen stands in for them.
class CTurnClocks::COwnHost final : public IClockText, public IWaitState {
public:
    COwnHost(CTurnClocks& clocks, ITurnClocksHost& host) : m_clocks(clocks), m_host(host) {}

    void PlayTickSound() override { Log(kLogTrace) << "CMD: clock tick sound" << std::endl; }
    void RaiseWaitState(int level) override {
        // Only ever raises: with level 2 kept, a request for 1 changes nothing. The change goes
        // through ChangeWaitState, so an attached wait handler gets it instead of this object.
        if (m_clocks.GetWaitState() < level)
            m_clocks.ChangeWaitState(level);
    }
    void ClockExpired() override { m_host.ConcedeOrLeave(); }
    void ConfirmDelay() override { m_host.EndTurn(); }
    void ClockExpired2() override { m_host.DrawOrLeave(); }

    // Without popups a raised level only notifies or ends the orders, or is stored.
    void SetWaitState(int level) override {
        if (level == 0) {
            // The plain setter stores the level; ChangeWaitState would come straight back to this
            // method and recurse.
            m_clocks.SetWaitState(0);
            return;
        }
        // While the player still orders, the level is acted on and not stored, so GetWaitState
        // keeps its former value.
        if (m_host.IsOrdering()) {
            if (level == 1)
                m_clocks.NotifyWait(1, "Set(EXC)");
            else if (level == 2)
                m_host.EndTurn();
            return;
        }
        m_clocks.SetWaitState(level);
    }
    void WaitChange(int code, const std::string& text) override {
        // Level 0 means nobody was waited for, so the opponent has no wait to hear the end of.
        if (m_clocks.GetWaitState() != 0)
            m_clocks.NotifyWait(code, text);
    }

private:
    CTurnClocks& m_clocks;
    ITurnClocksHost& m_host;
};

// The own host must exist before the own clock, which keeps a pointer to it; the header declares
// them in that order. The host only stores the reference to this object, which is still being
// built.
CTurnClocks::CTurnClocks(ITurnClocksHost& host)
    : m_host(host), m_ownHost(std::make_unique<COwnHost>(*this, host)),
      m_ownClock(std::make_unique<CHeadlessTwoClock>(m_ownHost.get())) {
    AttachClockScreen(nullptr, nullptr);
}

// Defined here because COwnHost is complete only in this file, and the unique_ptr needs the full
// type to delete it.
CTurnClocks::~CTurnClocks() = default;

IClockText& CTurnClocks::GetClockHost() {
    return *m_ownHost;
}

// The two fall back independently. The pointers are not owned: whoever attaches objects must pass
// nulls before they die. Nothing is carried over from the clock that was driven before.
void CTurnClocks::AttachClockScreen(ITwoClock* clock, IWaitState* wait) {
    m_clock = clock ? clock : m_ownClock.get();
    m_wait = wait ? wait : m_ownHost.get();
}

void CTurnClocks::SetupClocks(bool live, bool localIsRed, const std::string& remoteName,
                              const std::string& localName, const MV::BChallengeClock* clock) {
    m_clock->SetupClocks(live, localIsRed, remoteName, localName);
    if (clock)
        m_clock->SetClock(*clock);
    // Forgets the last game's marks, so that an equal turn number in the new game does not find
    // them set.
    m_atOrdersTurn = -1;
    m_atOrdersSeen[0] = m_atOrdersSeen[1] = false;
}

void CTurnClocks::StartLocalClock() {
    m_clock->ClockEnter1(kClockLocal, kClockValue);
}

void CTurnClocks::SetClock(int side, int time) {
    m_clock->Sync(side, time);
}

void CTurnClocks::SetClockAndWait(int side, int time, bool waiting) {
    m_clock->Sync(side, time);
    // A clock that is already halted only gets the new time.
    if (m_clock->IsRunning(side))
        m_clock->ClockNotifyB(side, kClockValue);
    // Our own orders being in ends the wait whatever the marks say. The opponent's 24 can raise
    // the level but never lowers it.
    if (side == kClockLocal)
        ChangeWaitState(0);
    else if (waiting)
        ChangeWaitState(1);
}

void CTurnClocks::RunClock(int side, int time, int code) {
    m_clock->Sync(side, time);
    // A code other than 0 or 1 sets the time and leaves the clock running or halted as it was.
    if (code == 0) {
        m_clock->ClockNotifyB(side, kClockValue);
    } else if (code == 1) {
        if (side == kClockLocal && !m_host.IsOrdering())
            m_clock->ClockEnterL(side);
        m_clock->ClockNotifyA(side, kClockValue);
    }
}

void CTurnClocks::ChangeWaitState(int level) {
    m_wait->SetWaitState(level);
}

void CTurnClocks::WaitChange(int code, const std::string& text) {
    m_wait->WaitChange(code, text);
}

void CTurnClocks::OrdersChanged(bool open) {
    m_wait->OrdersChanged(open);
}

void CTurnClocks::NotifyWait(int code, const std::string& text) {
    YDStringList list;
    WriteClockMsg(list, SMsgGameClock_(static_cast<uint32_t>(m_clock->GetShownSeconds(kClockLocal)),
                                       m_host.ClockMapKind(), m_host.ClockTurn(), code, text));
    // The host only passes the message to the opponent, so this side has to take its own copy
    // next.
    m_host.SendClockMessage(list);
    TakeClockMessage(list, kClockLocal);
}

void CTurnClocks::AtTurnStart() {
    // Must come before the level is cleared below: the own handling sends its notice only while
    // the level is not 0.
    WaitChange(1, "AtL_: IsExcited_");
    m_clock->ClockEnterL(kClockLocal);
    YDStringList list;
    WriteAtLMsg(list, SMsgGameAtL_(static_cast<uint32_t>(m_clock->GetShownSeconds(kClockLocal)), 8,
                                   m_host.ClockTurn()));
    m_host.SendClockMessage(list);
    TakeClockMessage(list, kClockLocal);
    // Message 23 sets only the time, so the level is cleared here by hand.
    m_waitState = 0;
}

void CTurnClocks::AtOrders(bool opponentHere) {
    m_clock->ClockEnterM(kClockLocal);
    YDStringList list;
    WriteAtMMsg(list, SMsgGameAtM_(static_cast<uint32_t>(m_clock->GetShownSeconds(kClockLocal)), 9,
                                   m_host.ClockTurn()));
    m_host.SendClockMessage(list);
    TakeClockMessage(list, kClockLocal);
    // The remote message is taken after ours, so both marks are set by then and no wait is raised.
    // It is not sent, as no other client needs it.
    if (opponentHere) {
        YDStringList remote;
        WriteAtMMsg(remote, SMsgGameAtM_(static_cast<uint32_t>(m_clock->GetShownSeconds(kClockRemote)), 9,
                                         m_host.ClockTurn()));
        TakeClockMessage(remote, kClockRemote);
    }
}

void CTurnClocks::TakeClockMessage(const YDStringList& message, int side) {
    SStringListReader reader(message);
    SMsgGameClock_ clock;
    if (message.GetType() == kMsgClock)
        ReadClockMsg(reader, clock);
    else
        clock.Read(reader);
    // Compared while still unsigned: a huge value could turn negative in the cast to int. A
    // refused message returns before it touches a clock, the marks or the wait level.
    if (clock.m_time > kMaxClockSeconds) {
        Log(kLogFailure) << "CMD: clock message " << message.GetType() << " with time " << clock.m_time
                         << " refused" << std::endl;
        return;
    }
    const int time = static_cast<int>(clock.m_time);
    switch (message.GetType()) {
    case kMsgAtL:
        SetClock(side, time);
        break;
    case kMsgAtM: {
        // The marks belong to one turn; a 24 with another turn number starts them afresh.
        if (clock.m_turn != m_atOrdersTurn) {
            m_atOrdersTurn = clock.m_turn;
            m_atOrdersSeen[0] = m_atOrdersSeen[1] = false;
        }
        m_atOrdersSeen[side == kClockLocal ? 0 : 1] = true;
        // In turn 4 with the opponent first, the marks become {false, true} and the wait goes to
        // 1; our own 24 makes them {true, true} and the wait goes back to 0.
        SetClockAndWait(side, time, !(m_atOrdersSeen[0] && m_atOrdersSeen[1]));
        break;
    }
    default:
        RunClock(side, time, clock.m_value);
        break;
    }
}
