/*
 * Keeps a picture as one memory block holding a 40-byte info header, the colour table and the
 * pixel rows, with a BMP file header in front when it was read from such a file. Incoming data is
 * checked, copied into a new block, handed to Attach and then given its pixel pointer by
 * UpdateLayout. Copies, conversions and mirroring build a second picture and swap it in once it is
 * complete, so a failure before the swap leaves the old one intact. Pixel work goes through
 * RunBlit or the blit iterators. A file-wide byte total follows the blocks, and an optional snoop
 * window shows a picture's current contents.
 */
#include "mirovane/mvgraphics/dib.h"

#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <new>
#include <sstream>

#include "mirovane/mvblit/blit.h"
#include "mirovane/mvblit/convolve.h"
#include "mirovane/mvdata/log_sentries.h"
#include "platform/core/files.h"
#include "platform/loop/presenter.h"
#include "platform/media/jpeg.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// Sum of the block sizes held by all pictures: Attach adds, Free subtracts. Swap needs no
// bookkeeping because it only exchanges owners.
int32_t g_bytesInUse = 0;
bool g_logDIB = false;
SnoopMaker g_snoopMaker = nullptr;

// Load compares the file size with this before reading the file into memory; it also keeps the
// size within the int32_t that Read passes to Attach.
constexpr size_t kMaxFile = 256u * 1024 * 1024;

std::string Pointer(const void* p) {
    std::ostringstream s;
    s << p;
    return s.str();
}

// Both callers log before they change the total, so the figure after the equals sign does not yet
// include the block being added, and still includes the one being freed.
void Trace(const CDIB* dib, const char* what, const void* fileBlock, const void* info, int32_t bytes) {
    if (!g_logDIB)
        return;
    std::ostringstream s;
    s << Pointer(dib) << what << Pointer(fileBlock) << ", " << Pointer(info) << "): " << std::setw(6) << bytes
      << " = " << std::setw(8) << g_bytesInUse << ".";
    Log(kLogDetail) << s.str() << std::endl;
}

// Answers false in every case, so that a check can store its reason and leave in one statement;
// why may be null.
bool Refuse(std::string* why, const std::string& text) {
    if (why)
        *why = text;
    return false;
}

// Clears the header first, so biClrUsed stays 0 until the caller knows the size of the colour
// table.
void WriteCreationHeader(BITMAPINFOHEADER& h, CSize size, int bitCount, int32_t imageBytes) {
    h = BITMAPINFOHEADER{};
    h.biSize = 40;
    h.biWidth = size.cx;
    h.biHeight = size.cy;
    h.biPlanes = 1;
    h.biBitCount = static_cast<uint16_t>(bitCount);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<uint32_t>(imageBytes);
    h.biXPelsPerMeter = 2834;
    h.biYPelsPerMeter = 2834;
}

// Whether a paletted picture's 32-bit rows would be smaller than its packed rows plus its colour table.
bool PromotionHolds(const BITMAPINFOHEADER& h) {
    if (h.biCompression != BI_RGB || (h.biBitCount != 4 && h.biBitCount != 8))
        return false;
    // Here k is the number of pixels in four bytes and pad the pixels that fill up a row. Both
    // sides of 4wh < 4(w+pad)h/k + 4*colours are multiplied by k/4, which avoids division.
    // Example: 10 by 10 at 8 bits with 256 colours gives (30-2)*10 = 280 < 1024, true, as 400
    // bytes are fewer than 120 + 1024. At 20 by 20 it is 1200 < 1024, false. Needs biClrUsed
    // already filled in by UpdateLayout.
    const int64_t k = 32 / h.biBitCount, w = h.biWidth, height = h.biHeight;
    const int64_t pad = (w % k) != 0 ? k - w % k : 0;
    return ((k - 1) * w - pad) * height < static_cast<int64_t>(h.biClrUsed) * k;
}

