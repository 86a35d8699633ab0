// JPEG decoding into a packed 16-bit bitmap, on libjpeg-turbo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The block the picture type attaches: a 40-byte BITMAPINFOHEADER (16 bits, no compression, biSizeImage
// filled), then bottom-up 5-5-5 rows of ((w * 16 + 31) / 32) * 4 bytes, then 4 spare bytes. Baseline,
// progressive, grayscale, RGB and CMYK/YCCK pictures decode. Empty on failure, with the reason in why.
// Pictures over kMaxJpegPixels are refused before their rows are decoded.
std::vector<uint8_t> DecodeJpegToPackedDib(const uint8_t* data, size_t size, std::string* why = nullptr);

constexpr uint64_t kMaxJpegPixels = 64ull * 1024 * 1024;

// Writes a JPEG from top-down 24-bit RGB rows (the sample-art generator). quality 1..100.
struct JpegWriteOptions {
    int quality = 85;
    bool progressive = false;
    bool grayscale = false;
};
std::vector<uint8_t> EncodeJpeg(const uint8_t* rgb, int width, int height, const JpegWriteOptions& options);

} // namespace plat
