// Pictures: a 16 -> 32-bit blit of 800 x 600 against memcpy of the same bytes, JPEG decoding into a picture
// against libjpeg-turbo's own decoding, a keyed sprite blit against a plain one.
#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "mirovane/mvblit/blit.h"
#include "mirovane/mvgraphics/dib.h"
#include "platform/media/jpeg.h"

namespace {

constexpr CSize kScreen(800, 600);

void Fill16(CDIB& d) {
    uint8_t* bits = d.GetBits();
    for (size_t i = 0; i < d.BitsCapacity(); ++i)
        bits[i] = static_cast<uint8_t>(i * 31 + (i >> 7));
}

void BM_Blit16To32(benchmark::State& state) {
    CDIB src, dst;
    src.Create(kScreen, 16);
    dst.Create(kScreen, 32);
    Fill16(src);
    for (auto _ : state) {
        src.Blit(&dst, CPoint(0, 0), CPoint(0, 0), CSize(0, 0), kBlitPlain);
        benchmark::DoNotOptimize(dst.GetBits());
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kScreen.cx} * kScreen.cy * 4);
}
BENCHMARK(BM_Blit16To32);

void BM_MemcpySameBytes(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(kScreen.cx) * kScreen.cy * 4;
    std::vector<uint8_t> a(bytes, 7), b(bytes);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_MemcpySameBytes);

const std::vector<uint8_t>& Jpeg() {
    static const std::vector<uint8_t> jpg = [] {
        std::vector<uint8_t> rgb(static_cast<size_t>(kScreen.cx) * kScreen.cy * 3);
        for (int y = 0; y < kScreen.cy; ++y)
            for (int x = 0; x < kScreen.cx; ++x) {
                uint8_t* p = rgb.data() + (static_cast<size_t>(y) * kScreen.cx + x) * 3;
                p[0] = static_cast<uint8_t>(x * 255 / kScreen.cx);
                p[1] = static_cast<uint8_t>(y * 255 / kScreen.cy);
                p[2] = static_cast<uint8_t>((x * y) >> 6);
            }
        return plat::EncodeJpeg(rgb.data(), kScreen.cx, kScreen.cy, {85, false, false});
    }();
    return jpg;
}

void BM_JpegToPicture(benchmark::State& state) {
    const std::vector<uint8_t>& jpg = Jpeg();
    for (auto _ : state) {
        CDIB d;
        d.Read(jpg);
        benchmark::DoNotOptimize(d.GetBits());
    }
}
BENCHMARK(BM_JpegToPicture);

struct Err {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void BM_LibjpegTurboDecode(benchmark::State& state) {
    const std::vector<uint8_t>& jpg = Jpeg();
    std::vector<uint8_t> out(static_cast<size_t>(kScreen.cx) * kScreen.cy * 3);
    for (auto _ : state) {
        jpeg_decompress_struct cinfo;
        Err err;
        cinfo.err = jpeg_std_error(&err.pub);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, jpg.data(), static_cast<unsigned long>(jpg.size()));
        jpeg_read_header(&cinfo, TRUE);
        cinfo.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&cinfo);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = out.data() + static_cast<size_t>(cinfo.output_scanline) * kScreen.cx * 3;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_LibjpegTurboDecode);

void SpriteBlits(benchmark::State& state, uint32_t flags) {
    CDIB sprite, board;
    sprite.Create(CSize(64, 64), 16);
    board.Create(kScreen, 16);
    Fill16(sprite);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            sprite.Blit(&board, CPoint((i * 37) % 700, (i * 53) % 500), CPoint(0, 0), CSize(0, 0), flags);
        benchmark::DoNotOptimize(board.GetBits());
    }
    state.SetItemsProcessed(state.iterations() * 100);
}

void BM_SpriteBlitPlain(benchmark::State& state) {
    SpriteBlits(state, kBlitPlain);
}
BENCHMARK(BM_SpriteBlitPlain);

void BM_SpriteBlitKeyed(benchmark::State& state) {
    SpriteBlits(state, kBlitSourceKey | kBlitCornerKey);
}
BENCHMARK(BM_SpriteBlitKeyed);

} // namespace
