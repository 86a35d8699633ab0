// The game screen's pair of clock texts, addressed by side (-1 the local player, 0 the opponent) and
// coloured by the players' colours, and the turn counter text.
#pragma once

#include <memory>
#include <string>

#include "mirovane/mvcontrols/timer_texts.h"

inline constexpr int kLocalSide = -1;
inline constexpr int kRemoteSide = 0;

// (text, background) of a side: entry 1 red, entry 0 blue, both on black.
struct SClockColours {
    COLORREF text;
    COLORREF background;
};
SClockColours ClockColours(bool red);

class CTwoClockText {
public:
    explicit CTwoClockText(IClockText* host);
    ~CTwoClockText();
    CTwoClockText(const CTwoClockText&) = delete;
    CTwoClockText& operator=(const CTwoClockText&) = delete;

    void SetFont(const plat::Font& font);
    void Setup(plat::TimerProc expiry, bool enabled, bool localIsRed, const std::string& remoteText,
               const std::string& localText);
    void SetClock(const MV::BChallengeClock& prototype);
    CClockText* GetClock(int side) const;
    bool IsRunning(int side) const;
    int GetShownSeconds(int side) const;
    void SetShownSeconds(int side, int seconds);
    // Ticks the remote clock, then the local one; 0 while not enabled.
    int Tick();
    // Corrects the time a side shows; a local discrepancy is logged (never a box: it is routine).
    void Sync(int side, int seconds);
    bool IsEnabled() const { return m_enabled; }
    // The clock phases of a side: '1' the game starts, 'L' a turn starts, 'M' the orders went.
    void ClockEnter1(int side, uintptr_t value);
    void ClockEnterL(int side);
    void ClockEnterM(int side);
    // Run and halt a side's clock while the pair is enabled; 1 when the clock was told.
    int ClockNotifyA(int side, uintptr_t value);
    int ClockNotifyB(int side, uintptr_t value);

private:
    std::unique_ptr<CClockText> m_remote;
    std::unique_ptr<CClockText> m_local;
    bool m_enabled = true;
};

// "Turn: %3d"
std::string FormatTurnText(int turn);
void SetTurnText(plat::Window& control, int turn);
// Font 27, ivory on black, the turn, shown.
void ShowTurnCounter(CColorText& control, int turn);
