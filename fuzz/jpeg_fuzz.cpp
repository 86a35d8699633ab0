// The JPEG decoder on fuzzed bytes (after the FF D8 it needs to start).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "mirovane/mvgraphics/dib.h"
#include "platform/media/jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    std::vector<uint8_t> bytes(size + 2);
    bytes[0] = 0xFF;
    bytes[1] = 0xD8;
    if (size)
        std::memcpy(bytes.data() + 2, data, size);
    std::string why;
    const std::vector<uint8_t> block = plat::DecodeJpegToPackedDib(bytes.data(), bytes.size(), &why);
    if (!block.empty()) {
        CDIB d;
        d.Read(bytes);
        (void)d.GetPixel(CPoint(0, 0));
    }
    return 0;
}
