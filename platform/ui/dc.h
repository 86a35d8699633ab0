// Device contexts and fonts: drawing onto a window while it paints, or onto an image in memory.
// The header holds no Qt types so that code which only draws can include it.
#pragma once

#include "platform/core/geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class QImage;

namespace plat {

// DrawText format flags (their usual numeric values).
constexpr uint32_t DT_TOP = 0x0000;
constexpr uint32_t DT_LEFT = 0x0000;
constexpr uint32_t DT_CENTER = 0x0001;
constexpr uint32_t DT_RIGHT = 0x0002;
constexpr uint32_t DT_VCENTER = 0x0004;
constexpr uint32_t DT_BOTTOM = 0x0008;
constexpr uint32_t DT_WORDBREAK = 0x0010;
constexpr uint32_t DT_SINGLELINE = 0x0020;
constexpr uint32_t DT_EXPANDTABS = 0x0040;
constexpr uint32_t DT_NOCLIP = 0x0100;
constexpr uint32_t DT_EXTERNALLEADING = 0x0200;
constexpr uint32_t DT_CALCRECT = 0x0400;
constexpr uint32_t DT_NOPREFIX = 0x0800;
constexpr uint32_t DT_PATH_ELLIPSIS = 0x4000;
constexpr uint32_t DT_END_ELLIPSIS = 0x8000;
constexpr uint32_t DT_WORD_ELLIPSIS = 0x40000;
constexpr uint32_t DT_HIDEPREFIX = 0x100000;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// ExtTextOut options.
constexpr uint32_t ETO_OPAQUE = 0x0002;
constexpr uint32_t ETO_CLIPPED = 0x0004;

// Raster operations of pattern fills (PatBlt).
constexpr uint32_t PATCOPY = 0x00F00021;
constexpr uint32_t BLACKNESS = 0x00000042;
constexpr uint32_t WHITENESS = 0x00FF0062;

// Font weights and qualities of LogFont.
constexpr int32_t FW_DONTCARE = 0;
constexpr int32_t FW_NORMAL = 400;
constexpr int32_t FW_BOLD = 700;
constexpr uint8_t DEFAULT_QUALITY = 0;
constexpr uint8_t NONANTIALIASED_QUALITY = 3;
constexpr uint8_t ANTIALIASED_QUALITY = 4;

// System colour indices for GetSysColor.
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
// Fixed values (the classic scheme), so that drawing is the same on every desktop.
COLORREF GetSysColor(int index);

// The fields of a font request. Height < 0: character height in pixels; > 0: cell height; 0: default.
// Escapement in tenths of a degree, counter-clockwise.
struct LogFont {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = FW_NORMAL;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = DEFAULT_QUALITY;
    uint8_t lfPitchAndFamily = 0;
    std::string lfFaceName;
};

// The installed family that stands in for a face: the face itself when installed, else a metric-compatible
// one from the table (the dialog and interface faces of Windows -> Liberation Sans, Verdana -> DejaVu Sans,
// Times New Roman -> Liberation Serif, Courier New -> Liberation Mono), else Liberation Sans.
std::string SubstituteFace(const std::string& face);

// The one default font of windows and DCs that never selected a font: the dialog face, 8 points.
LogFont DefaultLogFont();

class Font {
public:
    Font();
    ~Font();
    Font(const Font&);
    Font& operator=(const Font&);

    bool CreateFontIndirect(const LogFont& lf);
    // Point size in tenths of a point at 96 dpi.
    bool CreatePointFont(int pointTenths, const std::string& face);
    bool IsCreated() const;
    const LogFont& GetLogFont() const { return m_lf; }
    // The family actually used after substitution.
    std::string ActualFamily() const;

    struct Impl;
    const Impl* impl() const { return m_impl.get(); }

private:
    LogFont m_lf;
    std::shared_ptr<Impl> m_impl;
};

// What the DC needs of a device-independent bitmap (the picture class plugs in by filling one).
// Rows are stored bottom-up when bottomUp; each row is stride bytes (a multiple of 4 for DIBs).
// 16 bpp is 5-5-5; 24 bpp is B, G, R; 32 bpp is B, G, R, x. 8 bpp uses palette (0x00RRGGBB entries).
struct DibView {
    int32_t width = 0;
    int32_t height = 0; // rows, always positive
    int bitCount = 0;   // 8, 16, 24 or 32
    bool bottomUp = true;
    const uint8_t* bits = nullptr;
    int32_t stride = 0;
    const uint32_t* palette = nullptr;
    int paletteSize = 0;

    bool IsValid() const;
    // DWORD-aligned row size for a width and bit count.
    static int32_t StrideFor(int32_t width, int bitCount) { return ((width * bitCount + 31) / 32) * 4; }
};

enum class PenStyle { Solid, Dash, Dot, Null };

class ImageDC;

class DC {
public:
    // A DC over a painter owned elsewhere (a window's paint handler).
    explicit DC(QPainter* painter);
    virtual ~DC();
    DC(const DC&) = delete;
    DC& operator=(const DC&) = delete;

