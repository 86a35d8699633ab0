// Image archives (".nia"): an image list with an id and a name per image, three of them grouped as the
// image lists of one control (normal, second, third).
//
// The ".nia" file, little-endian, as Serialize writes it (no class header, no schema):
//   image list:
//     4 bytes  "NIL1"
//     u16      flags (the list flags it was created with; ILC_COLOR32 is 0x20, ILC_MASK 0x01)
//     u16      0
//     i32      image width cx   (1..1024)
//     i32      image height cy  (1..1024)
//     i32      image count n    (0..65535)
//     i32      growth step
//     n images, each cy rows of cx pixels, top row first, 4 bytes a pixel: blue, green, red, alpha
//     (alpha 0: masked out, 255: shown)
//   i32      entry count m (0..65535)
//   m entries: u32 id, then the name as an archive string (1-byte length up to 254; 0xFF + u16 below
//            0xFFFE; 0xFF 0xFFFF + u32; 0xFF 0xFFFF 0xFFFFFFFF + u64; the wide form 0xFF 0xFFFE + length
//            and two bytes a character is read and turned into UTF-8)
// Every count and size is checked against the bytes left before anything is allocated.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/archive.h"
#include "platform/core/geometry.h"

class CDIB;

namespace MVUI {

constexpr uint32_t ILC_MASK = 0x0001;
constexpr uint32_t ILC_COLOR32 = 0x0020;

// An image list: equal-sized 32-bit images (blue, green, red, alpha; top row first).
class CImageList {
public:
    bool Create(int cx, int cy, uint32_t flags, int initial, int grow);
    bool HasHandle() const { return m_created; }
    void Destroy();
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    // Grows with blank (fully masked) images or drops images from the end.
    bool SetImageCount(int n);
    CSize GetImageSize() const { return m_size; }
    uint32_t GetFlags() const { return m_flags; }
    // Replaces image i by a picture (scaled by nearest pixel to the image size); without a mask colour
    // every pixel is shown, else pixels of that colour are masked out.
    bool Replace(int i, const CDIB& picture, COLORREF maskColour = plat::CLR_NONE);
    int Add(const CDIB& picture, COLORREF maskColour = plat::CLR_NONE);
    const std::vector<uint8_t>& Pixels(int i) const { return m_images.at(static_cast<size_t>(i)); }
    std::vector<uint8_t>& Pixels(int i) { return m_images.at(static_cast<size_t>(i)); }
    std::unique_ptr<CImageList> Duplicate() const { return std::make_unique<CImageList>(*this); }
    void Write(plat::Archive& ar) const;
    // Throws plat::ArchiveBadDataError or ArchiveEofError for a damaged list.
    void Read(plat::Archive& ar);

private:
    bool m_created = false;
    CSize m_size;
    uint32_t m_flags = 0;
    int m_grow = 0;
    std::vector<std::vector<uint8_t>> m_images;
};

class CImageArch : public plat::Serializable {
public:
    using Entry = std::pair<std::string, uint32_t>;
    CImageArch();
    explicit CImageArch(std::unique_ptr<CImageList> list);
    ~CImageArch() override;
    const char* ClassName() const override { return "CImageArch"; }
    void Serialize(plat::Archive& ar) override;

    void Clear();
    int CreateFromIds(int cx, int cy, uint32_t flags, std::vector<uint32_t> ids);
    // The filler is called as (list, image index, id); names become the ids in three digits at least.
    int FillImages(const std::function<void(CImageList&, int, uint32_t)>& filler);
    int CreateFromFiles(int cx, int cy, uint32_t flags, const std::vector<Entry>& namesAndIds);
    // The image index, -1 when the hook made no picture, -2 without a hook.
    int AddFile(const std::string& fileName);
    void EnsureSorted();
    // The position of the entry with the id (entries in ascending id order), else 0.
    int IndexOfId(uint32_t id) const;

    CImageList& GetImageList() { return *m_imageList; }
    const CImageList& GetImageList() const { return *m_imageList; }
    const std::vector<Entry>& Entries() const { return m_entries; }
    bool IsSorted() const { return m_sorted; }

private:
    std::unique_ptr<CImageList> m_imageList;
    std::vector<Entry> m_entries;
    bool m_sorted = false;
};

// The picture-file hook of CreateFromFiles and AddFile (null at start); the picture stays the hook's.
using PictureFileHook = const CDIB* (*)(const std::string& fileName);
void SetPictureFileHook(PictureFileHook hook);

// Three image lists of one control, borrowed unless DuplicateLists made owned copies.
struct SImageListTrio {
    SImageListTrio(CImageList* n = nullptr, CImageList* s = nullptr, CImageList* t = nullptr)
        : normal(n), second(s), third(t) {}
    // Image 0's size of the first list (normal, second, third) that has images; (0, 0) for none.
    CSize ImageSize() const;
    int DuplicateLists();
    void DeleteLists();
    CImageList* normal;
    CImageList* second;
    CImageList* third;
    std::vector<std::unique_ptr<CImageList>> owned;
};

// Tool bar buttons are the image size plus this margin.
constexpr CSize kToolBarButtonMargin(7, 6);

class CImageArk {
public:
    CImageArk();
    ~CImageArk();
    CImageArch* GetArch(int index) const;
    // "<base><part>.nia" of the folder kind into the slot; false for an empty part or a missing or damaged
    // file (the slot is then left as it was, or empty).
    bool LoadPart(int dirKind, const std::string& base, const std::string& part, int reportMode, int slot);
    bool Load(int dirKind, const std::string& name, int reportMode);
    int Load3(int dirKind, const std::string& base, int reportMode, const std::string parts[3]);
    void SetFromTrio(const SImageListTrio& trio);
    SImageListTrio GetTrio() const;

private:
    std::unique_ptr<CImageArch> m_slots[3];
};

// Registers "CImageArch" (schema 1) with the archive's class registry.
void RegisterImageArchClasses();

} // namespace MVUI
