#include "mirovane/mvgraphics/packed_dib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/core/files.h"

namespace {

// The most bytes of rows a short file may leave out (an 800 x 600 picture of 32 bits is 1.9 MB).
constexpr uint64_t kMaxMissingDibBytes = 16u * 1024 * 1024;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Moves length bytes in pieces of kFileChunkBytes, the last one shorter; 0 when a piece comes short.
template <class Piece> size_t Chunked(size_t length, Piece piece) {
    for (size_t done = 0; done < length;) {
        const size_t n = std::min(length - done, kFileChunkBytes);
        if (piece(done, n) != n)
            return 0;
        done += n;
    }
    return length;
}

// Image bytes by the row rule: ((bits x width + 31) / 32 x 4) x |height|.
uint64_t RuleImageBytes(const BITMAPINFOHEADER& h) {
    const uint64_t row =
        (static_cast<uint64_t>(h.biBitCount) * static_cast<uint64_t>(h.biWidth) + 31) / 32 * 4;
    return row * static_cast<uint64_t>(std::abs(static_cast<int64_t>(h.biHeight)));
}

// Sizes, depths and colour counts that a picture can have; anything else is refused before any allocation.
bool Plausible(const BITMAPINFOHEADER& h) {
    const bool depth = h.biBitCount == 1 || h.biBitCount == 4 || h.biBitCount == 8 || h.biBitCount == 16 ||
                       h.biBitCount == 24 || h.biBitCount == 32;
    return depth && h.biWidth > 0 && h.biWidth <= kMaxDibSide && h.biHeight != 0 &&
           h.biHeight >= -kMaxDibSide && h.biHeight <= kMaxDibSide && DibColourCount(h) <= 256;
}

// The rules that fill a zero image size and a zero colour count.
void FillSizes(BITMAPINFOHEADER& h) {
    if (h.biSizeImage == 0)
        h.biSizeImage = static_cast<uint32_t>(std::min<uint64_t>(RuleImageBytes(h), UINT32_MAX));
    if (h.biClrUsed == 0)
        h.biClrUsed = DibColourCount(h);
}

} // namespace

size_t ReadFileChunked(std::FILE* file, void* buffer, size_t length) {
    auto* at = static_cast<uint8_t*>(buffer);
    return Chunked(length, [&](size_t done, size_t n) { return std::fread(at + done, 1, n, file); });
}

size_t WriteFileChunked(std::FILE* file, const void* buffer, size_t length) {
    const auto* at = static_cast<const uint8_t*>(buffer);
    return Chunked(length, [&](size_t done, size_t n) { return std::fwrite(at + done, 1, n, file); });
}

uint32_t DibColourCount(const uint8_t* header) {
    uint32_t size = 0;
    std::memcpy(&size, header, 4);
    if (size == sizeof(BITMAPCOREHEADER)) {
        // A core header counts by its bit count alone: a 40-byte header without a count does the same.
        BITMAPCOREHEADER core;
        std::memcpy(&core, header, sizeof core);
        BITMAPINFOHEADER info{};
        info.biBitCount = core.bcBitCount;
        return DibColourCount(info);
    }
    BITMAPINFOHEADER info;
    std::memcpy(&info, header, sizeof info);
    return DibColourCount(info);
}

uint32_t DibColourTableBytes(const uint8_t* header) {
    uint32_t size = 0;
    std::memcpy(&size, header, 4);
    return DibColourCount(header) * (size == sizeof(BITMAPCOREHEADER) ? 3 : 4);
}

