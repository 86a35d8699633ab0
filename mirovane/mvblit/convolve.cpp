/*
 * Averages square blocks of source pixels while a TBlitIter walks the source. The iterator's
 * constructor calls BeginConvolve, which works out a row jump and has Prepare turn it into a list
 * of byte offsets; reads then arrive through ConvolvedPixel, or PaletteColour for 8 bits, and sum
 * the pixels at those offsets. Prepare therefore has to run before the first read. Results sit in
 * buffers inside the convolver that the next read overwrites, so copy a pixel before asking for
 * another.
 */
#include "mirovane/mvblit/convolve.h"

#include <cstring>

#include "mirovane/mvblit/blit_traits.h"
#include "mirovane/mvgraphics/dib.h"

CShrinkConvolve::CShrinkConvolve(int factor) : m_blockSize(factor, factor) {}

void CShrinkConvolve::Prepare(const uint8_t* paletteBase, uint32_t paletteCount, int bytesPerPixel,
                              int rowJump) {
    m_paletteBase = paletteBase;
    m_paletteCount = paletteCount;
    m_offsets.clear();
    const int k = m_blockSize.cx;
    // Stays on the last pixel of a row when the inner loop ends, which is where rowJump is
    // measured from. With k = 2, 3 bytes per pixel and rowJump -15 the offsets are 0, 3, -12, -9.
    int32_t at = 0;
    for (int r = 0; r < k; ++r) {
        if (r > 0)
            at += rowJump;
        for (int c = 0; c < k; ++c) {
            m_offsets.push_back(at);
            if (c + 1 < k)
                at += bytesPerPixel;
        }
    }
}

void CShrinkConvolve::Accumulate(uint16_t sums[3], const uint8_t* pixel) const {
    // 8 bits: the index's colour-table entry.
    static const uint8_t kBlack[4] = {0, 0, 0, 0};
    // Without a colour table an index counts as black. Entries are 4 bytes apart, so index 5 is
    // read at byte 20.
    const uint8_t* e = !m_paletteBase ? kBlack : m_paletteBase + 4 * (*pixel < m_paletteCount ? *pixel : 0);
    sums[0] = static_cast<uint16_t>(sums[0] + e[0]);
    sums[1] = static_cast<uint16_t>(sums[1] + e[1]);
    sums[2] = static_cast<uint16_t>(sums[2] + e[2]);
}

void CShrinkConvolve::AverageBlock(const uint8_t* a, uint8_t out[3]) const {
    uint16_t sums[3] = {0, 0, 0};
    for (int32_t o : m_offsets)
        Accumulate(sums, a + o);
    // Before Prepare there are no offsets, and the result is black instead of a division by zero.
    // Sums truncate: 10, 11, 11 and 11 give 43 / 4 = 10.
    const unsigned n = static_cast<unsigned>(m_offsets.size());
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<uint8_t>(n ? sums[i] / n : 0);
}

const uint8_t* CShrinkConvolve::AveragePalette(const uint8_t* index) {
    AverageBlock(index, m_averageColour);
    m_averageColour[3] = 0;
    return m_averageColour;
}

const uint8_t* CShrinkConvolve::Average(const uint8_t*) {
    // An 8-bit source is read through AveragePalette only.
    return nullptr;
}

namespace {

template <class T> class TShrinkConvolve : public CShrinkConvolve {
public:
    using CShrinkConvolve::CShrinkConvolve;
    void Accumulate(uint16_t sums[3], const uint8_t* p) const override {
        if constexpr (T::kBits == 16) {
            const unsigned w = p[0] | (p[1] << 8);
            // Channels are widened and summed apart, because adding packed words would carry from
            // one channel into the next.
            sums[0] = static_cast<uint16_t>(sums[0] + Widen5To8(w));
            sums[1] = static_cast<uint16_t>(sums[1] + Widen5To8(w >> 5));
            sums[2] = static_cast<uint16_t>(sums[2] + Widen5To8(w >> 10));
        } else {
            sums[0] = static_cast<uint16_t>(sums[0] + p[0]);
            sums[1] = static_cast<uint16_t>(sums[1] + p[1]);
            sums[2] = static_cast<uint16_t>(sums[2] + p[2]);
        }
    }
    const uint8_t* Average(const uint8_t* pixel) override {
        uint8_t avg[3];
        AverageBlock(pixel, avg);
        if constexpr (T::kBits == 16) {
            const unsigned w = ((avg[2] >> 3) << 10) | ((avg[1] >> 3) << 5) | (avg[0] >> 3);
            m_result[0] = static_cast<uint8_t>(w);
            m_result[1] = static_cast<uint8_t>(w >> 8);
        } else {
            std::memcpy(m_result, avg, 3);
            // The fourth byte of a 32-bit source is not averaged; it reads as 0 after shrinking.
            m_result[3] = 0;
        }
        return m_result;
    }

private:
    uint8_t m_result[4] = {0, 0, 0, 0};
};

} // namespace

std::unique_ptr<IConvolve> MakeShrinkConvolve(int bitCount, int factor) {
    // At 16 the largest channel sum is 256 * 255 = 65280; at 17 it would be 289 * 255 = 73695 and
    // wrap in 16 bits.
    if (factor < 2 || factor > 16)
        return nullptr;
    switch (bitCount) {
    case 8:
        return std::make_unique<CShrinkConvolve>(factor);
    case 16:
        return std::make_unique<TShrinkConvolve<SWordTraits>>(factor);
    case 24:
        return std::make_unique<TShrinkConvolve<STrioTraits>>(factor);
    case 32:
        return std::make_unique<TShrinkConvolve<SQuadTraits>>(factor);
    default:
        return nullptr;
    }
}

// The convolver is kept as a plain pointer and not owned, so it must outlive this object.
CConvolveData::CConvolveData(const CDIB* dib, CPoint origin, CSize extent, IConvolve* convolver)
    : CBlitData(dib, origin, extent, convolver ? convolver->GetBlockSize() : CSize(1, 1)),
      m_convolver(convolver) {}

CSize CConvolveData::GetExtent() const {
    const CSize k = m_convolver ? m_convolver->GetBlockSize() : CSize(1, 1);
    // Division drops a partial block: 10 source pixels with k = 4 count as 2.
    return CSize(m_rect.Width() / k.cx, m_rect.Height() / k.cy);
}

void CConvolveData::SetExtent(CSize e) {
    const CSize k = m_convolver ? m_convolver->GetBlockSize() : CSize(1, 1);
    CBlitData::SetExtent(CSize(e.cx * k.cx, e.cy * k.cy));
}

bool CConvolveData::BeginConvolve(CSize bytes) {
    if (!m_convolver)
        return false;
    // Only the step's signs matter here, since pixels inside a block are adjacent while the step
    // spans blocks. For positive steps, k = 2, 3 bytes per pixel and 12 per row, the jump is -3 -
    // 12 = -15.
    const int sx = (m_step.cx > 0) - (m_step.cx < 0);
    const int sy = (m_step.cy > 0) - (m_step.cy < 0);
    const int k = m_convolver->GetBlockSize().cx;
    const int jump = (k - 1) * (-sx * bytes.cx) + (-sy * bytes.cy);
    m_convolver->Prepare(Palette(), PaletteCount(), bytes.cx, jump);
    return true;
}

const uint8_t* CConvolveData::ConvolvedPixel(const uint8_t* pixel) {
    return m_convolver->Average(pixel);
}

const uint8_t* CConvolveData::PaletteColour(const uint8_t* index) {
    return m_convolver->AveragePalette(index);
}
