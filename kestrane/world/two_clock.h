// The two players' game clocks as the kernel drives them. The screen shows them in its clock texts; without
// a screen (tests, tools, computer games) the kernel counts them itself, one second per tick. Clock state is
// each client's own presentation: it never decides an order and stays out of the shared digest.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "mirovane/mvlobby/challenge_clock.h"

// The local player's clock and the opponent's.
inline constexpr int kClockLocal = -1;
inline constexpr int kClockRemote = 0;

// The pair of clock displays, addressed by side; a bad side changes nothing and answers 0.
class ITwoClock {
public:
    virtual ~ITwoClock() = default;
    // live: the clocks react to phases and ticks (orders are given live).
    virtual void SetupClocks(bool live, bool localIsRed, const std::string& remoteName,
                             const std::string& localName) = 0;
    // Each side takes its own copy of the challenge's clock.
    virtual void SetClock(const MV::BChallengeClock& prototype) = 0;
    virtual bool IsRunning(int side) const = 0;
    virtual int GetShownSeconds(int side) const = 0;
    // Corrects the time a side shows to what the game messages report.
    virtual void Sync(int side, int seconds) = 0;
    virtual void ClockEnter1(int side, uintptr_t value) = 0;
    virtual void ClockEnterL(int side) = 0;
    virtual void ClockEnterM(int side) = 0;
    virtual int ClockNotifyA(int side, uintptr_t value) = 0;
    virtual int ClockNotifyB(int side, uintptr_t value) = 0;
    // One second passes on both sides; non-zero when a side's time ran out.
    virtual int Tick() = 0;
};

// How urgently the local player is waited for, and what a change of it does to the screen's popups (the
// kernel's own form has no popups).
class IWaitState {
public:
    virtual ~IWaitState() = default;
    virtual void SetWaitState(int level) = 0;
    virtual void WaitChange(int code, const std::string& text) = 0;
    // The local orders opened or closed: the screen's end-turn button follows them.
    virtual void OrdersChanged(bool) {}
};

// The clocks counted without a screen.
class CHeadlessTwoClock final : public ITwoClock {
public:
    explicit CHeadlessTwoClock(IClockText* host);
    ~CHeadlessTwoClock() override;
    CHeadlessTwoClock(const CHeadlessTwoClock&) = delete;
    CHeadlessTwoClock& operator=(const CHeadlessTwoClock&) = delete;

    void SetupClocks(bool live, bool localIsRed, const std::string& remoteName,
                     const std::string& localName) override;
    void SetClock(const MV::BChallengeClock& prototype) override;
    bool IsRunning(int side) const override;
    int GetShownSeconds(int side) const override;
    void Sync(int side, int seconds) override;
    void ClockEnter1(int side, uintptr_t value) override;
    void ClockEnterL(int side) override;
    void ClockEnterM(int side) override;
    int ClockNotifyA(int side, uintptr_t value) override;
    int ClockNotifyB(int side, uintptr_t value) override;
    int Tick() override;

    bool IsLive() const { return m_live; }
    const MV::BChallengeClock* GetClock(int side) const;
    // "mm:ss name", as a clock text shows it.
    std::string Text(int side) const;

private:
    class CSide;
    CSide* Side_(int side) const;

    std::unique_ptr<CSide> m_remote;
    std::unique_ptr<CSide> m_local;
    bool m_live = true;
};
