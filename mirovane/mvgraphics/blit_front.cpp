/*
 * Turns the various ways of asking for a copy into calls of CDIB::Blit. The opaque, keyed,
 * rectangle and clipped forms all narrow down to BlitDIB, which copies, refreshes the
 * destination's snoop window and answers a size. The repeating forms step a request along a line
 * and hand it to a function pointer for each copy. The remaining functions set up paint iterators,
 * which may change the picture's depth, and lay a picture out as the bytes of a BMP file.
 */
#include "mirovane/mvgraphics/blit_front.h"

#include <cstring>

#include "mirovane/mvblit/paint.h"
#include "mirovane/mvgeometry2d/planetiling.h"
#include "platform/core/files.h"

namespace {

// Packs the blit mode and its colour key into one flag word. The key's top six bits are dropped so
// that they can't disturb the mode; with no key given, a flag asks for the corner pixel instead.
uint32_t KeyFlags(uint32_t mode, COLORREF key) {
    return key == plat::CLR_NONE ? (mode | kBlitCornerKey) : ((key & 0x03FFFFFF) | mode);
}

} // namespace

// Each comparison yields 0 or 1, so their difference is the sign without a branch: (-7,3) gives
// (-1,1).
CSize SignOfSize(CSize s) {
    return CSize((s.cx > 0) - (s.cx < 0), (s.cy > 0) - (s.cy < 0));
}

CSize GetDIBSize(const CDIB* dib) {
    return dib ? dib->GetSize() : CSize(0, 0);
}

// The answer tells how large the requested copy is, not whether pixels were written: the result of
// CDIB::Blit is not passed on.
CSize BlitDIB(const CDIB* source, CDIB* destination, CPoint destPoint, CPoint sourcePoint, CSize size,
              uint32_t flags) {
    if (!source)
        return CSize(0, 0);
    source->Blit(destination, destPoint, sourcePoint, size, flags);
    if (destination)
        destination->UpdateSnoop();
    // CDIB::Blit reads (0,0) as the whole source, so the answer has to follow the same rule. A
    // size with just one zero is returned as it is.
    return (size.cx == 0 && size.cy == 0) ? source->GetSize() : size;
}

CSize BlitDIBOpaque(const CDIB* source, CDIB* destination, CPoint destPoint, CPoint sourcePoint, CSize size) {
    return BlitDIB(source, destination, destPoint, sourcePoint, size, kBlitPlain);
}

CSize BlitDIBTransparent(const CDIB* source, CDIB* destination, CPoint destPoint, CPoint sourcePoint,
                         CSize size, COLORREF key) {
    return BlitDIB(source, destination, destPoint, sourcePoint, size, KeyFlags(kBlitSourceKey, key));
}

CSize BlitDIBDestKeyed(const CDIB* source, CDIB* destination, CPoint destPoint, CPoint sourcePoint,
                       CSize size, COLORREF key) {
    return BlitDIB(source, destination, destPoint, sourcePoint, size, KeyFlags(kBlitDestKey, key));
}

CSize BlitDIBOpaqueRect(const CDIB* source, CDIB* destination, const SBlitRect& r) {
    return BlitDIBOpaque(source, destination, r.point, r.rect.TopLeft(), r.rect.Size());
}

CSize BlitDIBTransparentRect(const CDIB* source, CDIB* destination, const SBlitRect& r) {
    return BlitDIBTransparent(source, destination, r.point, r.rect.TopLeft(), r.rect.Size());
}

// Example: a source covering (10,10)-(50,50) and a destination covering (30,40)-(100,100) overlap
// in 20 by 10 pixels, read from (20,30) in the source and written at (0,0) in the destination.
CSize BlitDIBClipped(const CDIB* source, CDIB* destination, CRect sourceArea, CRect destArea,
                     uint32_t flags) {
    const auto [destPoint, srcRect] = MV2d::IntersectForBlit(sourceArea, destArea);
    // Must stop here: passed on, an empty overlap of size (0,0) would be taken as a request for
    // the whole source.
    if (srcRect.IsRectEmpty())
        return srcRect.Size();
    return BlitDIB(source, destination, destPoint, srcRect.TopLeft(), srcRect.Size(), flags);
}

CSize BlitDIBClippedOpaque(const CDIB* source, CDIB* destination, CRect sourceArea, CRect destArea) {
    return BlitDIBClipped(source, destination, sourceArea, destArea, kBlitPlain);
}

CSize BlitDIBClippedTransparent(const CDIB* source, CDIB* destination, CRect sourceArea, CRect destArea,
                                COLORREF key) {
    return BlitDIBClipped(source, destination, sourceArea, destArea, KeyFlags(kBlitSourceKey, key));
}

std::unique_ptr<CDIB> CopyDIBRect(const CDIB* source, const CRect& rect) {
    return CopyDIBRect(source, SBlitRect(CPoint(0, 0), rect));
}

// The result is never null. If Create fails it is an empty picture; if the source is null it is a
// picture of the right size with all pixel bytes zero.
std::unique_ptr<CDIB> CopyDIBRect(const CDIB* source, const SBlitRect& request) {
    auto out = std::make_unique<CDIB>();
    // A rectangle with swapped edges has a negative width or height. The new picture needs the
    // plain size, while the request keeps its signs for the blit.
    const CSize size(std::abs(request.rect.Width()), std::abs(request.rect.Height()));
    if (out->Create(size, 16))
        BlitDIBOpaqueRect(source, out.get(), request);
    return out;
}

