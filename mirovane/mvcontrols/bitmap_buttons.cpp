/*
 * Draws buttons from pictures in two separate families. CDIBButton paints pictures that it merely
 * points to, adding an edge and a border by its flags, while CBitmapButton loads and owns up to
 * four bitmaps and hands views of them to its base class. The check, enabled-look and text buttons
 * build on the second family, so a bitmap whose pixels change has to be handed to the base again
 * with SetPicture.
 */
#include "mirovane/mvcontrols/bitmap_buttons.h"

#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "pombrel/pbui/font_manager.h"
#include "pombrel/ptdata/registry.h"

CDIBButton::CDIBButton() = default;

CDIBButton::CDIBButton(plat::Window* parent, int id, CDIB* picture, uint32_t style, CPoint position,
                       CSize size, int flags, CDIB* pressed) {
    // The result is dropped here, so a caller who must know whether the window came up has to ask
    // the button itself.
    CreateButton(parent, id, picture, style, position, size, flags, pressed);
}

CDIBButton::~CDIBButton() {
    // The window goes while this is still a CDIBButton; once this destructor has ended, virtual
    // calls would reach the base class instead.
    DestroyWindow();
}

bool CDIBButton::Create(const SDIBButtonInit& init) {
    // The picture's size is taken when both coordinates are 0, so (0, 20) stays as it is. Without
    // a picture, (0, 0) stays too.
    CSize size = init.size;
    if (size.cx == 0 && size.cy == 0)
        size = init.picture ? init.picture->GetSize() : CSize(0, 0);
    m_picture = init.picture;
    m_pressed = nullptr;
    m_flags = kDIBButtonPressedLook;
    m_down = false;
    return plat::Window::Create(init.parent, CRect(init.position, size), init.id,
                                plat::WS_CHILD | plat::WS_VISIBLE | plat::BS_OWNERDRAW);
}

bool CDIBButton::CreateButton(plat::Window* parent, int id, CDIB* picture, uint32_t style, CPoint position,
                              CSize size, int flags, CDIB* pressed) {
    // The state is stored before the window is created, so that a paint during creation already
    // finds the picture and flags. The pictures stay the caller's and must live as long as the
    // button shows them.
    m_picture = picture;
    m_pressed = pressed;
    m_flags = flags;
    m_down = false;
    if (picture) {
        // The zero size is tested first: a 20x10 picture with size (0, 0) gives 20x10 even with
        // the grow flag, while any other size with that flag is replaced by 26x16. The 6 extra
        // pixels match what DrawInto takes off: 2 for the edge and 1 for the border on each side.
        if (size.cx == 0 && size.cy == 0)
            size = picture->GetSize();
        else if (flags & kDIBButtonGrow)
            size = picture->GetSize() + CSize(6, 6);
    }
    // Any other style is passed on exactly as given.
    if (style == 0xFFFFFFFFu)
        style = plat::WS_CHILD | plat::BS_OWNERDRAW;
    return plat::Window::Create(parent, CRect(position, size), id, style);
}

// Passing false lets a caller change several things and have them painted together later; true
// paints before the call returns.
void CDIBButton::Redraw_(bool redraw) {
    if (redraw) {
        Invalidate(true);
        UpdateWindow();
    }
}

void CDIBButton::SetDown(bool down, bool redraw) {
    m_down = down;
    Redraw_(redraw);
}

void CDIBButton::SetFlags(int flags, bool redraw) {
    m_flags = flags;
    Redraw_(redraw);
}

void CDIBButton::SetPicture(CDIB* picture, bool redraw) {
    // The window keeps its size when the picture changes; SizeToPicture adapts it.
    m_picture = picture;
    Redraw_(redraw);
}

void CDIBButton::SetPressedPicture(CDIB* picture, bool redraw) {
    m_pressed = picture;
    Redraw_(redraw);
}

bool CDIBButton::IsPressed(const plat::DrawItemInfo& info) const {
    // A button set down looks pressed whatever its flags are, while the system's selected state
    // counts only with kDIBButtonPressedLook.
    return m_down || ((m_flags & kDIBButtonPressedLook) && (info.state & plat::ODS_SELECTED));
}

void CDIBButton::SizeToPicture() {
    if (m_picture)
        SetSize(m_picture->GetSize());
}

void CDIBButton::SetSize(CSize size) {
    // The window rectangle is in screen coordinates but a child is moved in its parent's, so it is
    // converted first; otherwise the button would jump by the parent's position.
    CRect r = GetWindowRect();
    if (GetParent())
        GetParent()->ScreenToClient(r);
    MoveWindow(CRect(r.TopLeft(), size), false);
}