    // Font, colours and modes.
    void SelectFont(const Font& font);
    const Font& GetCurrentFont() const { return m_state.font; }
    COLORREF SetTextColor(COLORREF c);
    COLORREF GetTextColor() const { return m_state.textColor; }
    COLORREF SetBkColor(COLORREF c);
    COLORREF GetBkColor() const { return m_state.bkColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_state.bkMode; }
    void SetPen(PenStyle style, int width, COLORREF color);
    // CLR_NONE: the null brush.
    void SetBrush(COLORREF color);

    // Text. TextOut's point is the top-left of the text box.
    void TextOut(int x, int y, const std::string& text);
    void ExtTextOut(int x, int y, uint32_t options, const CRect* rect, const std::string& text);
    CSize GetTextExtent(const std::string& text) const;
    // Windows DrawText: draws, or with DT_CALCRECT only measures and sets the rectangle's right and
    // bottom. Answers the text's height. DT_VCENTER and DT_BOTTOM act with DT_SINGLELINE only.
    int DrawText(const std::string& text, CRect& rect, uint32_t format);
    struct TextMetric {
        int height, ascent, descent, externalLeading, aveCharWidth;
    };
    TextMetric GetTextMetrics() const;

    // Shapes. Rectangles exclude their right and bottom edges.
    void FillSolidRect(const CRect& r, COLORREF color);
    void FillRect(const CRect& r, COLORREF color) { FillSolidRect(r, color); }
    void FrameRect(const CRect& r, COLORREF color);
    // Pen outline, brush inside.
    void Rectangle(const CRect& r);
    void MoveTo(int x, int y);
    // Draws with the pen up to, not including, the end point.
    void LineTo(int x, int y);
    void DrawFocusRect(const CRect& r);
    void SetPixel(int x, int y, COLORREF c);
    // A pattern fill: PATCOPY with the brush (the null brush paints nothing), BLACKNESS, WHITENESS. False
    // for any other operation.
    bool PatBlt(const CRect& r, uint32_t rasterOp);

    // Bitmaps. StretchDIBits semantics: the source origin of a bottom-up bitmap is measured from its
    // lower-left corner; an axis is mirrored only when the source and destination sizes on it have
    // different signs. Nearest-pixel stretching. Answers the number of rows drawn (0 on failure).
    int StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                      int srcHeight, const DibView& dib);
    // SRCCOPY from an image DC.
    void BitBlt(int x, int y, int w, int h, const ImageDC& src, int xSrc, int ySrc);

    // Clipping and saved states.
    void IntersectClipRect(const CRect& r);
    void SelectClipRect(const CRect* r); // null removes the clip
    CRect GetClipBox() const;
    int SaveDC();
    // A saved state's number, or a negative count from the newest.
    bool RestoreDC(int saved);

    QPainter* Painter() const { return m_painter; }

protected:
    DC();
    void Attach(QPainter* painter, CRect bounds);
    // Gives the painter back in the state it was attached in.
    void Detach();

private:
    struct State {
        Font font;
        COLORREF textColor = RGB(0, 0, 0);
        COLORREF bkColor = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        PenStyle penStyle = PenStyle::Solid;
        int penWidth = 1;
        COLORREF penColor = RGB(0, 0, 0);
        COLORREF brush = RGB(255, 255, 255);
        bool clipped = false;
        CRect clip;
    };
    void ApplyFont() const;
    // Fills the pixels of a pen line from..to (end excluded) with the pen's pattern.
    void PenLine(CPoint from, CPoint to);

    QPainter* m_painter = nullptr;
    CRect m_bounds;
    State m_state;
    std::vector<State> m_saved;
    CPoint m_current;
};

// A DC that owns a 32-bit image: memory drawing, double buffers, measuring.
class ImageDC : public DC {
public:
    // scale: device pixels per logical pixel (HiDPI); drawing stays in logical coordinates.
    explicit ImageDC(CSize size, COLORREF fill = RGB(255, 255, 255), int scale = 1);
    ~ImageDC() override;
    CSize Size() const { return m_size; }
    int Scale() const { return m_scale; }
    // A logical pixel (its top-left device pixel).
    COLORREF GetPixel(int x, int y) const;
    // A device pixel.
    COLORREF GetDevicePixel(int x, int y) const;
    // The pixels as a DIB of 24 or 32 bits; 32-bit pixels carry 0 in their fourth byte.
    std::vector<uint8_t> CopyBits(int bitCount, bool bottomUp, int32_t* stride) const;
    const QImage& Image() const;

private:
    CSize m_size;
    int m_scale;
    std::unique_ptr<QImage> m_image;
    std::unique_ptr<QPainter> m_ownPainter;
};

} // namespace plat
