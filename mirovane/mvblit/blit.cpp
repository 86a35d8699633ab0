/*
 * Runs a blit in two stages: first the rectangles are settled, then a loop compiled for the exact
 * formats and mode does the copying. RunBlit builds a CBlitData for each side, cuts each to the
 * other's size and hands them to DispatchBlit, which chooses by source depth, destination depth
 * and mode until one CopyLoop instance is left. CopyLoop takes position, step and rectangle from
 * the two sides and stores the final positions back in them. Single colours are read separately,
 * through the iterators of MakeBlitIter.
 */
#include "mirovane/mvblit/blit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "mirovane/mvblit/blit_traits.h"
#include "mirovane/mvblit/convolve.h"
// Only the inline accessors of the picture type are used here (no link dependency on mvgraphics).
#include "mirovane/mvgraphics/dib.h"
#include "platform/core/debug.h"
#include "platform/core/pixel_rows.h"

namespace {

int Sign(int v) {
    return (v > 0) - (v < 0);
}

// For n = 5, 7 gives 2, -1 gives 4, -5 gives 0 and -6 gives 4. Adding 1 before negating keeps even
// the smallest int in range, and an empty bitmap answers 0 instead of dividing by zero.
int WrapCoordinate(int c, int n) {
    if (n <= 0)
        return 0;
    if (c >= 0)
        return c % n;
    const int r = (-(c + 1)) % n;
    return n - 1 - r;
}

} // namespace

CBlitData::CBlitData(const CDIB* dib, CPoint origin, CSize extent, CSize step) : m_dib(dib), m_step(step) {
    const BITMAPINFOHEADER* info = dib ? dib->GetInfo() : nullptr;
    // A sprite still encoded has no pixel rows (its stream is far shorter): it takes part in no blit.
    if (info && info->biCompression != BI_RGB)
        info = nullptr;
    // Without a usable header the size is 0 by 0, the rectangle stays empty and IsInside answers
    // false, which is how RunBlit turns such a bitmap down.
    m_size = info ? CSize(std::max(0, info->biWidth), std::abs(info->biHeight)) : CSize();
    m_pos = CPoint(WrapCoordinate(origin.x, m_size.cx), WrapCoordinate(origin.y, m_size.cy));
    // Starts empty at the wrapped origin: SetExtent below takes its top-left from here and returns
    // early only if the wanted size is empty too.
    m_rect = CRect(m_pos, CSize(0, 0));
    CSize e = m_size;
    // The sign of each component goes into the step and its magnitude into the size. If only one
    // component is 0, the rectangle becomes empty and the blit is refused.
    if (extent.cx != 0 || extent.cy != 0) {
        m_step.cx *= Sign(extent.cx);
        m_step.cy *= Sign(extent.cy);
        e = CSize(std::abs(extent.cx), std::abs(extent.cy));
    }
    // Named with its class because a constructor reaches this version in any case, even while a
    // derived object is being built.
    CBlitData::SetExtent(e);
}

CBlitData::~CBlitData() = default;

CSize CBlitData::GetExtent() const {
    return m_rect.Size();
}

void CBlitData::SetExtent(CSize e) {
    // An unchanged size also leaves the position alone, so a walk already under way is not sent
    // back to its start.
    if (m_rect.Size() == e)
        return;
    CRect r(m_rect.TopLeft(), e);
    // In a bitmap 5 wide, a rectangle from column 3 with width 4 is cut to columns 3 and 4. If
    // nothing is left, the top-left is put back from r, so the anchor survives for a later call.
    if (!m_rect.IntersectRect(r, CRect(0, 0, m_size.cx, m_size.cy)))
        m_rect = CRect(r.TopLeft(), CSize(0, 0));
    // Taken from the clipped rectangle: a mirrored row of 5 columns cut to 3 starts at column 2
    // and reads 2, 1, 0.
    m_pos = StartCorner();
}