void CDIBButton::Place(CPoint position, CSize size) {
    // For a client area of 80x20, a size of (-1, 30) gives 80x30.
    const CSize current = GetClientRect().Size();
    MoveWindow(
        CRect(position, CSize(size.cx == -1 ? current.cx : size.cx, size.cy == -1 ? current.cy : size.cy)),
        false);
}

void CDIBButton::DrawItem(plat::DC& dc, const plat::DrawItemInfo& info) {
    // DrawInto writes the inner area back, so it works on a copy and the caller's info stays
    // unchanged.
    plat::DrawItemInfo copy = info;
    DrawInto(dc, copy);
}

void CDIBButton::DrawInto(plat::DC& dc, plat::DrawItemInfo& info) {
    CRect r = GetClientRect();
    const bool pressed = IsPressed(info);
    if (m_flags & kDIBButton3D) {
        const COLORREF light = plat::GetSysColor(plat::COLOR_BTNHIGHLIGHT);
        const COLORREF shadow = plat::GetSysColor(plat::COLOR_BTNSHADOW);
        // Deflating first keeps the lines inside the window: in a client area 20 wide, left is 1
        // and right is 19, the last column. The second pair of lines starts where the first pair
        // ended, so the order of the calls matters. Swapping light and shadow makes the button
        // look sunken.
        r.DeflateRect(1, 1);
        dc.SetPen(plat::PenStyle::Solid, 1, pressed ? shadow : light);
        dc.MoveTo(r.right, r.top);
        dc.LineTo(r.left, r.top);
        dc.LineTo(r.left, r.bottom);
        dc.SetPen(plat::PenStyle::Solid, 1, pressed ? light : shadow);
        dc.LineTo(r.right, r.bottom);
        dc.LineTo(r.right, r.top);
        r.DeflateRect(1, 1);
    }
    if (m_flags & kDIBButtonBorder) {
        dc.FillSolidRect(CRect(r.left, r.top, r.right, r.top + 1), RGB(0, 0, 0));
        dc.FillSolidRect(CRect(r.left, r.top, r.left + 1, r.bottom), RGB(0, 0, 0));
        dc.FillSolidRect(CRect(r.left, r.bottom - 1, r.right, r.bottom), RGB(0, 0, 0));
        dc.FillSolidRect(CRect(r.right - 1, r.top, r.right, r.bottom), RGB(0, 0, 0));
        r.DeflateRect(1, 1);
    }
    // A pressed button without a pressed picture keeps showing its normal one.
    const CDIB* picture = (m_pressed && pressed) ? m_pressed : m_picture;
    if (picture) {
        if (IsCentred())
            DrawDIBCentered(picture, dc, r);
        else
            DrawDIB(picture, dc, r.TopLeft());
    }
    // With both edge and border, a client area 20 wide comes back as 3..17.
    info.rect = r;
}

// ---------------------------------------------------------------------------------------------------

int CBitmapButton::LoadBitmaps(const std::string& stem, bool sizeToContent) {
    // The order is also the index into m_bitmaps and is cast to Picture below, so the letters must
    // stay in step with that enumeration.
    static const char letters[] = {'U', 'D', 'F', 'X'};
    // The old set goes first, so a failed load leaves no bitmaps of an earlier stem behind.
    for (auto& b : m_bitmaps)
        b.reset();
    int loaded = 0;
    for (int i = 0; i < 4; ++i) {
        const std::string path =
            FindGameFile(MV::kGDirBitmaps, "buttons\\" + stem + letters[i] + ".bmp", "", 1);
        if (path.empty()) {
            if (i == 0)
                return 0; // the loader needs the up picture
            continue;
        }
        auto dib = std::make_unique<CDIB>();
        if (!dib->Load(path)) {
            if (i == 0)
                return 0;
            continue;
        }
        m_bitmaps[i] = std::move(dib);
        SetPicture(static_cast<Picture>(i), ViewOf(*m_bitmaps[i]));
        ++loaded;
    }
    if (loaded > 0 && sizeToContent)
        SizeToBitmaps();
    return loaded;
}

CDIB* CBitmapButton::GetBitmap(int which) const {
    return which >= 0 && which < 4 ? m_bitmaps[which].get() : nullptr;
}

int CBitmapButton::CountBitmaps() const {
    int n = 0;
    for (const auto& b : m_bitmaps)
        n += b ? 1 : 0;
    return n;
}

