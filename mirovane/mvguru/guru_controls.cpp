#include "mirovane/mvguru/guru_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <QPainter>

bool CToolTipWnd::Create(plat::Window* owner, const plat::Font* font) {
    if (!owner)
        return false;
    m_owner = owner;
    if (font)
        m_font = *font;
    return plat::Window::Create(owner, CRect(0, 0, 0, 0), 0, plat::WS_POPUP | plat::WS_CHILD);
}

CRect CToolTipWnd::TipRect(CPoint point) const {
    plat::ImageDC probe(CSize(1, 1));
    if (m_font.IsCreated())
        probe.SelectFont(m_font);
    const CSize text = probe.GetTextExtent(m_text);
    return CRect(point, CSize(text.cx + 7, text.cy + 2));
}

bool CToolTipWnd::Show(CPoint point) {
    if (m_text.empty() || IsWindowVisible())
        return false;
    m_position = point;
    Draw_(point);
    return true;
}

bool CToolTipWnd::Update(const std::string& text, CPoint point) {
    if (text != m_text) {
        Hide();
        m_text = text;
    }
    if (point != m_position)
        Hide();
    if (IsWindowVisible())
        return false;
    return Show(point);
}

void CToolTipWnd::Hide() {
    ShowWindow(plat::SW_HIDE);
}

void CToolTipWnd::Draw_(CPoint point) {
    ++m_draws;
    CRect r = TipRect(point);
    if (m_owner)
        m_owner->ClientToScreen(r);
    SetWindowPos(nullptr, r.left + 1, r.top + 1, r.Width(), r.Height(),
                 plat::SWP_SHOWWINDOW | plat::SWP_NOACTIVATE);
    Invalidate(false);
}

void CToolTipWnd::OnPaint(plat::DC& dc) {
    const CRect r(CPoint(0, 0), TipRect(m_position).Size());
    dc.SetBrush(plat::GetSysColor(plat::COLOR_INFOBK));
    dc.SetPen(plat::PenStyle::Solid, 1, RGB(0, 0, 0));
    dc.Rectangle(r);
    if (m_font.IsCreated())
        dc.SelectFont(m_font);
    dc.SetBkMode(plat::TRANSPARENT);
    dc.SetTextColor(plat::GetSysColor(plat::COLOR_INFOTEXT));
    dc.TextOut(3, 1, m_text);
}

// ---------------------------------------------------------------------------------------------------

CDoubleBuffer::CDoubleBuffer() : m_dc(std::make_unique<plat::ImageDC>(CSize(1, 1))) {}
CDoubleBuffer::~CDoubleBuffer() = default;

bool CDoubleBuffer::Create(plat::Window* window, CSize size) {
    if (!window || !m_dc)
        return false;
    m_dc = std::make_unique<plat::ImageDC>(size);
    m_created = true;
    return true;
}

bool CDoubleBuffer::BlitTo(plat::DC* target) {
    if (!m_dc || !target || !m_created)
        return false;
    const CSize s = m_dc->Size();
    target->BitBlt(0, 0, s.cx, s.cy, *m_dc, 0, 0);
    return true;
}

plat::DC* PickBufferDC(CDoubleBuffer* buffer, plat::DC* dc) {
    return buffer ? buffer->GetDC() : dc;
}

CMemDC::CMemDC(plat::DC& destination) : m_destination(destination), m_rect(destination.GetClipBox()) {
    m_image = std::make_unique<plat::ImageDC>(m_rect.Size());
    // Callers draw in the destination's coordinates.
    m_image->Painter()->translate(-m_rect.left, -m_rect.top);
}

CMemDC::~CMemDC() {
    m_image->Painter()->resetTransform();
    m_destination.BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), *m_image, 0, 0);
}

// ---------------------------------------------------------------------------------------------------

CTextProgressCtrl::CTextProgressCtrl()
    : m_format(std::make_unique<TLocalAttr<SFormatData>>()),
      m_colours(std::make_unique<TLocalAttr<SColorsData>>()) {}

