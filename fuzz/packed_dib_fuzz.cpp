// The packed-DIB file reader on fuzzed bytes (file header or none, 40-byte or OS/2 core headers, colour
// tables, rows): a block it answers is saved and read back unchanged, and a picture made from it stays
// inside its memory.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "mirovane/mvblit/blit.h"
#include "mirovane/mvgraphics/packed_dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    const std::string path = fuzz::WriteTempFile("in.bmp", fuzz::AsText(data, size));
    const PackedDib dib = LoadPackedDibFile(path);
    if (dib.empty())
        return 0;
    BITMAPINFOHEADER h;
    if (!ReadPackedDibHeader(dib, h))
        fuzz::Fail();
    (void)MakePackedDibPalette(dib);
    const std::string saved = (fuzz::TempDir() / "saved.bmp").string();
    if (!SavePackedDibFile(saved, dib) || LoadPackedDibFile(saved) != dib)
        fuzz::Fail();
    CDIB picture;
    if (!picture.LoadFromPackedDib(dib))
        return 0;
    picture.DecodeRLEInPlace(16);
    CDIB target;
    if (target.Create(CSize(40, 30), 16))
        picture.Blit(&target, CPoint(1, 2), CPoint(0, 0), CSize(0, 0), kBlitPlain);
    return 0;
}