// A top-down picture's rows turned bottom-up in place; its height becomes positive.
void FlipTopDown(BITMAPINFOHEADER& h, uint8_t* bits) {
    if (h.biHeight >= 0)
        return;
    const int32_t rows = -h.biHeight;
    const size_t row = static_cast<size_t>(DibRowSize(h.biWidth, h.biBitCount));
    std::vector<uint8_t> tmp(row);
    // Swaps outer rows towards the middle; with an odd count the middle row stays where it is.
    for (int32_t r = 0; r < rows / 2; ++r) {
        uint8_t* a = bits + r * row;
        uint8_t* b = bits + (rows - 1 - r) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // Changes just the header passed in. Callers pass a local copy and must write it back into the
    // block afterwards.
    h.biHeight = rows;
}

} // namespace

// Checks header, colour table and pixel data in that order, each against the bytes left. It works
// on the caller's header copy and may correct biSizeImage there, so the copy has to be stored
// back. On success bitsAt, if given, receives the pixels' offset from the header.
bool CheckPackedLayout(BITMAPINFOHEADER& h, size_t bytes, size_t* bitsAt, std::string* why) {
    if (bytes < 40)
        return Refuse(why, "block too short for its header");
    if (h.biSize != 40)
        return Refuse(why,
                      "header of " + std::to_string(h.biSize) + " bytes (only 40-byte headers are read)");
    // A negative height means top-down rows and is accepted within the same limit. The limits also
    // keep the row and image sizes computed below small.
    if (h.biWidth <= 0 || h.biWidth > kMaxDibSide || h.biHeight == 0 || h.biHeight < -kMaxDibSide ||
        h.biHeight > kMaxDibSide)
        return Refuse(why, "bad picture size");
    const int32_t rows = std::abs(h.biHeight);
    if (h.biCompression == BI_SPRITE_RLE) {
        // A sprite's stream has no rows of fixed length, so it could not be turned over by
        // FlipTopDown.
        if (h.biBitCount != 8 || h.biHeight < 0)
            return Refuse(why, "sprite that is not 8-bit bottom-up");
    } else if (h.biCompression != BI_RGB) {
        return Refuse(why, "compression " + std::to_string(h.biCompression) + " is not read");
    } else if (DibRowSize(h.biWidth, h.biBitCount) == 0) {
        // DibRowSize answers 0 for depths other than 8, 16, 24 and 32, so 1-bit and 4-bit pictures
        // end here.
        return Refuse(why, std::to_string(h.biBitCount) + "-bit pictures are not read");
    }
    if (h.biClrUsed > 256)
        return Refuse(why, "colour table too long");
    // An 8-bit header with biClrUsed 0 stands for 256 entries, so its pixels start at 40 + 1024 =
    // 1064.
    const size_t tableEnd = 40 + 4ull * DibColourCount(h);
    if (tableEnd > bytes)
        return Refuse(why, "colour table cut short");
    // Can't wrap around, since the table was just shown to end within the block.
    const size_t available = bytes - tableEnd;
    if (h.biCompression == BI_RGB) {
        const size_t needed = static_cast<size_t>(rows) * DibRowSize(h.biWidth, h.biBitCount);
        if (needed > available)
            return Refuse(why, "pixel rows cut short");
        // A stated size that is too small for the rows or larger than the data is replaced by the
        // computed one. A larger size that still fits is kept.
        if (h.biSizeImage < needed || h.biSizeImage > available)
            h.biSizeImage = static_cast<uint32_t>(needed);
    } else if (h.biSizeImage == 0 || h.biSizeImage > available) {
        // The length of a compressed stream can't be computed from the dimensions, so an unusable
        // value becomes all the bytes that remain.
        h.biSizeImage = static_cast<uint32_t>(available);
    }
    if (bitsAt)
        *bitsAt = tableEnd;
    return true;
}

void SetSnoopMaker(SnoopMaker maker) {
    g_snoopMaker = maker;
}

// Rows are padded to a multiple of four bytes. Width 5 takes 8 bytes at 8 bits, 12 at 16, 16 at 24
// and 20 at 32. The answer 0 for other depths is what callers test to refuse them.
int32_t DibRowSize(int32_t width, int bitCount) {
    const int64_t w = std::max(0, width);
    switch (bitCount) {
    case 8:
        return static_cast<int32_t>((w + 3) & ~3);
    case 16:
        return static_cast<int32_t>(((w + 1) & ~1) * 2);
    case 24:
        return static_cast<int32_t>((3 * w + 3) & ~3);
    case 32:
        return static_cast<int32_t>(4 * w);
    default:
        return 0;
    }
}