CTextProgressCtrl::CTextProgressCtrl(const IAttr<SFormatData>& format, const IAttr<SColorsData>& colours)
    : m_format(format.Clone()), m_colours(colours.Clone()) {}

CTextProgressCtrl::~CTextProgressCtrl() {
    DestroyWindow();
}

void CTextProgressCtrl::SetFormat(const IAttr<SFormatData>& format) {
    m_format = format.Clone();
    Invalidate(true);
}

void CTextProgressCtrl::SetColors(const IAttr<SColorsData>& colours) {
    m_colours = colours.Clone();
    Invalidate(true);
}

void CTextProgressCtrl::SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    Invalidate(true);
}

int CTextProgressCtrl::SetPos(int pos) {
    const int old = m_pos;
    m_pos = pos;
    Invalidate(true);
    return old;
}

int CTextProgressCtrl::StepIt() {
    const int old = m_pos;
    m_pos += m_step;
    // Past the end the common control starts again at the beginning.
    if (m_upper > m_lower && m_pos > m_upper)
        m_pos = m_lower + (m_pos - m_upper);
    Invalidate(true);
    return old;
}

double CTextProgressCtrl::GetFraction() const {
    if (m_upper == m_lower)
        return 0.0;
    return static_cast<double>(m_pos - m_lower) / (m_upper - m_lower);
}

std::string CTextProgressCtrl::DisplayText() const {
    const SFormatData& f = *m_format->Get();
    const int percent = static_cast<int>(GetFraction() * 100.0);
    char buffer[256] = {0};
    switch (f.kind) {
    case 0:
        return {};
    case 1:
        return f.text;
    case 2:
        std::snprintf(buffer, sizeof buffer, "%d%%", percent);
        return buffer;
    case 3:
    case 4: {
        // The format text takes one number: anything but one %d (or %i) and %% is shown as given.
        const int value = f.kind == 3 ? m_pos : percent;
        std::string out;
        bool used = false;
        for (size_t i = 0; i < f.text.size(); ++i) {
            if (f.text[i] == '%' && i + 1 < f.text.size()) {
                const char c = f.text[i + 1];
                if (c == '%') {
                    out += '%';
                    ++i;
                    continue;
                }
                if ((c == 'd' || c == 'i') && !used) {
                    out += std::to_string(value);
                    used = true;
                    ++i;
                    continue;
                }
            }
            out += f.text[i];
        }
        return out;
    }
    default:
        return {};
    }
}

bool CTextProgressCtrl::SetFormatText(const std::string* text) {
    if (!m_format->IsLocal())
        return false;
    SFormatData& f = *m_format->Get();
    if ((text && *text == f.text) || (!text && f.text.empty()))
        return false;
    f.text = text ? *text : std::string();
    Invalidate(true);
    return true;
}

void CTextProgressCtrl::SetFormatKind(int kind) {
    if (!m_format->IsLocal() || m_format->Get()->kind == kind)
        return;
    m_format->Get()->kind = kind;
    Invalidate(true);
}

COLORREF CTextProgressCtrl::SetTextColour(COLORREF colour) {
    if (!m_colours->IsLocal()) {
        Invalidate(true);
        return colour;
    }
    SColorsData& c = *m_colours->Get();
    if (c.text == colour)
        return colour;
    Invalidate(true);
    return std::exchange(c.text, colour);
}

COLORREF CTextProgressCtrl::SetTrackedColour(COLORREF colour, int which) {
    COLORREF& control = which == 0 ? m_controlBar : m_controlBack;
    if (!m_colours->IsLocal())
        return std::exchange(control, colour);
    COLORREF& stored = which == 0 ? m_colours->Get()->bar : m_colours->Get()->background;
    if (stored == colour)
        return colour;
    control = colour;
    Invalidate(true);
    return std::exchange(stored, colour);
}

