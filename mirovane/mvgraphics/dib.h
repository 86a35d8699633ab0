// CDIB: the one picture type. It owns one packed device-independent bitmap laid out byte for byte as the
// BMP format has it (optional 14-byte file header, 40-byte info header, colour table, bottom-up pixel rows),
// in one heap block. Plain C++: drawing into a window goes through plat::DC in the graphics UI library.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/geometry.h"

namespace plat {
class DC;
class ImageDC;
} // namespace plat
class IConvolve;

#pragma pack(push, 1)
struct BITMAPFILEHEADER {
    uint16_t bfType;
    uint32_t bfSize;
    uint16_t bfReserved1;
    uint16_t bfReserved2;
    uint32_t bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct BITMAPINFOHEADER {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved;
};

constexpr uint32_t BI_RGB = 0;
// The program's run-length sprites.
constexpr uint32_t BI_SPRITE_RLE = 5;
constexpr uint32_t SRCCOPY = 0x00CC0020;

// Pictures larger than this are refused whatever their file says.
constexpr int32_t kMaxDibSide = 32767;
constexpr int64_t kMaxDibBlock = 512ll * 1024 * 1024;

// Bytes of one pixel row: 8 bits w, 16 bits 2w, 24 bits 3w, each padded to a multiple of 4; 32 bits 4w.
// 0 for any other depth (no row rule: nothing that needs one proceeds).
int32_t DibRowSize(int32_t width, int bitCount);
// Colour-table entries of a header: 0 for compression 6; biClrUsed when set; 2, 16 or 256 for 1, 4 and 8
// bits; else 0.
uint32_t DibColourCount(const BITMAPINFOHEADER& info);
// Checks a 40-byte header against the bytes that hold it, its colour table and its rows (bytes counted
// from the header on): sizes, depth, compression (none, or the program's sprites), the colour table and
// the rows inside. A biSizeImage that does not match the rows is set to what they need. bitsAt gets the
// rows' offset from the header. False with the reason otherwise.
bool CheckPackedLayout(BITMAPINFOHEADER& info, size_t bytes, size_t* bitsAt, std::string* why);

// A debugging window that mirrors a picture (made by the graphics UI library when one is asked for).
class BSnoopWindow {
public:
    virtual ~BSnoopWindow() = default;
    virtual void SetPosition(CPoint screen) = 0;
    virtual void Refresh() = 0;
};
// Installs the maker of snoop windows (null: none can be shown).
using SnoopMaker = std::unique_ptr<BSnoopWindow> (*)(class CDIB& dib, CPoint screen);
void SetSnoopMaker(SnoopMaker maker);

class CDIB {
public:
    CDIB();
    virtual ~CDIB();
    CDIB(const CDIB&) = delete;
    CDIB& operator=(const CDIB&) = delete;

    void Swap(CDIB& other);
    void Free();
    // Adopts a block. info null: the block starts with a file header and info is 14 bytes on. byteSize 0
    // changes nothing. The caller runs UpdateLayout afterwards.
    void Attach(std::unique_ptr<uint8_t[]> storage, uint8_t* fileBlock, BITMAPINFOHEADER* info,
                int32_t byteSize);

    virtual int32_t Height() const;
    virtual int32_t Width() const;
    int32_t GetHeight() const { return Height(); }
    int32_t GetWidth() const { return Width(); }
    CSize GetSize() const { return CSize(Width(), Height()); }
    BITMAPINFOHEADER* GetInfo() const { return m_info; }
    RGBQUAD* GetColorTable() const {
        return m_info ? reinterpret_cast<RGBQUAD*>(reinterpret_cast<uint8_t*>(m_info) + 40) : nullptr;
    }
    uint8_t* GetBits() const { return m_bits; }
    int GetBitCount() const { return m_info ? m_info->biBitCount : 0; }
    uint32_t GetColorsUsed() const { return m_info ? m_info->biClrUsed : 0; }
    int32_t GetByteSize() const { return m_byteSize; }
    bool IsEmpty() const { return m_info == nullptr; }
    // Bytes from the pixel rows to the end of the block (what a reader of the rows may touch).
    size_t BitsCapacity() const;

