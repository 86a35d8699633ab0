// The window side of packed DIBs: the DIB form of a bitmap (an image DC's pixels), a bitmap made from a
// packed DIB, and drawing either into a DC. Bitmaps are true-colour here, so no palette takes part.
#pragma once

#include <memory>

#include "mirovane/mvgraphics/packed_dib.h"
#include "platform/ui/dc.h"

// What the DC draws of a block: empty for a block that CheckPackedLayout refuses, a sprite, or a depth
// the DC does not draw.
plat::DibView ViewOfPackedDib(const PackedDib& dib);

// The bitmap's pixels as a packed DIB without compression, bottom-up. bitCount 0: the bitmap's own depth
// (32). Empty for a null bitmap, a compression, or a depth other than 24 and 32.
PackedDib PackedDibFromBitmap(const plat::ImageDC* bitmap, uint32_t compression, int bitCount);
// A bitmap holding the block's picture, made under the wait cursor; null for a block that cannot be drawn.
std::unique_ptr<plat::ImageDC> BitmapFromPackedDib(const PackedDib& dib);
// The whole bitmap copied to (x, y); false for a null DC or bitmap or a raster operation other than SRCCOPY.
bool BlitBitmap(plat::DC* dc, int x, int y, const plat::ImageDC* bitmap, uint32_t rasterOp);
// width x lines of the block from (xSrc, ySrc) to (x, y), unscaled. An empty block fills the rectangle
// with the raster operation (PatBlt) and answers that; a block that cannot be drawn answers false.
bool DrawPackedDib(plat::DC* dc, int x, int y, int width, int lines, const PackedDib& dib, int xSrc, int ySrc,
                   uint32_t rasterOp);
// The source rectangle stretched onto the destination one. An empty block: the pattern fill, answering 1
// when it was done; a block that cannot be drawn or another operation than SRCCOPY: 0; else the rows drawn.
int StretchPackedDib(plat::DC* dc, int x, int y, int width, int height, const PackedDib& dib, int xSrc,
                     int ySrc, int srcWidth, int srcHeight, uint32_t rasterOp);
