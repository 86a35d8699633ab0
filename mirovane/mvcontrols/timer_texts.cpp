/*
 * Draws a list box with colours per row and runs texts that count seconds up or down. A timer text
 * gets its value, step and timer procedure first; Start then arms the timer, and Tick moves the
 * value, redraws it and stops the timer when it reaches zero. CClockText sits between a cloned
 * challenge clock and a host: calls from outside go to the clock, while wait states, expiry and
 * sounds go to the host. CHasTimerText owns one timer text and answers from its OnTimer how long
 * the next wait is.
 */
#include "mirovane/mvcontrols/timer_texts.h"

#include <QAbstractScrollArea>
#include <QPalette>

#include <algorithm>
#include <cstdio>

#include "mirovane/mvdata/log_sentries.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptlog/logstream.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

COLORREF Invert(COLORREF c) {
    // The mask flips the three colour bytes, so RGB(200, 200, 200) becomes RGB(55, 55, 55).
    // CLR_NONE means no colour and has to pass through unchanged to be recognised later.
    return c == plat::CLR_NONE ? c : (c ^ 0x00FFFFFF);
}

// The timer reports: logged at level 2 and shown with an exclamation mark.
void Squawk(const char* name, const char* text) {
    MV::SSquawktLogSentry s(kLogFailure, name, plat::MB_ICONEXCLAMATION);
    s << text;
}

} // namespace

// The flags are bits that DrawItem reads: 1 frames the row with the focus, 2 inverts the colours
// of a selected row, 4 frames a selected row.
CColorListBox::CColorListBox(int flags) : m_flags(flags) {}

bool CColorListBox::OnCreate() {
    SetOwnerDraw(kItemHeight, [this](plat::DC& dc, const plat::DrawItemInfo& info) { DrawItem(dc, info); });
    // Transparent background mode and the hollow brush: the parent shows wherever an item paints nothing.
    if (auto* list = qobject_cast<QAbstractScrollArea*>(Widget())) {
        QPalette pal = list->palette();
        pal.setColor(QPalette::Base, Qt::transparent);
        list->setPalette(pal);
        list->viewport()->setAutoFillBackground(false);
    }
    return true;
}

void CColorListBox::RefreshBackground(bool erase) {
    // Rows without a background let the parent show through, so the area under the window has to
    // be repainted as well when rows scroll or the selection moves.
    InvalidateUnderWindow(this, erase);
}

void CColorListBox::OnVScroll(uint16_t code, int pos) {
    plat::ListBox::OnVScroll(code, pos);
    RefreshBackground(true);
}

void CColorListBox::OnReflect(uint16_t code) {
    if (code == plat::LBN_SELCHANGE)
        RefreshBackground(true);
}

int CColorListBox::AddItem(const std::string& text, COLORREF textColour, COLORREF background,
                           COLORREF swatch) {
    const int index = AddString(text);
    if (index < 0)
        return index;
    // m_data is matched to the rows by index alone. Rows that got no data of their own leave null
    // entries in the gap, which Data_ answers as null and the getters turn into defaults.
    if (static_cast<int>(m_data.size()) <= index)
        m_data.resize(static_cast<size_t>(index) + 1);
    m_data[static_cast<size_t>(index)] =
        std::make_unique<ItemData>(ItemData{textColour, background, swatch, nullptr});
    return index;
}

const CColorListBox::ItemData* CColorListBox::Data_(int index) const {
    return index >= 0 && index < static_cast<int>(m_data.size()) ? m_data[static_cast<size_t>(index)].get()
                                                                 : nullptr;
}

int CColorListBox::SetItemColors(int index, COLORREF textColour, COLORREF background, COLORREF swatch) {
    if (!Data_(index))
        return -1;
    ItemData& d = *m_data[static_cast<size_t>(index)];
    d.text = textColour;
    d.background = background;
    d.swatch = swatch;
    return index;
}

std::pair<COLORREF, COLORREF> CColorListBox::GetItemColors(int index) const {
    const ItemData* d = Data_(index);
    return d ? std::make_pair(d->text, d->background) : std::make_pair(kBlack, plat::CLR_NONE);
}

