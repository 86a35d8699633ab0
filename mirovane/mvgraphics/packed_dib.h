// Packed DIBs and their BMP files. A packed DIB is one block: the 40-byte info header, the colour table (4
// bytes a colour) and the pixel rows. BMP files of such blocks are read (also without the 14-byte file
// header, and with the 12-byte OS/2 core header, which is widened) and written; palettes are made from a
// block's header and colour table; files move in pieces of 32 768 bytes. Plain C++: bitmaps and drawing
// are in ui/packed_dib_draw.h.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "mirovane/mvgraphics/dib.h"

struct BITMAPCOREHEADER {
    uint32_t bcSize;
    uint16_t bcWidth;
    uint16_t bcHeight;
    uint16_t bcPlanes;
    uint16_t bcBitCount;
};
static_assert(sizeof(BITMAPCOREHEADER) == 12);

struct PALETTEENTRY {
    uint8_t peRed;
    uint8_t peGreen;
    uint8_t peBlue;
    uint8_t peFlags;
};

// A packed DIB, owned by whoever holds it; empty for none.
using PackedDib = std::vector<uint8_t>;
// The entries of a logical palette; empty for none.
using DibPalette = std::vector<PALETTEENTRY>;

constexpr size_t kFileChunkBytes = 32768;

// Pieces of kFileChunkBytes while more than that remain, then the rest in one piece. The length, or 0 when
// a piece comes short (what was read before stays in the buffer).
size_t ReadFileChunked(std::FILE* file, void* buffer, size_t length);
size_t WriteFileChunked(std::FILE* file, const void* buffer, size_t length);

// Colour-table entries behind a 12-byte core header (by its bit count: 2, 16 or 256 for 1, 4 and 8 bits,
// else 0) or a 40-byte header (DibColourCount of the header). header points at the header's first byte.
uint32_t DibColourCount(const uint8_t* header);
// The colour table's bytes: 3 an entry behind a core header, 4 behind a 40-byte header.
uint32_t DibColourTableBytes(const uint8_t* header);

// At the file's position: an optional 14-byte file header ("BM"), the info header (a core header becomes a
// 40-byte one) and the colour table (core entries widened to 4 bytes). Answers a block of header and table
// with biSizeImage and biClrUsed filled in; the file then stands at the pixel rows. Empty for a short read,
// a header of another size, or sizes, depths or colour counts no picture has.
PackedDib ReadDibFileHeader(std::FILE* file);
// The whole block of a BMP file; rows missing from a short file stay zero. Empty when the file cannot be
// opened or read, or announces more rows than its size and depth allow and its bytes hold.
PackedDib LoadPackedDibFile(const std::string& path);
// The 14-byte file header ("BM", file size, the rows' offset) and the block. False for an empty block, a
// block without a 40-byte header, or a file that cannot be written in full.
bool SavePackedDibFile(const std::string& path, const PackedDib& dib);
// The block's info header with a zero biSizeImage and biClrUsed filled in; false for an empty block.
bool ReadPackedDibHeader(const PackedDib& dib, BITMAPINFOHEADER& info);
// From a 40-byte header followed by its colour table (bytes: what is readable from the header on): an entry
// a colour of the table; without a table, for 24 bits the 256 colours of an 8-8-4 cube; else none.
DibPalette MakeDibPalette(const BITMAPINFOHEADER* info, size_t bytes);
DibPalette MakePackedDibPalette(const PackedDib& dib);
