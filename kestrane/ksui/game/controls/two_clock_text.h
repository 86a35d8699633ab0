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