PackedDib ReadDibFileHeader(std::FILE* file) {
    const long start = std::ftell(file);
    if (start < 0)
        return {};
    uint8_t fileHeader[14];
    if (std::fread(fileHeader, 1, sizeof fileHeader, file) != sizeof fileHeader)
        return {};
    uint32_t bitsOffset = 0;
    if (fileHeader[0] == 'B' && fileHeader[1] == 'M') {
        std::memcpy(&bitsOffset, fileHeader + 10, 4);
    } else if (std::fseek(file, start, SEEK_SET) != 0) {
        return {};
    }
    uint8_t raw[40];
    if (std::fread(raw, 1, sizeof raw, file) != sizeof raw)
        return {};
    BITMAPINFOHEADER h;
    std::memcpy(&h, raw, sizeof h);
    const bool core = h.biSize == sizeof(BITMAPCOREHEADER);
    if (core) {
        BITMAPCOREHEADER c;
        std::memcpy(&c, raw, sizeof c);
        h = BITMAPINFOHEADER{};
        h.biSize = 40;
        h.biWidth = c.bcWidth;
        h.biHeight = c.bcHeight;
        h.biPlanes = c.bcPlanes;
        h.biBitCount = c.bcBitCount;
        h.biClrUsed = DibColourCount(raw);
        // Back to just behind the 12-byte header, where its colour table starts.
        if (std::fseek(file, -28, SEEK_CUR) != 0)
            return {};
    } else if (h.biSize != 40) {
        return {};
    }
    if (!Plausible(h))
        return {};
    FillSizes(h);
    // The table's length comes from the header's rule (at most 256 entries), never from a raw field, and
    // the file must hold it before a block is made for it.
    const uint32_t count = DibColourCount(h);
    const uint64_t tableBytes = static_cast<uint64_t>(count) * (core ? 3 : 4);
    const long tableAt = std::ftell(file);
    if (tableAt < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return {};
    const long end = std::ftell(file);
    if (end < tableAt || static_cast<uint64_t>(end - tableAt) < tableBytes ||
        std::fseek(file, tableAt, SEEK_SET) != 0)
        return {};
    PackedDib block(40 + 4 * static_cast<size_t>(count), 0);
    std::memcpy(block.data(), &h, 40);
    uint8_t* table = block.data() + 40;
    if (core) {
        // Three bytes an entry, widened in place from the last entry to the first.
        if (std::fread(table, 3, count, file) != count)
            return {};
        for (uint32_t i = count; i-- > 0;) {
            const uint8_t b = table[3 * i], g = table[3 * i + 1], r = table[3 * i + 2];
            table[4 * i] = b;
            table[4 * i + 1] = g;
            table[4 * i + 2] = r;
            table[4 * i + 3] = 0;
        }
    } else if (std::fread(table, 4, count, file) != count) {
        return {};
    }
    if (bitsOffset != 0 && std::fseek(file, start + static_cast<long>(bitsOffset), SEEK_SET) != 0)
        return {};
    return block;
}

PackedDib LoadPackedDibFile(const std::string& path) {
    const std::string resolved = plat::ResolvePath(path);
    FilePtr file(std::fopen(resolved.c_str(), "rb"));
    if (!file)
        return {};
    PackedDib block = ReadDibFileHeader(file.get());
    if (block.empty())
        return {};
    BITMAPINFOHEADER h;
    std::memcpy(&h, block.data(), 40);
    // A short file may leave rows missing, but never more than its header's size and depth call for: a
    // larger size must be there in the file.
    const long here = std::ftell(file.get());
    const auto fileSize = plat::FileSize(resolved);
    const uint64_t present = (fileSize && here >= 0 && *fileSize > static_cast<uint64_t>(here))
                                 ? *fileSize - static_cast<uint64_t>(here)
                                 : 0;
    uint64_t image = h.biSizeImage;
    if (h.biCompression == BI_SPRITE_RLE && image > present) {
        // A sprite's stream has no rows that a short file could leave zero: it is what the file holds.
        image = present;
        h.biSizeImage = static_cast<uint32_t>(image);
        std::memcpy(block.data(), &h, 40);
    }
    // Rows a short file leaves out are zero, but no more of them than any picture of the game could hold: a
    // header of a few bytes does not make a block of hundreds of megabytes.
    if ((image > RuleImageBytes(h) && image > present) || image > present + kMaxMissingDibBytes ||
        block.size() + image > static_cast<uint64_t>(kMaxDibBlock))
        return {};
    const size_t bitsAt = block.size();
    block.resize(bitsAt + image, 0);
    ReadFileChunked(file.get(), block.data() + bitsAt, image);
    return block;
}

bool SavePackedDibFile(const std::string& path, const PackedDib& dib) {
    BITMAPINFOHEADER h;
    if (dib.size() < 40 || dib.size() > static_cast<size_t>(kMaxDibBlock))
        return false;
    std::memcpy(&h, dib.data(), 40);
    if (h.biSize != 40)
        return false;
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfSize = static_cast<uint32_t>(dib.size() + sizeof fh);
    fh.bfOffBits = static_cast<uint32_t>(40 + DibColourTableBytes(dib.data()) + sizeof fh);
    FilePtr file(std::fopen(plat::ResolvePath(path).c_str(), "wb"));
    if (!file)
        return false;
    if (std::fwrite(&fh, 1, sizeof fh, file.get()) != sizeof fh ||
        WriteFileChunked(file.get(), dib.data(), dib.size()) != dib.size())
        return false;
    return std::fclose(file.release()) == 0;
}

bool ReadPackedDibHeader(const PackedDib& dib, BITMAPINFOHEADER& info) {
    if (dib.size() < 40)
        return false;
    std::memcpy(&info, dib.data(), 40);
    if (info.biSize == 40)
        FillSizes(info);
    return true;
}

DibPalette MakeDibPalette(const BITMAPINFOHEADER* info, size_t bytes) {
    if (!info || bytes < 40 || info->biSize != 40)
        return {};
    const uint32_t n = DibColourCount(*info);
    if (n > 0) {
        if (40 + 4ull * n > bytes)
            return {};
        const auto* table = reinterpret_cast<const uint8_t*>(info) + 40;
        DibPalette palette(n);
        for (uint32_t i = 0; i < n; ++i)
            palette[i] = PALETTEENTRY{table[4 * i + 2], table[4 * i + 1], table[4 * i], 0};
        return palette;
    }
    if (info->biBitCount != 24)
        return {};
    DibPalette cube(256);
    for (int i = 0; i < 256; ++i)
        cube[static_cast<size_t>(i)] =
            PALETTEENTRY{static_cast<uint8_t>(32 * (i % 8)), static_cast<uint8_t>(32 * ((i / 8) % 8)),
                         static_cast<uint8_t>(64 * (i / 64)), 0};
    return cube;
}

DibPalette MakePackedDibPalette(const PackedDib& dib) {
    if (dib.size() < 40)
        return {};
    return MakeDibPalette(reinterpret_cast<const BITMAPINFOHEADER*>(dib.data()), dib.size());
}