// Number of four-byte entries between header and pixels. An explicit biClrUsed wins at any depth,
// so a 16-bit picture can carry a table too; 0 means the full table for low depths and none for
// the others.
uint32_t DibColourCount(const BITMAPINFOHEADER& info) {
    if (info.biCompression == 6)
        return 0;
    if (info.biClrUsed != 0)
        return info.biClrUsed;
    switch (info.biBitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

CDIB::CDIB() = default;

CDIB::~CDIB() {
    Free();
}

// Exchanges the snoop flag and window along with the block. Callers that swap in a temporary
// therefore restore m_snoop afterwards, while the old window goes with the temporary and closes
// when that is destroyed.
void CDIB::Swap(CDIB& other) {
    std::swap(m_storage, other.m_storage);
    std::swap(m_fileBlock, other.m_fileBlock);
    std::swap(m_info, other.m_info);
    std::swap(m_bits, other.m_bits);
    std::swap(m_byteSize, other.m_byteSize);
    std::swap(m_snoop, other.m_snoop);
    std::swap(m_snoopWnd, other.m_snoopWnd);
}

// Closes the snoop window before the memory goes. Calling it again is harmless: with no storage
// nothing is subtracted from the total. The m_snoop flag is left alone.
void CDIB::Free() {
    if (m_info)
        Trace(this, ": ~D(", m_fileBlock, m_info, m_byteSize);
    CloseSnoop();
    if (m_storage)
        g_bytesInUse -= m_byteSize;
    m_storage.reset();
    m_fileBlock = nullptr;
    m_info = nullptr;
    m_bits = nullptr;
    m_byteSize = 0;
}

// Takes ownership of storage; fileBlock or info must point into it. With a file block and no info,
// the header is found 14 bytes in. The pixel pointer is left null, so UpdateLayout has to follow
// once the header is filled in.
void CDIB::Attach(std::unique_ptr<uint8_t[]> storage, uint8_t* fileBlock, BITMAPINFOHEADER* info,
                  int32_t byteSize) {
    Trace(this, ": +D(", fileBlock, info, byteSize);
    // Refused arguments leave the present picture as it was, and the storage passed in is released
    // on return.
    if (byteSize == 0 || !storage || (!fileBlock && !info))
        return;
    const bool snoop = m_snoop;
    Free();
    m_snoop = snoop;
    m_storage = std::move(storage);
    m_fileBlock = fileBlock;
    m_info = info ? info : reinterpret_cast<BITMAPINFOHEADER*>(fileBlock + 14);
    m_byteSize = byteSize;
    g_bytesInUse += byteSize;
}

int32_t CDIB::Height() const {
    return m_info ? m_info->biHeight : 0;
}

int32_t CDIB::Width() const {
    return m_info ? m_info->biWidth : 0;
}

// Counts from the first pixel to the end of the block, whatever biSizeImage says. The block size
// is measured from the file header when there is one, so the start must be chosen the same way.
size_t CDIB::BitsCapacity() const {
    if (!m_info || !m_bits)
        return 0;
    const uint8_t* start = m_fileBlock ? m_fileBlock : reinterpret_cast<const uint8_t*>(m_info);
    const uint8_t* end = start + m_byteSize;
    return m_bits <= end ? static_cast<size_t>(end - m_bits) : 0;
}

// Derives the pixel pointer from the header and fills in zero biSizeImage and biClrUsed. It must
// run again whenever the header or the colour table has been changed; repeating it does no harm.
bool CDIB::UpdateLayout() {
    if (!m_info)
        return false;
    BITMAPINFOHEADER& h = *m_info;
    if (h.biSizeImage == 0)
        h.biSizeImage = static_cast<uint32_t>(std::abs(static_cast<int64_t>(h.biHeight)) *
                                              DibRowSize(h.biWidth, h.biBitCount));
    const uint32_t n = DibColourCount(h);
    if (h.biClrUsed == 0)
        h.biClrUsed = n;
    const uint8_t* start = m_fileBlock ? m_fileBlock : reinterpret_cast<const uint8_t*>(m_info);
    const size_t headerAt = static_cast<size_t>(reinterpret_cast<uint8_t*>(m_info) - start);
    // Without room for the table, the pixel pointer is cleared rather than left pointing past the
    // block.
    if (headerAt + 40 + 4ull * n > static_cast<size_t>(m_byteSize)) {
        m_bits = nullptr;
        return false;
    }
    m_bits = reinterpret_cast<uint8_t*>(m_info) + 40 + 4 * n;
    if (h.biBitCount == 8) {
        // No palette colour may reduce to the 16-bit value 0, which keyed blits treat as transparent black.
        RGBQUAD* table = GetColorTable();
        for (uint32_t i = 0; i < n; ++i) {
            RGBQUAD& e = table[i];
            // The mask drops the three low bits lost at five bits per channel. (7,7,7) would
            // become 0 and is replaced; blue 9 survives as 9 >> 3 = 1, a barely visible blue.
            if (((e.rgbBlue | e.rgbGreen | e.rgbRed) & 0xF8) == 0)
                e = RGBQUAD{9, 0, 0, 0};
        }
    }
    return true;
}

// Takes the byte count after the header and answers the whole block's size, or 0 on failure with
// the present picture untouched. The block is zero-filled, so a new picture starts with all pixel
// bytes 0.
int32_t CDIB::AllocateBlock(int32_t bytes) {
    if (bytes < 0 || static_cast<int64_t>(bytes) + 40 > kMaxDibBlock)
        return 0;
    const int32_t total = bytes + 40;
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[static_cast<size_t>(total)]());
    if (!block)
        return 0;
    // Taken before the call, because an argument reading block.get() might be evaluated after the
    // move had emptied block.
    uint8_t* info = block.get();
    Attach(std::move(block), nullptr, reinterpret_cast<BITMAPINFOHEADER*>(info), total);
    return total;
}

// Answers the image bytes and the whole block's bytes, or two zeros on failure. Example: 10 by 10
// at 8 bits with 1024 extra bytes has 12-byte rows, so it answers {120, 1184}.
std::pair<int32_t, int32_t> CDIB::Allocate(CSize size, int bitCount, int32_t extraBytes) {
    const int32_t row = DibRowSize(size.cx, bitCount);
    const int64_t image = static_cast<int64_t>(std::abs(size.cy)) * row;
    // Image size is held in 64 bits and limited here, before it is narrowed to int32_t below.
    if (row == 0 || size.cx <= 0 || size.cy == 0 || size.cx > kMaxDibSide ||
        std::abs(size.cy) > kMaxDibSide || image + extraBytes > kMaxDibBlock)
        return {0, 0};
    CDIB fresh;
    const int32_t block = fresh.AllocateBlock(extraBytes + static_cast<int32_t>(image));
    if (block == 0)
        return {0, 0};
    // Height is stored as positive, so pictures made here are bottom-up even when a negative
    // height was asked for.
    WriteCreationHeader(*fresh.m_info, CSize(size.cx, std::abs(size.cy)), bitCount,
                        static_cast<int32_t>(image));
    // The colour table fills the extra bytes.
    if (bitCount == 8)
        fresh.m_info->biClrUsed = static_cast<uint32_t>(extraBytes / 4);
    if (!fresh.UpdateLayout())
        return {0, 0};
    // Swap would bring in the temporary's cleared flag; this picture's own setting has to outlive
    // the change of block.
    const bool snoop = m_snoop;
    Swap(fresh);
    m_snoop = snoop;
    return {static_cast<int32_t>(image), block};
}

bool CDIB::Create(CSize size, int bitCount) {
    return Allocate(size, bitCount, 0).second != 0;
}

// Copies at the source's depth first, cropping or extending to the size, and converts last;
// bitCount 0 keeps the source's depth. The source may be this picture's own header, since its
// block is not replaced until the copy is complete.
bool CDIB::CopyFromPacked(const BITMAPINFOHEADER* source, CSize size, int bitCount) {
    if (!source)
        return false;
    const CSize target =
        (size.cx == 0 && size.cy == 0) ? CSize(source->biWidth, std::abs(source->biHeight)) : size;
    const uint32_t colours = std::min<uint32_t>(DibColourCount(*source), 256);
    const int srcBits = source->biBitCount;
    if (source->biCompression != BI_RGB || DibRowSize(source->biWidth, srcBits) == 0)
        return false;
    CDIB fresh;
    if (fresh.Allocate(target, srcBits, static_cast<int32_t>(colours * 4)).second == 0)
        return false;
    // Allocate sets the colour count just for 8 bits. A deeper source with a table needs it set
    // here, and UpdateLayout then moves the pixel pointer behind that table.
    fresh.m_info->biClrUsed = colours;
    fresh.m_info->biClrImportant = source->biClrImportant;
    if (!fresh.UpdateLayout())
        return false;
    const uint8_t* srcTable = reinterpret_cast<const uint8_t*>(source) + 40;
    std::memcpy(fresh.GetColorTable(), srcTable, colours * 4);
    // Rows are re-laid for the new size: each row keeps its own pixels, bottom rows first.
    const uint8_t* srcBitsPtr = srcTable + 4 * DibColourCount(*source);
    const int32_t srcRow = DibRowSize(source->biWidth, srcBits);
    const int32_t dstRow = DibRowSize(target.cx, srcBits);
    // Example: from 5 rows to 3, r = 0 copies source row 4 to row 2 and r = 2 copies row 2 to row
    // 0, so the bottom of the picture is lost. A larger target keeps zero bytes to the right and
    // below.
    const int32_t rows = std::min(std::abs(source->biHeight), std::abs(target.cy));
    const int32_t bytes = std::min(srcRow, dstRow);
    const int32_t srcRows = std::abs(source->biHeight), dstRows = std::abs(target.cy);
    for (int32_t r = 0; r < rows; ++r) {
        // Keep the top rows: in bottom-up memory they are the last ones.
        std::memcpy(fresh.m_bits + static_cast<size_t>(dstRows - 1 - r) * dstRow,
                    srcBitsPtr + static_cast<size_t>(srcRows - 1 - r) * srcRow, static_cast<size_t>(bytes));
    }
    // Repeated because the real colour table has only now been copied in, and its near-black
    // entries need replacing as well.
    fresh.UpdateLayout();
    const bool snoop = m_snoop;
    Swap(fresh);
    m_snoop = snoop;
    if (bitCount != 0 && bitCount != srcBits)
        ConvertTo(bitCount);
    return true;
}

bool CDIB::CopyFrom(const CDIB* source, CSize size, int bitCount) {
    if (!source || source->IsEmpty())
        return false;
    // Sprites are decoded rather than copied, and the size argument is not used for them.
    if (source->m_info->biCompression == BI_SPRITE_RLE)
        return DecodeRLEFrom(source, bitCount);
    if (!IsRLE(*source) && source->m_info->biCompression != BI_RGB)
        return false;
    return CopyFromPacked(source->m_info, size, bitCount);
}

// Redraws the picture into a temporary of the new depth. Blit accepts uncompressed sources only,
// so a sprite answers false and stays as it is.
bool CDIB::ConvertTo(int bitCount) {
    if (IsEmpty())
        return false;
    if (GetBitCount() == bitCount)
        return true;
    CDIB temp;
    if (!temp.Create(CSize(Width(), std::abs(Height())), bitCount))
        return false;
    if (!Blit(&temp, CPoint(0, 0), CPoint(0, 0), CSize(0, 0), kBlitPlain))
        return false;
    const bool snoop = m_snoop;
    Swap(temp);
    m_snoop = snoop;
    return true;
}

// Acts on the presence of a colour table. Blit calls this on its destination and ConvertTo calls
// Blit; the chain ends there because the 16-bit temporary has no table.
bool CDIB::ConvertPalettedTo16() {
    return GetColorsUsed() != 0 ? ConvertTo(16) : true;
}

// A negative width makes the blit run mirrored. The result is 16-bit whatever the depth was
// before.
bool CDIB::MirrorHorizontally() {
    if (IsEmpty())
        return false;
    CDIB temp;
    const CSize size(Width(), std::abs(Height()));
    if (!temp.Create(size, 16))
        return false;
    if (!RunBlit(this, CPoint(0, 0), CSize(-size.cx, size.cy), &temp, CPoint(0, 0), kBlitPlain, nullptr))
        return false;
    const bool snoop = m_snoop;
    Swap(temp);
    m_snoop = snoop;
    return true;
}

bool CDIB::Load(const std::string& path) {
    int err = 0;
    const std::string resolved = plat::ResolvePath(path);
    const auto size = plat::FileSize(resolved);
    // If the size can't be determined the test is passed over, and the read that follows reports
    // the failure.
    if (size && *size > kMaxFile) {
        Log(kLogSystem) << "CDIB: Can't load file: " << path << std::endl;
        Log(kLogFailure) << "CDIB: file too large" << std::endl;
        return false;
    }
    const std::optional<std::string> bytes = plat::ReadWholeFile(resolved, &err);
    if (!bytes) {
        Log(kLogSystem) << "CDIB: Can't open file: " << path << std::endl;
        return false;
    }
    std::string why;
    if (!Read(std::vector<uint8_t>(bytes->begin(), bytes->end()), &why)) {
        Log(kLogSystem) << "CDIB: Can't load file: " << path << std::endl;
        Log(kLogFailure) << "CDIB: " << why << std::endl;
        return false;
    }
    return !IsEmpty();
}

// Chooses the format by the first two bytes, not by a file name. Refusals before Attach keep the
// present picture.
bool CDIB::Read(const std::vector<uint8_t>& file, std::string* why) {
    if (file.size() < 2)
        return Refuse(why, "file too short");
    if (file[0] == 'B' && file[1] == 'M') {
        if (file.size() < 14 + 40)
            return Refuse(why, "file too short for its headers");
        BITMAPINFOHEADER h;
        std::memcpy(&h, file.data() + 14, 40);
        size_t bitsAt = 0;
        // Pixels are taken to start right behind the colour table; the offset stated in the file
        // header is not consulted.
        if (!CheckPackedLayout(h, file.size() - 14, &bitsAt, why))
            return false;
        // Two bytes in front keep the info header 4-byte aligned behind the 14-byte file header.
        std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[file.size() + 2]());
        if (!block)
            return Refuse(why, "no memory");
        uint8_t* fileBlock = block.get() + 2;
        std::memcpy(fileBlock, file.data(), file.size());
        FlipTopDown(h, fileBlock + 14 + bitsAt);
        // Puts the corrected header back: without it the block would still claim top-down rows
        // after they had been turned over.
        std::memcpy(fileBlock + 14, &h, 40);
        Attach(std::move(block), fileBlock, nullptr, static_cast<int32_t>(file.size()));
    } else if (file[0] == 0xFF && file[1] == 0xD8) {
        std::string reason;
        const std::vector<uint8_t> decoded = plat::DecodeJpegToPackedDib(file.data(), file.size(), &reason);
        if (decoded.empty())
            return Refuse(why, reason);
        std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[decoded.size()]);
        if (!block)
            return Refuse(why, "no memory");
        std::memcpy(block.get(), decoded.data(), decoded.size());
        uint8_t* info = block.get();
        Attach(std::move(block), nullptr, reinterpret_cast<BITMAPINFOHEADER*>(info),
               static_cast<int32_t>(decoded.size()));
    } else {
        return Refuse(why, "neither a BMP nor a JPEG picture");
    }
    // By now Attach has released the former picture, so a failure at this point leaves this one
    // empty.
    if (!UpdateLayout()) {
        Free();
        return Refuse(why, "bad layout");
    }
    // Comes after UpdateLayout, which has replaced a zero biClrUsed by the real table length that
    // the comparison needs.
    if (PromotionHolds(*m_info))
        ConvertTo(32);
    return true;
}