    // Creation. AllocateBlock answers the bytes allocated (request + 40), 0 on failure.
    int32_t AllocateBlock(int32_t bytes);
    // (image bytes, block bytes); block bytes 0 on failure.
    std::pair<int32_t, int32_t> Allocate(CSize size, int bitCount, int32_t extraBytes);
    bool Create(CSize size, int bitCount);
    // Size (0,0): the source's size. The rows are re-laid for a different size (cut or padded with 0).
    bool CopyFromPacked(const BITMAPINFOHEADER* source, CSize size, int bitCount);
    bool CopyFrom(const CDIB* source, CSize size, int bitCount);
    bool ConvertTo(int bitCount);
    bool ConvertPalettedTo16();
    // Left-right mirror image, always at 16 bits.
    bool MirrorHorizontally();
    // Fills biSizeImage and biClrUsed, finds the rows, and turns near-black palette entries into blue 9.
    bool UpdateLayout();

    // Files: the content decides (BMP "BM" or JPEG FF D8). Failures are logged and answer false.
    bool Load(const std::string& path);
    // The reader behind Load, over the whole file; why gets the reason of a refusal.
    bool Read(const std::vector<uint8_t>& file, std::string* why = nullptr);
    // Takes a packed DIB (40-byte header, colour table, rows; no file header), checked as a file is.
    bool LoadFromPackedDib(std::vector<uint8_t> block, std::string* why = nullptr);
    // The pixels of a bitmap, at their own depth (defined in the graphics UI library).
    bool LoadFromBitmap(const plat::ImageDC* bitmap);

    // Pixel copies (mvblit's engine). flags: 0x04000000 plain, key | 0x18000000 source key,
    // key | 0x28000000 destination key, 0x80000000 corner key. Size (0,0): the whole source.
    bool Blit(CDIB* destination, CPoint destPoint, CPoint sourcePoint, CSize size, uint32_t flags,
              IConvolve* convolution = nullptr) const;
    COLORREF GetPixel(CPoint point) const;
    bool Shrink(CDIB* destination, int factor) const;

    // Run-length sprites.
    bool DecodeRLEFrom(const CDIB* source, int bitCount);
    // (was a sprite, decoded)
    std::pair<bool, bool> DecodeRLEInPlace(int bitCount);

    // Drawing with StretchDIBits semantics (defined in the graphics UI library).
    int StretchDraw(plat::DC& dc, CSize destSize, CPoint destPoint, CSize sourceSize, CPoint sourcePoint,
                    uint32_t rasterOp = SRCCOPY) const;
    int Draw(plat::DC& dc, CPoint destPoint, CSize limit, CPoint sourcePoint,
             uint32_t rasterOp = SRCCOPY) const;

    // Snoop windows.
    void CloseSnoop();
    void SetSnoop(bool on);
    bool GetSnoop() const { return m_snoop; }
    bool HasSnoopWindow() const { return m_snoopWnd != nullptr; }
    void ShowSnoop(CPoint position);
    void UpdateSnoop();

    // Bytes held by all pictures together.
    static int32_t BytesInUse();
    // The allocation trace (level 6).
    static void SetLogDIB(bool on);

private:
    std::unique_ptr<uint8_t[]> m_storage;
    uint8_t* m_fileBlock = nullptr;
    BITMAPINFOHEADER* m_info = nullptr;
    uint8_t* m_bits = nullptr;
    int32_t m_byteSize = 0;
    bool m_snoop = false;
    std::unique_ptr<BSnoopWindow> m_snoopWnd;
};

// True for a sprite (biCompression 5). Compression 4 or 6 and more is raised as a notice and refused.
bool IsRLE(const CDIB& source);
// The out-of-memory stop of the sprite decoder: the box, then the program ends (with a failure code).
[[noreturn]] void OutOfMemoryStop();