// Unit gives the direction of travel as signs, taken from direction, else from gap, else straight
// down. Example: a 20 by 10 rectangle with no direction and gap (3,0) gives unit (1,0) and step
// (23,0), so three copies from (5,5) answer (74,5).
CPoint BlitDIBRepeat(const CDIB* source, CDIB* destination, CPoint start, CSize direction, CSize gap,
                     const CRect& sourceRect, int count, PerCopy perCopy) {
    if (!source || count < 0)
        return start;
    CSize unit = SignOfSize(direction);
    if (unit == CSize(0, 0))
        unit = SignOfSize(gap);
    if (unit == CSize(0, 0))
        unit = CSize(0, 1);
    // The gap is added with its own sign, not turned to match unit. Travelling left with gap (3,0)
    // moves 20-wide copies by -17, so they overlap; gap (-3,0) spaces them by -23.
    const CSize step(unit.cx * sourceRect.Width() + gap.cx, unit.cy * sourceRect.Height() + gap.cy);
    SBlitRect request(start, sourceRect);
    for (int i = 0; i < count; ++i) {
        perCopy(source, destination, request);
        request.point.Offset(step.cx, step.cy);
    }
    return request.point;
}

namespace {
CRect Whole(const CDIB* dib) {
    return CRect(CPoint(0, 0), GetDIBSize(dib));
}
} // namespace

// Passes no direction, so the gap's signs choose it: gap (0,0) stacks the copies downwards.
CPoint BlitDIBRowOpaque(const CDIB* source, CDIB* destination, CPoint start, CSize gap, int count) {
    return BlitDIBRepeat(source, destination, start, CSize(0, 0), gap, Whole(source), count,
                         BlitDIBOpaqueRect);
}

CPoint BlitDIBRepeatOpaque(const CDIB* source, CDIB* destination, CPoint start, CSize direction, CSize gap,
                           int count) {
    return BlitDIBRepeat(source, destination, start, direction, gap, Whole(source), count, BlitDIBOpaqueRect);
}

CPoint BlitDIBRectRowOpaque(const CDIB* source, CDIB* destination, CPoint start, CSize gap, const CRect& rect,
                            int count) {
    return BlitDIBRepeat(source, destination, start, CSize(0, 0), gap, rect, count, BlitDIBOpaqueRect);
}

// BlitDIBTransparentRect passes no key, so the source's corner pixel is the transparent colour for
// the copies.
CPoint BlitDIBRowTransparent(const CDIB* source, CDIB* destination, CPoint start, CSize gap, int count) {
    return BlitDIBRepeat(source, destination, start, CSize(0, 0), gap, Whole(source), count,
                         BlitDIBTransparentRect);
}

// May alter the caller's picture: a paint colour absent from the colour table can't be written as
// an index, so the picture is converted before painting starts.
std::unique_ptr<BPaintIter> CreatePaintIter(CDIB* dib, uint32_t matchKeySpec, COLORREF paintColour) {
    if (!dib || dib->IsEmpty())
        return nullptr;
    {
        const CBlitData probe(dib, CPoint(0, 0), CSize(0, 0), CSize(1, 1));
        if (probe.PaletteIndexOf(paintColour) < 0)
            dib->ConvertPalettedTo16();
    }
    // Built afresh after the probe, because a conversion replaces the picture's header and pixel
    // block.
    const CBlitData request(dib, CPoint(0, 0), CSize(0, 0), CSize(1, 1));
    std::unique_ptr<BPaintIter> iter = MakePaintIter(request);
    if (iter) {
        iter->SetMatchKey(matchKeySpec);
        iter->SetPaintKey(paintColour);
    }
    return iter;
}

// A null or empty picture still gives a boundary object, one that holds a null iterator. The
// boundary takes over ownership of the iterator.
std::unique_ptr<CPaintBoundary> MakePaintBoundary(CDIB* dib, uint32_t matchKeySpec, COLORREF paintColour) {
    std::unique_ptr<BPaintIter> iter = CreatePaintIter(dib, matchKeySpec, paintColour);
    const CSize size = dib ? CSize(dib->Width(), std::abs(dib->Height())) : CSize(0, 0);
    return std::make_unique<CPaintBoundary>(std::move(iter), size);
}

std::vector<uint8_t> DIBFileBytes(const CDIB& dib) {
    if (dib.IsEmpty())
        return {};
    const uint8_t* info = reinterpret_cast<const uint8_t*>(dib.GetInfo());
    const uint8_t* blockStart = info;
    // The header and colour table lie directly before the pixels in the same block, so this
    // distance is also where the pixels start. A 2 by 2 picture at 16 bits has 40 + 8 block bytes,
    // giving a 62-byte file with pixels at offset 54.
    const size_t headerAndTable = static_cast<size_t>(dib.GetBits() - info);
    const size_t blockBytes = headerAndTable + dib.BitsCapacity();
    std::vector<uint8_t> out(14 + blockBytes);
    BITMAPFILEHEADER fh{0x4D42, static_cast<uint32_t>(out.size()), 0, 0,
                        static_cast<uint32_t>(14 + headerAndTable)};
    std::memcpy(out.data(), &fh, 14);
    std::memcpy(out.data() + 14, blockStart, blockBytes);
    return out;
}

// An empty picture answers false before the path is touched.
bool SaveDIBFile(const std::string& path, const CDIB& dib) {
    const std::vector<uint8_t> bytes = DIBFileBytes(dib);
    if (bytes.empty())
        return false;
    return plat::AtomicWriteFile(path,
                                 std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