COLORREF CColorListBox::GetItemSwatch(int index) const {
    const ItemData* d = Data_(index);
    return d ? d->swatch : plat::CLR_NONE;
}

const CSpell* CColorListBox::GetItemSpell(int index) const {
    const ItemData* d = Data_(index);
    return d ? d->spell : nullptr;
}

const CSpell* CColorListBox::GetSelectedSpell() const {
    return GetItemSpell(GetCurSel());
}

void CColorListBox::SetItemSpell(int index, const CSpell* spell) {
    if (index < 0 || index >= GetCount())
        return;
    if (static_cast<int>(m_data.size()) <= index)
        m_data.resize(static_cast<size_t>(index) + 1);
    // Taken after the resize, which can move the vector's elements and would leave an earlier
    // reference dangling.
    auto& d = m_data[static_cast<size_t>(index)];
    if (!d)
        d = std::make_unique<ItemData>(ItemData{kBlack, plat::CLR_NONE, plat::CLR_NONE, nullptr});
    d->spell = spell;
}

void CColorListBox::ResetItems() {
    // Rows and data are cleared together; otherwise a new row could pick up the colours or spell
    // left at its index.
    ResetContent();
    m_data.clear();
}

void CColorListBox::DrawItem(plat::DC& dc, const plat::DrawItemInfo& info) {
    CRect r = info.rect;
    const COLORREF swatch = GetItemSwatch(info.itemId);
    if (swatch != plat::CLR_NONE) {
        // The swatch is a square cut from the left of the row: in a row 100 wide and 16 high, s is
        // 16, the deflated square is 8 by 8, and the text starts 16 to the right.
        const int s = std::min(r.Width(), r.Height());
        CRect square(r.TopLeft(), CSize(s, s));
        square.DeflateRect(4, 4);
        dc.FillSolidRect(square, swatch);
        dc.FrameRect(square, kBlack);
        r.left += s;
    }
    const bool selected = (info.state & plat::ODS_SELECTED) != 0;
    if (info.itemId != -1) {
        auto [text, background] = GetItemColors(info.itemId);
        if ((m_flags & 2) && selected) {
            text = Invert(text);
            background = Invert(background);
        }
        if (background == plat::CLR_NONE) {
            dc.SetBkMode(plat::TRANSPARENT);
        } else {
            dc.SetBkMode(plat::OPAQUE);
            dc.SetBkColor(background);
            // The empty string draws no letters; the opaque option fills the rest of the row with
            // the background, beyond the width of the text.
            dc.ExtTextOut(r.left, r.top, plat::ETO_OPAQUE, &r, std::string());
        }
        dc.SetTextColor(text);
        dc.TextOut(r.left, r.top, GetText(info.itemId));
    }
    if ((m_flags & 1) && (info.state & plat::ODS_FOCUS))
        dc.DrawFocusRect(r);
    if ((m_flags & 4) && selected)
        dc.DrawFocusRect(r);
}

// ---------------------------------------------------------------------------------------------------

CColorText::CColorText(COLORREF text) : m_transparent(true), m_text(text), m_background(kWhite) {
    Apply_();
}

CColorText::CColorText(COLORREF text, COLORREF background)
    : m_transparent(false), m_text(text), m_background(background) {
    Apply_();
}

void CColorText::SetTextColor(COLORREF c) {
    m_text = c;
    Apply_();
}

void CColorText::SetBackColor(COLORREF c) {
    m_background = c;
    Apply_();
}

void CColorText::SetTransparent(bool on) {
    m_transparent = on;
    Apply_();
}

void CColorText::Apply_() {
    // The background colour is kept while transparent and only withheld here, so switching
    // transparency off brings back the last one set.
    SetColors(m_text, m_transparent ? plat::CLR_NONE : m_background);
}

CTimerText::CTimerText() : CColorText(kBlack) {}

