/*
 * Exercises CDIB with small BMP and JPEG images built in memory: row layout, palette repair, what
 * the reader takes or refuses, conversions and copies, and the run-length sprite decoder. Pixels
 * are checked as colours through GetPixel or as stored values through RawAt, with y counted from
 * the top although the rows lie bottom-up. A sprite goes through two stages: Read keeps its stream
 * as it is, and DecodeRLEInPlace later turns it into 16-bit rows, so both the encoded and the
 * decoded state are tested. Refusals are checked by the answer, the state left behind and, for
 * several, the captured log.
 */
#include "mirovane/mvgraphics/dib.h"

#include <gtest/gtest.h>

#include <fstream>

#include "orb_test_paths.h"

#include "mirovane/mvblit/blit.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib_testing.h"
#include "platform/core/file_testing.h"
#include "platform/loop/presenter.h"
#include "platform/media/jpeg.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

using namespace orbtest;

std::vector<uint8_t> Filled(size_t n, uint8_t v) {
    return std::vector<uint8_t>(n, v);
}

TEST(DibLayout, RowSizesPerDepth) {
    struct Case {
        int bits;
        int32_t w;
        int32_t row;
    };
    // Widths are chosen around the padding: at 24 bits, 3 pixels need 9 bytes and take 12, while 5
    // need 15 and take 16. The last three cases have depths without a row rule and give 0.
    const Case cases[] = {{8, 1, 4},   {8, 4, 4},  {8, 5, 8},   {16, 1, 4},  {16, 2, 4},
                          {16, 3, 8},  {24, 1, 4}, {24, 3, 12}, {24, 5, 16}, {32, 1, 4},
                          {32, 5, 20}, {4, 8, 0},  {1, 32, 0},  {15, 4, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(DibRowSize(c.w, c.bits), c.row) << c.bits << " bits, width " << c.w;
    // No other depth proceeds.
    CDIB d;
    // A row size of 0 has to stop Create before it leaves a header behind, hence the check for an
    // empty picture.
    EXPECT_FALSE(d.Create(CSize(4, 4), 4));
    EXPECT_TRUE(d.IsEmpty());
}

TEST(DibLayout, LoadFillsImageSizeAndMendsNearBlack) {
    CDIB d16;
    // Three 16-bit pixels are 6 bytes, padded to 8, so two rows need the 16 bytes supplied.
    ASSERT_TRUE(d16.Read(BmpFile(3, 2, 16, {}, Filled(16, 0x11))));
    EXPECT_EQ(d16.GetInfo()->biSizeImage, 2u * 8u);
    EXPECT_EQ(d16.GetBitCount(), 16);

    // Entries are blue, green, red. The first two have no channel of 8 or more, so they would
    // shift down to 0 at five bits per channel; the third, with blue 8, just escapes and must stay
    // as it is.
    const std::vector<RGBQUAD> table = {{0, 0, 0, 0}, {7, 7, 7, 0}, {8, 0, 0, 0}, {0, 0, 200, 0}};
    CDIB d8;
    // 300 x 300: far too big to be promoted.
    ASSERT_TRUE(d8.Read(BmpFile(300, 300, 8, table, Filled(300 * 300, 1))));
    ASSERT_EQ(d8.GetBitCount(), 8);
    const RGBQUAD* t = d8.GetColorTable();
    for (int i : {0, 1}) {
        EXPECT_EQ(t[i].rgbBlue, 9);
        EXPECT_EQ(t[i].rgbGreen, 0);
        EXPECT_EQ(t[i].rgbRed, 0);
    }
    EXPECT_EQ(t[2].rgbBlue, 8);
    EXPECT_EQ(t[3].rgbRed, 200);
    // A near-black entry never turns into the 16-bit value 0.
    CDIB out;
    ASSERT_TRUE(out.Create(CSize(300, 300), 16));
    // The pixels all hold index 1, the former {7, 7, 7}. Mended to blue 9 it becomes 9 >> 3 = 1 in
    // the lowest five bits, which keeps it apart from a raw 0.
    d8.Blit(&out, CPoint(0, 0), CPoint(0, 0), CSize(0, 0), kBlitPlain);
    EXPECT_EQ(RawAt(out, 0, 0), 0x0001u);
}

TEST(DibLayout, SmallPalettedPicturesArePromoted) {
    std::vector<RGBQUAD> table(256, RGBQUAD{10, 20, 30, 0});
    CDIB small;
    // Two 8-bit pixels pad to a 4-byte row, so 8 bytes make the two rows. Promotion replaces the
    // indices by the table's colours, so index 3 reads back as red 30, green 20, blue 10.
    ASSERT_TRUE(small.Read(BmpFile(2, 2, 8, table, Filled(8, 3))));
    EXPECT_EQ(small.GetBitCount(), 32);
    EXPECT_EQ(small.GetPixel(CPoint(1, 1)), RGB(30, 20, 10));
    CDIB large;
    ASSERT_TRUE(large.Read(BmpFile(640, 480, 8, table, Filled(640 * 480, 3))));
    EXPECT_EQ(large.GetBitCount(), 8);
}

TEST(DibLoad, TheContentDecidesAndBadFilesAreRefused) {
    orbtest::TempDir dir;
    orbtest::LogCapture log(kLogTrace);
    // The stream is a temporary, destroyed at the end of its statement, so the file is complete
    // and closed before the path is handed to Load.
    auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return dir / name;
    };
    const std::vector<uint8_t> good = BmpFile(2, 2, 24, {}, Filled(16, 0x40));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Overwrites bytes of a copy of the good file at a file offset, so a case differs from a
    // loadable picture in one field. The patch must fit inside the file, since nothing is
    // inserted.
    auto with = [&](size_t at, const std::vector<uint8_t>& patch) {
        std::vector<uint8_t> b = good;
        std::copy(patch.begin(), patch.end(), b.begin() + static_cast<ptrdiff_t>(at));
        return b;
    };
    // Offsets count the 14-byte file header: 14 is biSize, 18 biWidth, 28 biBitCount, 30
    // biCompression and 46 biClrUsed, all little-endian. In huge_table.bmp the bytes 0, 1, 0, 0
    // claim 256 entries, or 1024 bytes, where 16 follow the header; cut.bmp leaves 13 of the 16
    // row bytes.
    const Case bad[] = {
        {"text.bmp", {'H', 'e', 'l', 'l', 'o'}},
        {"empty.bm_", {}},
        {"v5header.bmp", with(14, {124, 0, 0, 0})},
        {"core.bmp", with(14, {12, 0, 0, 0})},
        {"rle8.bmp", with(30, {1})},
        {"bitfields.bmp", with(30, {3})},
        {"png.bmp", with(30, {4})},
        {"six.bmp", with(30, {6})},
        {"zero_width.bmp", with(18, {0, 0, 0, 0})},
        {"four_bit.bmp", with(28, {4})},
        {"cut.bmp", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"huge_table.bmp", with(46, {0, 1, 0, 0})},
        {"jpeg_stub.jpg", {0xFF, 0xD8}},
        {"jpeg_junk.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 2, 9, 9, 9, 9}},
    };
    // The log gathers the text of all cases, so the search includes the path; a message from an
    // earlier case cannot satisfy a later one.
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        CDIB d;
        const std::string path = write(c.name, c.bytes);
        EXPECT_FALSE(d.Load(path));
        EXPECT_TRUE(d.IsEmpty());
        EXPECT_NE(log.Text().find("CDIB: Can't load file: " + path), std::string::npos);
    }
    CDIB d;
    // A file that cannot be opened gets a different message from one whose content is refused.
    EXPECT_FALSE(d.Load(dir / "missing.bmp"));
    EXPECT_NE(log.Text().find("CDIB: Can't open file: " + (dir / "missing.bmp")), std::string::npos);
    // A ".bm_" is an ordinary picture under another name.
    EXPECT_TRUE(d.Load(write("art.bm_", good)));
    EXPECT_EQ(d.GetSize(), CSize(2, 2));
}

TEST(DibLoad, RowsStartAfterTheTableWhateverTheOffsetSays) {
    // bfOffBits points 8 bytes further; the rows are read from right after the (empty) table.
    std::vector<uint8_t> f = BmpFile(1, 1, 24, {}, {1, 2, 3, 0});
    const uint32_t off = 62;
    // bfOffBits sits at byte 10 of the file header. The real rows start at 14 + 40 = 54 and the
    // file ends at 58, so following the stored 62 would read past the end.
    std::memcpy(f.data() + 10, &off, 4);
    CDIB d;
    ASSERT_TRUE(d.Read(f));
    EXPECT_EQ(d.GetPixel(CPoint(0, 0)), RGB(3, 2, 1));
}

TEST(DibLoad, TopDownFilesAreTurnedBottomUp) {
    // Stored top row first: red row then blue row.
    std::vector<uint8_t> rows = {0, 0, 255, 0, 255, 0, 0, 0};
    // The negative height marks the rows as top-down. The reader has to reverse them and store a
    // positive height, or the picture would appear upside down to code that assumes bottom-up
    // rows.
    std::vector<uint8_t> f = BmpFile(1, -2, 24, {}, rows);
    CDIB d;
    ASSERT_TRUE(d.Read(f));
    EXPECT_EQ(d.Height(), 2);
    EXPECT_EQ(d.GetPixel(CPoint(0, 0)), RGB(255, 0, 0));
    EXPECT_EQ(d.GetPixel(CPoint(0, 1)), RGB(0, 0, 255));
}

TEST(DibLoad, JpegsDecodeToSixteenBitsTheRightWayUp) {
    // Top half red, bottom half blue, 16 x 16.
    std::vector<uint8_t> rgb(16 * 16 * 3);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = rgb.data() + (y * 16 + x) * 3;
            p[0] = y < 8 ? 255 : 0;
            p[2] = y < 8 ? 0 : 255;
        }
    // Covers the four mixes of baseline or progressive with colour or gray.
    for (bool progressive : {false, true}) {
        for (bool gray : {false, true}) {
            SCOPED_TRACE(std::to_string(progressive) + std::to_string(gray));
            const std::vector<uint8_t> jpg = plat::EncodeJpeg(rgb.data(), 16, 16, {95, progressive, gray});
            CDIB d;
            ASSERT_TRUE(d.Read(jpg));
            EXPECT_EQ(d.GetBitCount(), 16);
            EXPECT_EQ(d.GetInfo()->biSize, 40u);
            EXPECT_EQ(d.GetInfo()->biSizeImage, 16u * 32u);
            // Rows 1 and 14 lie well away from the colour edge at row 8, and the bounds are loose,
            // because JPEG is lossy and 16-bit storage drops low bits. In gray, pure red has a
            // luma of about 76, which explains the bound of 50.
            const COLORREF top = d.GetPixel(CPoint(2, 1)), bottom = d.GetPixel(CPoint(2, 14));
            if (gray) {
                EXPECT_GT(GetRValue(top), 50);
                EXPECT_EQ(GetRValue(top), GetBValue(top));
            } else {
                EXPECT_GT(GetRValue(top), 200);
                EXPECT_LT(GetBValue(top), 60);
                EXPECT_GT(GetBValue(bottom), 200);
                EXPECT_LT(GetRValue(bottom), 60);
            }
        }
    }
}

