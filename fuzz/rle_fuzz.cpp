// The run-length sprite decoder: the first four bytes choose a width and height (two little-endian words,
// 1..32767 each), the rest is the stream of an 8-bit sprite with a 16-entry table. A sprite larger than its
// stream can fill is refused; one that decodes has its declared size.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "mirovane/mvgraphics/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    if (size < 4)
        return 0;
    const int32_t w = 1 + (data[0] | data[1] << 8) % 32767, h = 1 + (data[2] | data[3] << 8) % 32767;
    std::vector<uint8_t> file(14 + 40 + 64);
    BITMAPINFOHEADER info{};
    info.biSize = 40;
    info.biWidth = w;
    info.biHeight = h;
    info.biPlanes = 1;
    info.biBitCount = 8;
    info.biCompression = BI_SPRITE_RLE;
    info.biClrUsed = 16;
    file[0] = 'B';
    file[1] = 'M';
    std::memcpy(file.data() + 14, &info, 40);
    for (int i = 0; i < 16; ++i)
        file[54 + 4 * i] = static_cast<uint8_t>(i * 16);
    file.insert(file.end(), data + 4, data + size);
    CDIB sprite;
    if (!sprite.Read(file))
        return 0;
    CDIB copy;
    copy.CopyFrom(&sprite, CSize(0, 0), 16);
    if (sprite.DecodeRLEInPlace(16).second &&
        (sprite.Width() != w || sprite.Height() != h ||
         static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > 128 * (size - 4)))
        fuzz::Fail();
    return 0;
}
