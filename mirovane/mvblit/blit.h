// The pixel engine: copies a rectangle of one CDIB into another pixel by pixel, converting between the
// four formats (8-bit palette index, 16-bit 5-5-5, 24-bit and 32-bit blue-green-red), optionally mirrored,
// keyed on the source or the destination, or reading averaged blocks (shrinking convolution). Rows are
// bottom-up; row 0 of every coordinate here is the picture's top row.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/geometry.h"

class CDIB;
class IConvolve;

// The blit flag word.
constexpr uint32_t kBlitModeMask = 0x7C000000;
constexpr uint32_t kBlitPlain = 0x04000000;
constexpr uint32_t kBlitSourceKey = 0x18000000;
constexpr uint32_t kBlitDestKey = 0x28000000;
constexpr uint32_t kBlitCornerKey = 0x80000000; // the key is a corner pixel of the keyed bitmap
constexpr uint32_t kBlitCornerRight = 0x2;      // ... in the rightmost column
constexpr uint32_t kBlitCornerBottom = 0x8;     // ... in the bottom row
constexpr uint32_t kBlitKeySpecMask = 0x83FFFFFF;

// Channels between 5 and 8 bits: narrowing keeps the top five bits; widening copies the lowest bit into
// the three new ones (0x1F -> 0xFF, 0x10 -> 0x80, 0x01 -> 0x0F).
constexpr uint8_t Narrow8To5(unsigned v) {
    return static_cast<uint8_t>((v & 0xFF) >> 3);
}
constexpr uint8_t Widen5To8(unsigned v) {
    return static_cast<uint8_t>(((v & 0x1F) << 3) | ((v & 1) * 7));
}
constexpr uint16_t ColorTo555(COLORREF c) {
    return static_cast<uint16_t>((Narrow8To5(GetRValue(c)) << 10) | (Narrow8To5(GetGValue(c)) << 5) |
                                 Narrow8To5(GetBValue(c)));
}

// One side of a blit: a rectangle of one bitmap, clipped to it, with a walking position and step.
class CBlitData {
public:
    // extent (0,0): the whole bitmap. A negative extent component walks that axis backwards (mirrors).
    // The origin wraps into the bitmap (c mod n; negative counts from the far edge).
    CBlitData(const CDIB* dib, CPoint origin, CSize extent, CSize step);
    virtual ~CBlitData();
    CBlitData(const CBlitData&) = default;
    CBlitData& operator=(const CBlitData&) = default;

    virtual CSize GetExtent() const;
    // A new size from the same top-left, clipped to the bitmap; the position goes to the start corner.
    virtual void SetExtent(CSize extent);
    virtual bool BeginConvolve(CSize pixelAndRowBytes);
    virtual const uint8_t* ConvolvedPixel(const uint8_t* pixel);
    // The 4-byte colour-table entry (blue, green, red, reserved) of an 8-bit index.
    virtual const uint8_t* PaletteColour(const uint8_t* index);

    bool IsInside() const { return m_rect.PtInRect(m_pos); }
    // One walking step; true when a new row begins.
    bool Advance();
    // Address of the pixel at p (row 0 the top row).
    uint8_t* PixelAddress(CSize pixelAndRowBytes, CPoint p) const;
    // First colour-table entry equal to the colour, or -1 (also without a table).
    int PaletteIndexOf(COLORREF colour) const;
    int BitCount() const;

    const CDIB* Dib() const { return m_dib; }
    CSize Size() const { return m_size; }
    CSize Step() const { return m_step; }
    void SetStep(CSize step) { m_step = step; }
    const CRect& Rect() const { return m_rect; }
    CPoint Pos() const { return m_pos; }
    void SetPos(CPoint p) { m_pos = p; }
    // The start corner of the rectangle for a step: near edge for a positive step, far edge for a negative.
    CPoint StartCorner() const;
    // Bytes per pixel and per row of the bitmap's format.
    CSize PixelAndRowBytes() const;
    // Palette entries and their count (null, 0 without a table).
    const uint8_t* Palette() const;
    uint32_t PaletteCount() const;

protected:
    const CDIB* m_dib;
    CSize m_size;
    CSize m_step;
    CRect m_rect;
    CPoint m_pos;
};

class IBlitIter {
public:
    virtual ~IBlitIter() = default;
    // The colour of a pixel of the whole bitmap; CLR_NONE outside it.
    virtual COLORREF GetColour(CPoint point) = 0;
};

// An iterator for the request's bit count (8, 16, 24, 32), else null.
std::unique_ptr<IBlitIter> MakeBlitIter(CBlitData& request);

// Runs the copy between two requests of equal size; false for a pair or mode it does not copy.
bool DispatchBlit(CBlitData& source, CBlitData& destination, uint32_t flags);

// The blit request: source side (convolving with a convolver), destination clipped, then the copy. True
// when anything was copied.
bool RunBlit(const CDIB* source, CPoint sourceOrigin, CSize sourceExtent, CDIB* destination, CPoint destPoint,
             uint32_t flags, IConvolve* convolver);
