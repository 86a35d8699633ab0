/*
 * Keeps the remote and the local player's clock as a pair and writes the turn counter's text.
 * Calls for one side go through GetClock, which logs an unknown side and returns null, so such a
 * call changes no clock. Setup stores the enabled flag; while it is off, Tick and the two
 * ClockNotify calls do nothing, but values can still be set and read.
 */
#include "kestrane/ksui/game/controls/two_clock_text.h"

#include <cstdio>

#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "mirovane/mvgraphics/ui_colors.h"
#include "orbhold/sui/card/ui_fonts.h"
#include "pombrel/ptlog/logstream.h"

namespace {
constexpr int kX11Ivory = 136;
constexpr int kTurnFont = 27;
constexpr int kClockFont = 27;
constexpr int kRemoteClockId = 168;
constexpr int kLocalClockId = 167;
} // namespace

// Red or not picks only the text colour, entry 2 or 3; the background is entry 0 for both. Setup
// passes opposite values for the two sides, so they take different entries.
SClockColours ClockColours(bool red) {
    return {GetUIColor(red ? 2 : 3), GetUIColor(0)};
}

CTwoClockText::CTwoClockText(IClockText* host)
    : m_remote(std::make_unique<CClockText>(host, 0)), m_local(std::make_unique<CClockText>(host, 1)) {}

CTwoClockText::~CTwoClockText() {
    // Resetting by hand fixes the order, local before remote, whatever order the members are
    // declared in.
    m_local.reset();
    m_remote.reset();
}

void CTwoClockText::SetFont(const plat::Font& font) {
    m_remote->SetFont(font);
    m_local->SetFont(font);
}

void CTwoClockText::Setup(plat::TimerProc expiry, bool enabled, bool localIsRed,
                          const std::string& remoteText, const std::string& localText) {
    m_enabled = enabled;
    const SClockColours remote = ClockColours(!localIsRed);
    const SClockColours local = ClockColours(localIsRed);
    m_remote->Setup(expiry, remote.text, remote.background, remoteText);
    m_local->Setup(expiry, local.text, local.background, localText);
}

void CTwoClockText::SetupClocks(bool live, bool localIsRed, const std::string& remoteName,
                                const std::string& localName) {
    // Without the font the clocks keep the one they have, and the setup still goes on.
    if (const plat::Font* font = GetUIFont(kClockFont))
        SetFont(*font);
    Setup(m_timerProc, live, localIsRed, remoteName, localName);
}

bool CTwoClockText::Create(plat::Window* parent) {
    const uint32_t style = plat::WS_CHILD;
    // If the remote window fails, the local one is not tried. Neither style has WS_VISIBLE, so the
    // windows start hidden.
    return m_remote->Create(parent, ScreenLayoutRect(kRemoteClockId), kRemoteClockId, style) &&
           m_local->Create(parent, ScreenLayoutRect(kLocalClockId), kLocalClockId, style);
}

void CTwoClockText::SetClock(const MV::BChallengeClock& prototype) {
    m_remote->SetClock(prototype);
    m_local->SetClock(prototype);
}

// The pair keeps ownership; the pointer is valid only as long as this object.
CClockText* CTwoClockText::GetClock(int side) const {
    if (side == kLocalSide)
        return m_local.get();
    if (side == kRemoteSide)
        return m_remote.get();
    Log(kLogSystem) << "2CT: no clock side " << side << "." << std::endl;
    return nullptr;
}

bool CTwoClockText::IsRunning(int side) const {
    // A timer id of 0 stands for a clock that is not running; an unknown side counts as not
    // running too.
    const CClockText* clock = GetClock(side);
    return clock && clock->GetTimerId() != 0;
}

int CTwoClockText::GetShownSeconds(int side) const {
    const CClockText* clock = GetClock(side);
    // An unknown side gives 0, which looks the same as a clock that shows 0.
    return clock ? clock->GetValue() : 0;
}

void CTwoClockText::SetShownSeconds(int side, int seconds) {
    if (CClockText* clock = GetClock(side))
        clock->SetValue(seconds);
}

int CTwoClockText::Tick() {
    if (!m_enabled)
        return 0;
    // Both clocks are ticked before either result is looked at; joining the calls with || would
    // skip the local tick whenever the remote one returned non-zero. If both return something, the
    // remote result wins.
    const int remote = m_remote->OnTimer();
    const int local = m_local->OnTimer();
    return remote ? remote : local;
}

void CTwoClockText::Sync(int side, int seconds) {
    CClockText* clock = GetClock(side);
    if (!clock)
        return;
    const int shown = clock->GetValue();
    // Equal values end here, so a clock that already agrees is neither set again nor logged.
    if (shown == seconds)
        return;
    // Only the local side of enabled clocks is logged: showing 42 with 40 given writes the line
    // and then sets 40, while a remote clock is corrected silently.
    if (side == kLocalSide && m_enabled)
        Log(kLogMilestone) << "2CT: clock discrepancy for local player: showing " << shown << ", setting to "
                           << seconds << std::endl;
    clock->SetValue(seconds);
}

// Not tied to m_enabled, unlike the ClockNotify calls below.
void CTwoClockText::ClockEnter1(int side, uintptr_t value) {
    if (CClockText* clock = GetClock(side))
        clock->StartClock(value);
}

void CTwoClockText::ClockEnterL(int side) {
    if (CClockText* clock = GetClock(side))
        clock->BeginTurn();
}

void CTwoClockText::ClockEnterM(int side) {
    if (CClockText* clock = GetClock(side))
        clock->MarkOrders();
}

int CTwoClockText::ClockNotifyA(int side, uintptr_t value) {
    // Disabled clocks and an unknown side both end as null and return 0; 1 means the value was
    // handed to the clock. While disabled, GetClock is not called, so a wrong side is not logged
    // either.
    CClockText* clock = m_enabled ? GetClock(side) : nullptr;
    if (!clock)
        return 0;
    clock->RunClock(value);
    return 1;
}

int CTwoClockText::ClockNotifyB(int side, uintptr_t value) {
    CClockText* clock = m_enabled ? GetClock(side) : nullptr;
    if (!clock)
        return 0;
    clock->HaltClock(value);
    return 1;
}

std::string FormatTurnText(int turn) {
    char text[32];
    // The number is padded to three places, so 7 and 12 give texts of equal length. A longer
    // number widens the text, and even the longest int fits the 32 bytes.
    std::snprintf(text, sizeof text, "Turn: %3d", turn);
    return text;
}

void SetTurnText(plat::Window& control, int turn) {
    control.SetWindowText(FormatTurnText(turn));
}

void ShowTurnCounter(CColorText& control, int turn) {
    if (const plat::Font* font = GetUIFont(kTurnFont))
        control.SetFont(*font);
    control.SetTextColor(GetX11Color(kX11Ivory));
    control.SetBackColor(GetX11Color(kX11Black));
    SetTurnText(control, turn);
    // Shown last, so the control does not appear with its former text or colours.
    control.ShowWindow(plat::SW_SHOW);
}
