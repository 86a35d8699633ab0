/*
 * Checks the round trip from bitmap to packed DIB and back, then the drawing of blocks, pattern
 * fills and whole bitmaps. The tests draw into small image DCs with a known background and read
 * pixels inside and just outside the target, so a shifted, flipped or oversized result shows up.
 * Refused input, such as null pointers, short blocks, other depths and sprite compression, is
 * checked beside the working cases.
 */
#include "mirovane/mvgraphics/ui/packed_dib_draw.h"

#include <gtest/gtest.h>

#include <cstring>

#include "mirovane/mvgraphics/dib_testing.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "platform/ui/ui_testing.h"

namespace {

using namespace orbtest;

class PackedDibDrawTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
};

// An 8-bit 2 x 2 block: index 1 (red) at the top left, index 0 (blue) elsewhere.
PackedDib RedCornerBlock() {
    CDIB pic;
    // Colour-table entries are stored blue, green, red, reserved, so {255, 0, 0, 0} is blue and
    // {0, 0, 255, 0} is red.
    Make8(pic, CSize(2, 2), {{255, 0, 0, 0}, {0, 0, 255, 0}});
    SetRaw(pic, 0, 0, 1);
    // Header, colour table and pixels lie in one run of memory, so a single range copy gives the
    // complete block.
    return PackedDib(reinterpret_cast<const uint8_t*>(pic.GetInfo()),
                     reinterpret_cast<const uint8_t*>(pic.GetInfo()) + pic.GetByteSize());
}

TEST_F(PackedDibDrawTest, BitmapsBecomePackedDibsAndBack) {
    // An odd width makes 24-bit rows need padding (9 bytes to 12), and the single different pixel
    // in a corner would reveal a flip or a wrong row length.
    plat::ImageDC bitmap(CSize(3, 2), RGB(10, 20, 30));
    bitmap.SetPixel(0, 0, RGB(200, 100, 50));
    for (int bits : {0, 24, 32}) {
        SCOPED_TRACE(bits);
        const PackedDib dib = PackedDibFromBitmap(&bitmap, BI_RGB, bits);
        ASSERT_FALSE(dib.empty());
        BITMAPINFOHEADER h;
        // Copied out rather than cast, since the byte vector need not be aligned for the header
        // type.
        std::memcpy(&h, dib.data(), 40);
        EXPECT_EQ(h.biBitCount, bits == 0 ? 32 : bits);
        EXPECT_EQ(h.biHeight, 2); // bottom-up
        EXPECT_EQ(h.biSizeImage, dib.size() - 40);
        const std::unique_ptr<plat::ImageDC> back = BitmapFromPackedDib(dib);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Size(), CSize(3, 2));
        EXPECT_EQ(back->GetPixel(0, 0), RGB(200, 100, 50));
        EXPECT_EQ(back->GetPixel(2, 1), RGB(10, 20, 30));
    }
    EXPECT_TRUE(PackedDibFromBitmap(&bitmap, BI_RGB, 8).empty());
    EXPECT_TRUE(PackedDibFromBitmap(&bitmap, 1, 0).empty());
    EXPECT_TRUE(PackedDibFromBitmap(nullptr, BI_RGB, 0).empty());
    // The wait cursor is gone again, also after a block that cannot be drawn.
    EXPECT_FALSE(BitmapFromPackedDib(PackedDib(30, 1)));
    EXPECT_FALSE(plat::WaitCursor::IsShown());
    {
        const plat::WaitCursor wait;
        EXPECT_TRUE(plat::WaitCursor::IsShown());
    }
    EXPECT_FALSE(plat::WaitCursor::IsShown());

    // A picture from a bitmap keeps its depth and pixels, with 0 in the fourth byte.
    CDIB pic;
    ASSERT_TRUE(pic.LoadFromBitmap(&bitmap));
    EXPECT_EQ(pic.GetBitCount(), 32);
    // 200, 100, 50 is C8, 64, 32 in hexadecimal, with red in the high byte, the reverse of a
    // COLORREF.
    EXPECT_EQ(RawAt(pic, 0, 0), 0x00C86432u);
    EXPECT_FALSE(pic.LoadFromBitmap(nullptr));
    EXPECT_EQ(GetBitmapSize(&bitmap), CSize(3, 2));
    EXPECT_EQ(GetDCBitmapSize(&bitmap), CSize(3, 2));
    EXPECT_EQ(GetBitmapSize(nullptr), CSize(0, 0));
}

