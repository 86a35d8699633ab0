/*
 * Tests the blit engine in two ways. A slow model works out each destination pixel from the raw
 * values and is compared with the engine over a grid of formats, modes and rectangles. Small
 * pictures with hand-worked values then pin down channel conversion, keys, wrapping and shrinking.
 * The model's helpers run in a fixed order: wrap and clip the rectangle, take the key, read a
 * pixel as four channels and write it in the target format.
 */
#include "mirovane/mvblit/blit.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "mirovane/mvblit/convolve.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/dib_testing.h"

namespace {

using namespace orbtest;

TEST(Channels, FiveAndEightBits) {
    // Each of the 32 channel values is tried. Narrowing undoes widening because the original five
    // bits stay on top and only the three low bits are filled in.
    for (unsigned v = 0; v < 32; ++v) {
        const unsigned expected = (v << 3) | ((v & 1) ? 7u : 0u);
        EXPECT_EQ(Widen5To8(v), expected) << v;
        EXPECT_EQ(Narrow8To5(Widen5To8(v)), v);
    }
    EXPECT_EQ(Widen5To8(0x10), 0x80);
    EXPECT_EQ(Widen5To8(0x01), 0x0F);
    EXPECT_EQ(Widen5To8(0x1F), 0xFF);
    EXPECT_EQ(Widen5To8(0x0F), 0x7F);
}

// --- a plain per-pixel model of the engine ---------------------------------------------------------

struct Bgrx {
    uint8_t b, g, r, x;
};

// Expands a raw pixel of each depth to four channels, with x at 0 where the format has no fourth
// byte. An index beyond the table takes entry 0, as in the engine.
Bgrx Read(const CDIB& d, uint32_t raw) {
    switch (d.GetBitCount()) {
    case 8: {
        const RGBQUAD e = d.GetColorTable()[raw < d.GetColorsUsed() ? raw : 0];
        return {e.rgbBlue, e.rgbGreen, e.rgbRed, e.rgbReserved};
    }
    case 16: {
        // Widening is spelled out again instead of calling Widen5To8, so a mistake there shows up
        // as a difference and does not cancel itself out.
        auto wide = [](unsigned v) { return static_cast<uint8_t>((v << 3) | ((v & 1) ? 7 : 0)); };
        return {wide(raw & 31), wide((raw >> 5) & 31), wide((raw >> 10) & 31), 0};
    }
    case 24:
        return {static_cast<uint8_t>(raw), static_cast<uint8_t>(raw >> 8), static_cast<uint8_t>(raw >> 16),
                0};
    default:
        return {static_cast<uint8_t>(raw), static_cast<uint8_t>(raw >> 8), static_cast<uint8_t>(raw >> 16),
                static_cast<uint8_t>(raw >> 24)};
    }
}

uint32_t Write(int srcBits, int dstBits, uint32_t srcRaw, Bgrx c) {
    // Equal depths pass the raw value through untouched, including the fourth byte of a 32-bit
    // pixel.
    if (srcBits == dstBits)
        return srcRaw;
    if (dstBits == 16)
        return static_cast<uint32_t>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
    const uint32_t bgr = c.b | (c.g << 8) | (static_cast<uint32_t>(c.r) << 16);
    if (dstBits == 24)
        return bgr;
    // An 8-bit source passes on the reserved byte of its table entry; coming from 16 or 24 bits
    // the top byte is 0.
    return bgr | (srcBits == 8 || srcBits == 32 ? static_cast<uint32_t>(c.x) << 24 : 0);
}

int Wrap(int c, int n) {
    // The outer modulo handles exact multiples: for n = 5, -5 gives 5 - 0 = 5 and then 0, while -1
    // gives 4.
    return c >= 0 ? c % n : (n - ((-c) % n)) % n;
}

// The key of a bitmap from a key choice, as a raw value (-1 when an 8-bit colour is missing: 0).
uint32_t KeyOf(const CDIB& d, uint32_t spec) {
    // Without the right or bottom bit the coordinate is 0, so the corner bit alone means the
    // top-left pixel.
    if (spec & kBlitCornerKey)
        return RawAt(d, (spec & kBlitCornerRight) ? d.Width() - 1 : 0,
                     (spec & kBlitCornerBottom) ? d.Height() - 1 : 0);
    // Removes the corner bit and leaves the low 26 bits, so the fourth byte of a 32-bit key can
    // only be 0 to 3.
    const COLORREF c = spec & 0x03FFFFFF;
    switch (d.GetBitCount()) {
    case 8:
        for (uint32_t i = 0; i < d.GetColorsUsed(); ++i) {
            const RGBQUAD e = d.GetColorTable()[i];
            if (e.rgbRed == GetRValue(c) && e.rgbGreen == GetGValue(c) && e.rgbBlue == GetBValue(c) &&
                e.rgbReserved == 0)
                return i;
        }
        return 0;
    case 16:
        return ColorTo555(c);
    case 24:
        return GetBValue(c) | (GetGValue(c) << 8) | (static_cast<uint32_t>(GetRValue(c)) << 16);
    default:
        return GetBValue(c) | (GetGValue(c) << 8) | (static_cast<uint32_t>(GetRValue(c)) << 16) |
               ((c >> 24) << 24);
    }
}

void Model(const CDIB& src, CDIB& dst, CPoint origin, CSize extent, CPoint destPoint, uint32_t flags) {
    const int sw = src.Width(), sh = src.Height(), dw = dst.Width(), dh = dst.Height();
    const CPoint o(Wrap(origin.x, sw), Wrap(origin.y, sh));
    const int stepX = extent.cx < 0 ? -1 : 1, stepY = extent.cy < 0 ? -1 : 1;
    // Clipped to the source from the wrapped origin first and to the destination below, the same
    // order RunBlit uses.
    int w = std::min(std::abs(extent.cx), sw - o.x), h = std::min(std::abs(extent.cy), sh - o.y);
    const CPoint d(Wrap(destPoint.x, dw), Wrap(destPoint.y, dh));
    w = std::min(w, dw - d.x);
    h = std::min(h, dh - d.y);
    const uint32_t mode = flags & kBlitModeMask;
    const uint32_t spec = flags & kBlitKeySpecMask;
    // Both keys are fixed before the first write, so a corner pixel that changes during the copy
    // cannot change the key.
    const uint32_t srcKey = mode == kBlitSourceKey ? KeyOf(src, spec) : 0;
    const uint32_t dstKey = mode == kBlitDestKey ? KeyOf(dst, spec) : 0;
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            // Mirroring happens inside the rectangle left after both clips: with o.x = 0 and w =
            // 5, column 0 of the result reads source column 4, but if w was cut to 2 it reads
            // column 1.
            const int sx = stepX > 0 ? o.x + j : o.x + w - 1 - j;
            const int sy = stepY > 0 ? o.y + i : o.y + h - 1 - i;
            const uint32_t raw = RawAt(src, sx, sy);
            if (mode == kBlitSourceKey && raw == srcKey)
                continue;
            if (mode == kBlitDestKey && RawAt(dst, d.x + j, d.y + i) == dstKey)
                continue;
            uint32_t out = Write(src.GetBitCount(), dst.GetBitCount(), raw, Read(src, raw));
            // Flips the lowest bit, which is blue in each destination format, so a copied pixel
            // does not turn into the key.
            if (mode == kBlitDestKey && out == dstKey)
                out ^= 1;
            SetRaw(dst, d.x + j, d.y + i, out);
        }
}