CTimerText::~CTimerText() {
    // The timer is killed while the window it was set on still exists. m_timerId is non-zero only
    // between Start and Stop.
    if (m_timerId && IsCreated())
        KillTimer(m_timerId);
    DestroyWindow();
}

void CTimerText::SetPrefix(const std::string& s) {
    m_prefix = s;
    Render(false);
}

void CTimerText::SetSuffix(const std::string& s) {
    m_suffix = s;
    Render(false);
}

void CTimerText::SetValue(int seconds) {
    m_value = seconds;
    Render(false);
}

void CTimerText::SetTime(int seconds, int step) {
    // A step of 0 lets the starting value choose the direction: 90 seconds count down by 1, while
    // 0 seconds count up by 1.
    m_step = step != 0 ? step : (seconds != 0 ? -1 : +1);
    SetValue(seconds);
}

void CTimerText::Setup(plat::TimerProc proc, COLORREF text, COLORREF background, const std::string& name) {
    SetTransparent(false);
    SetTextColor(text);
    SetBackColor(background);
    m_proc = std::move(proc);
    SetSuffix(" " + name);
    Render(true);
    ShowText();
}

plat::TimerId CTimerText::Begin(plat::TimerId id, const std::string& prefix, const std::string& suffix,
                                int seconds, int step) {
    SetPrefix(prefix);
    SetSuffix(suffix);
    SetTime(seconds, step);
    ShowText();
    return Start(id);
}

std::string CTimerText::RenderedText() const {
    // Minutes are not carried into hours: 125 gives "02:05" and 3725 gives "62:05".
    const unsigned v = static_cast<unsigned>(m_value);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%02u:%02u", v / 60, v % 60);
    return m_prefix + digits + m_suffix;
}

void CTimerText::Render(bool erase) {
    SetWindowText(RenderedText());
    Invalidate(erase);
}

void CTimerText::Tick() {
    // A downward step that would reach or pass zero ends at exactly zero: from 5 with step -2 the
    // values are 3, 1, 0. The test for zero below relies on this.
    if (m_step >= 0 || -m_step < m_value)
        m_value += m_step;
    else
        m_value = 0;
    Render(false);
    if (m_value == 0)
        Stop(0);
}

plat::TimerId CTimerText::Start(plat::TimerId id) {
    Log(kLogMilestone) << "CTT: starting " << id << " [" << m_prefix << "] " << m_value << " " << m_step
                       << " [" << m_suffix << "]" << std::endl;
    if (!IsCreated()) {
        Squawk("Start", "CTT: No HWND!");
        return 0;
    }
    if (!m_proc) {
        Squawk("Start", "CTT: Null timer proc!");
        return 0;
    }
    // A second start is refused and leaves the running timer and its id untouched, so a restart
    // needs Stop first.
    if (m_timerId != 0) {
        Squawk("Start", "CTT: Timer already running!");
        return 0;
    }
    m_timerId = id;
    return SetTimer(id, m_period, m_proc);
}

bool CTimerText::Stop(plat::TimerId id) {
    // An id of 0 stands for the timer now running. Any other id has to match it, or the timer
    // keeps running and the answer is false.
    if (id == 0)
        id = m_timerId;
    Log(kLogMilestone) << "CTT: stopping  " << id << std::endl;
    if (!IsCreated()) {
        Squawk("Stop", "CTT: No HWND!");
        return false;
    }
    if (m_timerId == 0) {
        Log(kLogMilestone) << "CTT: Timer wasn't running!" << std::endl;
        return false;
    }
    if (id != m_timerId) {
        Squawk("Stop", "CTT: Wrong timer id!");
        return false;
    }
    m_timerId = 0;
    return KillTimer(id);
}

bool CTimerText::StopAndHide(plat::TimerId id) {
    // The text is hidden even if Stop then refuses; the answer tells only about the timer.
    HideText();
    return Stop(id);
}

void CTimerText::ShowText() {
    if (IsCreated() && !IsWindowVisible()) {
        // Drawn before it is shown, so that no outdated time appears.
        Render(false);
        ShowWindow(plat::SW_SHOW);
    }
}

