// Test support: building pictures and BMP files in memory, and reading raw pixels.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mirovane/mvblit/blit.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"

namespace orbtest {

// A BMP file with a 40-byte header: rows bottom-up (as stored), each already padded.
inline std::vector<uint8_t> BmpFile(int32_t w, int32_t h, int bits, const std::vector<RGBQUAD>& table,
                                    const std::vector<uint8_t>& rows, uint32_t compression = BI_RGB,
                                    uint32_t sizeImage = 0, uint32_t extraGap = 0) {
    std::vector<uint8_t> f(14 + 40 + 4 * table.size() + extraGap);
    BITMAPINFOHEADER h40{};
    h40.biSize = 40;
    h40.biWidth = w;
    h40.biHeight = h;
    h40.biPlanes = 1;
    h40.biBitCount = static_cast<uint16_t>(bits);
    h40.biCompression = compression;
    h40.biSizeImage = sizeImage;
    h40.biClrUsed = static_cast<uint32_t>(table.size());
    f[0] = 'B';
    f[1] = 'M';
    const uint32_t off = static_cast<uint32_t>(f.size());
    std::memcpy(f.data() + 10, &off, 4);
    std::memcpy(f.data() + 14, &h40, 40);
    if (!table.empty())
        std::memcpy(f.data() + 54, table.data(), 4 * table.size());
    f.insert(f.end(), rows.begin(), rows.end());
    const uint32_t size = static_cast<uint32_t>(f.size());
    std::memcpy(f.data() + 2, &size, 4);
    return f;
}

// Raw pixel at (x, y), row 0 the top row: the index for 8 bits, the word for 16, B G R (and x) for 24/32.
inline uint32_t RawAt(const CDIB& d, int x, int y) {
    const int bits = d.GetBitCount();
    const uint8_t* p = d.GetBits() + static_cast<size_t>(d.Height() - 1 - y) * DibRowSize(d.Width(), bits) +
                       static_cast<size_t>(x) * (bits / 8);
    uint32_t v = 0;
    std::memcpy(&v, p, static_cast<size_t>(bits / 8));
    return v;
}

inline void SetRaw(CDIB& d, int x, int y, uint32_t v) {
    const int bits = d.GetBitCount();
    uint8_t* p = d.GetBits() + static_cast<size_t>(d.Height() - 1 - y) * DibRowSize(d.Width(), bits) +
                 static_cast<size_t>(x) * (bits / 8);
    std::memcpy(p, &v, static_cast<size_t>(bits / 8));
}

// An 8-bit picture with the given table (set after the layout step, so black stays black).
inline bool Make8(CDIB& d, CSize size, const std::vector<RGBQUAD>& table) {
    if (d.Allocate(size, 8, static_cast<int32_t>(4 * table.size())).second == 0)
        return false;
    std::memcpy(d.GetColorTable(), table.data(), 4 * table.size());
    return true;
}

// Pictures drawn as text rows, 16 bits: '.' is the magenta background, anything else the figure; read back,
// 'g' marks green, '?' any other colour.
constexpr uint32_t kTextBg = 0x7C1F;
constexpr uint32_t kTextFg = 0x001F;

inline std::unique_ptr<CDIB> TextPicture(const std::vector<std::string>& rows) {
    auto d = std::make_unique<CDIB>();
    d->Create(CSize(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size())), 16);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            SetRaw(*d, static_cast<int>(x), static_cast<int>(y), rows[y][x] == '.' ? kTextBg : kTextFg);
    return d;
}

inline std::vector<std::string> PictureText(const CDIB& d) {
    constexpr uint32_t green = (31u << 5);
    std::vector<std::string> rows;
    for (int y = 0; y < d.Height(); ++y) {
        std::string r;
        for (int x = 0; x < d.Width(); ++x) {
            const uint32_t v = RawAt(d, x, y);
            r += v == kTextBg ? '.' : v == green ? 'g' : v == kTextFg ? '#' : '?';
        }
        rows.push_back(r);
    }
    return rows;
}

// A picture of one colour with a one-pixel frame of another (the frame's colour is a keyed blit's transparent
// colour), saved as a BMP at home/bin/bitmaps/<relative> ("\" allowed; a ".jpg" name is fine: pictures are
// recognised by their contents).
inline bool WriteArt(const std::string& home, const std::string& relative, CSize size, COLORREF fill,
                     COLORREF frame = RGB(255, 0, 255)) {
    CDIB d;
    if (!d.Create(size, 16))
        return false;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            const bool edge = x == 0 || y == 0 || x == size.cx - 1 || y == size.cy - 1;
            SetRaw(d, x, y, ColorTo555(edge ? frame : fill));
        }
    std::string path = home + "/bin/bitmaps/" + relative;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return SaveDIBFile(path, d);
}

// Same size and the same colour at every pixel.
inline bool SamePicture(const CDIB& a, const CDIB& b) {
    if (a.GetSize() != b.GetSize())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(CPoint(x, y)) != b.GetPixel(CPoint(x, y)))
                return false;
    return true;
}

} // namespace orbtest
