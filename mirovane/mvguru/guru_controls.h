// Small window and drawing classes: a self-painted tooltip, an off-screen double buffer, a scoped
// off-screen DC, and a progress bar that paints its text in inverse colours over the bar.
#pragma once

#include <memory>
#include <string>

#include "mirovane/mvguru/attr.h"
#include "platform/ui/dc.h"
#include "platform/ui/window.h"

class CToolTipWnd : public plat::Window {
public:
    // A pop-up placed in the owner's client coordinates.
    bool Create(plat::Window* owner, const plat::Font* font);
    void SetText(const std::string& text) { m_text = text; }
    const std::string& GetText() const { return m_text; }
    // False for an empty text or a tip already shown.
    bool Show(CPoint point);
    // Hides the tip when the text or the point changed; false when nothing changed.
    bool Update(const std::string& text, CPoint point);
    void Hide();
    int DrawCount() const { return m_draws; }
    // The tip's rectangle in the owner's client coordinates (text extent + (7, 2)).
    CRect TipRect(CPoint point) const;

protected:
    void OnPaint(plat::DC& dc) override;

private:
    void Draw_(CPoint point);
    plat::Window* m_owner = nullptr;
    std::string m_text;
    plat::Font m_font;
    CPoint m_position;
    int m_draws = 0;
};

class CDoubleBuffer {
public:
    CDoubleBuffer();
    ~CDoubleBuffer();
    bool Create(plat::Window* window, CSize size);
    // The buffer's DC (a one-pixel DC until Create succeeded).
    plat::DC* GetDC() { return m_dc.get(); }
    bool BlitTo(plat::DC* target);

private:
    std::unique_ptr<plat::ImageDC> m_dc;
    bool m_created = false;
};

// The buffer's DC when there is a buffer, else the given DC.
plat::DC* PickBufferDC(CDoubleBuffer* buffer, plat::DC* dc);

// Covers the destination's clip box; drawing uses the destination's coordinates; copied back at the end.
class CMemDC {
public:
    explicit CMemDC(plat::DC& destination);
    ~CMemDC();
    plat::DC& Dc() { return *m_image; }

private:
    plat::DC& m_destination;
    CRect m_rect;
    std::unique_ptr<plat::ImageDC> m_image;
};

// Kinds: 0 none, 1 the text, 2 "%d%%", 3 the text with the position, 4 the text with the percentage.
struct SFormatData {
    int kind = 2;
    std::string text;
};

struct SColorsData {
    COLORREF text = plat::CLR_DEFAULT;
    COLORREF bar = plat::CLR_DEFAULT;
    COLORREF background = plat::CLR_DEFAULT;
};

constexpr plat::MsgId WM_TEXTPROGRESS_SETCOLOR = 1124;
constexpr plat::MsgId WM_TEXTPROGRESS_SETFORMAT = 1125;
constexpr plat::MsgId PBM_SETBARCOLOR = 0x0409;
constexpr plat::MsgId PBM_SETBKCOLOR = 0x2001;
constexpr uint32_t PBS_VERTICAL = 0x04;

class CTextProgressCtrl : public plat::Window {
public:
    CTextProgressCtrl();
    CTextProgressCtrl(const IAttr<SFormatData>& format, const IAttr<SColorsData>& colours);
    ~CTextProgressCtrl() override;

    void SetFormat(const IAttr<SFormatData>& format);
    void SetColors(const IAttr<SColorsData>& colours);
    void SetRange(int lower, int upper);
    std::pair<int, int> GetRange() const { return {m_lower, m_upper}; }
    int SetPos(int pos);
    int GetPos() const { return m_pos; }
    void SetStep(int step) { m_step = step; }
    int GetStep() const { return m_step; }
    int StepIt();
    double GetFraction() const;
    // The text that is shown.
    std::string DisplayText() const;
    bool SetFormatText(const std::string* text);
    void SetFormatKind(int kind);
    COLORREF SetTextColour(COLORREF colour);
    // which: 0 bar, 1 background.
    COLORREF SetTrackedColour(COLORREF colour, int which);
    // WM_GETTEXT: the format text, at most size - 1 characters and a zero; answers the characters copied.
    int GetFormatText(char* buffer, int size) const;
    const SColorsData& Colors() const { return *m_colours->Get(); }

    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    // What the control paints, into any DC (the window's paint uses it too).
    void PaintInto(plat::DC& dc, CRect client);

protected:
    void OnPaint(plat::DC& dc) override;
    bool OnEraseBkgnd(plat::DC&) override { return true; }

private:
    std::unique_ptr<IAttr<SFormatData>> m_format;
    std::unique_ptr<IAttr<SColorsData>> m_colours;
    int m_lower = 0, m_upper = 100, m_pos = 0, m_step = 10;
    COLORREF m_controlBar = plat::CLR_DEFAULT, m_controlBack = plat::CLR_DEFAULT;
};
