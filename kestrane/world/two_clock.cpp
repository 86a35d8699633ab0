/*
 * Keeps both players' clocks without a screen, as two sides that each own a clone of one prototype
 * clock and act as the display that clock reports to. Calls arrive with a side number, are
 * resolved by Side_ and passed to that side's clock, which answers through the display methods
 * that set the time and start or stop the timer. Tick then moves whichever timers are running.
 * SetClock has to come first for the notifications to reach a clock; until then they are skipped.
 */
#include "kestrane/world/two_clock.h"

#include <cstdio>

#include "pombrel/ptlog/logstream.h"

// One side's display: the seconds it shows and whether its timer runs, driven by its clock.
class CHeadlessTwoClock::CSide final : public MV::IChallengeClock {
public:
    CSide(IClockText* host, bool local) : m_host(host), m_local(local) {}

    // The display is set before Reset, so whatever Reset reports already reaches this side.
    // Binding again destroys the previous clone.
    void Bind(const MV::BChallengeClock& prototype) {
        m_clock = prototype.Clone();
        m_clock->SetDisplay(this);
        m_clock->Reset();
    }
    MV::BChallengeClock* Clock() const { return m_clock.get(); }
    uintptr_t Timer() const { return m_timer; }
    int Value() const { return m_value; }
    void SetValue(int seconds) { m_value = seconds; }
    void SetName(const std::string& name) { m_name = name; }
    const std::string& Name() const { return m_name; }

    // A count-down stops at 0; only the local side's clock hears that its time is up.
    int OnTimer() {
        if (m_timer == 0)
            return 0;
        // A step of -1 takes 5 to 4, and 1 to exactly 0. A step larger than the rest, such as -5
        // at 3 seconds, also lands on 0 and not below it, which the test for expiry relies on.
        if (m_step >= 0 || -m_step < m_value)
            m_value += m_step;
        else
            m_value = 0;
        if (m_value != 0)
            return 0;
        // Cleared before OnExpired, because Start ignores a new id while one is set; a clock that
        // restarts from inside that call would otherwise be lost.
        m_timer = 0;
        if (m_local && m_clock)
            m_clock->OnExpired();
        return 1;
    }

    void SetTime(int seconds, int step) override {
        // A step of 0 lets the time choose the direction: 90 seconds count down by 1, while 0
        // seconds count up by 1.
        m_step = step != 0 ? step : (seconds != 0 ? -1 : +1);
        m_value = seconds;
    }
    void AddTime(int seconds) override { m_value += seconds; }
    void Hide() override {}
    void Show() override {}
    void Start(uintptr_t id) override {
        if (m_host)
            m_host->PlayTickSound();
        // The first id stays until it is stopped; a second Start plays the sound again but does
        // not replace it.
        if (m_timer == 0)
            m_timer = id;
    }
    void Stop(uintptr_t id) override {
        // Id 0 stops whatever is running, while another id stops only its own timer, so a late
        // Stop for an old id does no harm to a newer one.
        if (id == 0 || id == m_timer)
            m_timer = 0;
    }
    void RaiseWaitState(int level) override {
        if (m_host)
            m_host->RaiseWaitState(level);
    }
    void Expired() override {
        if (m_host)
            m_host->ClockExpired();
    }
    void ConfirmDelay() override {
        if (m_host)
            m_host->ConfirmDelay();
    }
    void ExpiredDraw() override {
        if (m_host)
            m_host->ClockExpired2();
    }

private:
    // Not owned and may be null, hence the check in each callback; a host that is given must
    // outlive the clocks.
    IClockText* m_host;
    bool m_local;
    std::unique_ptr<MV::BChallengeClock> m_clock;
    std::string m_name;
    // 0 means stopped, so 0 cannot serve as a running timer's id.
    uintptr_t m_timer = 0;
    int m_value = 0;
    int m_step = 1;
};

CHeadlessTwoClock::CHeadlessTwoClock(IClockText* host)
    : m_remote(std::make_unique<CSide>(host, false)), m_local(std::make_unique<CSide>(host, true)) {}