void CTimerText::HideText() {
    if (IsCreated() && IsWindowVisible())
        ShowWindow(plat::SW_HIDE);
}

// ---------------------------------------------------------------------------------------------------

CClockText::CClockText(IClockText* host, int side) : m_host(host), m_side(side) {}

CClockText::~CClockText() = default;

void CClockText::SetClock(const MV::BChallengeClock& prototype) {
    // The clone gives this text a clock of its own, and the display is attached before Reset runs.
    // Until this call the clock methods below do nothing.
    m_clock = prototype.Clone();
    m_clock->SetDisplay(this);
    m_clock->Reset();
}

void CClockText::StartClock(plat::TimerId id) {
    if (m_clock)
        m_clock->NotifyStart(id);
}

void CClockText::BeginTurn() {
    if (m_clock)
        m_clock->NotifyTurnBegin();
}

void CClockText::MarkOrders() {
    if (m_clock)
        m_clock->NotifyOrders(GetTimerId());
}

void CClockText::RunClock(plat::TimerId id) {
    if (m_clock)
        m_clock->Run(id);
}

void CClockText::HaltClock(plat::TimerId id) {
    if (m_clock)
        m_clock->Halt(id);
}

int CClockText::OnTimer() {
    // Tick clears the timer id when it reaches zero, so a late timer message stops here and the
    // clock is not told of the same expiry twice. The answer is 1 only for the tick that reached
    // zero.
    if (GetTimerId() == 0)
        return 0;
    Tick();
    if (GetValue() != 0)
        return 0;
    if (m_side == 1 && m_clock) {
        m_clock->OnExpired();
        return 1;
    }
    return 1;
}

void CClockText::Start(uintptr_t id) {
    if (m_host)
        m_host->PlayTickSound();
    // The qualified name is needed: a plain Start(id) would call this method again.
    CTimerText::Start(id);
}

void CClockText::RaiseWaitState(int level) {
    // The host may be null, in which case what the clock reports is dropped.
    if (m_host)
        m_host->RaiseWaitState(level);
}

void CClockText::Expired() {
    if (m_host)
        m_host->ClockExpired();
}

void CClockText::ConfirmDelay() {
    if (m_host)
        m_host->ConfirmDelay();
}

void CClockText::ExpiredDraw() {
    if (m_host)
        m_host->ClockExpired2();
}

// ---------------------------------------------------------------------------------------------------

CHasTimerText::CHasTimerText() : m_text(std::make_unique<CTimerText>()) {}

CHasTimerText::~CHasTimerText() {
    DestroyTimerText();
}

bool CHasTimerText::CreateTimerText(const CRect& rect, plat::Window* parent) {
    if (!m_text)
        m_text = std::make_unique<CTimerText>();
    // A text that already has its window is kept as it is, and the new rectangle and parent are
    // ignored.
    if (m_text->IsCreated())
        return true;
    if (!m_text->Create(parent, rect, 0xFFFF, plat::WS_CHILD | plat::WS_VISIBLE))
        return false;
    m_text->SetTextColor(kWhite);
    m_text->SetBackColor(kBlack);
    m_text->SetTransparent(false);
    // Start refuses to run without a timer procedure, so it is set here along with the colours.
    m_text->SetTimerProc(RearmTimerProc);
    return true;
}

void CHasTimerText::DestroyTimerText() {
    if (!m_text)
        return;
    // Stopped and hidden while the object still exists; its destructor then takes down the window.
    if (m_text->GetTimerId() != 0)
        m_text->StopAndHide(0);
    m_text.reset();
}

uint32_t CHasTimerText::OnTimer(plat::MessageTarget*) {
    if (!m_text)
        return 0;
    m_text->Tick();
    if (m_text->GetValue() == 0) {
        // Tick has already stopped the timer at zero, so this call mainly hides the text. The 0
        // answered here, as for a text already destroyed, means no further wait; otherwise the
        // period is answered.
        m_text->StopAndHide(0);
        return 0;
    }
    return m_text->GetPeriod();
}
