/*
 * Converts rows of one repeated colour with BgrxRowTo555 and compares each output word with a
 * known value, at two row lengths.
 */
#include "platform/core/pixel_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(PixelRows, BgrxToFiveFiveFiveCutsTheLowBits) {
    struct Case {
        const char* name;
        uint8_t blue, green, red, spare;
        uint16_t word;
    };
    // In the "cut, not rounded" case red 0xF7 is 247, and 247 >> 3 is 30; green 15 gives 1 and
    // blue 7 gives 0. Rounding would give 31, 2 and 1.
    const Case cases[] = {
        {"black", 0, 0, 0, 0, 0x0000},
        {"white", 255, 255, 255, 255, 0x7FFF},
        {"each colour in its place", 0x08, 0x10, 0x18, 0, (3 << 10) | (2 << 5) | 1},
        {"low bits cut, not rounded", 0x07, 0x0F, 0xF7, 0, (30 << 10) | (1 << 5) | 0},
        {"spare byte ignored", 0, 0, 0, 0xFF, 0x0000},
        {"pure red", 0, 0, 255, 0, 0x7C00},
        {"pure green", 0, 255, 0, 0, 0x03E0},
        {"pure blue", 255, 0, 0, 0, 0x001F},
    };
    // Long rows as well, so that the vectorised body and its tail both meet every case.
    for (int width : {1, 37}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::vector<uint8_t> source;
            for (int i = 0; i < width; ++i)
                source.insert(source.end(), {c.blue, c.green, c.red, c.spare});
            // Two guard bytes follow the row: at width 37 the pixels fill bytes 0 to 73, and bytes
            // 74 and 75 must still hold 0xAB.
            std::vector<uint8_t> dest(2 * width + 2, 0xAB);
            plat::BgrxRowTo555(source.data(), dest.data(), width);
            for (int i = 0; i < width; ++i)
                ASSERT_EQ(dest[2 * i] | (dest[2 * i + 1] << 8), c.word) << "pixel " << i;
            EXPECT_EQ(dest[2 * width], 0xAB) << "written past the row";
            EXPECT_EQ(dest[2 * width + 1], 0xAB) << "written past the row";
        }
    }
}

} // namespace
