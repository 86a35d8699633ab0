/*
 * Maps each time rule to calls on a display. A concrete clock is built from two choices: a base
 * that says when the display runs, and a class that says what turn start, sent orders and expiry
 * do. The Notify methods drop repeated events by phase and pass the rest to the On hooks. The
 * display is a plain pointer that the clock does not own, and it may be null, so each use checks
 * it first. Kind numbers, code letters and description texts share the same order, 0 to 4.
 */
#include "mirovane/mvlobby/challenge_clock.h"

#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "pombrel/pttext/wording.h"

namespace MV {

namespace {

// A clock that runs only while its player is to give orders.
class HWaitingClock : public BChallengeClock {
public:
    void OnStart(uintptr_t) override {}
    void Run(uintptr_t id) override {
        if (m_display)
            m_display->Start(id);
    }
    void Halt(uintptr_t id) override {
        if (m_display)
            m_display->Stop(id);
    }
};

// A clock that runs through the whole game.
class HRunningClock : public BChallengeClock {
public:
    void OnStart(uintptr_t id) override {
        if (m_display)
            m_display->Start(id);
    }
    void Run(uintptr_t) override {}
    void Halt(uintptr_t) override {}
};

// Self is the concrete clock, so Clone copies the whole object with its kind; the copy drives the
// same display and keeps the phase. Members are reached through "this" because Base depends on the
// template argument and plain names would not be looked up in it.
template <class Self, class Base> class TClock : public Base {
public:
    std::unique_ptr<BChallengeClock> Clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
    void Reset() override {
        if (this->m_display)
            this->m_display->SetTime(this->m_time, -1);
    }
};

// Has no limit to count down to, so the display starts at 0 and steps up. The kind letter alone is
// its text form, hence the empty write and read.
class CNullClock : public TClock<CNullClock, HWaitingClock> {
public:
    EnumClockKind GetKind() const override { return kClockUnlimited; }
    void Reset() override {
        if (m_display)
            m_display->SetTime(0, +1);
    }
    std::ostream& Describe(std::ostream& os) const override { return os; }
    std::ostream& WriteText(std::ostream& os) const override { return os; }
    std::istream& ReadText(std::istream& is) override { return is; }
};

// The full time is given again at each turn start, so time left over is not carried to the next
// turn. The text form has no bonus, and reading one sets the bonus to 0.
class CGraceClock : public TClock<CGraceClock, HWaitingClock> {
public:
    EnumClockKind GetKind() const override { return kClockGrace; }
    void OnTurnBegin() override { Reset(); }
    void OnExpired() override {
        if (m_display)
            m_display->RaiseWaitState(2);
    }
    std::ostream& Describe(std::ostream& os) const override { return WriteDuration(os, m_time); }
    std::ostream& WriteText(std::ostream& os) const override { return os << m_time; }
    std::istream& ReadText(std::istream& is) override {
        m_bonus = 0;
        return is >> m_time;
    }
};

// One stock of time for the game: a turn start does not refill it, and sending orders adds the
// bonus. With "C1800+10" each turn's orders give 10 seconds back.
class CChessClock : public TClock<CChessClock, HWaitingClock> {
public:
    EnumClockKind GetKind() const override { return kClockChess; }
    void OnOrders(uintptr_t) override {
        if (m_display)
            m_display->AddTime(m_bonus);
    }
    void OnExpired() override {
        if (m_display)
            m_display->Expired();
    }
};

// One time for the whole game that turns do not interrupt; when it is up, the display is told of a
// draw, not of a loss.
class CLimitClock : public TClock<CLimitClock, HRunningClock> {
public:
    EnumClockKind GetKind() const override { return kClockLimit; }
    void OnExpired() override {
        if (m_display)
            m_display->ExpiredDraw();
    }
};

} // namespace

std::ostream& BChallengeClock::Describe(std::ostream& os) const {
    WriteDuration(os, m_time);
    // A bonus of 0 is left out: 1800 and 0 gives "30 minutes", 1800 and 10 gives "30 minutes + 10
    // seconds per turn".
    if (m_bonus != 0) {
        os << " + ";
        WriteDuration(os, m_bonus) << " per turn";
    }
    return os;
}

std::ostream& BChallengeClock::WriteText(std::ostream& os) const {
    return os << m_time << '+' << m_bonus;
}

std::istream& BChallengeClock::ReadText(std::istream& is) {
    char sep = 0;
    // Reading 1800 stops at the plus sign, which goes into sep, and 10 becomes the bonus. A
    // missing part sets the fail state that ReadClock looks at.
    return is >> m_time >> sep >> m_bonus;
}

void BChallengeClock::NotifyStart(uintptr_t id) {
    if (m_phase == '1')
        return;
    m_phase = '1';
    OnStart(id);
}

// A second call in the same turn must not reach the hook, or a grace clock would get its full time
// back. Orders or a game start in between open the way again.
void BChallengeClock::NotifyTurnBegin() {
    if (m_phase == 'L')
        return;
    m_phase = 'L';
    OnTurnBegin();
}

void BChallengeClock::NotifyOrders(uintptr_t id) {
    if (m_phase == 'M')
        return;
    m_phase = 'M';
    // An id of 0 means no timer is running: the phase still moves on, but no bonus is given.
    if (id != 0)
        OnOrders(id);
}

std::unique_ptr<BChallengeClock> CreateClock(int kind) {
    switch (kind) {
    case kClockUnlimited:
        return std::make_unique<CNullClock>();
    case kClockGrace:
        return std::make_unique<CGraceClock>();
    case kClockChess:
        return std::make_unique<CChessClock>();
    case kClockLimit:
        return std::make_unique<CLimitClock>();
    default:
        return nullptr;
    }
}

// An unknown kind also gives false and leaves the clock untouched. The phase is not taken over, so
// the next event reaches the new clock, whichever it is.
bool SetClockKind(std::unique_ptr<BChallengeClock>& clock, int kind) {
    if (clock && clock->GetKind() == kind)
        return false;
    std::unique_ptr<BChallengeClock> fresh = CreateClock(kind);
    if (!fresh)
        return false;
    if (clock) {
        fresh->SetDisplay(clock->GetDisplay());
        fresh->StoreTime(clock->GetTime());
        fresh->StoreBonus(clock->GetBonus());
    }
    clock = std::move(fresh);
    return true;
}

void CopyClockInto(const BChallengeClock& source, std::unique_ptr<BChallengeClock>& target) {
    target = source.Clone();
}

char ClockKindCode(int kind) {
    return kind >= 0 && kind <= 4 ? "-NGCL"[kind] : '-';
}

int ClockKindFromCode(char letter) {
    // Starts at 1, so '-' gives 0 like an unknown letter, and CreateClock makes no clock of that.
    for (int k = 1; k <= 4; ++k) {
        if ("-NGCL"[k] == letter)
            return k;
    }
    return 0;
}

// The timed kinds end in an open phrase that ClockDescription completes with the duration and a
// full stop.
const char* ClockKindText(int kind) {
    static const char* const texts[] = {"(Undefined clock)", "Unlimited clock",
                                        "Grace clock: Expiration ends your turn.\r\nTime for each turn: ",
                                        "Chess clock: Expiration concedes the game.\r\nGame time: ",
                                        "Limit clock: Expiration draws the game.\r\nGame time: "};
    if (kind < 0 || kind > 4)
        throw std::out_of_range("clock kind");
    return texts[kind];
}

std::ostream& WriteClock(std::ostream& os, const BChallengeClock& clock) {
    os << ClockKindCode(clock.GetKind());
    return clock.WriteText(os);
}

// The caller's clock is replaced only after a complete read. The new clock has no display yet; the
// caller has to set one.
bool ReadClock(std::istream& is, std::unique_ptr<BChallengeClock>& clock) {
    char letter = 0;
    if (!(is >> letter))
        return false;
    std::unique_ptr<BChallengeClock> fresh = CreateClock(ClockKindFromCode(letter));
    if (!fresh)
        return false;
    fresh->ReadText(is);
    // Tests for failure, not for the end of the text, because a number that closes the text
    // reaches the end and is still good.
    if (is.fail())
        return false;
    clock = std::move(fresh);
    return true;
}

std::string ClockDescription(const BChallengeClock& clock) {
    std::ostringstream os;
    os << ClockKindText(clock.GetKind());
    clock.Describe(os) << '.';
    return os.str();
}

} // namespace MV
