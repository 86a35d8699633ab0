/*
 * Converts between packed DIBs and image DCs and draws packed DIBs into a DC. Block drawing goes
 * through ViewOfPackedDib, which checks the header and yields a view into the block's own bytes,
 * or an invalid view that callers turn into null, false or 0. The opposite direction builds a
 * fresh block from a bitmap's pixels. An empty block is a request for a pattern fill in the two
 * draw functions, so they test for it before asking for a view.
 */
#include "mirovane/mvgraphics/ui/packed_dib_draw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "platform/ui/window.h"

// The view borrows: bits and palette point into dib, so the block must outlive the view and must
// not be resized meanwhile.
plat::DibView ViewOfPackedDib(const PackedDib& dib) {
    if (dib.size() < 40)
        return {};
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib.data(), 40);
    size_t bitsAt = 0;
    // The layout check comes before the offsets are used, as they are computed from header fields
    // the block itself supplies. Sprite blocks have another compression and stop here too.
    if (!CheckPackedLayout(h, dib.size(), &bitsAt, nullptr) || h.biCompression != BI_RGB)
        return {};
    plat::DibView v;
    v.width = h.biWidth;
    // A negative height marks a top-down picture; the sign goes into bottomUp and the view keeps
    // the plain row count.
    v.height = std::abs(h.biHeight);
    v.bitCount = h.biBitCount;
    v.bottomUp = h.biHeight > 0;
    v.bits = dib.data() + bitsAt;
    v.stride = DibRowSize(h.biWidth, h.biBitCount);
    const uint32_t colours = DibColourCount(h);
    // Colour-table entries read as little-endian words are the 0x00RRGGBB the DC takes.
    v.palette = colours ? reinterpret_cast<const uint32_t*>(dib.data() + 40) : nullptr;
    v.paletteSize = static_cast<int>(colours);
    return v;
}

PackedDib PackedDibFromBitmap(const plat::ImageDC* bitmap, uint32_t compression, int bitCount) {
    if (!bitmap || compression != BI_RGB)
        return {};
    if (bitCount == 0)
        bitCount = 32;
    if (bitCount != 24 && bitCount != 32)
        return {};
    const CSize size = bitmap->Size();
    if (size.cx <= 0 || size.cy <= 0)
        return {};
    int32_t stride = 0;
    // Rows are asked for bottom-up to agree with the positive height in the header. For 3 x 2 at
    // 24 bits, a row of 9 bytes is padded to 12, giving 24 pixel bytes and a block of 64.
    const std::vector<uint8_t> bits = bitmap->CopyBits(bitCount, true, &stride);
    // Size, one plane, the depth, no compression, the image bytes; nothing else.
    const BITMAPINFOHEADER h{
        40, size.cx, size.cy, 1, static_cast<uint16_t>(bitCount), BI_RGB, static_cast<uint32_t>(bits.size()),
        0,  0,       0,       0};
    PackedDib block(40 + bits.size());
    std::memcpy(block.data(), &h, 40);
    std::memcpy(block.data() + 40, bits.data(), bits.size());
    return block;
}

bool CDIB::LoadFromBitmap(const plat::ImageDC* bitmap) {
    // A null bitmap yields an empty block, which the loader answers with false.
    return LoadFromPackedDib(PackedDibFromBitmap(bitmap, BI_RGB, 0));
}

std::unique_ptr<plat::ImageDC> BitmapFromPackedDib(const PackedDib& dib) {
    // Bound to the scope, so the cursor is restored on the early return as well.
    const plat::WaitCursor wait;
    const plat::DibView view = ViewOfPackedDib(dib);
    if (!view.IsValid())
        return nullptr;
    auto bitmap = std::make_unique<plat::ImageDC>(CSize(view.width, view.height));
    bitmap->StretchDIBits(0, 0, view.width, view.height, 0, 0, view.width, view.height, view);
    return bitmap;
}

bool BlitBitmap(plat::DC* dc, int x, int y, const plat::ImageDC* bitmap, uint32_t rasterOp) {
    if (!dc || !bitmap || rasterOp != SRCCOPY)
        return false;
    dc->BitBlt(x, y, bitmap->Size().cx, bitmap->Size().cy, *bitmap, 0, 0);
    return true;
}

bool DrawPackedDib(plat::DC* dc, int x, int y, int width, int lines, const PackedDib& dib, int xSrc, int ySrc,
                   uint32_t rasterOp) {
    if (!dc)
        return false;
    if (dib.empty())
        return dc->PatBlt(CRect(x, y, x + width, y + lines), rasterOp);
    const plat::DibView view = ViewOfPackedDib(dib);
    if (!view.IsValid())
        return false;
    dc->StretchDIBits(x, y, width, lines, xSrc, ySrc, width, lines, view);
    return true;
}

int StretchPackedDib(plat::DC* dc, int x, int y, int width, int height, const PackedDib& dib, int xSrc,
                     int ySrc, int srcWidth, int srcHeight, uint32_t rasterOp) {
    if (!dc)
        return 0;
    // PatBlt's yes or no becomes 1 or 0, so 1 is not a row count in this case.
    if (dib.empty())
        return dc->PatBlt(CRect(x, y, x + width, y + height), rasterOp) ? 1 : 0;
    const plat::DibView view = ViewOfPackedDib(dib);
    if (!view.IsValid() || rasterOp != SRCCOPY)
        return 0;
    return dc->StretchDIBits(x, y, width, height, xSrc, ySrc, srcWidth, srcHeight, view);
}
