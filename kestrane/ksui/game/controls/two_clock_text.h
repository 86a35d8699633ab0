// The game screen's pair of clock texts, addressed by side (-1 the local player, 0 the opponent) and
// coloured by the players' colours, and the turn counter text.
#pragma once

#include <memory>
#include <string>

#include "kestrane/world/two_clock.h"
#include "mirovane/mvcontrols/timer_texts.h"

inline constexpr int kLocalSide = -1;
inline constexpr int kRemoteSide = 0;

// (text, background) of a side: entry 1 red, entry 0 blue, both on black.
struct SClockColours {
    COLORREF text;
    COLORREF background;
};
SClockColours ClockColours(bool red);

class CTwoClockText final : public ITwoClock {
public:
    explicit CTwoClockText(IClockText* host);
    ~CTwoClockText() override;
    CTwoClockText(const CTwoClockText&) = delete;
    CTwoClockText& operator=(const CTwoClockText&) = delete;

    void SetFont(const plat::Font& font);
    void Setup(plat::TimerProc expiry, bool enabled, bool localIsRed, const std::string& remoteText,
               const std::string& localText);
    // The kernel's set-up at game start: font 27, the clock texts' timer procedure given before.
    void SetupClocks(bool live, bool localIsRed, const std::string& remoteName,
                     const std::string& localName) override;
    void SetTimerProc(plat::TimerProc proc) { m_timerProc = std::move(proc); }
    // Both texts as children of the game window (controls 168 and 167).
    bool Create(plat::Window* parent);
    void SetClock(const MV::BChallengeClock& prototype) override;
    CClockText* GetClock(int side) const;
    bool IsRunning(int side) const override;
    int GetShownSeconds(int side) const override;
    void SetShownSeconds(int side, int seconds);
    // Ticks the remote clock, then the local one; 0 while not enabled.
    int Tick() override;
    // Corrects the time a side shows; a local discrepancy is logged (never a box: it is routine).
    void Sync(int side, int seconds) override;
    bool IsEnabled() const { return m_enabled; }
    // The clock phases of a side: '1' the game starts, 'L' a turn starts, 'M' the orders went.
    void ClockEnter1(int side, uintptr_t value) override;
    void ClockEnterL(int side) override;
    void ClockEnterM(int side) override;
    // Run and halt a side's clock while the pair is enabled; 1 when the clock was told.
    int ClockNotifyA(int side, uintptr_t value) override;
    int ClockNotifyB(int side, uintptr_t value) override;

private:
    std::unique_ptr<CClockText> m_remote;
    std::unique_ptr<CClockText> m_local;
    plat::TimerProc m_timerProc;
    bool m_enabled = true;
};

// "Turn: %3d"
std::string FormatTurnText(int turn);
void SetTurnText(plat::Window& control, int turn);
// Font 27, ivory on black, the turn, shown.
void ShowTurnCounter(CColorText& control, int turn);
