// Game clocks: the time rule a challenge agrees on. A clock does not count; it drives a display (the clock
// text of the game screen) that counts seconds, telling it when to start and stop, what to show, when to add
// the bonus and what happens when the time is up.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

namespace MV {

enum EnumClockKind : int {
    kClockUndefined = 0,
    kClockUnlimited = 1,
    kClockGrace = 2,
    kClockChess = 3,
    kClockLimit = 4
};

// The display a clock drives.
class IChallengeClock {
public:
    virtual ~IChallengeClock() = default;
    virtual void SetTime(int seconds, int step) = 0;
    virtual void AddTime(int seconds) = 0;
    virtual void Hide() = 0;
    virtual void Show() = 0;
    virtual void Start(uintptr_t timerId) = 0;
    virtual void Stop(uintptr_t timerId) = 0;
    virtual void RaiseWaitState(int level) = 0;
    virtual void Expired() = 0;
    virtual void ConfirmDelay() = 0;
    virtual void ExpiredDraw() = 0;
};

class BChallengeClock {
public:
    virtual ~BChallengeClock() = default;
    virtual EnumClockKind GetKind() const = 0;
    virtual std::unique_ptr<BChallengeClock> Clone() const = 0;
    virtual void Reset() = 0;
    virtual void OnStart(uintptr_t timerId) = 0;
    virtual void OnTurnBegin() {}
    virtual void OnOrders(uintptr_t) {}
    virtual void OnExpired() {}
    virtual void Run(uintptr_t timerId) = 0;
    virtual void Halt(uintptr_t timerId) = 0;
    virtual std::ostream& Describe(std::ostream& os) const;
    virtual std::ostream& WriteText(std::ostream& os) const;
    virtual std::istream& ReadText(std::istream& is);

    // Each acts only when the phase changes: '1' game start, 'L' turn start, 'M' orders sent.
    void NotifyStart(uintptr_t timerId);
    void NotifyTurnBegin();
    void NotifyOrders(uintptr_t timerId);

    void SetDisplay(IChallengeClock* display) { m_display = display; }
    IChallengeClock* GetDisplay() const { return m_display; }
    int GetTime() const { return m_time; }
    int GetBonus() const { return m_bonus; }
    void StoreTime(int seconds) { m_time = seconds; }
    void StoreBonus(int seconds) { m_bonus = seconds; }
    char GetPhase() const { return m_phase; }

protected:
    IChallengeClock* m_display = nullptr;
    int m_time = 0;
    int m_bonus = 0;
    char m_phase = 0;
};

// A new clock of kind 1..4; null for any other kind.
std::unique_ptr<BChallengeClock> CreateClock(int kind);
// False when the clock has the kind already; otherwise a new clock of the kind takes over display, time
// and bonus.
bool SetClockKind(std::unique_ptr<BChallengeClock>& clock, int kind);
void CopyClockInto(const BChallengeClock& source, std::unique_ptr<BChallengeClock>& target);
// Code letter then the text: N, G120, C1800+10, L3600+0.
std::ostream& WriteClock(std::ostream& os, const BChallengeClock& clock);
// False (and no clock) for a letter that names no concrete kind.
bool ReadClock(std::istream& is, std::unique_ptr<BChallengeClock>& clock);
char ClockKindCode(int kind);
int ClockKindFromCode(char letter);
// Throws std::out_of_range outside 0..4.
const char* ClockKindText(int kind);
std::string ClockDescription(const BChallengeClock& clock);

} // namespace MV

// What a clock's display needs of the game: the game window, or the kernel itself when there is no screen.
class IClockText {
public:
    virtual ~IClockText() = default;
    virtual void PlayTickSound() = 0;
    virtual void RaiseWaitState(int level) = 0;
    virtual void ClockExpired() = 0;
    virtual void ConfirmDelay() = 0;
    virtual void ClockExpired2() = 0;
};