CPoint CBlitData::StartCorner() const {
    // The right and bottom edges are exclusive, hence hi - 1; a step of 0 picks coordinate 0.
    auto pick = [](int step, int lo, int hi) { return step > 0 ? lo : step < 0 ? hi - 1 : 0; };
    return CPoint(pick(m_step.cx, m_rect.left, m_rect.right), pick(m_step.cy, m_rect.top, m_rect.bottom));
}

bool CBlitData::BeginConvolve(CSize) {
    // A plain source declines, so CopyLoop reads its pixels directly and does not call
    // ConvolvedPixel on it.
    return false;
}

const uint8_t* CBlitData::ConvolvedPixel(const uint8_t*) {
    return nullptr;
}

const uint8_t* CBlitData::PaletteColour(const uint8_t* index) {
    static const uint8_t kBlack[4] = {0, 0, 0, 0};
    // An index past the table reads entry 0 (outside input never reads past the table).
    const uint32_t count = PaletteCount();
    // Static storage keeps the returned pointer valid when there is no table to point into.
    if (count == 0)
        return kBlack;
    const uint8_t* table = Palette();
    return table + 4 * (*index < count ? *index : 0);
}

bool CBlitData::Advance() {
    m_pos.x += m_step.cx;
    // Leaving the rectangle sideways returns to the side the walk enters from and moves one row
    // on. With a vertical step of 1 or -1, the move after the last pixel puts y outside, and
    // IsInside then ends the walk.
    if ((m_step.cx >= 1 && m_pos.x >= m_rect.right) || (m_step.cx < 0 && m_pos.x < m_rect.left)) {
        m_pos.x = m_step.cx >= 1 ? m_rect.left : m_rect.right - 1;
        m_pos.y += m_step.cy;
        return true;
    }
    return false;
}

uint8_t* CBlitData::PixelAddress(CSize bytes, CPoint p) const {
    // The top row is stored last: in a picture 4 rows high, row 0 lies three rows into the bits
    // and row 3 at offset 0. The casts come before the multiplication so that large pictures do
    // not overflow int. The point is not checked here; callers keep it inside.
    return m_dib->GetBits() + static_cast<ptrdiff_t>(m_size.cy - 1 - p.y) * bytes.cy +
           static_cast<ptrdiff_t>(p.x) * bytes.cx;
}