// Width and height are maximised separately: bitmaps of 20x10 and 16x14 give 20x14. With no
// bitmaps the window shrinks to nothing, which is why LoadBitmaps calls this only after a
// successful load.
CSize CBitmapButton::SizeToBitmaps() {
    CSize size(0, 0);
    for (const auto& b : m_bitmaps) {
        if (b) {
            size.cx = std::max(size.cx, b->Width());
            size.cy = std::max(size.cy, b->Height());
        }
    }
    CRect r = GetWindowRect();
    if (GetParent())
        GetParent()->ScreenToClient(r);
    MoveWindow(CRect(r.TopLeft(), size), true);
    return size;
}

bool AutoLoadBitmapButton(CBitmapButton& button, int id, plat::Window* parent) {
    if (button.IsCreated())
        return true;
    plat::Window* control = parent ? parent->GetDlgItem(id) : nullptr;
    if (!control || control == &button || !control->IsCreated())
        return false;
    // Rectangle, caption and style have to be read before the control's window is destroyed,
    // because the new button is made from them.
    CRect r = control->GetWindowRect();
    parent->ScreenToClient(r);
    const std::string caption = control->GetWindowText();
    const uint32_t style = control->GetStyle();
    control->DestroyWindow();
    control->SetDlgCtrlID(0);
    if (!button.Create(parent, r, id, style | plat::BS_OWNERDRAW, caption))
        return false;
    // By now the button has taken the control's place, so a false from here does not mean that the
    // old control is still there.
    return button.LoadBitmaps(caption, true) > 0;
}

void CBmpCheckButton::SetCheck(bool on) {
    SetChecked(on);
}

bool CBmpCheckButton::Toggle() {
    // The call is virtual, so for a CRegCheckButton it runs the override that also stores the
    // option.
    SetCheck(!IsChecked());
    return IsChecked();
}

CRegCheckButton::CRegCheckButton(const std::string& optionName, bool def) : m_option(optionName) {
    // The qualified call sets the state without the override, so reading the option, or falling
    // back to the default, does not write it.
    CBmpCheckButton::SetCheck(IsOptionsOptionSet(optionName, def ? 1 : 0));
}

void CRegCheckButton::SetCheck(bool on) {
    CBmpCheckButton::SetCheck(on);
    SetOptionsOptionFlag(m_option, on);
}

bool CRegCheckButton::Toggle() {
    const bool on = CBmpCheckButton::Toggle();
    SetOptionsOptionFlag(m_option, on);
    return on;
}

// Does nothing by itself; a derived class paints here on top of the finished picture.
void CBmpEnaButton::DrawOverlay(plat::DC&) {}

void CBmpEnaButton::SetEnabledLook(bool on) {
    m_enabledLook = on;
    Invalidate(true);
}

// Input and look are independent: Enable(true, false) gives a button that takes clicks but looks
// disabled.
void CBmpEnaButton::Enable(bool enableWindow, bool enabledLook) {
    EnableWindow(enableWindow);
    SetEnabledLook(enabledLook);
}

void CBmpEnaButton::DrawItem(plat::DC& dc, const plat::DrawItemInfo& info) {
    plat::DrawItemInfo look = info;
    // The disabled bit is forced one way or the other, so the window's real state never reaches
    // the drawing. A new button looks disabled until its look is switched on.
    if (m_enabledLook)
        look.state &= ~plat::ODS_DISABLED;
    else
        look.state |= plat::ODS_DISABLED;
    CBitmapButton::DrawItem(dc, look);
    DrawOverlay(dc);
}

void CBmpEnaButton::DrawLabel(plat::DC* dc, const std::string& text, const plat::Font* font, COLORREF colour,
                              const CRect& rect) {
    if (!dc)
        return;
    // Saving and restoring gives the caller back its font, colour and background mode. With a null
    // font the one already selected is used.
    const int saved = dc->SaveDC();
    dc->SetBkMode(plat::TRANSPARENT);
    dc->SetTextColor(colour);
    if (font)
        dc->SelectFont(*font);
    CRect r = rect;
    dc->DrawText(text, r, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    dc->RestoreDC(saved);
}

int CBmpTextButton::DrawTextOnBitmaps(const std::string& text, COLORREF colour, const plat::Font* font) {
    if (colour == plat::CLR_NONE)
        colour = RGB(0, 0, 0);
    if (!font)
        font = PBUI::GetFontAt(4);
    const plat::Font fallback;
    int written = 0;
    for (int i = 0; i < 4; ++i) {
        CDIB* b = m_bitmaps[i].get();
        if (!b)
            continue;
        // The caption becomes part of the pixels, so a second call draws over the first text;
        // loading the bitmaps again gives clean ones.
        DrawTextBoxOnDIB(b, CPoint(0, 0), text, font ? *font : fallback, colour,
                         plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE, b->GetSize());
        SetPicture(static_cast<Picture>(i), ViewOf(*b));
        ++written;
    }
    return written;
}
