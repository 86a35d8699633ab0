/*
 * Checks reading, saving and describing packed DIBs, and handing them to a CDIB. Most tests build
 * a BMP file byte by byte, write it to a temporary folder, load it and compare the block with
 * sizes worked out by hand. The chunked transfer is watched through a custom stream that records
 * each request. Refusals matter as much as successes: an implausible header must give an empty
 * block, and a refused block must leave the receiving picture as it was.
 */
#include "mirovane/mvgraphics/packed_dib.h"

#include <gtest/gtest.h>

#include <cstring>

#include "orb_test_paths.h"

#include "mirovane/mvgraphics/dib_testing.h"
#include "platform/core/file_testing.h"

namespace {

using namespace orbtest;

// Built from the whole range, so zero bytes in the picture data are kept.
std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Copies the header out as it is stored, without filling in zero fields; the block must hold at
// least 40 bytes.
BITMAPINFOHEADER HeaderOf(const PackedDib& dib) {
    BITMAPINFOHEADER h{};
    std::memcpy(&h, dib.data(), 40);
    return h;
}

// Appends the value's bytes as they lie in memory, so T must be a plain type without padding.
template <class T> void Put(std::vector<uint8_t>& bytes, const T& value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
}

// An OS/2 file: the 14-byte file header, the 12-byte core header, 3 bytes a colour, then the rows.
std::vector<uint8_t> CoreFile(uint16_t w, uint16_t h, uint16_t bits, const std::vector<uint8_t>& table3,
                              const std::vector<uint8_t>& rows) {
    std::vector<uint8_t> f = {'B', 'M'};
    Put(f, static_cast<uint32_t>(14 + 12 + table3.size() + rows.size()));
    Put(f, uint32_t{0});
    // The rows' offset, at byte 10 of the file: two colours give 14 + 12 + 6 = 32.
    Put(f, static_cast<uint32_t>(14 + 12 + table3.size()));
    // The leading 12 is the header size by which the reader recognises a core header.
    Put(f, BITMAPCOREHEADER{12, w, h, 1, bits});
    f.insert(f.end(), table3.begin(), table3.end());
    f.insert(f.end(), rows.begin(), rows.end());
    return f;
}

// Counts the pieces that reach the file below the stream (no stream buffer in between).
struct PieceCounter {
    // For reads this is the size asked for, not the size delivered.
    std::vector<size_t> pieces;
    std::string data;
    // Where the next read starts in data; writes do not move it.
    size_t readAt = 0;
};

// The counter's address is the stream's cookie, so the counter must outlive the stream.
std::FILE* CountingFile(PieceCounter& c) {
    cookie_io_functions_t io{};
    io.write = [](void* cookie, const char* buf, size_t n) -> ssize_t {
        auto* c = static_cast<PieceCounter*>(cookie);
        c->pieces.push_back(n);
        c->data.append(buf, n);
        return static_cast<ssize_t>(n);
    };
    io.read = [](void* cookie, char* buf, size_t n) -> ssize_t {
        auto* c = static_cast<PieceCounter*>(cookie);
        c->pieces.push_back(n);
        // At the end of data this is 0, which the stream takes as end of file.
        const size_t take = std::min(n, c->data.size() - c->readAt);
        std::memcpy(buf, c->data.data() + c->readAt, take);
        c->readAt += take;
        return static_cast<ssize_t>(take);
    };
    std::FILE* f = fopencookie(&c, "r+", io);
    // Must come before the first transfer: with a buffer, the recorded pieces would show the
    // buffer's behaviour instead of the chunking.
    std::setvbuf(f, nullptr, _IONBF, 0);
    return f;
}

// The lengths lie around the chunk size: 0 makes no call at all, 32768 is still one piece, and
// 32769 leaves a last piece of one byte.
TEST(PackedDibFiles, ChunkedTransferGoesIn32KPieces) {
    struct Case {
        size_t length;
        std::vector<size_t> pieces;
    };
    const Case cases[] = {
        {0, {}}, {10, {10}}, {32768, {32768}}, {32769, {32768, 1}}, {2 * 32768 + 5, {32768, 32768, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::vector<uint8_t> bytes(c.length);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 7);
        PieceCounter out;
        std::FILE* w = CountingFile(out);
        EXPECT_EQ(WriteFileChunked(w, bytes.data(), bytes.size()), c.length);
        std::fclose(w);
        EXPECT_EQ(out.pieces, c.pieces);
        EXPECT_EQ(out.data, Text(bytes));

        PieceCounter in;
        // The reading half is fed what the writing half produced.
        in.data = out.data;
        std::FILE* r = CountingFile(in);
        std::vector<uint8_t> back(c.length);
        EXPECT_EQ(ReadFileChunked(r, back.data(), back.size()), c.length);
        std::fclose(r);
        EXPECT_EQ(back, bytes);
    }
    // A piece that comes short gives 0; what was read stays.
    PieceCounter in;
    // Three bytes meet a single request for eight, so the piece is short and the whole call
    // answers 0.
    in.data = "abc";
    std::FILE* r = CountingFile(in);
    // Zeroed, so the three bytes read are followed by a terminator for the string comparison.
    char buf[8] = {};
    EXPECT_EQ(ReadFileChunked(r, buf, sizeof buf), 0u);
    std::fclose(r);
    EXPECT_STREQ(buf, "abc");
}

TEST(PackedDibFiles, ColourCountsOfBothHeaders) {
    const BITMAPCOREHEADER core1{12, 2, 2, 1, 1}, core24{12, 2, 2, 1, 24};
    EXPECT_EQ(DibColourCount(reinterpret_cast<const uint8_t*>(&core1)), 2u);
    EXPECT_EQ(DibColourTableBytes(reinterpret_cast<const uint8_t*>(&core1)), 6u);
    EXPECT_EQ(DibColourCount(reinterpret_cast<const uint8_t*>(&core24)), 0u);
    BITMAPINFOHEADER info{};
    info.biSize = 40;
    info.biBitCount = 8;
    // With no count given, 8 bits mean 256 colours of 4 bytes; below, an explicit count of 3 takes
    // precedence and gives 12 bytes.
    EXPECT_EQ(DibColourTableBytes(reinterpret_cast<const uint8_t*>(&info)), 1024u);
    info.biClrUsed = 3;
    EXPECT_EQ(DibColourCount(reinterpret_cast<const uint8_t*>(&info)), 3u);
    EXPECT_EQ(DibColourTableBytes(reinterpret_cast<const uint8_t*>(&info)), 12u);
}

TEST(PackedDibFiles, ReadsFilesWithAndWithoutFileHeaderAndCoreHeaders) {
    const TempDir dir;
    // 24 bits, 2 x 2: rows of 8 bytes (6 and 2 padding), bottom row first.
    const std::vector<uint8_t> rows24 = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    const std::vector<uint8_t> bmp = BmpFile(2, 2, 24, {}, rows24);
    WriteFile(dir.Path() + "/a.bmp", Text(bmp));
    PackedDib a = LoadPackedDibFile(dir.Path() + "/a.bmp");
    ASSERT_EQ(a.size(), 40u + 16u);
    // BmpFile left this field 0. The row rule fills it: (24 x 2 + 31) / 32 x 4 = 8 bytes a row,
    // times 2 rows.
    EXPECT_EQ(HeaderOf(a).biSizeImage, 16u);
    EXPECT_EQ(std::vector<uint8_t>(a.begin() + 40, a.end()), rows24);

    // A bare info header is read from the file's first byte.
    WriteFile(dir.Path() + "/bare.bmp", Text(std::vector<uint8_t>(bmp.begin() + 14, bmp.end())));
    // Without "BM" the reader goes back to the start and has no rows' offset, so the rows are
    // taken from right behind the header.
    EXPECT_EQ(LoadPackedDibFile(dir.Path() + "/bare.bmp"), a);

    // The rows come from where the file header points, past a gap.
    WriteFile(dir.Path() + "/gap.bmp", Text(BmpFile(2, 2, 24, {}, rows24, BI_RGB, 0, 6)));
    // The rows start at 14 + 40 + 6 = 60; the gap is skipped and does not enter the block.
    EXPECT_EQ(LoadPackedDibFile(dir.Path() + "/gap.bmp"), a);

    // OS/2: 1 bit, 2 x 8, a 2-colour table of 3 bytes an entry; rows of 4 bytes.
    std::vector<uint8_t> rows1(32, 0);
    // Byte 0 belongs to the bottom row and byte 28 to the top one, as 8 rows of 4 bytes are stored
    // bottom-up.
    rows1[0] = 0x80;
    rows1[28] = 0x40;
    WriteFile(dir.Path() + "/os2.bmp", Text(CoreFile(2, 8, 1, {10, 20, 30, 40, 50, 60}, rows1)));
    PackedDib os2 = LoadPackedDibFile(dir.Path() + "/os2.bmp");
    // The table grows from 6 to 8 bytes, and the rows are (1 x 2 + 31) / 32 x 4 = 4 bytes each.
    ASSERT_EQ(os2.size(), 40u + 8u + 32u);
    const BITMAPINFOHEADER h = HeaderOf(os2);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 2);
    EXPECT_EQ(h.biHeight, 8);
    EXPECT_EQ(h.biBitCount, 1);
    EXPECT_EQ(h.biClrUsed, 2u);
    EXPECT_EQ(h.biSizeImage, 32u);
    // Each entry gains a zero fourth byte. The reader widens in place from the last entry back:
    // going forward, the zero written at byte 3 would wipe out the 40 that starts the second
    // entry.
    EXPECT_EQ(std::vector<uint8_t>(os2.begin() + 40, os2.begin() + 48),
              (std::vector<uint8_t>{10, 20, 30, 0, 40, 50, 60, 0}));
    EXPECT_EQ(std::vector<uint8_t>(os2.begin() + 48, os2.end()), rows1);

    // Rows missing at the end of the file stay zero.
    std::vector<uint8_t> cut = bmp;
    // Takes away 10, 11, 12 and two padding bytes. The chunked read then answers 0, but the loader
    // keeps the 11 bytes that arrived.
    cut.resize(cut.size() - 5);
    WriteFile(dir.Path() + "/cut.bmp", Text(cut));
    PackedDib c = LoadPackedDibFile(dir.Path() + "/cut.bmp");
    ASSERT_EQ(c.size(), a.size());
    EXPECT_EQ(std::vector<uint8_t>(c.begin() + 40, c.end() - 5),
              std::vector<uint8_t>(rows24.begin(), rows24.end() - 5));
    EXPECT_EQ(std::vector<uint8_t>(c.end() - 5, c.end()), std::vector<uint8_t>(5, 0));
    EXPECT_TRUE(LoadPackedDibFile(dir.Path() + "/none.bmp").empty());
}

TEST(PackedDibFiles, RefusesHeadersNoPictureHas) {
    const TempDir dir;
    const std::vector<uint8_t> rows = std::vector<uint8_t>(16, 1);
    // Starts from a valid 2 x 2 file and lets each case spoil it. The header is written back after
    // the change, so a change that shortens the file must leave at least 54 bytes; the shorter
    // files below are built directly.
    auto with = [&](auto change) {
        std::vector<uint8_t> f = BmpFile(2, 2, 24, {}, rows);
        BITMAPINFOHEADER h;
        std::memcpy(&h, f.data() + 14, 40);
        change(h, f);
        std::memcpy(f.data() + 14, &h, 40);
        return f;
    };
    using F = std::vector<uint8_t>;
    struct Case {
        const char* name;
        F file;
    };
    const Case cases[] = {
        {"header of 64 bytes", with([](BITMAPINFOHEADER& h, F&) { h.biSize = 64; })},
        {"width 0", with([](BITMAPINFOHEADER& h, F&) { h.biWidth = 0; })},
        {"height 0", with([](BITMAPINFOHEADER& h, F&) { h.biHeight = 0; })},
        {"too high", with([](BITMAPINFOHEADER& h, F&) { h.biHeight = 40000; })},
        {"7 bits", with([](BITMAPINFOHEADER& h, F&) { h.biBitCount = 7; })},
        {"5000 colours", with([](BITMAPINFOHEADER& h, F&) { h.biClrUsed = 5000; })},
        // More rows announced than the size allows and than the file holds.
        {"huge image size", with([](BITMAPINFOHEADER& h, F&) { h.biSizeImage = 0x7FFFFFFF; })},
        // A few bytes that announce hundreds of megabytes of rows (found by fuzzing).
        {"rows far beyond the file", with([](BITMAPINFOHEADER& h, F&) {
             // By the row rule this is 32256 bytes x 16386 rows, about 528 MB, while the file
             // holds 16 bytes of rows and the loader lets at most 16 MB be missing.
             h.biWidth = 10752;
             h.biHeight = 16386;
             h.biCompression = 193;
         })},
        {"rule size past the block limit", with([](BITMAPINFOHEADER& h, F&) {
             // The rule gives 32000 x 4 x 32000 = 4,096,000,000 bytes, which still fits the 32-bit
             // size field.
             h.biWidth = 32000;
             h.biHeight = 32000;
             h.biBitCount = 32;
         })},
        {"colour table cut", with([](BITMAPINFOHEADER& h, F& f) {
             // 200 colours need 800 bytes, but only 100 follow the headers.
             h.biBitCount = 8;
             h.biClrUsed = 200;
             f.resize(14 + 40 + 100);
         })},
        {"twelve bytes", F(12, 'B')},
        {"empty", F()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir.Path() + "/x.bmp", Text(c.file));
        EXPECT_TRUE(LoadPackedDibFile(dir.Path() + "/x.bmp").empty());
    }
}

// The table's length is the header's rule, never a raw field that the rule does not count: compression 6
// has no table whatever its colours-used says, and no block is made for one.
TEST(PackedDibFiles, AColourCountNoTableHasIsNotRead) {
    const TempDir dir;
    const std::string found = ORB_SOURCE_DIR "/fuzz/corpus/packed_dib/huge_colour_count"; // 2^30 colours
    const PackedDib dib = LoadPackedDibFile(found);
    // Header and 4 bytes of rows, with no table between them.
    ASSERT_EQ(dib.size(), 40u + 4);
    // The raw count is passed on unchanged, since only a zero is filled in. Code that needs the
    // table's length must therefore ask DibColourCount and not read this field.
    EXPECT_EQ(HeaderOf(dib).biClrUsed, 0x40000000u);
    EXPECT_EQ(HeaderOf(dib).biCompression, 6u);
}

// A sprite's stream is what the file holds: a short file is no reason to make a block of the size its
// rows would have had.
TEST(PackedDibFiles, ASpriteTakesOnlyTheStreamTheFileHolds) {
    const TempDir dir;
    const std::vector<uint8_t> stream = {0x81, 1, 255, 0x81, 1, 255};
    // By the row rule this size would take 16392 x 12298 bytes, about 201 MB, against a stream of
    // six.
    std::vector<uint8_t> f = BmpFile(16389, 12298, 8, {RGBQUAD{0, 0, 200, 0}}, stream, BI_SPRITE_RLE);
    WriteFile(dir.Path() + "/x.bmp", Text(f));
    const PackedDib dib = LoadPackedDibFile(dir.Path() + "/x.bmp");
    ASSERT_EQ(dib.size(), 40u + 4 + stream.size());
    // The reduced size is also written into the header, so header and block agree when the picture
    // takes them below.
    EXPECT_EQ(HeaderOf(dib).biSizeImage, stream.size());
    EXPECT_EQ(std::vector<uint8_t>(dib.end() - 6, dib.end()), stream);
    CDIB picture;
    ASSERT_TRUE(picture.LoadFromPackedDib(dib));
    EXPECT_EQ(picture.DecodeRLEInPlace(16), std::make_pair(true, false));
}

TEST(PackedDibFiles, SavedFilesReadBack) {
    const TempDir dir;
    CDIB pic;
    ASSERT_TRUE(Make8(pic, CSize(3, 2), {{1, 2, 3, 0}, {200, 100, 50, 0}}));
    // The two marked pixels lie in opposite corners, so rows read back in the wrong order would
    // show.
    SetRaw(pic, 0, 0, 1);
    SetRaw(pic, 2, 1, 1);
    // The picture's header, table and rows lie in one run of memory, here 40 + 8 + 8 bytes.
    const PackedDib block(reinterpret_cast<const uint8_t*>(pic.GetInfo()),
                          reinterpret_cast<const uint8_t*>(pic.GetInfo()) + pic.GetByteSize());
    const std::string path = dir.Path() + "/saved.bmp";
    ASSERT_TRUE(SavePackedDibFile(path, block));
    const std::string file = ReadFile(path);
    ASSERT_EQ(file.size(), block.size() + 14);
    BITMAPFILEHEADER fh;
    std::memcpy(&fh, file.data(), 14);
    const uint16_t type = fh.bfType; // the packed fields, copied out aligned
    const uint32_t size = fh.bfSize, offset = fh.bfOffBits;
    EXPECT_EQ(type, 0x4D42);
    EXPECT_EQ(size, block.size() + 14);
    EXPECT_EQ(offset, 14u + 40u + 8u);
    // Equality covers the header too: a zero size or colour count in the saved block would come
    // back filled in and differ.
    EXPECT_EQ(LoadPackedDibFile(path), block);
    CDIB back;
    ASSERT_TRUE(back.Load(path));
    EXPECT_EQ(RawAt(back, 0, 0), 1u);
    EXPECT_EQ(RawAt(back, 1, 0), 0u);
    EXPECT_EQ(RawAt(back, 2, 1), 1u);

    // Blocks under 40 bytes are refused before the file is opened, so the picture saved under this
    // path is not truncated.
    EXPECT_FALSE(SavePackedDibFile(path, PackedDib()));
    EXPECT_FALSE(SavePackedDibFile(path, PackedDib(39, 0)));
    // Missing folders are not created; opening the file simply fails.
    EXPECT_FALSE(SavePackedDibFile(dir.Path() + "/no/such/folder/x.bmp", block));
    // A file that cannot take the bytes is a failure, not a saved picture.
    if (std::FILE* full = std::fopen("/dev/full", "wb")) {
        // Opened only to find out whether the system has this device; without it the check is
        // skipped.
        std::fclose(full);
        // Writes to this device fail for lack of space. The few bytes fit the stream's buffer, so
        // the error may appear only on closing, whose result the save must check.
        EXPECT_FALSE(SavePackedDibFile("/dev/full", block));
    }
}

TEST(PackedDibFiles, HeadersAndPalettes) {
    BITMAPINFOHEADER h{};
    EXPECT_FALSE(ReadPackedDibHeader(PackedDib(), h));
    CDIB pic;
    ASSERT_TRUE(Make8(pic, CSize(2, 2), {{1, 2, 3, 0}, {40, 50, 60, 0}}));
    PackedDib block(reinterpret_cast<const uint8_t*>(pic.GetInfo()),
                    reinterpret_cast<const uint8_t*>(pic.GetInfo()) + pic.GetByteSize());
    BITMAPINFOHEADER zeroed = HeaderOf(block);
    zeroed.biSizeImage = 0;
    zeroed.biClrUsed = 0;
    std::memcpy(block.data(), &zeroed, 40);
    ASSERT_TRUE(ReadPackedDibHeader(block, h));
    // Rows of (8 x 2 + 31) / 32 x 4 = 4 bytes, times 2. The colour count follows from the depth
    // alone, although this block holds only two entries.
    EXPECT_EQ(h.biSizeImage, 8u);
    EXPECT_EQ(h.biClrUsed, 256u);

    // A table gives its colours (red, green, blue; flags 0).
    zeroed.biClrUsed = 2;
    std::memcpy(block.data(), &zeroed, 40);
    const DibPalette two = MakePackedDibPalette(block);
    ASSERT_EQ(two.size(), 2u);
    // Table entries are stored blue, green, red, so {1, 2, 3} has red 3.
    EXPECT_EQ(two[0].peRed, 3);
    EXPECT_EQ(two[0].peBlue, 1);
    EXPECT_EQ(two[1].peRed, 60);
    EXPECT_EQ(two[1].peGreen, 50);
    EXPECT_EQ(two[1].peFlags, 0);
    // 256 colours announced but the block holds two.
    zeroed.biClrUsed = 0;
    std::memcpy(block.data(), &zeroed, 40);
    // The table would end at 40 + 4 x 256 = 1064 bytes, past the block's 56, so there is no
    // palette at all rather than a partial one.
    EXPECT_TRUE(MakePackedDibPalette(block).empty());

    // Without a table: 24 bits give the 8-8-4 cube, 16 bits nothing.
    BITMAPINFOHEADER t{};
    t.biSize = 40;
    t.biBitCount = 24;
    const DibPalette cube = MakeDibPalette(&t, 40);
    ASSERT_EQ(cube.size(), 256u);
    // Entry 9 is 9 % 8 = 1 step of red, 9 / 8 = 1 step of green and 9 / 64 = 0 of blue; red and
    // green steps are 32, blue steps 64.
    EXPECT_EQ((std::vector<int>{cube[9].peRed, cube[9].peGreen, cube[9].peBlue}),
              (std::vector<int>{32, 32, 0}));
    EXPECT_EQ((std::vector<int>{cube[255].peRed, cube[255].peGreen, cube[255].peBlue}),
              (std::vector<int>{224, 224, 192}));
    t.biBitCount = 16;
    EXPECT_TRUE(MakeDibPalette(&t, 40).empty());
    t.biSize = 12;
    EXPECT_TRUE(MakeDibPalette(&t, 40).empty());
    EXPECT_TRUE(MakeDibPalette(nullptr, 40).empty());
}

TEST(PackedDibFiles, PicturesTakePackedBlocksCheckedAsFiles) {
    // A 16-bit, 2 x 2 top-down block: turned bottom-up.
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = 2;
    // A negative height means that the top row is stored first.
    h.biHeight = -2;
    h.biPlanes = 1;
    h.biBitCount = 16;
    PackedDib block(40 + 8);
    std::memcpy(block.data(), &h, 40);
    const uint16_t px[4] = {0x7C00, 0x03E0, 0x001F, 0x7FFF}; // top row first
    std::memcpy(block.data() + 40, px, 8);
    CDIB pic;
    ASSERT_TRUE(pic.LoadFromPackedDib(block));
    EXPECT_EQ(pic.Height(), 2);
    // The first word stays the top-left pixel even though the picture now stores that row last.
    EXPECT_EQ(RawAt(pic, 0, 0), 0x7C00u);
    EXPECT_EQ(RawAt(pic, 1, 1), 0x7FFFu);
    EXPECT_EQ(pic.GetInfo()->biSizeImage, 8u);

    struct Case {
        const char* name;
        size_t size;
        uint32_t compression;
        const char* why;
    };
    // Here 44 bytes hold one row of two, and the block is refused, whereas a short file gets zero
    // rows. The second case keeps its full 48 bytes, so only the compression is at fault.
    const Case cases[] = {{"rows cut", 44, BI_RGB, "pixel rows cut short"},
                          {"compression 1", 48, 1, "compression 1 is not read"},
                          {"no header", 20, BI_RGB, "packed picture of 20 bytes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackedDib bad = block;
        BITMAPINFOHEADER bh = h;
        bh.biCompression = c.compression;
        // The header goes in before the resize, because 40 bytes would not fit a block already cut
        // to 20.
        std::memcpy(bad.data(), &bh, 40);
        bad.resize(c.size);
        CDIB kept;
        // A size unlike the block's, so the last check can tell the old picture from a replaced
        // one.
        ASSERT_TRUE(kept.Create(CSize(1, 1), 16));
        std::string why;
        EXPECT_FALSE(kept.LoadFromPackedDib(bad, &why));
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(kept.Width(), 1); // a refused block changes nothing
    }
}

} // namespace
