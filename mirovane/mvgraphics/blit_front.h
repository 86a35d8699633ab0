// The blit front-ends: plain, keyed and clipped copies between pictures, copies repeated along a line,
// copying a rectangle out into a new picture. Drawing into a window is in the graphics UI library.
#pragma once

#include <cstdint>
#include <memory>

#include "mirovane/mvblit/blit.h"
#include "mirovane/mvgraphics/dib.h"

// A blit request: destination point, then source rectangle.
struct SBlitRect {
    SBlitRect() = default;
    SBlitRect(CPoint p, CRect r) : point(p), rect(r) {}
    CPoint point;
    CRect rect;
};

// Each coordinate's sign (-1, 0, 1).
CSize SignOfSize(CSize size);

CSize GetDIBSize(const CDIB* dib);
// Answer size, or the source's size for (0,0); (0,0) and nothing copied for a null source.
CSize BlitDIB(const CDIB* source, CDIB* destination, CPoint destPoint, CPoint sourcePoint, CSize size,
              uint32_t flags);
CSize BlitDIBOpaque(const CDIB* source, CDIB* destination, CPoint destPoint, CPoint sourcePoint, CSize size);
// key -1: the source's top-left pixel.
CSize BlitDIBTransparent(const CDIB* source, CDIB* destination, CPoint destPoint, CPoint sourcePoint,
                         CSize size, COLORREF key = plat::CLR_NONE);
CSize BlitDIBDestKeyed(const CDIB* source, CDIB* destination, CPoint destPoint, CPoint sourcePoint,
                       CSize size, COLORREF key = plat::CLR_NONE);
CSize BlitDIBOpaqueRect(const CDIB* source, CDIB* destination, const SBlitRect& request);
CSize BlitDIBTransparentRect(const CDIB* source, CDIB* destination, const SBlitRect& request);
// The areas the two pictures cover in one coordinate space; only the overlap is copied.
CSize BlitDIBClipped(const CDIB* source, CDIB* destination, CRect sourceArea, CRect destArea, uint32_t flags);
CSize BlitDIBClippedOpaque(const CDIB* source, CDIB* destination, CRect sourceArea, CRect destArea);
CSize BlitDIBClippedTransparent(const CDIB* source, CDIB* destination, CRect sourceArea, CRect destArea,
                                COLORREF key = plat::CLR_NONE);
// A new 16-bit picture holding the rectangle of the source (at the request's point for the second form).
std::unique_ptr<CDIB> CopyDIBRect(const CDIB* source, const CRect& rect);
std::unique_ptr<CDIB> CopyDIBRect(const CDIB* source, const SBlitRect& request);

using PerCopy = CSize (*)(const CDIB*, CDIB*, const SBlitRect&);
// count copies of one source rectangle along a line; answers the point after the last copy.
CPoint BlitDIBRepeat(const CDIB* source, CDIB* destination, CPoint start, CSize direction, CSize gap,
                     const CRect& sourceRect, int count, PerCopy perCopy);
CPoint BlitDIBRowOpaque(const CDIB* source, CDIB* destination, CPoint start, CSize gap, int count);
CPoint BlitDIBRepeatOpaque(const CDIB* source, CDIB* destination, CPoint start, CSize direction, CSize gap,
                           int count);
CPoint BlitDIBRectRowOpaque(const CDIB* source, CDIB* destination, CPoint start, CSize gap, const CRect& rect,
                            int count);
CPoint BlitDIBRowTransparent(const CDIB* source, CDIB* destination, CPoint start, CSize gap, int count);

// The paint iterator of a picture: a paint colour missing from an 8-bit picture's table turns it 16-bit.
std::unique_ptr<class BPaintIter> CreatePaintIter(CDIB* dib, uint32_t matchKeySpec, COLORREF paintColour);
std::unique_ptr<class CPaintBoundary> MakePaintBoundary(CDIB* dib, uint32_t matchKeySpec,
                                                        COLORREF paintColour);

// A BMP file of the picture: the 14-byte file header and the block (a sprite keeps its stream).
std::vector<uint8_t> DIBFileBytes(const CDIB& dib);
bool SaveDIBFile(const std::string& path, const CDIB& dib);