// A picture of a few colours (so that keys are hit), deterministic.
void Fill(CDIB& d, CSize size, int bits, unsigned seed) {
    static const COLORREF palette[] = {RGB(255, 0, 255),   RGB(10, 200, 30), RGB(0, 0, 0),
                                       RGB(255, 255, 255), RGB(128, 64, 32), RGB(7, 9, 250)};
    if (bits == 8) {
        std::vector<RGBQUAD> t;
        for (COLORREF c : palette)
            t.push_back({GetBValue(c), GetGValue(c), GetRValue(c), 0});
        // ASSERT_TRUE returns from this helper only, not from the test that called it; the failure
        // is still recorded.
        ASSERT_TRUE(Make8(d, size, t));
    } else {
        ASSERT_TRUE(d.Create(size, bits));
    }
    unsigned s = seed;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            // Unsigned arithmetic wraps by definition, so a seed gives the same picture on every
            // platform.
            s = s * 1103515245u + 12345u;
            // Taken from the upper half because the low bits of such a generator repeat after very
            // short periods.
            const int k = static_cast<int>((s >> 16) % 6);
            const COLORREF c = palette[k];
            uint32_t raw = 0;
            switch (bits) {
            case 8:
                // The table was built in palette order, so k is the index of the same colour the
                // other depths store directly.
                raw = static_cast<uint32_t>(k);
                break;
            case 16:
                raw = ColorTo555(c);
                break;
            default:
                raw = GetBValue(c) | (GetGValue(c) << 8) | (static_cast<uint32_t>(GetRValue(c)) << 16);
            }
            SetRaw(d, x, y, raw);
        }
}

