// The picture reader on fuzzed bytes (BMP headers, tables and rows, sprites, JPEG): a picture it takes is
// drawn on, converted and blitted, which must stay inside its memory.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "mirovane/mvblit/blit.h"
#include "mirovane/mvgraphics/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    CDIB d;
    if (!d.Read(std::vector<uint8_t>(data, data + size)))
        return 0;
    d.DecodeRLEInPlace(16);
    CDIB target;
    if (target.Create(CSize(64, 48), 24)) {
        d.Blit(&target, CPoint(3, 2), CPoint(-5, 7), CSize(0, 0), kBlitSourceKey | kBlitCornerKey);
        d.Blit(&target, CPoint(0, 0), CPoint(0, 0), CSize(-40, 30), kBlitDestKey | 0x00FF00FF);
    }
    (void)d.GetPixel(CPoint(0, 0));
    (void)d.GetPixel(CPoint(d.Width() - 1, d.Height() - 1));
    CDIB half;
    if (half.Create(CSize(32, 32), 16))
        d.Shrink(&half, 2);
    d.MirrorHorizontally();
    return 0;
}