// Follows the BMP path of Read for a block without a file header, but never promotes to 32 bits.
// The upper size limit keeps the byte count within int32_t.
bool CDIB::LoadFromPackedDib(std::vector<uint8_t> packed, std::string* why) {
    if (packed.size() < 40 || packed.size() > static_cast<size_t>(kMaxDibBlock))
        return Refuse(why, "packed picture of " + std::to_string(packed.size()) + " bytes");
    BITMAPINFOHEADER h;
    std::memcpy(&h, packed.data(), 40);
    size_t bitsAt = 0;
    if (!CheckPackedLayout(h, packed.size(), &bitsAt, why))
        return false;
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[packed.size()]);
    if (!block)
        return Refuse(why, "no memory");
    std::memcpy(block.get(), packed.data(), packed.size());
    FlipTopDown(h, block.get() + bitsAt);
    std::memcpy(block.get(), &h, 40);
    uint8_t* info = block.get();
    Attach(std::move(block), nullptr, reinterpret_cast<BITMAPINFOHEADER*>(info),
           static_cast<int32_t>(packed.size()));
    if (UpdateLayout())
        return true;
    Free();
    return Refuse(why, "bad layout");
}

// Can change the destination's format: one with a colour table becomes 16-bit before anything is
// drawn. Only a size with both parts zero means the whole source.
bool CDIB::Blit(CDIB* destination, CPoint destPoint, CPoint sourcePoint, CSize size, uint32_t flags,
                IConvolve* convolution) const {
    if (!destination || IsEmpty() || m_info->biCompression != BI_RGB)
        return false;
    destination->ConvertPalettedTo16();
    if (size.cx == 0 && size.cy == 0)
        size = CSize(Width(), std::abs(Height()));
    return RunBlit(this, sourcePoint, size, destination, destPoint, flags, convolution);
}

