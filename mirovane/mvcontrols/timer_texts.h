// Coloured list boxes and texts: owner-drawn list items with their own colours, a colour square and a
// spell; static texts in their own colours; texts that count seconds (mm:ss between a prefix and a suffix)
// on a window timer; the display of a game clock; and a dialog's count-down text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mirovane/mvgraphics/ui/window_tools.h"
#include "mirovane/mvlobby/challenge_clock.h"
#include "platform/ui/controls.h"

class CSpell;

class CColorListBox : public plat::ListBox {
public:
    // flags: 1 focus rectangle on the focused item, 2 inverted colours on the selected item, 4 focus
    // rectangle on the selected item.
    explicit CColorListBox(int flags = 0);
    int AddItem(const std::string& text, COLORREF textColour, COLORREF background, COLORREF swatch);
    int SetItemColors(int index, COLORREF textColour, COLORREF background, COLORREF swatch);
    std::pair<COLORREF, COLORREF> GetItemColors(int index) const;
    COLORREF GetItemSwatch(int index) const;
    const CSpell* GetItemSpell(int index) const;
    const CSpell* GetSelectedSpell() const;
    void SetItemSpell(int index, const CSpell* spell);
    void ResetItems();
    // Draws one item into a DC (what the owner drawing does).
    void DrawItem(plat::DC& dc, const plat::DrawItemInfo& info);
    // The list's background is the parent's: invalidates the parent's pixels under the list.
    virtual void RefreshBackground(bool erase);
    static constexpr int kItemHeight = 16;

protected:
    bool OnCreate() override;
    void OnVScroll(uint16_t code, int pos) override;
    void OnReflect(uint16_t code) override;

private:
    struct ItemData {
        COLORREF text, background, swatch;
        const CSpell* spell;
    };
    const ItemData* Data_(int index) const;
    int m_flags;
    std::vector<std::unique_ptr<ItemData>> m_data;
};

class CColorText : public plat::StaticText {
public:
    // Transparent, on white (when made opaque).
    explicit CColorText(COLORREF text = RGB(0, 0, 0));
    CColorText(COLORREF text, COLORREF background);
    void SetTextColor(COLORREF c);
    void SetBackColor(COLORREF c);
    void SetTransparent(bool on);
    COLORREF GetTextColor() const { return m_text; }
    COLORREF GetBackColor() const { return m_background; }
    bool IsTransparent() const { return m_transparent; }

private:
    void Apply_();
    bool m_transparent;
    COLORREF m_text;
    COLORREF m_background;
};

class CTimerText : public CColorText {
public:
    CTimerText();
    ~CTimerText() override;
    void SetTimerProc(plat::TimerProc proc) { m_proc = std::move(proc); }
    uint32_t GetPeriod() const { return m_period; }
    plat::TimerId GetTimerId() const { return m_timerId; }
    int GetValue() const { return m_value; }
    int GetStep() const { return m_step; }
    void SetPrefix(const std::string& s);
    void SetSuffix(const std::string& s);
    void SetValue(int seconds);
    // step 0: count down from a non-zero time, up from 0.
    void SetTime(int seconds, int step);
    void Setup(plat::TimerProc proc, COLORREF text, COLORREF background, const std::string& name);
    plat::TimerId Begin(plat::TimerId id, const std::string& prefix, const std::string& suffix, int seconds,
                        int step);
    // prefix + mm:ss + suffix (the value as unsigned, at least two digits each).
    void Render(bool erase);
    std::string RenderedText() const;
    void Tick();
    plat::TimerId Start(plat::TimerId id);
    // id 0: the running timer.
    bool Stop(plat::TimerId id);
    bool StopAndHide(plat::TimerId id);
    void ShowText();
    void HideText();
    bool IsZero() const { return m_value == 0; }

private:
    plat::TimerId m_timerId = 0;
    uint32_t m_period = 1000;
    plat::TimerProc m_proc;
    std::string m_prefix, m_suffix;
    int m_value = 0;
    int m_step = 1;
};

class CClockText : public CTimerText, public MV::IChallengeClock {
public:
    CClockText(IClockText* host, int side);
    ~CClockText() override;
    // Keeps a clone of the prototype, drives it and lets it reset the time shown.
    void SetClock(const MV::BChallengeClock& prototype);
    MV::BChallengeClock* GetClock() const { return m_clock.get(); }
    void StartClock(plat::TimerId id);
    void BeginTurn();
    void MarkOrders();
    void RunClock(plat::TimerId id);
    void HaltClock(plat::TimerId id);
    // A tick: non-zero when the time ran out (the local side with a clock answers the clock's expiry).
    int OnTimer();
    // The window's timer message keeps its name beside the tick.
    using CTimerText::OnTimer;

    void SetTime(int seconds, int step) override { CTimerText::SetTime(seconds, step); }
    void AddTime(int seconds) override { SetValue(GetValue() + seconds); }
    void Hide() override { HideText(); }
    void Show() override { ShowText(); }
    void Start(uintptr_t id) override;
    void Stop(uintptr_t id) override { CTimerText::Stop(id); }
    void RaiseWaitState(int level) override;
    void Expired() override;
    void ConfirmDelay() override;
    void ExpiredDraw() override;

private:
    IClockText* m_host;
    int m_side;
    std::unique_ptr<MV::BChallengeClock> m_clock;
};

// A dialog's count-down text driven through MV::ITimer.
class CHasTimerText : public MV::ITimer {
public:
    CHasTimerText();
    ~CHasTimerText() override;
    bool CreateTimerText(const CRect& rect, plat::Window* parent);
    CTimerText* GetTimerText() const { return m_text.get(); }
    void DestroyTimerText();
    uint32_t OnTimer(plat::MessageTarget* window) override;

private:
    std::unique_ptr<CTimerText> m_text;
};
