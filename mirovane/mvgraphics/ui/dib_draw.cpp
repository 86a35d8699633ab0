/*
 * Puts CDIB pictures on a plat::DC and renders text back into pictures. Drawing goes through the
 * stretch call, which wraps the picture's memory in a view and hands it to the DC. Text takes the
 * opposite path: CTextDC draws into an image DC of its own, Commit loads those pixels into a CDIB,
 * and TextOnto blits them onto the destination with the background colour as key. CTextDC needs
 * its size set before SetBitmap, and its output calls do nothing until SetBitmap succeeds. The
 * rest measures windows and text, mostly on throwaway 1 x 1 image DCs.
 */
#include "mirovane/mvgraphics/ui/dib_draw.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "mirovane/mvblit/blit.h"
#include "mirovane/mvdata/log_sentries.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/filedib.h"
#include "platform/core/machine.h"
#include "platform/loop/presenter.h"
#include "platform/ui/window.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptinfoservice/web_links.h"
#include "pombrel/ptlog/logstream.h"

// The view borrows the picture's pixel and palette memory, so it must not outlive the CDIB or be
// kept across a change to it.
plat::DibView ViewOf(const CDIB& dib) {
    plat::DibView v;
    const BITMAPINFOHEADER* info = dib.GetInfo();
    if (!info || info->biCompression != BI_RGB || !dib.GetBits())
        return v;
    v.width = info->biWidth;
    // A negative biHeight marks a top-down bitmap, so the height is passed on as a magnitude and
    // the sign becomes the bottomUp flag.
    v.height = std::abs(info->biHeight);
    v.bitCount = info->biBitCount;
    v.bottomUp = info->biHeight > 0;
    v.bits = dib.GetBits();
    v.stride = DibRowSize(info->biWidth, info->biBitCount);
    // The DC takes palette entries as 0x00RRGGBB: a colour-table entry read as a little-endian word.
    v.palette = info->biClrUsed ? reinterpret_cast<const uint32_t*>(dib.GetColorTable()) : nullptr;
    v.paletteSize = static_cast<int>(std::min<uint32_t>(info->biClrUsed, 256));
    // The dimensions come from the header, so they are checked against the bytes actually held. A
    // picture whose rows would run past its buffer gives an empty view.
    if (static_cast<size_t>(v.stride) * v.height > dib.BitsCapacity())
        return plat::DibView{};
    return v;
}

int CDIB::StretchDraw(plat::DC& dc, CSize destSize, CPoint destPoint, CSize sourceSize, CPoint sourcePoint,
                      uint32_t) const {
    if (IsEmpty())
        return 0;
    // A zero source size stands for the whole picture.
    if (sourceSize.cx == 0 && sourceSize.cy == 0)
        sourceSize = GetSize();
    return dc.StretchDIBits(destPoint.x, destPoint.y, destSize.cx, destSize.cy, sourcePoint.x, sourcePoint.y,
                            sourceSize.cx, sourceSize.cy, ViewOf(*this));
}

int CDIB::Draw(plat::DC& dc, CPoint destPoint, CSize limit, CPoint sourcePoint, uint32_t rasterOp) const {
    if (IsEmpty())
        return 0;
    if (limit.cx == 0 && limit.cy == 0)
        return StretchDraw(dc, GetSize(), destPoint, GetSize(), sourcePoint, rasterOp);
    // Each coordinate: the smaller of the picture and |limit|, with the limit's sign.
    const CSize size(std::min(Width(), std::abs(limit.cx)) * (limit.cx < 0 ? -1 : 1),
                     std::min(std::abs(Height()), std::abs(limit.cy)) * (limit.cy < 0 ? -1 : 1));
    // The same size serves as source and destination, so a limit crops without scaling: a 100 x 80
    // picture with limit (60, 200) draws 60 x 80 pixels.
    return StretchDraw(dc, size, destPoint, size, sourcePoint, rasterOp);
}

int DrawDIB(const CDIB* dib, plat::DC& dc, CPoint point) {
    return dib ? dib->Draw(dc, point, CSize(0, 0), CPoint(0, 0)) : 0;
}