// Builds an iterator for the single pixel on each call, so loops over many pixels are better
// served by one iterator. CLR_NONE means there was nothing to read.
COLORREF CDIB::GetPixel(CPoint point) const {
    if (IsEmpty() || m_info->biCompression != BI_RGB)
        return plat::CLR_NONE;
    CBlitData request(this, CPoint(0, 0), CSize(0, 0), CSize(1, 1));
    const std::unique_ptr<IBlitIter> iter = MakeBlitIter(request);
    return iter ? iter->GetColour(point) : plat::CLR_NONE;
}

bool CDIB::Shrink(CDIB* destination, int factor) const {
    if (factor < 2 || IsEmpty())
        return false;
    const std::unique_ptr<IConvolve> conv = MakeShrinkConvolve(GetBitCount(), factor);
    if (!conv)
        return false;
    // The convolution stays owned here and is merely lent to the blit.
    return Blit(destination, CPoint(0, 0), CPoint(0, 0), CSize(0, 0), kBlitPlain, conv.get());
}

// Leaves m_snoop as it is, so with snooping on, the next UpdateSnoop opens a window again.
void CDIB::CloseSnoop() {
    m_snoopWnd.reset();
}

void CDIB::SetSnoop(bool on) {
    m_snoop = on;
    UpdateSnoop();
}

// The window is made before the flag is set; the other way round, UpdateSnoop would open it at
// (0,0) instead of the position wanted.
void CDIB::ShowSnoop(CPoint position) {
    if (m_snoopWnd)
        m_snoopWnd->SetPosition(position);
    else if (g_snoopMaker)
        m_snoopWnd = g_snoopMaker(*this, position);
    SetSnoop(true);
}

// Brings the window in line with the flag: closes it when off, opens one when missing, then
// redraws. This is also how a window lost in a Swap comes back, at (0,0). Without a maker no
// window appears.
void CDIB::UpdateSnoop() {
    if (!m_snoop) {
        m_snoopWnd.reset();
        return;
    }
    if (!m_snoopWnd && g_snoopMaker)
        m_snoopWnd = g_snoopMaker(*this, CPoint(0, 0));
    if (m_snoopWnd)
        m_snoopWnd->Refresh();
}

int32_t CDIB::BytesInUse() {
    return g_bytesInUse;
}

void CDIB::SetLogDIB(bool on) {
    g_logDIB = on;
}