std::vector<uint32_t> AllRaw(const CDIB& d) {
    std::vector<uint32_t> v;
    // Row by row from the top, so two pictures of equal size can be compared position by position.
    for (int y = 0; y < d.Height(); ++y)
        for (int x = 0; x < d.Width(); ++x)
            v.push_back(RawAt(d, x, y));
    return v;
}

TEST(PixelEngine, EveryPairAndModeMatchesThePerPixelModel) {
    struct Geometry {
        const char* name;
        CPoint origin;
        CSize extent;
        CPoint dest;
    };
    // Against a source of 5 by 3 and a destination of 7 by 4, the origin (7, -1) wraps to (2, 2)
    // and the destination point (8, -2) to (1, 2). The clipped case leaves 2 by 2 pixels.
    const Geometry geometries[] = {
        {"whole", {0, 0}, {0, 0}, {0, 0}},
        {"odd part", {1, 1}, {3, 2}, {2, 1}},
        {"mirrored", {0, 0}, {-5, 3}, {1, 0}},
        {"upside down", {1, 0}, {4, -3}, {0, 1}},
        {"wrapped origin", {5 + 2, -1}, {3, 1}, {0, 0}},
        {"clipped at the destination", {0, 0}, {5, 3}, {5, 2}},
        {"destination point wraps", {0, 0}, {2, 2}, {7 + 1, -2}},
    };
    // The colour keys are entries of Fill's palette, so they can be met in the pictures:
    // 0x00FF00FF is RGB(255, 0, 255), 0 is black and 0x001EC80A is RGB(10, 200, 30).
    const uint32_t modes[] = {kBlitPlain,
                              kBlitSourceKey | 0x00FF00FF,
                              kBlitSourceKey | kBlitCornerKey | kBlitCornerRight | kBlitCornerBottom,
                              kBlitDestKey | 0x00000000,
                              kBlitDestKey | kBlitCornerKey,
                              kBlitDestKey | 0x001EC80A};
    // 4 source depths, 3 destination depths, 6 modes and 7 rectangles make 504 blits, each on
    // newly filled pictures.
    for (int sb : {8, 16, 24, 32})
        for (int db : {16, 24, 32})
            for (uint32_t flags : modes)
                for (const Geometry& g : geometries) {
                    SCOPED_TRACE(::testing::Message()
                                 << sb << " -> " << db << " flags " << std::hex << flags << " " << g.name);
                    CDIB src, dst, expected;
                    Fill(src, CSize(5, 3), sb, 7);
                    Fill(dst, CSize(7, 4), db, 11);
                    // The same seed as dst makes both start out identical, so pixels that should
                    // stay untouched are compared as well.
                    Fill(expected, CSize(7, 4), db, 11);
                    CSize extent = g.extent;
                    // The model does not know that (0, 0) means the whole bitmap, so it gets the
                    // full size, while the engine is given the original extent.
                    if (extent == CSize(0, 0))
                        extent = src.GetSize();
                    Model(src, expected, g.origin, extent, g.dest, flags);
                    src.Blit(&dst, g.dest, g.origin, g.extent, flags);
                    EXPECT_EQ(AllRaw(dst), AllRaw(expected));
                }
}

TEST(PixelEngine, DestinationKeyFlipsTheLowestBlueBit) {
    CDIB src, dst;
    ASSERT_TRUE(src.Create(CSize(2, 1), 24));
    ASSERT_TRUE(dst.Create(CSize(2, 1), 16));
    // 255 narrows to 31 and 0 stays 0, so the key is 0x7C1F, with red in the top five bits and
    // blue in the lowest.
    const uint32_t key = ColorTo555(RGB(255, 0, 255));
    SetRaw(dst, 0, 0, key); // the tile's background
    // Any value other than the key would do: this pixel has to be open for writing, while its
    // neighbour is kept.
    SetRaw(dst, 1, 0, 0x1234);
    SetRaw(src, 0, 0, 0x00FF00FF);
    SetRaw(src, 1, 0, 0x00FF00FF); // converts to exactly the key
    src.Blit(&dst, CPoint(0, 0), CPoint(0, 0), CSize(0, 0), kBlitDestKey | kBlitCornerKey);
    EXPECT_EQ(RawAt(dst, 0, 0), key);
    // The source colour converts to 0x7C1F, the key itself, and is stored as 0x7C1E.
    EXPECT_EQ(RawAt(dst, 1, 0), key ^ 1u);
}

