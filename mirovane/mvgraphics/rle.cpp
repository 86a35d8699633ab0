// The program's run-length sprites: an 8-bit BMP with biCompression 5 whose rows are groups of literal
// runs (0..128 indices) and fill runs (129..255: that many minus 128 (value, length) pairs).
#include <algorithm>
#include <cstdlib>
#include <new>

#include "mirovane/mvdata/log_sentries.h"
#include "mirovane/mvgraphics/dib.h"
#include "platform/loop/presenter.h"

namespace {

// No picture of the game comes near this many pixels (the screen is 800 x 600, the largest sprite a strip
// of frames): a sprite that declares more is refused before anything is allocated for it.
constexpr int64_t kMaxSpritePixels = 4096 * 1024;

// The most pixels a stream can describe: a fill pair of two bytes gives at most 255. A sprite that declares
// more than its stream can fill is outside the format, and its expansion would cost work and memory out of
// all proportion to the bytes that came in.
constexpr int64_t kMaxPixelsPerStreamByte = 128;

// Expands the stream into w x h indices (bottom row first). Reads stay inside the stream and writes inside
// the buffer; a stream that ends early leaves the rest at index 0.
void ExpandIndices(const uint8_t* s, size_t size, int32_t w, int32_t h, uint8_t* out) {
    size_t pos = 0;
    size_t untaken = 0;
    for (int32_t row = 0; row < h; ++row) {
        uint8_t* line = out + static_cast<size_t>(row) * w;
        int64_t x = 0;
        while (x < w && pos < size) {
            const unsigned c = s[pos++];
            if (c <= 128) {
                const size_t n = std::min<size_t>(c, size - pos);
                if (x < w)
                    std::copy_n(s + pos, std::min<int64_t>(static_cast<int64_t>(n), w - x), line + x);
                pos += n;
                x += c;
            } else {
                const unsigned pairs = c - 128;
                unsigned taken = 0;
                while (taken < pairs && pos + 2 <= size) {
                    const uint8_t value = s[pos];
                    const unsigned length = s[pos + 1];
                    pos += 2;
                    ++taken;
                    if (x < w)
                        std::fill_n(line + x, std::min<int64_t>(length, w - x), value);
                    x += length;
                    if (x > w)
                        break;
                }
                untaken = pairs - taken;
            }
        }
        // Pairs of a fill group left when the row overran are part of the stream and skipped.
        pos = std::min(size, pos + 2 * untaken);
        untaken = 0;
    }
}

} // namespace

bool IsRLE(const CDIB& source) {
    const BITMAPINFOHEADER* info = source.GetInfo();
    if (!info)
        return false;
    const uint32_t c = info->biCompression;
    if (c == BI_SPRITE_RLE)
        return true;
    if (c <= 3)
        return false;
    // Another compression decodes nothing sensible: reported and refused.
    MakeSquawkSentry(kLogMilestone, 0) << "RLE: biCompression is " << c << "!";
    return false;
}

void OutOfMemoryStop() {
    plat::ThePresenter().PlainBox(
        "Out Of Memory Error.  Orbhold has run out of memory and cannot continue the game.  "
        "Please exit some of your background applications, free up any unused hard drive "
        "space, and restart the game",
        "Orbhold", plat::MB_OKCANCEL);
    std::exit(3);
}

bool CDIB::DecodeRLEFrom(const CDIB* source, int bitCount) {
    if (!source || source->IsEmpty() || source->GetInfo()->biCompression != BI_SPRITE_RLE ||
        source->GetBitCount() != 8)
        return false;
    const int32_t w = source->Width(), h = source->Height();
    const int64_t area = static_cast<int64_t>(w) * h;
    if (area > kMaxSpritePixels ||
        area > kMaxPixelsPerStreamByte * static_cast<int64_t>(source->BitsCapacity())) {
        MV::SLogSentry(kLogMilestone) << "RLE: a sprite of " << w << " x " << h << " pixels from "
                                      << source->BitsCapacity() << " bytes is refused";
        return false;
    }
    CDIB out;
    if (!out.Create(CSize(w, h), 16))
        return false;
    std::unique_ptr<uint8_t[]> work(new (std::nothrow) uint8_t[static_cast<size_t>(w) * h + w]());
    if (!work)
        OutOfMemoryStop();
    ExpandIndices(source->GetBits(), source->BitsCapacity(), w, h, work.get());
    // Indices past the table read entry 0.
    const uint32_t n = std::min<uint32_t>(source->GetColorsUsed(), 256);
    const RGBQUAD* table = source->GetColorTable();
    uint16_t colours[256] = {};
    for (uint32_t i = 0; i < n; ++i)
        colours[i] = static_cast<uint16_t>(((table[i].rgbRed >> 3) << 10) | ((table[i].rgbGreen >> 3) << 5) |
                                           (table[i].rgbBlue >> 3));
    for (uint32_t i = n; i < 256; ++i)
        colours[i] = n ? colours[0] : 0;
    const int32_t row = DibRowSize(w, 16);
    for (int32_t i = 0; i < h; ++i) {
        uint8_t* dst = out.GetBits() + static_cast<size_t>(i) * row;
        const uint8_t* idx = work.get() + static_cast<size_t>(i) * w;
        for (int32_t j = 0; j < w; ++j) {
            dst[2 * j] = static_cast<uint8_t>(colours[idx[j]]);
            dst[2 * j + 1] = static_cast<uint8_t>(colours[idx[j]] >> 8);
        }
    }
    if (bitCount != 0 && bitCount != 16 && !out.ConvertTo(bitCount))
        return false;
    const bool snoop = GetSnoop();
    Swap(out);
    m_snoop = snoop;
    return true;
}

std::pair<bool, bool> CDIB::DecodeRLEInPlace(int bitCount) {
    if (!IsRLE(*this))
        return {false, false};
    CDIB temp;
    if (!temp.DecodeRLEFrom(this, bitCount))
        return {true, false};
    const bool snoop = GetSnoop();
    Swap(temp);
    m_snoop = snoop;
    return {true, true};
}
