/*
 * Converts between JPEG data and raw pixels with libjpeg. Decoding checks the signature, sets up
 * the library and hands over to an inner function that writes a bitmap header and 16-bit rows;
 * encoding feeds RGB or gray rows to the compressor one at a time. The library reports fatal
 * errors through a callback, which here jumps back into the running function instead of ending the
 * process.
 */
#include "platform/media/jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "platform/core/pixel_rows.h"

namespace plat {

namespace {

// The library only knows the pub member. It must stay first, because OnError casts the library's
// pointer back to the whole struct.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// The library requires that this handler does not return. The text is formatted before the jump,
// while the error details are at hand.
void OnError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Replaces the default handler, so warnings and trace messages are not printed and do not stop the
// decode.
void OnMessage(j_common_ptr, int) {}

void PutLe16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void PutLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The decode proper; separate so that nothing with a destructor lives across the longjmp.
bool Decode(jpeg_decompress_struct& cinfo, ErrorManager& err, const uint8_t* data, size_t size,
            std::vector<uint8_t>& out, std::vector<uint8_t>& line, std::string& why) {
    if (setjmp(err.jump)) {
        why = err.message;
        return false;
    }
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // Blue, green, red and a spare byte: the library's fastest output, reduced to 5-5-5 below.
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    // Gives the output size before any row is decoded, so an oversized picture is refused before
    // its buffer is allocated.
    jpeg_calc_output_dimensions(&cinfo);
    const uint64_t w = cinfo.output_width, h = cinfo.output_height;
    if (w == 0 || h == 0 || w > 65500 || h > 65500 || w * h > kMaxJpegPixels) {
        why = "picture too large";
        return false;
    }
    jpeg_start_decompress(&cinfo);
    // Rows are padded to 4 bytes: for w = 5, (80 + 31) / 32 = 3, so a row takes 12 bytes, 10 of
    // pixels and 2 of padding. With h = 3 the image is 36 bytes and the whole block 40 + 36 + 4 =
    // 80. The pixel limit above keeps the 32-bit product from overflowing.
    const uint32_t row = static_cast<uint32_t>(((w * 16 + 31) / 32) * 4);
    const uint32_t image = row * static_cast<uint32_t>(h);
    // Filled with zeros, so header fields not written below, the row padding and the spare bytes
    // are 0.
    out.assign(40 + static_cast<size_t>(image) + 4, 0);
    uint8_t* hdr = out.data();
    PutLe32(hdr + 0, 40);
    PutLe32(hdr + 4, static_cast<uint32_t>(w));
    PutLe32(hdr + 8, static_cast<uint32_t>(h));
    PutLe16(hdr + 12, 1);
    PutLe16(hdr + 14, 16);
    PutLe32(hdr + 20, image);
    PutLe32(hdr + 24, 2834);
    PutLe32(hdr + 28, 2834);
    line.resize(static_cast<size_t>(w) * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        const JDIMENSION y = cinfo.output_scanline;
        // Bottom-up: the first decoded line is the last row in memory.
        uint8_t* dst = out.data() + 40 + static_cast<size_t>(h - 1 - y) * row;
        JSAMPROW rows[1] = {line.data()};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1)
            break;
        if (cmyk) {
            const uint8_t* s = line.data();
            for (uint64_t x = 0; x < w; ++x, s += 4) {
                // Adobe writes inverted CMYK: the stored values are already 255 - ink.
                const unsigned k = s[3];
                // Stored values 200, 100, 50 with k = 128 give 100, 50, 25. Cut to five bits each
                // they are 12, 6, 3, packed as 12483.
                const unsigned r = s[0] * k / 255, g = s[1] * k / 255, b = s[2] * k / 255;
                const unsigned v = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
                dst[2 * x] = static_cast<uint8_t>(v);
                dst[2 * x + 1] = static_cast<uint8_t>(v >> 8);
            }
        } else {
            BgrxRowTo555(line.data(), dst, static_cast<int>(w));
        }
    }
    if (cinfo.output_scanline < cinfo.output_height) {
        why = "picture ends early";
        return false;
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

} // namespace

std::vector<uint8_t> DecodeJpegToPackedDib(const uint8_t* data, size_t size, std::string* why) {
    std::vector<uint8_t> out, line;
    std::string reason;
    // The size is tested before the bytes are read; FF D8 is the marker that opens a JPEG stream.
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8) {
        if (why)
            *why = "not a JPEG picture";
        return {};
    }
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = OnMessage;
    err.message[0] = 0;
    // Must precede the memory limit, since this call creates the memory manager that holds it.
    jpeg_create_decompress(&cinfo);
    // A corrupt stream may make the library scan far ahead; its memory stays bounded.
    cinfo.mem->max_memory_to_use = 256L * 1024 * 1024;
    const bool ok = Decode(cinfo, err, data, size, out, line, reason);
    // Reached after success and after an error jump alike, because Decode turns the jump into a
    // plain false.
    jpeg_destroy_decompress(&cinfo);
    if (!ok) {
        if (why)
            *why = reason.empty() ? "JPEG decode failed" : reason;
        return {};
    }
    return out;
}

std::vector<uint8_t> EncodeJpeg(const uint8_t* rgb, int width, int height, const JpegWriteOptions& options) {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    std::vector<uint8_t> gray;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &length);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = options.grayscale ? 1 : 3;
    cinfo.in_color_space = options.grayscale ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // Quality and progression adjust what jpeg_set_defaults filled in, so they must follow it and
    // come before the compressor starts.
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    if (options.progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    if (options.grayscale)
        gray.resize(static_cast<size_t>(width));
    while (cinfo.next_scanline < cinfo.image_height) {
        // Input rows are packed without padding: at width 10, row 2 starts at byte 60. The caller
        // must supply width * height * 3 bytes, for grayscale output too.
        const uint8_t* src = rgb + static_cast<size_t>(cinfo.next_scanline) * width * 3;
        JSAMPROW row;
        if (options.grayscale) {
            // The weights 77, 150 and 29 add up to 256, so the shift by 8 keeps the range: white
            // stays 255 and pure red becomes 76.
            for (int x = 0; x < width; ++x)
                gray[x] =
                    static_cast<uint8_t>((src[3 * x] * 77 + src[3 * x + 1] * 150 + src[3 * x + 2] * 29) >> 8);
            row = gray.data();
        } else {
            row = const_cast<uint8_t*>(src);
        }
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // Copied out before the free below; the library allocated the buffer, and releasing it is left
    // to the caller.
    std::vector<uint8_t> out(buffer, buffer + length);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

} // namespace plat