TEST(PixelEngine, KnownConversionsAndColours) {
    CDIB s16, d24;
    ASSERT_TRUE(s16.Create(CSize(3, 1), 16));
    SetRaw(s16, 0, 0, 0x7FFF);
    // 16 in each channel, which widens to 0x80; the next pixel has 1 in each and widens to 0x0F.
    SetRaw(s16, 1, 0, 0x4210);
    SetRaw(s16, 2, 0, 0x0421);
    ASSERT_TRUE(d24.Create(CSize(3, 1), 24));
    ASSERT_TRUE(s16.Blit(&d24, CPoint(0, 0), CPoint(0, 0), CSize(0, 0), kBlitPlain));
    EXPECT_EQ(RawAt(d24, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(RawAt(d24, 1, 0), 0x808080u);
    EXPECT_EQ(RawAt(d24, 2, 0), 0x0F0F0Fu);
    CDIB s24, d16;
    ASSERT_TRUE(s24.Create(CSize(1, 1), 24));
    SetRaw(s24, 0, 0, 0x0780FF); // red 0x07, green 0x80, blue 0xFF
    ASSERT_TRUE(d16.Create(CSize(1, 1), 16));
    s24.Blit(&d16, CPoint(0, 0), CPoint(0, 0), CSize(0, 0), kBlitPlain);
    // Red 0x07 narrows to 0, green 0x80 to 16 and blue 0xFF to 31, which gives 0x0200 + 0x001F.
    EXPECT_EQ(RawAt(d16, 0, 0), 0x021Fu);
    CDIB p8;
    ASSERT_TRUE(Make8(p8, CSize(1, 1), {{0x10, 0x20, 0x30, 0}}));
    // The table entry lists blue, green, red, and a COLORREF holds blue in its highest colour
    // byte, so the three bytes read in the same order.
    EXPECT_EQ(p8.GetPixel(CPoint(0, 0)), 0x00102030u);
    // Nothing is written into an 8-bit bitmap by the engine itself.
    CDIB target8;
    ASSERT_TRUE(Make8(target8, CSize(1, 1), {{1, 2, 3, 0}}));
    CBlitData a(&s24, CPoint(0, 0), CSize(0, 0), CSize(1, 1)),
        b(&target8, CPoint(0, 0), CSize(0, 0), CSize(1, 1));
    // Called directly, the engine finds no loop for an 8-bit destination; the pixel must still be
    // 0 afterwards.
    EXPECT_FALSE(DispatchBlit(a, b, kBlitPlain));
    EXPECT_EQ(RawAt(target8, 0, 0), 0u);
    // Through the picture, an 8-bit destination with a table first becomes 16-bit.
    ASSERT_TRUE(s24.Blit(&target8, CPoint(0, 0), CPoint(0, 0), CSize(0, 0), kBlitPlain));
    EXPECT_EQ(target8.GetBitCount(), 16);
}

TEST(PixelEngine, OriginsWrapAndCornerKeysPickTheirCorner) {
    CDIB src, dst;
    ASSERT_TRUE(src.Create(CSize(4, 2), 32));
    // Each pixel holds 10 * row + column, so a value read back tells where it came from: 13 is
    // column 3 of row 1.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            SetRaw(src, x, y, static_cast<uint32_t>(10 * y + x));
    ASSERT_TRUE(dst.Create(CSize(1, 1), 32));
    // In a picture 4 wide, column 7 wraps to 3 and so does -1; below, (-4, -1) wraps to column 0
    // of the bottom row, which holds 10.
    src.Blit(&dst, CPoint(0, 0), CPoint(4 + 3, 0), CSize(1, 1), kBlitPlain);
    EXPECT_EQ(RawAt(dst, 0, 0), 3u);
    src.Blit(&dst, CPoint(0, 0), CPoint(-1, 0), CSize(1, 1), kBlitPlain);
    EXPECT_EQ(RawAt(dst, 0, 0), 3u);
    src.Blit(&dst, CPoint(0, 0), CPoint(-4, -1), CSize(1, 1), kBlitPlain);
    EXPECT_EQ(RawAt(dst, 0, 0), 10u);
    struct Case {
        uint32_t corner;
        uint32_t skipped;
    };
    for (const Case c : {Case{0, 0}, Case{kBlitCornerRight, 3}, Case{kBlitCornerBottom, 10},
                         Case{kBlitCornerRight | kBlitCornerBottom, 13}}) {
        CDIB out;
        ASSERT_TRUE(out.Create(CSize(4, 2), 32));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                SetRaw(out, x, y, 99);
        src.Blit(&out, CPoint(0, 0), CPoint(0, 0), CSize(0, 0), kBlitSourceKey | kBlitCornerKey | c.corner);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                const uint32_t v = static_cast<uint32_t>(10 * y + x);
                EXPECT_EQ(RawAt(out, x, y), v == c.skipped ? 99u : v);
            }
    }
}

// --- shrinking -------------------------------------------------------------------------------------

TEST(Shrink, TruncatingBoxAverage) {
    CDIB s24;
    ASSERT_TRUE(s24.Create(CSize(4, 4), 24));
    // Each 2 by 2 block sums to 46, and 46 / 4 = 11.5 is cut to 11; rounding would give 12 and
    // fail.
    const uint32_t block[4] = {10, 11, 12, 13};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            SetRaw(s24, x, y, block[(y % 2) * 2 + x % 2] * 0x010101u);
    CDIB d;
    ASSERT_TRUE(d.Create(CSize(2, 2), 24));
    ASSERT_TRUE(s24.Shrink(&d, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(RawAt(d, x, y), 11u * 0x010101u);

    CDIB s16, d16;
    ASSERT_TRUE(s16.Create(CSize(2, 2), 16));
    SetRaw(s16, 0, 0, 0x001F);
    ASSERT_TRUE(d16.Create(CSize(1, 1), 16));
    ASSERT_TRUE(s16.Shrink(&d16, 2));
    // One pixel with blue 31 among three that must be 0 averages 7.75, which is cut to 7.
    EXPECT_EQ(RawAt(d16, 0, 0), 0x0007u);

    // 5 x 5 by 2: column 4 and row 4 are never read.
    CDIB s5, d5;
    // Only two whole blocks of 2 fit into 5, so the last column and row are left over. They are
    // painted white so that reading them would show in the result.
    ASSERT_TRUE(s5.Create(CSize(5, 5), 32));
    for (int i = 0; i < 5; ++i) {
        SetRaw(s5, 4, i, 0xFFFFFF);
        SetRaw(s5, i, 4, 0xFFFFFF);
    }
    // One larger than the 2 by 2 result, which leaves room to see whether a partial block is
    // written.
    ASSERT_TRUE(d5.Create(CSize(3, 3), 32));
    ASSERT_TRUE(s5.Shrink(&d5, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(RawAt(d5, x, y), 0u);
    EXPECT_EQ(RawAt(d5, 2, 2), 0u); // no partial block is written

    // 8 bits through the colour table.
    CDIB s8, d8;
    // One white pixel and three black ones average 255 / 4 = 63. Averaging the indices would give
    // 0, the white entry, so 63 shows that colours are averaged.
    ASSERT_TRUE(Make8(s8, CSize(2, 2), {{255, 255, 255, 0}, {0, 0, 0, 0}}));
    SetRaw(s8, 0, 0, 0);
    SetRaw(s8, 1, 0, 1);
    SetRaw(s8, 0, 1, 1);
    SetRaw(s8, 1, 1, 1);
    ASSERT_TRUE(d8.Create(CSize(1, 1), 24));
    ASSERT_TRUE(s8.Shrink(&d8, 2));
    EXPECT_EQ(RawAt(d8, 0, 0), 63u * 0x010101u);
    // Block offsets for k = 2, 16 bits, rows of 64 bytes.
    CShrinkConvolve c(2);
    // The last argument leads from the last pixel of one block row to the first of the next: back
    // 2 bytes for the pixel and 64 for the row, as lower rows lie earlier in memory. From offset
    // 2, adding -66 gives -64, and the next pixel is at -62.
    c.Prepare(nullptr, 0, 2, -(2 - 1) * 2 - 64);
    EXPECT_EQ(c.Offsets(), (std::vector<int32_t>{0, 2, -64, -62}));
    // Shrinking by 1 is refused, and a factor of 17 yields no convolver at all.
    EXPECT_FALSE(s16.Shrink(&d16, 1));
    EXPECT_EQ(MakeShrinkConvolve(16, 17), nullptr);
}

} // namespace
