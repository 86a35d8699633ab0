// Shrinking convolution: a blit source read in k x k blocks, one destination pixel per block holding the
// block's truncating average.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "mirovane/mvblit/blit.h"

class IConvolve {
public:
    virtual ~IConvolve() = default;
    virtual CSize GetBlockSize() const = 0;
    // The byte offsets of one block for an iterator of these bytes per pixel and this row jump.
    // paletteCount bounds the indices read through the table (a larger index reads entry 0).
    virtual void Prepare(const uint8_t* paletteBase, uint32_t paletteCount, int bytesPerPixel,
                         int rowJump) = 0;
    // Average colour (blue, green, red, 0) of an 8-bit block through the colour table.
    virtual const uint8_t* AveragePalette(const uint8_t* index) = 0;
    // Average pixel of the convolver's format; null for the 8-bit convolver.
    virtual const uint8_t* Average(const uint8_t* pixel) = 0;
};

class CShrinkConvolve : public IConvolve {
public:
    explicit CShrinkConvolve(int factor);
    CSize GetBlockSize() const override { return m_blockSize; }
    void Prepare(const uint8_t* paletteBase, uint32_t paletteCount, int bytesPerPixel, int rowJump) override;
    const uint8_t* AveragePalette(const uint8_t* index) override;
    const uint8_t* Average(const uint8_t* pixel) override;
    // Adds one pixel's blue, green and red.
    virtual void Accumulate(uint16_t sums[3], const uint8_t* pixel) const;
    const std::vector<int32_t>& Offsets() const { return m_offsets; }

protected:
    // Sums the block at a and divides by its pixel count, truncating.
    void AverageBlock(const uint8_t* a, uint8_t out[3]) const;

    CSize m_blockSize;
    const uint8_t* m_paletteBase = nullptr;
    uint32_t m_paletteCount = 0;
    std::vector<int32_t> m_offsets;
    uint8_t m_averageColour[4] = {0, 0, 0, 0};
};

// A convolver for a bit count (8, 16, 24, 32) and factor 2..16; null otherwise (16 x 16 blocks still fit the
// 16-bit sums).
std::unique_ptr<IConvolve> MakeShrinkConvolve(int bitCount, int factor);

// A source side that walks in steps of the block size and reads through the convolver. Its extent is
// counted in destination pixels.
class CConvolveData : public CBlitData {
public:
    CConvolveData(const CDIB* dib, CPoint origin, CSize extent, IConvolve* convolver);
    CSize GetExtent() const override;
    void SetExtent(CSize extent) override;
    bool BeginConvolve(CSize pixelAndRowBytes) override;
    const uint8_t* ConvolvedPixel(const uint8_t* pixel) override;
    const uint8_t* PaletteColour(const uint8_t* index) override;

private:
    IConvolve* m_convolver;
};
