// The window side of pictures: drawing a CDIB into a plat::DC, text rendered onto pictures through a text
// DC, window metrics and text fitting, window captures, the picture dialog and snoop windows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mirovane/mvgraphics/dib.h"
#include "platform/ui/dc.h"

namespace plat {
class Window;
}

// The picture as the DC takes it (empty view for an empty picture or a sprite not yet expanded).
plat::DibView ViewOf(const CDIB& dib);

int DrawDIB(const CDIB* dib, plat::DC& dc, CPoint point);
int StretchDrawDIB(const CDIB* dib, plat::DC& dc, CSize destSize, CPoint destPoint);
// Centred in the rectangle at its own size; squeezed to the rectangle along an axis where it is larger.
int DrawDIBCentered(const CDIB* dib, plat::DC& dc, const CRect& rect);

namespace MVUI {

// A memory DC into which a text is measured and drawn on a picture of exactly the text's size. Text is
// drawn without anti-aliasing, so that a keyed copy of the picture leaves no fringes of the background.
class CTextDC {
public:
    CTextDC();
    // -1 text: white; -1 background: black, or white when the text is black.
    CTextDC(COLORREF text, COLORREF background);
    ~CTextDC();
    CTextDC(const CTextDC&) = delete;
    CTextDC& operator=(const CTextDC&) = delete;

    void SelectFont(const plat::Font& font);
    void FitText(const plat::Font& font, const std::string& text);
    void SetSize(CSize size) { m_size = size; }
    CSize GetSize() const { return m_size; }
    COLORREF GetTextColor() const { return m_text; }
    COLORREF GetBkColor() const { return m_background; }
    // Makes the text area: a fresh picture of its size filled with the background (an existing picture
    // keeps its pixels). False for an empty size.
    bool SetBitmap(CDIB* bitmap);
    // Draw into the area (after SetBitmap).
    void TextOut(CPoint at, const std::string& text);
    int DrawText(const std::string& text, CRect rect, uint32_t format);
    plat::DC* Dc() { return m_dc.get(); }
    // The drawn pixels back into the picture given to SetBitmap (32 bits, 0 in the fourth byte); also done
    // by the destructor.
    void Commit();

private:
    COLORREF m_text;
    COLORREF m_background;
    CSize m_size;
    plat::Font m_font;
    CDIB* m_bitmap = nullptr;
    std::unique_ptr<plat::ImageDC> m_dc;
};

} // namespace MVUI

// One line of text written onto the picture at the point: only the text's own pixels reach it (the
// picture's pixel at the point is the key). Answers the size copied.
CSize DrawTextOnDIB(CDIB* destination, CPoint point, const std::string& text, const plat::Font& font,
                    COLORREF colour);
// The same for a box with a DrawText format; box (0,0) fits the text.
CSize DrawTextBoxOnDIB(CDIB* destination, CPoint point, const std::string& text, const plat::Font& font,
                       COLORREF colour, uint32_t format, CSize box);

// --- window metrics and text fitting -----------------------------------------------------------------

CSize GetDialogFrameSize();
CSize GetCaptionSize();
CSize GetWindowChromeSize();
// The size plus the chrome when it is smaller than the screen in both dimensions.
CSize AddWindowChrome(CSize size);
// False (after a Yes/No box offering the instructions) when the screen is smaller than required in either
// dimension.
bool CheckScreenResolution(CSize required);

struct LineMetrics {
    int pageLines = 0;
    int lineHeight = 0;
    int remainder = 0;
    bool partial = false;
    int Set(int totalHeight, int lineHeight);
    int VisibleLines() const { return pageLines + (partial ? 1 : 0); }
};
int ComputeLineMetrics(plat::Window* window, LineMetrics& metrics);
// A bitmap's size; (0,0) for none. A DC's bitmap is the image of an image DC; other DCs have none.
CSize GetBitmapSize(const plat::ImageDC* bitmap);
CSize GetDCBitmapSize(const plat::DC* dc);
// The text's width in the DC's font divided by the box width, rounded up.
int CountTextLines(plat::DC& dc, const std::string& text, CSize box);
// The first font under which the text needs at most maxLines lines; null when none.
const plat::Font* ChooseFittingFont(plat::DC& dc, const std::string& text, CSize box,
                                    const std::vector<const plat::Font*>& fonts, int maxLines);
int CountWindowTextLines(plat::Window* window, const std::string& text, CSize box);
// The text word-wrapped in the font fits the box's width and height.
bool TextFitsBox(const std::string& text, const CRect& box, const plat::Font& font);
// A picture of the window's pixels (32 bits). uncover: siblings above it are left out (a rendered window
// never shows them).
bool CaptureWindow(plat::Window* window, CDIB& picture, bool uncover);
