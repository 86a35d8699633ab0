#include "platform/core/pixel_rows.h"

#include <cstring>

namespace plat {

// Written so that the compiler vectorises it, with a second body for AVX2 machines.
__attribute__((target_clones("avx2", "default"))) void BgrxRowTo555(const uint8_t* source, uint8_t* dest,
                                                                    int width) {
    for (int i = 0; i < width; ++i) {
        uint32_t v;
        std::memcpy(&v, source + 4 * i, 4);
        const uint16_t w =
            static_cast<uint16_t>(((v >> 9) & 0x7C00u) | ((v >> 6) & 0x03E0u) | ((v >> 3) & 0x001Fu));
        std::memcpy(dest + 2 * i, &w, 2);
    }
}

} // namespace plat
