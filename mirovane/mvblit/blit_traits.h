// Internal to the pixel engine: the pixel formats, conversions, keys and the walking iterator.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "mirovane/mvblit/blit.h"

struct SByteTraits {
    static constexpr int kBits = 8;
    static constexpr int kBytes = 1;
};
struct SWordTraits {
    static constexpr int kBits = 16;
    static constexpr int kBytes = 2;
};
struct STrioTraits {
    static constexpr int kBits = 24;
    static constexpr int kBytes = 3;
};
struct SQuadTraits {
    static constexpr int kBits = 32;
    static constexpr int kBytes = 4;
};

// Converts one pixel as read (an 8-bit source is read as its 4-byte table entry) into the destination's
// format.
template <class S, class D> inline void ConvertPixel(const uint8_t* s, uint8_t* d) {
    if constexpr (S::kBits == D::kBits) {
        std::memcpy(d, s, D::kBytes);
    } else {
        uint8_t b, g, r, x = 0;
        if constexpr (S::kBits == 16) {
            const unsigned w = s[0] | (s[1] << 8);
            b = Widen5To8(w);
            g = Widen5To8(w >> 5);
            r = Widen5To8(w >> 10);
        } else {
            b = s[0];
            g = s[1];
            r = s[2];
            if constexpr (S::kBits == 8 || S::kBits == 32)
                x = s[3];
        }
        if constexpr (D::kBits == 16) {
            const unsigned w = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
            d[0] = static_cast<uint8_t>(w);
            d[1] = static_cast<uint8_t>(w >> 8);
        } else {
            d[0] = b;
            d[1] = g;
            d[2] = r;
            if constexpr (D::kBits == 32)
                d[3] = (S::kBits == 8 || S::kBits == 32) ? x : 0;
        }
    }
}

// The raw key of a format from a key choice: a corner pixel of the whole bitmap, or a colour
// (an 8-bit bitmap's index of it). False when an 8-bit colour is not in the table (the key is left alone).
template <class T> bool GetKey(const CBlitData& data, uint32_t spec, uint8_t key[4]) {
    if (spec & kBlitCornerKey) {
        const CSize size = data.Size();
        if (size.cx <= 0 || size.cy <= 0)
            return false;
        const CPoint corner((spec & kBlitCornerRight) ? size.cx - 1 : 0,
                            (spec & kBlitCornerBottom) ? size.cy - 1 : 0);
        std::memcpy(key, data.PixelAddress(data.PixelAndRowBytes(), corner), T::kBytes);
        return true;
    }
    const COLORREF c = spec & ~kBlitCornerKey;
    if constexpr (T::kBits == 8) {
        const int index = data.PaletteIndexOf(c & 0x00FFFFFF);
        if (index < 0)
            return false;
        key[0] = static_cast<uint8_t>(index);
    } else if constexpr (T::kBits == 16) {
        const uint16_t w = ColorTo555(c);
        key[0] = static_cast<uint8_t>(w);
        key[1] = static_cast<uint8_t>(w >> 8);
    } else {
        key[0] = GetBValue(c);
        key[1] = GetGValue(c);
        key[2] = GetRValue(c);
        if constexpr (T::kBits == 32)
            key[3] = static_cast<uint8_t>(c >> 24);
    }
    return true;
}

// A raw pointer that follows a request's walking position.
template <class T> class TBlitIter {
public:
    explicit TBlitIter(CBlitData& data)
        : m_data(&data), m_bytes(data.PixelAndRowBytes()), m_convolving(data.BeginConvolve(m_bytes)) {
        Rebind_();
    }
    CBlitData& Data() const { return *m_data; }
    uint8_t* Cur() const { return m_cur; }
    // The pixel to read: the current one, its convolved block, or (8 bits) its colour-table entry.
    const uint8_t* Pixel() const {
        if constexpr (T::kBits == 8)
            return m_data->PaletteColour(m_cur);
        else
            return m_convolving ? m_data->ConvolvedPixel(m_cur) : m_cur;
    }
    bool IsInside() const { return m_data->IsInside(); }
    void Next() {
        if (m_data->Advance())
            m_cur += m_rowJump;
        else
            m_cur += m_advance * T::kBytes;
    }
    void SetStep(CSize step) {
        if (step == m_data->Step())
            return;
        m_data->SetStep(step);
        Rebind_();
    }
    void SetPos(CPoint pos) {
        if (pos == m_data->Pos())
            return;
        m_data->SetPos(pos);
        m_cur = m_data->PixelAddress(m_bytes, pos);
    }

private:
    void Rebind_() {
        const CSize s = m_data->Step();
        m_cur = m_data->PixelAddress(m_bytes, m_data->Pos());
        m_advance = s.cx;
        const int w = m_data->Rect().Width();
        const int n = s.cx != 0 ? (w - 1) / std::abs(s.cx) : 0;
        // From the last pixel visited in a row to the first of the next walked row (rows are bottom-up).
        m_rowJump = n * (-s.cx * m_bytes.cx) - s.cy * m_bytes.cy;
    }
    CBlitData* m_data;
    CSize m_bytes;
    uint8_t* m_cur = nullptr;
    int m_advance = 0;
    int m_rowJump = 0;
    bool m_convolving;
};