TEST(DibOps, ConversionsMirrorAndAttach) {
    CDIB d;
    ASSERT_TRUE(d.Create(CSize(3, 2), 32));
    SetRaw(d, 0, 0, 0x00112233);
    const uint8_t* before = d.GetBits();
    EXPECT_TRUE(d.ConvertTo(32));
    EXPECT_EQ(d.GetBits(), before); // same depth: untouched
    // Mirroring moves x = 0 to x = 2 in a row of three and drops to 16 bits on the way, so the
    // expected channels are cut to five bits and widened again: 0x11 becomes 2, 0x22 becomes 4 and
    // 0x33 becomes 6 before widening.
    ASSERT_TRUE(d.MirrorHorizontally());
    EXPECT_EQ(d.GetBitCount(), 16);
    EXPECT_EQ(d.GetPixel(CPoint(2, 0)),
              RGB(Widen5To8(0x11 >> 3), Widen5To8(0x22 >> 3), Widen5To8(0x33 >> 3)));
    CDIB d8;
    ASSERT_TRUE(Make8(d8, CSize(2, 1), {{0, 0, 255, 0}, {255, 0, 0, 0}}));
    // The second pixel gets the blue entry, so after mirroring blue must be at x = 0, already
    // resolved through the table because 16-bit pixels have none.
    SetRaw(d8, 1, 0, 1);
    ASSERT_TRUE(d8.MirrorHorizontally());
    EXPECT_EQ(d8.GetBitCount(), 16);
    EXPECT_EQ(d8.GetPixel(CPoint(0, 0)), RGB(0, 0, 255));
    // Attach with no bytes changes nothing.
    const int32_t inUse = CDIB::BytesInUse();
    d8.Attach(std::make_unique<uint8_t[]>(64), nullptr, nullptr, 0);
    EXPECT_EQ(d8.GetBitCount(), 16);
    EXPECT_EQ(CDIB::BytesInUse(), inUse);
    // The count follows what the pictures hold.
    {
        // The inner scope makes the destructor run before the last check, which shows that a dying
        // picture gives its bytes back.
        CDIB extra;
        ASSERT_TRUE(extra.Create(CSize(10, 10), 24));
        EXPECT_EQ(CDIB::BytesInUse(), inUse + extra.GetByteSize());
    }
    EXPECT_EQ(CDIB::BytesInUse(), inUse);
}