int StretchDrawDIB(const CDIB* dib, plat::DC& dc, CSize destSize, CPoint destPoint) {
    return dib ? dib->StretchDraw(dc, destSize, destPoint, CSize(0, 0), CPoint(0, 0)) : 0;
}

int DrawDIBCentered(const CDIB* dib, plat::DC& dc, const CRect& rect) {
    if (!dib)
        return 0;
    // For a 200 x 50 picture in a 100 x 100 rectangle the offsets start as (-50, 25). The negative
    // one becomes 0 and the width shrinks to 100, while the height stays 50 and is centred 25
    // down.
    CSize size = dib->GetSize();
    CSize offset((rect.Width() - size.cx) / 2, (rect.Height() - size.cy) / 2);
    if (offset.cx < 0) {
        offset.cx = 0;
        size.cx = rect.Width();
    }
    if (offset.cy < 0) {
        offset.cy = 0;
        size.cy = rect.Height();
    }
    return StretchDrawDIB(dib, dc, size, CPoint(rect.left + offset.cx, rect.top + offset.cy));
}

void CFileDIB::Draw(plat::DC& dc) const {
    if (m_dib)
        m_dib->Draw(dc, m_position, CSize(0, 0), CPoint(0, 0));
}

void CFileDIB::FitWindow(plat::Window* window) const {
    if (!window)
        return;
    // The window rectangle is in screen coordinates but a child is moved in its parent's client
    // coordinates, hence the conversion. The top left corner stays put and only the size changes.
    CRect r = window->GetWindowRect();
    if (window->GetParent())
        window->GetParent()->ScreenToClient(r);
    window->MoveWindow(CRect(r.TopLeft(), m_size), true);
}

// ---------------------------------------------------------------------------------------------------

namespace MVUI {

CTextDC::CTextDC() : CTextDC(RGB(255, 255, 255), RGB(0, 0, 0)) {}

CTextDC::CTextDC(COLORREF text, COLORREF background) {
    // The text colour is settled first because the default background depends on it.
    m_text = text == plat::CLR_NONE ? RGB(255, 255, 255) : text;
    if (background == plat::CLR_NONE)
        background = m_text == RGB(0, 0, 0) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    m_background = background;
}

CTextDC::~CTextDC() {
    Commit();
}

// Keeps its own copy of the font with the quality overridden. A choice made before SetBitmap is
// remembered in m_font and applied when the DC is created.
void CTextDC::SelectFont(const plat::Font& font) {
    plat::LogFont lf = font.IsCreated() ? font.GetLogFont() : plat::DefaultLogFont();
    lf.lfQuality = plat::NONANTIALIASED_QUALITY;
    m_font.CreateFontIndirect(lf);
    if (m_dc)
        m_dc->SelectFont(m_font);
}

void CTextDC::FitText(const plat::Font& font, const std::string& text) {
    SelectFont(font);
    // Measuring needs only a DC with the font selected, and m_dc usually does not exist yet. The
    // new size takes effect at the next SetBitmap.
    plat::ImageDC probe(CSize(1, 1));
    probe.SelectFont(m_font);
    SetSize(probe.GetTextExtent(text));
}

bool CTextDC::SetBitmap(CDIB* bitmap) {
    if (!bitmap || m_size.cx <= 0 || m_size.cy <= 0)
        return false;
    // Pixels drawn for an earlier picture are delivered before its DC is replaced. The new pointer
    // is not owned, and the picture must stay alive until Commit or the destructor has run.
    Commit();
    m_bitmap = bitmap;
    m_dc = std::make_unique<plat::ImageDC>(m_size, m_background);
    if (!bitmap->IsEmpty()) {
        // An existing picture keeps its pixels.
        m_dc->StretchDIBits(0, 0, m_size.cx, m_size.cy, 0, 0, m_size.cx, m_size.cy, ViewOf(*bitmap));
    }
    if (!m_font.IsCreated())
        SelectFont(plat::Font());
    m_dc->SelectFont(m_font);
    m_dc->SetTextColor(m_text);
    m_dc->SetBkColor(m_background);
    m_dc->SetBkMode(plat::TRANSPARENT);
    return true;
}

void CTextDC::TextOut(CPoint at, const std::string& text) {
    if (m_dc)
        m_dc->TextOut(at.x, at.y, text);
}

int CTextDC::DrawText(const std::string& text, CRect rect, uint32_t format) {
    return m_dc ? m_dc->DrawText(text, rect, format) : 0;
}

// Dropping both the DC and the pointer makes a second call harmless, so the destructor does
// nothing after an explicit Commit.
void CTextDC::Commit() {
    if (!m_dc || !m_bitmap)
        return;
    m_bitmap->LoadFromBitmap(m_dc.get());
    m_dc.reset();
    m_bitmap = nullptr;
}

} // namespace MVUI