int CTextProgressCtrl::GetFormatText(char* buffer, int size) const {
    const std::string& t = m_format->Get()->text;
    if (!buffer || size <= 0 || t.empty())
        return 0;
    const int n = std::min(static_cast<int>(t.size()), size - 1);
    std::memcpy(buffer, t.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

plat::LRESULT CTextProgressCtrl::HandleMessage(plat::MsgId msg, plat::WPARAM w, plat::LPARAM l) {
    switch (msg) {
    case WM_TEXTPROGRESS_SETCOLOR:
        return static_cast<plat::LRESULT>(SetTextColour(static_cast<COLORREF>(l)));
    case WM_TEXTPROGRESS_SETFORMAT:
        SetFormatKind(static_cast<int>(w));
        return 0;
    case PBM_SETBARCOLOR:
        return static_cast<plat::LRESULT>(SetTrackedColour(static_cast<COLORREF>(l), 0));
    case PBM_SETBKCOLOR:
        return static_cast<plat::LRESULT>(SetTrackedColour(static_cast<COLORREF>(l), 1));
    case 0x000C: { // WM_SETTEXT
        const char* text = reinterpret_cast<const char*>(l);
        const std::string s = text ? text : "";
        SetFormatText(text ? &s : nullptr);
        return 1;
    }
    case 0x000D: // WM_GETTEXT
        return GetFormatText(reinterpret_cast<char*>(l), static_cast<int>(w));
    default:
        return plat::Window::HandleMessage(msg, w, l);
    }
}

void CTextProgressCtrl::OnPaint(plat::DC& dc) {
    CMemDC mem(dc);
    PaintInto(mem.Dc(), GetClientRect());
}

void CTextProgressCtrl::PaintInto(plat::DC& dc, CRect client) {
    const SColorsData& c = *m_colours->Get();
    const COLORREF bar = c.bar == plat::CLR_DEFAULT ? plat::GetSysColor(plat::COLOR_HIGHLIGHT) : c.bar;
    const COLORREF back =
        c.background == plat::CLR_DEFAULT ? plat::GetSysColor(plat::COLOR_WINDOW) : c.background;
    const double f = GetFraction();
    const bool vertical = (GetStyle() & PBS_VERTICAL) != 0;
    CRect filled = client, empty = client;
    if (vertical) {
        const int split = client.bottom - static_cast<int>((client.bottom - client.top) * f);
        filled.top = split;
        empty.bottom = split;
    } else {
        const int split = client.left + static_cast<int>((client.right - client.left) * f);
        filled.right = split;
        empty.left = split;
    }
    dc.FillSolidRect(filled, bar);
    dc.FillSolidRect(empty, back);
    const std::string text = DisplayText();
    if (text.empty())
        return;
    plat::Font font = GetParent() ? GetParent()->GetFont() : GetFont();
    if (vertical) {
        plat::LogFont lf = font.IsCreated() ? font.GetLogFont() : plat::DefaultLogFont();
        lf.lfEscapement = lf.lfOrientation = 900;
        font.CreateFontIndirect(lf);
    }
    dc.SelectFont(font);
    dc.SetBkMode(plat::TRANSPARENT);
    CSize extent = dc.GetTextExtent(text);
    if (vertical)
        std::swap(extent.cx, extent.cy);
    const CPoint centre((client.left + client.right) / 2, (client.top + client.bottom) / 2);
    const CRect textRect(CPoint(centre.x - extent.cx / 2, centre.y - extent.cy / 2), extent);
    const CPoint origin = vertical ? CPoint(textRect.left, textRect.bottom) : textRect.TopLeft();
    const COLORREF overBar = c.text != plat::CLR_DEFAULT ? c.text : back;
    const COLORREF overBack = c.text != plat::CLR_DEFAULT ? c.text : bar;
    if (overBar == overBack) {
        dc.SetTextColor(overBar);
        dc.TextOut(origin.x, origin.y, text);
        return;
    }
    for (const auto& [part, colour] : {std::pair{filled, overBar}, std::pair{empty, overBack}}) {
        CRect hit;
        if (!hit.IntersectRect(part, textRect))
            continue;
        const int saved = dc.SaveDC();
        dc.IntersectClipRect(part);
        dc.SetTextColor(colour);
        dc.TextOut(origin.x, origin.y, text);
        dc.RestoreDC(saved);
    }
}