int CBlitData::PaletteIndexOf(COLORREF c) const {
    const uint32_t count = PaletteCount();
    const uint8_t* table = Palette();
    // The fourth byte takes part in the comparison as 0, so a table entry whose reserved byte is
    // set does not match, whatever its colour.
    const uint8_t entry[4] = {GetBValue(c), GetGValue(c), GetRValue(c), 0};
    for (uint32_t i = 0; i < count; ++i) {
        if (std::memcmp(table + 4 * i, entry, 4) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int CBlitData::BitCount() const {
    return m_dib && m_dib->GetInfo() ? m_dib->GetInfo()->biBitCount : 0;
}

CSize CBlitData::PixelAndRowBytes() const {
    const int bits = BitCount();
    // DIB rows are padded to a multiple of 4 bytes, so 5 pixels of 24 bits take 16 bytes and not
    // 15; stepping between rows has to use this figure.
    return CSize(bits / 8, DibRowSize(m_size.cx, bits));
}

const uint8_t* CBlitData::Palette() const {
    return PaletteCount() ? reinterpret_cast<const uint8_t*>(m_dib->GetColorTable()) : nullptr;
}

uint32_t CBlitData::PaletteCount() const {
    const BITMAPINFOHEADER* info = m_dib ? m_dib->GetInfo() : nullptr;
    // A biClrUsed of 0 counts as having no table, and a larger count is held to the 256 entries an
    // 8-bit index can reach.
    return info ? std::min<uint32_t>(info->biClrUsed, 256) : 0;
}

// ---------------------------------------------------------------------------------------------------

namespace {

template <class T> class TColourIter : public IBlitIter {
public:
    // Keeps a reference, so the request must outlive the iterator.
    explicit TColourIter(CBlitData& data) : m_data(data) {}
    COLORREF GetColour(CPoint p) override {
        if (p.x < 0 || p.y < 0 || p.x >= m_data.Size().cx || p.y >= m_data.Size().cy)
            return plat::CLR_NONE;
        const uint8_t* px = m_data.PixelAddress(m_data.PixelAndRowBytes(), p);
        if constexpr (T::kBits == 8) {
            const uint8_t* e = m_data.PaletteColour(px);
            // The fourth byte travels in the top byte of the colour here and for 32 bits; the
            // 16-bit and 24-bit branches leave it 0.
            return RGB(e[2], e[1], e[0]) | (static_cast<COLORREF>(e[3]) << 24);
        } else if constexpr (T::kBits == 16) {
            const unsigned w = px[0] | (px[1] << 8);
            // Widen5To8 masks its argument to five bits, so the shifted word needs no masks:
            // 0x4210 gives 0x80 in each channel.
            return RGB(Widen5To8(w >> 10), Widen5To8(w >> 5), Widen5To8(w));
        } else if constexpr (T::kBits == 24) {
            return RGB(px[2], px[1], px[0]);
        } else {
            return RGB(px[2], px[1], px[0]) | (static_cast<COLORREF>(px[3]) << 24);
        }
    }

private:
    CBlitData& m_data;
};

template <class T> inline uint32_t RawOf(const uint8_t* p) {
    uint32_t v = 0;
    // Only the pixel's own bytes are filled and the rest stay 0, so two values are equal exactly
    // when the stored bytes are. The key goes through the same function.
    std::memcpy(&v, p, T::kBytes);
    return v;
}

// The hot plain copies of whole forward rows, written so that the compiler vectorises them.
__attribute__((target_clones("avx2", "default"))) void Row16To32(const uint8_t* s, uint8_t* d, int width) {
    for (int i = 0; i < width; ++i) {
        uint16_t w;
        std::memcpy(&w, s + 2 * i, 2);
        const uint32_t b = w & 31u, g = (w >> 5) & 31u, r = (w >> 10) & 31u;
        // Widen5To8 written out for three channels without a branch or call; the fourth byte comes
        // out 0. A word of 0x0421 becomes 0x0F0F0F.
        const uint32_t out = ((b << 3) | ((b & 1u) * 7u)) | (((g << 3) | ((g & 1u) * 7u)) << 8) |
                             (((r << 3) | ((r & 1u) * 7u)) << 16);
        std::memcpy(d + 4 * i, &out, 4);
    }
}

// Source-keyed rows of one format: a select per pixel that the compiler vectorises.
template <class U>
__attribute__((noinline)) void KeyedRow(const uint8_t* __restrict s, uint8_t* __restrict d, int width,
                                        U key) {
    for (int i = 0; i < width; ++i) {
        U v, o;
        std::memcpy(&v, s + sizeof(U) * i, sizeof(U));
        std::memcpy(&o, d + sizeof(U) * i, sizeof(U));
        // A key-coloured pixel writes the destination's own value back, so each pixel is stored
        // and no branch is needed. This relies on the rows not overlapping, as __restrict
        // promises.
        const U out = v == key ? o : v;
        std::memcpy(d + sizeof(U) * i, &out, sizeof(U));
    }
}

// One copy loop: Mode 0 plain, 1 source key, 2 destination key. Walks row by row; within a row the pointers
// move by fixed byte steps, so the per-pixel work is the conversion alone.
template <class S, class D, int Mode> void CopyLoop(CBlitData& src, CBlitData& dst, uint32_t keySpec) {
    uint8_t key[4] = {0, 0, 0, 0};
    // The key comes from the side it is compared with, and in that side's format, before the first
    // pixel is written.
    if constexpr (Mode == 1)
        GetKey<S>(src, keySpec, key);
    else if constexpr (Mode == 2)
        GetKey<D>(dst, keySpec, key);
    uint32_t keyRaw = 0;
    if constexpr (Mode == 1)
        keyRaw = RawOf<S>(key);
    else if constexpr (Mode == 2)
        keyRaw = RawOf<D>(key);
    const CSize sBytes = src.PixelAndRowBytes();
    const CSize dBytes = dst.PixelAndRowBytes();
    const CSize sStep = src.Step();
    const int width = dst.Rect().Width();
    // Width and row count come from the destination alone; the source is not checked again, so
    // both sides must have the same extent on entry.
    const int rows = dst.Rect().Height();
    // Asked once before the rows, since the answer decides how pixels are read and rules out the
    // whole-row paths, which would copy source pixels without averaging them.
    const bool convolving = src.BeginConvolve(sBytes);
    // Whole-row fast paths need two different pictures (a picture blitted onto itself may overlap).
    const bool wholeRows = !convolving && src.Dib() != dst.Dib() && sStep.cx == 1;
    // Negative for a mirrored row: a step of -1 over 24-bit pixels moves the source pointer back 3
    // bytes each time.
    const ptrdiff_t sAdvance = static_cast<ptrdiff_t>(sStep.cx) * S::kBytes;
    CPoint sp = src.Pos();
    CPoint dp = dst.Pos();
    for (int row = 0; row < rows; ++row) {
        const uint8_t* s = src.PixelAddress(sBytes, sp);
        uint8_t* d = dst.PixelAddress(dBytes, dp);
        // 8-bit sources are left to the loop below because each index needs its table entry. A
        // picture flipped only vertically can still use whole rows, as the source row is advanced
        // by its own step.
        if constexpr (Mode == 0 && S::kBits != 8) {
            if (wholeRows) {
                if constexpr (S::kBits == D::kBits) {
                    std::memcpy(d, s, static_cast<size_t>(width) * D::kBytes);
                } else if constexpr (S::kBits == 16 && D::kBits == 32) {
                    Row16To32(s, d, width);
                } else if constexpr (S::kBits == 32 && D::kBits == 16) {
                    plat::BgrxRowTo555(s, d, width);
                } else {
                    for (int i = 0; i < width; ++i)
                        ConvertPixel<S, D>(s + i * S::kBytes, d + i * D::kBytes);
                }
                sp.y += sStep.cy;
                dp.y += 1;
                continue;
            }
        }
        // Limited to formats that fit a whole integer type; keyed 24-bit copies and keyed
        // conversions take the pixel loop.
        if constexpr (Mode == 1 && S::kBits == D::kBits && (S::kBits == 16 || S::kBits == 32)) {
            if (wholeRows) {
                using U = std::conditional_t<S::kBits == 16, uint16_t, uint32_t>;
                KeyedRow<U>(s, d, width, static_cast<U>(keyRaw));
                sp.y += sStep.cy;
                dp.y += 1;
                continue;
            }
        }
        // The destination runs left to right and top to bottom whatever its own step says;
        // mirroring comes from the source step alone.
        for (int i = 0; i < width; ++i, s += sAdvance, d += D::kBytes) {
            const uint8_t* read;
            if constexpr (S::kBits == 8)
                read = src.PaletteColour(s);
            else
                read = convolving ? src.ConvolvedPixel(s) : s;
            if constexpr (Mode == 1) {
                // An 8-bit source is keyed on its index, not its colour, so two table entries of
                // the same colour remain distinct. For other depths a convolving source is tested
                // on the averaged pixel.
                const uint8_t* raw = S::kBits == 8 ? s : read;
                if (RawOf<S>(raw) == keyRaw)
                    continue;
                ConvertPixel<S, D>(read, d);
            } else if constexpr (Mode == 2) {
                if (RawOf<D>(d) == keyRaw)
                    continue;
                // Converted into a scratch pixel first, so the result can be compared with the key
                // before it is stored. With a 16-bit key of 0x7C1F, a pixel that converts to
                // 0x7C1F is stored as 0x7C1E.
                uint8_t out[4] = {0, 0, 0, 0};
                ConvertPixel<S, D>(read, out);
                // The destination never gains a key-coloured pixel.
                if (RawOf<D>(out) == keyRaw)
                    out[0] ^= 1;
                std::memcpy(d, out, D::kBytes);
            } else {
                ConvertPixel<S, D>(read, d);
            }
        }
        sp.y += sStep.cy;
        dp.y += 1;
    }
    // Both walks end outside their rectangles, as the iterators would leave them.
    src.SetPos(sp);
    dst.SetPos(dp);
}

template <class S, class D> bool ByMode(CBlitData& src, CBlitData& dst, uint32_t mode, uint32_t keySpec) {
    // The mode becomes a template argument here, which keeps mode tests out of the pixel loop. An
    // unknown mode writes nothing and answers false.
    switch (mode) {
    case kBlitPlain:
        CopyLoop<S, D, 0>(src, dst, keySpec);
        return true;
    case kBlitSourceKey:
        CopyLoop<S, D, 1>(src, dst, keySpec);
        return true;
    case kBlitDestKey:
        CopyLoop<S, D, 2>(src, dst, keySpec);
        return true;
    default:
        return false;
    }
}

template <class S> bool BySource(CBlitData& src, CBlitData& dst, uint32_t mode, uint32_t keySpec) {
    // There is no case for 8 bits: the engine does not write palette indices, so such a
    // destination is refused untouched.
    switch (dst.BitCount()) {
    case 16:
        return ByMode<S, SWordTraits>(src, dst, mode, keySpec);
    case 24:
        return ByMode<S, STrioTraits>(src, dst, mode, keySpec);
    case 32:
        return ByMode<S, SQuadTraits>(src, dst, mode, keySpec);
    default:
        return false;
    }
}

} // namespace

std::unique_ptr<IBlitIter> MakeBlitIter(CBlitData& request) {
    switch (request.BitCount()) {
    case 8:
        return std::make_unique<TColourIter<SByteTraits>>(request);
    case 16:
        return std::make_unique<TColourIter<SWordTraits>>(request);
    case 24:
        return std::make_unique<TColourIter<STrioTraits>>(request);
    case 32:
        return std::make_unique<TColourIter<SQuadTraits>>(request);
    default:
        return nullptr;
    }
}

bool DispatchBlit(CBlitData& src, CBlitData& dst, uint32_t flags) {
    const uint32_t mode = flags & kBlitModeMask;
    const uint32_t keySpec = flags & kBlitKeySpecMask;
    // CopyLoop trusts the destination's size for both sides, so unequal extents would make it read
    // beyond the source rectangle.
    if (!src.Dib() || !dst.Dib() || src.GetExtent() != dst.GetExtent()) {
        plat::DebugOutputLine("DispatchBlit: sides of different sizes");
        return false;
    }
    bool done = false;
    switch (src.BitCount()) {
    case 8:
        done = BySource<SByteTraits>(src, dst, mode, keySpec);
        break;
    case 16:
        done = BySource<SWordTraits>(src, dst, mode, keySpec);
        break;
    case 24:
        done = BySource<STrioTraits>(src, dst, mode, keySpec);
        break;
    case 32:
        done = BySource<SQuadTraits>(src, dst, mode, keySpec);
        break;
    default:
        break;
    }
    if (!done)
        plat::DebugOutputLine("DispatchBlit: no loop for this pair or mode");
    return done;
}

bool RunBlit(const CDIB* source, CPoint sourceOrigin, CSize sourceExtent, CDIB* destination, CPoint destPoint,
             uint32_t flags, IConvolve* convolver) {
    std::unique_ptr<CBlitData> src;
    if (convolver)
        src = std::make_unique<CConvolveData>(source, sourceOrigin, sourceExtent, convolver);
    else
        src = std::make_unique<CBlitData>(source, sourceOrigin, sourceExtent, CSize(1, 1));
    if (!src->IsInside())
        return false;
    CBlitData dst(destination, destPoint, src->GetExtent(), CSize(1, 1));
    if (!dst.IsInside())
        return false;
    // The destination may have been clipped further, so the source is cut to match: 5 by 3 pixels
    // placed at (5, 2) in a picture of 7 by 4 leave 2 by 2 on both sides. This also moves a
    // mirrored source to its new start corner.
    src->SetExtent(dst.GetExtent());
    if (!src->IsInside())
        return false;
    return DispatchBlit(*src, dst, flags);
}