namespace {

CSize TextOnto(CDIB* destination, CPoint point, const std::string& text, const plat::Font& font,
               COLORREF colour, const uint32_t* format, CSize box) {
    if (!destination || destination->IsEmpty())
        return CSize(0, 0);
    // Using the destination's own pixel as background and key means the untouched background is
    // what the blit leaves out. The mask drops the top byte so that only the colour is compared.
    const COLORREF key = destination->GetPixel(point) & 0x00FFFFFF;
    CDIB rendered;
    {
        // The block matters: leaving it destroys tdc, whose destructor commits the drawn pixels
        // into rendered. Without it the blit below would read a picture that is still empty.
        MVUI::CTextDC tdc(colour, key);
        if (!format || (box.cx == 0 && box.cy == 0)) {
            tdc.FitText(font, text);
        } else {
            tdc.SelectFont(font);
            tdc.SetSize(box);
        }
        if (!tdc.SetBitmap(&rendered))
            return CSize(0, 0);
        if (format)
            tdc.DrawText(text, CRect(CPoint(0, 0), tdc.GetSize()), *format);
        else
            tdc.TextOut(CPoint(0, 0), text);
    }
    return BlitDIBTransparent(&rendered, destination, point, CPoint(0, 0), CSize(0, 0), key);
}

} // namespace

CSize DrawTextOnDIB(CDIB* destination, CPoint point, const std::string& text, const plat::Font& font,
                    COLORREF colour) {
    return TextOnto(destination, point, text, font, colour, nullptr, CSize(0, 0));
}

CSize DrawTextBoxOnDIB(CDIB* destination, CPoint point, const std::string& text, const plat::Font& font,
                       COLORREF colour, uint32_t format, CSize box) {
    return TextOnto(destination, point, text, font, colour, &format, box);
}

// --- metrics -----------------------------------------------------------------------------------------

// The classic metrics of a dialog frame and caption, fixed so that layouts are the same everywhere.
CSize GetDialogFrameSize() {
    return CSize(3, 3);
}

CSize GetCaptionSize() {
    return CSize(0, 22);
}

CSize GetWindowChromeSize() {
    const CSize f = GetDialogFrameSize();
    return CSize(2 * f.cx, 2 * f.cy) + GetCaptionSize();
}

// The chrome is 6 x 28, so 800 x 600 becomes 806 x 628 on a 1024 x 768 screen. On an 800 x 600
// screen it is returned unchanged.
CSize AddWindowChrome(CSize size) {
    const CSize screen = plat::GetScreenSize();
    if (size.cx < screen.cx && size.cy < screen.cy)
        return size + GetWindowChromeSize();
    return size;
}

bool CheckScreenResolution(CSize required) {
    const CSize screen = plat::GetScreenSize();
    // Each dimension on its own: a tall narrow screen does not pass a wide requirement.
    if (screen.cx >= required.cx && screen.cy >= required.cy)
        return true;
    int answer = 0;
    {
        // The sentry lives only inside this block, so it is finished before answer is tested.
        MV::SSquawkLogSentry s(kLogAlways, plat::MB_YESNO);
        s << "Error: Screen resolution too low, currently " << screen.cx << "x" << screen.cy << ", "
          << GetProductName() << " requires " << required.cx << "x" << required.cy
          << ". Would you like to see instructions on changing your display settings?"
          << BlogAnswerTo(answer);
    }
    if (answer == plat::IDYES)
        PT::OpenWebLink("HelpResizeMonitor", true, 2);
    return false;
}