TEST_F(PackedDibDrawTest, DrawingPackedDibsAndPatternFills) {
    const PackedDib dib = RedCornerBlock();
    // Green occurs nowhere in the block, so a green pixel is one that was not drawn on.
    plat::ImageDC dc(CSize(10, 10), RGB(0, 255, 0));
    // Unscaled, the whole picture: its top row (red, blue) lands on row 4.
    EXPECT_TRUE(DrawPackedDib(&dc, 4, 4, 2, 2, dib, 0, 0, SRCCOPY));
    EXPECT_EQ(dc.GetPixel(4, 4), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(6, 6), RGB(0, 255, 0));
    // Stretched to 4 x 4 (the answer counts the source's rows).
    EXPECT_EQ(StretchPackedDib(&dc, 0, 0, 4, 4, dib, 0, 0, 2, 2, SRCCOPY), 2);
    EXPECT_EQ(dc.GetPixel(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(0, 0, 255));
    EXPECT_EQ(StretchPackedDib(&dc, 0, 0, 4, 4, dib, 0, 0, 2, 2, 0x00EE0086), 0);

    // No block: the rectangle takes the pattern fill.
    struct Case {
        uint32_t rop;
        bool done;
        COLORREF colour;
    };
    // The first three operations need no source and fill the rectangle. SRCCOPY does need one, so
    // without a block it is refused and the pixel stays green.
    const Case cases[] = {{plat::WHITENESS, true, RGB(255, 255, 255)},
                          {plat::BLACKNESS, true, RGB(0, 0, 0)},
                          {plat::PATCOPY, true, RGB(1, 2, 3)},
                          {SRCCOPY, false, RGB(0, 255, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rop);
        plat::ImageDC fill(CSize(4, 4), RGB(0, 255, 0));
        fill.SetBrush(RGB(1, 2, 3));
        // Fills columns and rows 1 to 2, so (2, 2) is the last pixel inside and (3, 3) the first
        // outside.
        EXPECT_EQ(DrawPackedDib(&fill, 1, 1, 2, 2, PackedDib(), 0, 0, c.rop), c.done);
        EXPECT_EQ(fill.GetPixel(2, 2), c.colour);
        EXPECT_EQ(fill.GetPixel(3, 3), RGB(0, 255, 0));
        EXPECT_EQ(StretchPackedDib(&fill, 0, 0, 1, 1, PackedDib(), 0, 0, 1, 1, c.rop), c.done ? 1 : 0);
    }
    // A block that cannot be drawn, and no DC.
    PackedDib sprite = dib;
    BITMAPINFOHEADER h;
    std::memcpy(&h, sprite.data(), 40);
    h.biCompression = BI_SPRITE_RLE;
    std::memcpy(sprite.data(), &h, 40);
    EXPECT_FALSE(DrawPackedDib(&dc, 0, 0, 2, 2, sprite, 0, 0, SRCCOPY));
    EXPECT_FALSE(DrawPackedDib(nullptr, 0, 0, 2, 2, dib, 0, 0, SRCCOPY));

    plat::ImageDC bitmap(CSize(2, 2), RGB(9, 9, 9));
    // Placed at (8, 8), the 2 x 2 bitmap ends exactly at the last pixel of the 10 x 10 surface.
    EXPECT_TRUE(BlitBitmap(&dc, 8, 8, &bitmap, SRCCOPY));
    EXPECT_EQ(dc.GetPixel(9, 9), RGB(9, 9, 9));
    EXPECT_FALSE(BlitBitmap(&dc, 0, 0, nullptr, SRCCOPY));
    EXPECT_FALSE(BlitBitmap(&dc, 0, 0, &bitmap, plat::PATCOPY));
}

} // namespace