TEST(DibOps, CopyReLaysRowsForAnotherSize) {
    CDIB src;
    ASSERT_TRUE(src.Create(CSize(3, 3), 24));
    // Each value encodes its source position, so 11 can only come from x = 1, y = 1.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            SetRaw(src, x, y, static_cast<uint32_t>(10 * y + x));
    CDIB copy;
    // Rows shrink from 12 bytes to 8, so a straight block copy would shear the picture. The
    // top-left part is kept, which in bottom-up storage means skipping the first stored row. The
    // raw values also survive unreduced; at 16 bits, 11 would have become 1.
    ASSERT_TRUE(copy.CopyFrom(&src, CSize(2, 2), 0));
    EXPECT_EQ(copy.GetSize(), CSize(2, 2));
    EXPECT_EQ(RawAt(copy, 1, 0), 1u);
    EXPECT_EQ(RawAt(copy, 1, 1), 11u);
    CDIB as16;
    ASSERT_TRUE(as16.CopyFrom(&src, CSize(0, 0), 16));
    EXPECT_EQ(as16.GetBitCount(), 16);
    EXPECT_FALSE(as16.CopyFrom(nullptr, CSize(0, 0), 16));
}

// --- run-length sprites ----------------------------------------------------------------------------

std::vector<uint8_t> Sprite(int32_t w, int32_t h, const std::vector<uint8_t>& stream) {
    // Ten colours that stay distinct at five bits per channel: green i has the five-bit value i +
    // 1. Entries 0 and 9 are replaced by black and white to cover the extremes. The stream takes
    // the place of the pixel rows in the file.
    std::vector<RGBQUAD> table(10);
    for (int i = 0; i < 10; ++i)
        table[i] = RGBQUAD{static_cast<uint8_t>(20 * i + 8), static_cast<uint8_t>(8 * i + 8), 200, 0};
    table[0] = {0, 0, 0, 0};
    table[9] = {255, 255, 255, 0};
    return BmpFile(w, h, 8, table, stream, BI_SPRITE_RLE);
}