int LineMetrics::Set(int total, int line) {
    if (line <= 0)
        return 0;
    lineHeight = line;
    pageLines = total / line;
    remainder = total % line;
    partial = static_cast<double>(remainder) / line > 0.6;
    return VisibleLines();
}

int ComputeLineMetrics(plat::Window* window, LineMetrics& metrics) {
    if (!window)
        return 0;
    const CRect client = window->GetClientRect();
    plat::ImageDC dc(CSize(1, 1));
    dc.SelectFont(window->GetFont());
    const int h = dc.GetTextExtent("gM`").cy;
    if (h != 0)
        return metrics.Set(client.bottom, h);
    // When the text measures no height, the font's nominal height plus 3 stands in. lfHeight may
    // be negative, so -12 gives 15.
    const int32_t lf = window->GetFont().GetLogFont().lfHeight;
    return lf != 0 ? metrics.Set(client.bottom, std::abs(lf) + 3) : 0;
}

CSize GetBitmapSize(const plat::ImageDC* bitmap) {
    return bitmap ? bitmap->Size() : CSize(0, 0);
}

CSize GetDCBitmapSize(const plat::DC* dc) {
    // The cast gives null for a null pointer or for a DC of another kind, and both end as (0,0).
    return GetBitmapSize(dynamic_cast<const plat::ImageDC*>(dc));
}

int CountTextLines(plat::DC& dc, const std::string& text, CSize box) {
    if (box.cx <= 0)
        return 0;
    const int w = dc.GetTextExtent(text).cx;
    // Adding the width less one rounds the division up: text 250 wide in a box of 100 gives 349 /
    // 100 = 3, and 200 wide gives 2. This is an estimate from total width and ignores word breaks.
    return (w + box.cx - 1) / box.cx;
}

const plat::Font* ChooseFittingFont(plat::DC& dc, const std::string& text, CSize box,
                                    const std::vector<const plat::Font*>& fonts, int maxLines) {
    // Order is preference, and a null entry ends the list. The last font tried stays selected in
    // the caller's DC, even when none fits.
    for (const plat::Font* f : fonts) {
        if (!f)
            break;
        dc.SelectFont(*f);
        if (CountTextLines(dc, text, box) <= maxLines)
            return f;
    }
    return nullptr;
}

int CountWindowTextLines(plat::Window* window, const std::string& text, CSize box) {
    if (!window)
        return 0;
    if (box.cx == 0 && box.cy == 0)
        box = window->GetClientRect().Size();
    plat::ImageDC dc(CSize(1, 1));
    dc.SelectFont(window->GetFont());
    return CountTextLines(dc, text, box);
}

bool TextFitsBox(const std::string& text, const CRect& box, const plat::Font& font) {
    plat::ImageDC dc(CSize(1, 1));
    dc.SelectFont(font);
    // DT_CALCRECT draws nothing and resizes the rectangle to the wrapped text, so a copy is passed
    // and compared with the original. The width is tested too, because a single word wider than
    // the box cannot be wrapped.
    CRect r = box;
    dc.DrawText(text, r, plat::DT_CALCRECT | plat::DT_WORDBREAK);
    return r.Width() <= box.Width() && r.Height() <= box.Height();
}

bool CaptureWindow(plat::Window* window, CDIB& picture, bool) {
    if (!window || !window->IsCreated())
        return false;
    const CSize size = window->GetClientRect().Size();
    if (size.cx <= 0 || size.cy <= 0)
        return false;
    plat::ImageDC dc(size);
    // The window paints itself into the image DC, so the screen is not read. On the early exits
    // above, picture is left untouched.
    window->RenderInto(dc);
    return picture.LoadFromBitmap(&dc);
}
