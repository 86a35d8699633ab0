// Conversions of whole rows of pixels between the picture formats, shared by the blitter and the JPEG
// reader.
#pragma once

#include <cstdint>

namespace plat {

// A row of 32-bit pixels (blue, green, red, spare byte) to 5-5-5 words (red highest), the low bits of each
// colour cut off. Bytes are little-endian in both rows.
void BgrxRowTo555(const uint8_t* source, uint8_t* dest, int width);

} // namespace plat