// Gives the 16-bit value a decoded pixel of this index must have, red in the high bits. Index 1
// has red 25, green 2 and blue 3, which gives 0x6443. It must be kept in step with the table in
// Sprite.
uint16_t Word(int index) {
    if (index == 0)
        return 0x0001; // black was mended to blue 9
    if (index == 9)
        return 0x7FFF;
    return static_cast<uint16_t>(((200 >> 3) << 10) | (((8 * index + 8) >> 3) << 5) |
                                 ((20 * index + 8) >> 3));
}

TEST(Sprites, GoldenRows) {
    struct Case {
        const char* name;
        int32_t w, h;
        std::vector<uint8_t> stream;
        std::vector<std::vector<int>> rows; // bottom row (first in the stream) first
    };
    // A group byte with the high bit set is followed by that many (index, count) pairs; without
    // it, by that many literal indices. Thus 0x82, 7, 3, 9, 2 gives 7, 7, 7, 9, 9. What runs past
    // the row is read but dropped, and the next row starts at the next group. Pixels the stream
    // never reaches, and indices beyond the table, take entry 0, so they hold the mended 0x0001
    // and not a raw 0.
    const Case cases[] = {
        {"literal", 3, 1, {0x03, 1, 2, 3}, {{1, 2, 3}}},
        {"fill", 5, 1, {0x81, 7, 5}, {{7, 7, 7, 7, 7}}},
        {"two fills", 5, 1, {0x82, 7, 3, 9, 2}, {{7, 7, 7, 9, 9}}},
        {"overrun pair skipped", 5, 2, {0x82, 7, 6, 9, 2, 0x81, 1, 5}, {{7, 7, 7, 7, 7}, {1, 1, 1, 1, 1}}},
        {"zero group", 3, 1, {0x00, 0x03, 1, 2, 3}, {{1, 2, 3}}},
        {"literal past the row", 2, 2, {0x03, 1, 2, 3, 0x02, 4, 5}, {{1, 2}, {4, 5}}},
        {"black and white", 2, 1, {0x02, 0, 9}, {{0, 9}}},
        {"stream ends early", 3, 2, {0x02, 4, 4}, {{4, 4, 0}, {0, 0, 0}}},
        {"index past the table", 1, 1, {0x01, 200}, {{0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDIB d;
        ASSERT_TRUE(d.Read(Sprite(c.w, c.h, c.stream)));
        // Although tiny and 8 bits deep, a sprite is not promoted on reading; its bytes are a
        // stream and not indices in rows.
        EXPECT_TRUE(IsRLE(d));
        ASSERT_EQ(d.DecodeRLEInPlace(16), std::make_pair(true, true));
        ASSERT_EQ(d.GetBitCount(), 16);
        for (int r = 0; r < c.h; ++r)
            for (int x = 0; x < c.w; ++x)
                EXPECT_EQ(RawAt(d, x, c.h - 1 - r), Word(c.rows[r][x])) << "row " << r << " column " << x;
    }
    // Width 3: rows 8 bytes apart.
    CDIB d;
    // Byte 8 must be the low byte of the second row's first pixel, index 4. With the 2 padding
    // bytes forgotten, index 5 would be found there.
    ASSERT_TRUE(d.Read(Sprite(3, 2, {0x03, 1, 2, 3, 0x83, 4, 1, 5, 1, 6, 1})));
    ASSERT_TRUE(d.DecodeRLEInPlace(16).second);
    EXPECT_EQ(d.GetInfo()->biSizeImage, 16u);
    EXPECT_EQ(d.GetBits()[8], static_cast<uint8_t>(Word(4)));
    // An ordinary picture is no sprite and stays as it is.
    CDIB plain;
    ASSERT_TRUE(plain.Create(CSize(2, 2), 16));
    EXPECT_EQ(plain.DecodeRLEInPlace(16), std::make_pair(false, false));
}

// A sprite's size is held to what its stream can fill (a two-byte fill pair gives at most 255 pixels) and
// to what the game ever shows: such a sprite is refused with a log line, quickly and without allocating for
// its declared size.
TEST(Sprites, MoreThanTheStreamOrTheGameHoldsIsRefused) {
    const std::string found = ORB_SOURCE_DIR "/fuzz/corpus/bmp/rle_huge_area"; // 16 389 x 12 298, 99 bytes
    const std::string bytes = ReadFile(found);
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        bool decodes;
    };
    // Long enough to pass the stream limit at 128 pixels a byte: 4097 x 1024 needs 32776 bytes and
    // this has 16 more. The refusal can therefore come from the picture's size alone.
    const std::vector<uint8_t> longStream(4097 * 1024 / 128 + 16, 0x00);
    // The middle pair sits on both sides of the limit, 3 x 128 = 384. The accepted one fills just
    // 255 pixels and still counts as decoded, since a short stream is allowed.
    const Case cases[] = {
        {"the fuzzed file", std::vector<uint8_t>(bytes.begin(), bytes.end()), false},
        {"one pixel more than three bytes can fill", Sprite(385, 1, {0x81, 1, 255}), false},
        {"as many as three bytes can fill", Sprite(384, 1, {0x81, 1, 255}), true},
        {"larger than any picture of the game", Sprite(4097, 1024, longStream), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case keeps an earlier refusal from matching here.
        LogCapture log;
        CDIB d;
        // Reading succeeds even for the oversized sprites; the size is judged when decoding is
        // asked for. The first answer of the pair stays true then, as the picture is a sprite
        // whether or not it could be decoded.
        ASSERT_TRUE(d.Read(c.file));
        const int32_t w = d.Width(), h = d.Height();
        EXPECT_EQ(d.DecodeRLEInPlace(16), std::make_pair(true, c.decodes));
        if (c.decodes)
            continue;
        EXPECT_EQ(d.GetInfo()->biCompression, BI_SPRITE_RLE) << "the stored sprite is kept";
        EXPECT_NE(log.Text().find("RLE: a sprite of " + std::to_string(w) + " x " + std::to_string(h)),
                  std::string::npos)
            << log.Text();
    }
}

// Until it is decoded a sprite holds a stream, not rows: no blit reads it or writes into it.
TEST(Sprites, AnEncodedSpriteIsNoBlitSourceNorTarget) {
    CDIB sprite;
    // The header claims 64 x 64, which as plain 8-bit rows would be 4096 bytes, but the stream
    // holds 2. Treating it as rows would run far outside the block.
    ASSERT_TRUE(sprite.Read(Sprite(64, 64, {0x01, 1})));
    CDIB canvas;
    ASSERT_TRUE(canvas.Create(CSize(64, 64), 16));
    EXPECT_FALSE(sprite.Blit(&canvas, CPoint(0, 0), CPoint(0, 0), CSize(0, 0), kBlitPlain));
    EXPECT_FALSE(canvas.Blit(&sprite, CPoint(0, 0), CPoint(0, 0), CSize(0, 0), kBlitPlain));
    EXPECT_FALSE(sprite.MirrorHorizontally());
    CDIB half;
    // Exactly half of 64 x 64, so a wrong target size cannot be the reason for Shrink's refusal.
    ASSERT_TRUE(half.Create(CSize(32, 32), 16));
    EXPECT_FALSE(sprite.Shrink(&half, 2));
    EXPECT_EQ(sprite.GetInfo()->biCompression, BI_SPRITE_RLE);
}

TEST(Sprites, OtherCompressionsAreReportedAndRefused) {
    // The presenter records boxes instead of showing them; it is declared before the scope that
    // refers to it so that it outlives it.
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    CDIB d;
    ASSERT_TRUE(d.Create(CSize(2, 2), 16));
    // Set directly in the header, because the reader refuses this compression and such a picture
    // could not be loaded.
    d.GetInfo()->biCompression = 4;
    EXPECT_FALSE(IsRLE(d));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "RLE: biCompression is 4!");
    EXPECT_EQ(d.DecodeRLEInPlace(16), std::make_pair(false, false));
    CDIB copy;
    EXPECT_FALSE(copy.CopyFrom(&d, CSize(0, 0), 16));
}

TEST(Sprites, OutOfMemoryEndsTheProgramWithAFailure) {
    // The call does not return, so the death test runs it in a child process and checks that it
    // exits with code 3.
    EXPECT_EXIT(OutOfMemoryStop(), ::testing::ExitedWithCode(3), "");
}

} // namespace