// Defined here, where CSide is complete, because unique_ptr needs the full type to delete it.
CHeadlessTwoClock::~CHeadlessTwoClock() = default;

CHeadlessTwoClock::CSide* CHeadlessTwoClock::Side_(int side) const {
    if (side == kClockLocal)
        return m_local.get();
    if (side == kClockRemote)
        return m_remote.get();
    Log(kLogSystem) << "2CT: no clock side " << side << "." << std::endl;
    return nullptr;
}

void CHeadlessTwoClock::SetupClocks(bool live, bool, const std::string& remoteName,
                                    const std::string& localName) {
    m_live = live;
    m_remote->SetName(remoteName);
    m_local->SetName(localName);
}

void CHeadlessTwoClock::SetClock(const MV::BChallengeClock& prototype) {
    m_remote->Bind(prototype);
    m_local->Bind(prototype);
}

const MV::BChallengeClock* CHeadlessTwoClock::GetClock(int side) const {
    const CSide* s = Side_(side);
    return s ? s->Clock() : nullptr;
}

bool CHeadlessTwoClock::IsRunning(int side) const {
    const CSide* s = Side_(side);
    return s && s->Timer() != 0;
}

int CHeadlessTwoClock::GetShownSeconds(int side) const {
    const CSide* s = Side_(side);
    return s ? s->Value() : 0;
}

void CHeadlessTwoClock::Sync(int side, int seconds) {
    CSide* s = Side_(side);
    // An equal time returns early and logs nothing. Otherwise only the shown number changes; the
    // timer and its step carry on from there.
    if (!s || s->Value() == seconds)
        return;
    if (side == kClockLocal && m_live)
        Log(kLogMilestone) << "2CT: clock discrepancy for local player: showing " << s->Value()
                           << ", setting to " << seconds << std::endl;
    s->SetValue(seconds);
}

void CHeadlessTwoClock::ClockEnter1(int side, uintptr_t value) {
    if (CSide* s = Side_(side); s && s->Clock())
        s->Clock()->NotifyStart(value);
}

void CHeadlessTwoClock::ClockEnterL(int side) {
    if (CSide* s = Side_(side); s && s->Clock())
        s->Clock()->NotifyTurnBegin();
}

void CHeadlessTwoClock::ClockEnterM(int side) {
    if (CSide* s = Side_(side); s && s->Clock())
        s->Clock()->NotifyOrders(s->Timer());
}

int CHeadlessTwoClock::ClockNotifyA(int side, uintptr_t value) {
    // Liveness is tested first, so a bad side is not logged while the clocks are not live. The
    // answer is 1 for a good side even when no clock is bound yet.
    CSide* s = m_live ? Side_(side) : nullptr;
    if (!s)
        return 0;
    if (s->Clock())
        s->Clock()->Run(value);
    return 1;
}

int CHeadlessTwoClock::ClockNotifyB(int side, uintptr_t value) {
    CSide* s = m_live ? Side_(side) : nullptr;
    if (!s)
        return 0;
    if (s->Clock())
        s->Clock()->Halt(value);
    return 1;
}

int CHeadlessTwoClock::Tick() {
    if (!m_live)
        return 0;
    // Both sides are ticked before the results are combined; joining the calls with || would skip
    // the local second whenever the remote time ran out.
    const int remote = m_remote->OnTimer();
    const int local = m_local->OnTimer();
    return remote ? remote : local;
}

std::string CHeadlessTwoClock::Text(int side) const {
    const CSide* s = Side_(side);
    if (!s)
        return {};
    const unsigned v = static_cast<unsigned>(s->Value());
    char digits[32];
    // 125 seconds give "02:05"; the minutes are not cut at two digits, so 6000 seconds give
    // "100:00".
    std::snprintf(digits, sizeof digits, "%02u:%02u", v / 60, v % 60);
    return digits + (" " + s->Name());
}
