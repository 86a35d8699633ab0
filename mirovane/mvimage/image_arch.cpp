/*
 * Keeps equal-sized 32-bit images in memory, saves and loads them with an id and a name per image,
 * and groups up to three such archives for one control. CImageList does the pixel work and its
 * part of the file format; CImageArch puts a vector of entries beside one list. CImageArk fills
 * its slots from files or from copies of an SImageListTrio, and hands out borrowed pointers to the
 * lists inside. CreateFromFiles and AddFile get their pictures from one hook shared by all
 * archives, which has to be set before they can load anything.
 */
#include "mirovane/mvimage/image_arch.h"

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvgraphics/dib.h"
#include "pombrel/ptutilities/locked_file.h"

namespace MVUI {

namespace {

PictureFileHook g_hook = nullptr;
// At 4 bytes a pixel this caps one image at 1024 * 1024 * 4 bytes, 4 MiB, so the size calculations
// cannot overflow.
constexpr int kMaxSide = 1024;
constexpr int kMaxCount = 65535;

} // namespace

void SetPictureFileHook(PictureFileHook hook) {
    // Null switches picture loading off again: AddFile then answers -2 and CreateFromFiles 0.
    g_hook = hook;
}

bool CImageList::Create(int cx, int cy, uint32_t flags, int initial, int grow) {
    // Checked before any member changes, so a refused call leaves the list as it was.
    if (cx < 1 || cy < 1 || cx > kMaxSide || cy > kMaxSide || initial < 0 || initial > kMaxCount)
        return false;
    m_created = true;
    m_size = CSize(cx, cy);
    m_flags = flags;
    m_grow = grow;
    // Images of an earlier Create are dropped. The new ones are all zero, and alpha 0 means masked
    // out.
    m_images.assign(static_cast<size_t>(initial), std::vector<uint8_t>(static_cast<size_t>(cx) * cy * 4, 0));
    return true;
}

void CImageList::Destroy() {
    // Size, flags and growth step stay behind, but SetImageCount, Replace and Add refuse to work
    // until the next Create or Read.
    m_created = false;
    m_images.clear();
}

bool CImageList::SetImageCount(int n) {
    if (!m_created || n < 0 || n > kMaxCount)
        return false;
    m_images.resize(static_cast<size_t>(n),
                    std::vector<uint8_t>(static_cast<size_t>(m_size.cx) * m_size.cy * 4, 0));
    return true;
}

bool CImageList::Replace(int i, const CDIB& picture, COLORREF mask) {
    if (!m_created || i < 0 || i >= GetImageCount() || picture.IsEmpty())
        return false;
    std::vector<uint8_t>& px = m_images[static_cast<size_t>(i)];
    // A DIB may have a negative height to mark top-down rows; scaling needs the magnitude.
    const CSize src(picture.Width(), std::abs(picture.Height()));
    for (int y = 0; y < m_size.cy; ++y)
        for (int x = 0; x < m_size.cx; ++x) {
            // The division rounds down: from 32 source columns to 16, x = 5 reads column 10. As x
            // stays below the image width, the result stays below the source width. The top byte
            // is cut off so that colours compare by red, green and blue alone.
            const COLORREF c =
                picture.GetPixel(CPoint(x * src.cx / m_size.cx, y * src.cy / m_size.cy)) & 0x00FFFFFF;
            uint8_t* p = px.data() + (static_cast<size_t>(y) * m_size.cx + x) * 4;
            // A COLORREF has red in its lowest byte, while the image stores blue first.
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
            // CLR_NONE has to be tested by itself: with its top byte cut off it would look like an
            // ordinary colour to mask out.
            p[3] = (mask != plat::CLR_NONE && c == (mask & 0x00FFFFFF)) ? 0 : 255;
        }
    return true;
}

int CImageList::Add(const CDIB& picture, COLORREF mask) {
    if (!m_created || GetImageCount() >= kMaxCount)
        return -1;
    SetImageCount(GetImageCount() + 1);
    // Replace refuses an empty picture. The blank image just added for it is then dropped, so a
    // failed Add leaves the count unchanged.
    if (!Replace(GetImageCount() - 1, picture, mask)) {
        SetImageCount(GetImageCount() - 1);
        return -1;
    }
    return GetImageCount() - 1;
}

void CImageList::Write(plat::Archive& ar) const {
    ar.WriteBytes("NIL1", 4);
    ar.WriteUInt16(static_cast<uint16_t>(m_flags));
    ar.WriteUInt16(0);
    ar.WriteInt32(m_size.cx);
    ar.WriteInt32(m_size.cy);
    ar.WriteInt32(GetImageCount());
    ar.WriteInt32(m_grow);
    // No length is written per image. Read works it out as cx * cy * 4, so code that changes a
    // vector through Pixels must keep that size.
    for (const auto& image : m_images)
        ar.WriteBytes(image.data(), image.size());
}

void CImageList::Read(plat::Archive& ar) {
    char magic[4];
    ar.ReadBytes(magic, 4);
    if (std::memcmp(magic, "NIL1", 4) != 0)
        throw plat::ArchiveBadDataError("not an image list");
    const uint16_t flags = ar.ReadUInt16();
    ar.ReadUInt16();
    // The header goes into locals first, so a bad size or count throws before the list changes.
    const int32_t cx = ar.ReadInt32(), cy = ar.ReadInt32(), n = ar.ReadInt32(), grow = ar.ReadInt32();
    if (cx < 1 || cy < 1 || cx > kMaxSide || cy > kMaxSide || n < 0 || n > kMaxCount)
        throw plat::ArchiveBadDataError("bad image list size");
    const size_t bytes = static_cast<size_t>(cx) * cy * 4;
    // Dividing the bytes left avoids a product that could overflow. A 2 by 2 image takes 16 bytes,
    // so 40 bytes left allow 40 / 16 = 2 images, and a count of 3 is refused.
    if (ar.BytesLeft() / bytes < static_cast<size_t>(n))
        throw plat::ArchiveEofError("image list cut short");
    // The limits tested above are those of Create, so it cannot refuse here.
    Create(cx, cy, flags, 0, grow);
    m_images.resize(static_cast<size_t>(n), std::vector<uint8_t>(bytes));
    for (auto& image : m_images)
        ar.ReadBytes(image.data(), bytes);
}

// ---------------------------------------------------------------------------------------------------

CImageArch::CImageArch() : m_imageList(std::make_unique<CImageList>()) {}

// The other methods use m_imageList without a null check, so a null argument is replaced by an
// empty list.
CImageArch::CImageArch(std::unique_ptr<CImageList> list)
    : m_imageList(list ? std::move(list) : std::make_unique<CImageList>()) {}

CImageArch::~CImageArch() {
    Clear();
}

void CImageArch::Serialize(plat::Archive& ar) {
    if (ar.IsStoring()) {
        m_imageList->Write(ar);
        ar.WriteInt32(static_cast<int32_t>(m_entries.size()));
        for (const Entry& e : m_entries) {
            // The id comes first in the file, although an Entry holds the name first.
            ar.WriteUInt32(e.second);
            ar.WriteString(e.first);
        }
        return;
    }
    // Everything is read into locals, and the members change after the last read. A damaged file
    // that throws halfway therefore leaves the archive untouched.
    auto list = std::make_unique<CImageList>();
    list->Read(ar);
    const int32_t count = ar.ReadInt32();
    // Each entry takes at least five bytes: the count cannot promise more than the file holds.
    if (count < 0 || count > kMaxCount || static_cast<size_t>(count) > ar.BytesLeft() / 5)
        throw plat::ArchiveBadDataError("bad entry count");
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t id = ar.ReadUInt32();
        std::string name = ar.ReadString();
        entries.emplace_back(std::move(name), id);
    }
    m_imageList = std::move(list);
    m_entries.insert(m_entries.end(), entries.begin(), entries.end());
}

void CImageArch::Clear() {
    // The list keeps its image size and flags, so Add can fill it again without another Create.
    if (m_imageList->HasHandle())
        m_imageList->SetImageCount(0);
    m_entries.clear();
}

int CImageArch::CreateFromIds(int cx, int cy, uint32_t flags, std::vector<uint32_t> ids) {
    const int n = static_cast<int>(ids.size());
    Clear();
    m_imageList->Create(cx, cy, flags, 0, 4);
    m_imageList->SetImageCount(n);
    // IndexOfId searches by halves and needs ascending ids: {400, 3, 9} becomes 3, 9, 400 at
    // positions 0, 1, 2. The vector is a copy, so the caller's order stays.
    std::sort(ids.begin(), ids.end());
    for (uint32_t id : ids)
        m_entries.emplace_back(std::string(), id);
    m_sorted = true;
    return n;
}

int CImageArch::FillImages(const std::function<void(CImageList&, int, uint32_t)>& filler) {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // The entry's position doubles as the image index, so entries and images must be in the
        // same order, as CreateFromIds leaves them.
        filler(*m_imageList, static_cast<int>(i), m_entries[i].second);
        std::ostringstream name;
        name << std::setfill('0') << std::setw(3) << m_entries[i].second;
        m_entries[i].first = name.str();
    }
    return static_cast<int>(m_entries.size());
}

int CImageArch::CreateFromFiles(int cx, int cy, uint32_t flags, const std::vector<Entry>& namesAndIds) {
    Clear();
    m_imageList->Create(cx, cy, flags, 0, 4);
    m_imageList->SetImageCount(static_cast<int>(namesAndIds.size()));
    if (!g_hook)
        return 0;
    int count = 0;
    for (size_t k = 0; k < namesAndIds.size(); ++k) {
        const CDIB* picture = g_hook(namesAndIds[k].first);
        if (!picture)
            continue;
        m_imageList->Replace(static_cast<int>(k), *picture);
        m_entries.push_back(namesAndIds[k]);
        ++count;
    }
    m_sorted = true;
    return count;
}

int CImageArch::AddFile(const std::string& fileName) {
    if (!g_hook)
        return -2;
    const CDIB* picture = g_hook(fileName);
    if (!picture)
        return -1;
    // Without a mask colour every pixel is shown. Add answers -1 for an empty picture, a full list
    // or a list never created, and no entry is made then.
    const int index = m_imageList->Add(*picture);
    if (index < 0)
        return -1;
    // The index of the new image also serves as the entry's id.
    m_entries.emplace_back(fileName, static_cast<uint32_t>(index));
    m_sorted = false;
    return index;
}

void CImageArch::EnsureSorted() {
    if (m_sorted)
        return;
    // Entries are pairs, so they compare by name first and by id among equal names: ("005", 5)
    // comes before ("1000", 1000).
    std::sort(m_entries.begin(), m_entries.end());
    m_sorted = true;
}

int CImageArch::IndexOfId(uint32_t id) const {
    // lower_bound stops at the first id that is not smaller, which need not be equal: in 3, 9, 400
    // a search for 10 stops at 400, and the test below turns that into 0. Position 0 is also a
    // real match, so a caller who must tell the two apart has to compare the id of entry 0.
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), id,
                                     [](const Entry& e, uint32_t v) { return e.second < v; });
    return (it != m_entries.end() && it->second == id) ? static_cast<int>(it - m_entries.begin()) : 0;
}

// ---------------------------------------------------------------------------------------------------

CSize SImageListTrio::ImageSize() const {
    for (const CImageList* l : {normal, second, third}) {
        if (l && l->HasHandle() && l->GetImageCount() > 0)
            return l->GetImageSize();
    }
    return CSize(0, 0);
}

int SImageListTrio::DuplicateLists() {
    int made = 0;
    // Addresses of the three pointers are walked so that each can be redirected to its copy. Null
    // ones are skipped and not counted.
    for (CImageList** l : {&normal, &second, &third}) {
        if (!*l)
            continue;
        // The vector may move its unique_ptrs when it grows, but the lists themselves stay put, so
        // pointers set earlier remain valid.
        owned.push_back((*l)->Duplicate());
        *l = owned.back().get();
        ++made;
    }
    return made;
}

void SImageListTrio::DeleteLists() {
    // Pointers into owned would dangle after this, so all three are reset, borrowed ones included.
    owned.clear();
    normal = second = third = nullptr;
}

CImageArk::CImageArk() = default;
CImageArk::~CImageArk() = default;

CImageArch* CImageArk::GetArch(int index) const {
    return index >= 0 && index < 3 ? m_slots[index].get() : nullptr;
}

bool CImageArk::LoadPart(int dirKind, const std::string& base, const std::string& part, int reportMode,
                         int slot) {
    if (part.empty() || slot < 0 || slot > 2)
        return false;
    const std::string path = FindGameFile(dirKind, base + part + ".nia", "CantFindImage", reportMode);
    if (path.empty())
        return false;
    // Read into a new archive, not into the slot's own, which has to survive a failed load.
    auto arch = std::make_unique<CImageArch>();
    if (!PT::SerializeFileLocked(*arch, path, PT::kArchiveLoad))
        return false;
    // This destroys the slot's former archive, so pointers taken earlier from GetArch or GetTrio
    // for this slot end here.
    m_slots[slot] = std::move(arch);
    return true;
}

bool CImageArk::Load(int dirKind, const std::string& name, int reportMode) {
    return LoadPart(dirKind, std::string(), name, reportMode, 0);
}

int CImageArk::Load3(int dirKind, const std::string& base, int reportMode, const std::string parts[3]) {
    int loaded = 0;
    // A part that fails does not stop the others. The result, 0 to 3, tells how many were loaded
    // but not which.
    for (int i = 0; i < 3; ++i)
        loaded += LoadPart(dirKind, base, parts[i], reportMode, i) ? 1 : 0;
    return loaded;
}

void CImageArk::SetFromTrio(const SImageListTrio& trio) {
    // The slots get deep copies, so the trio may go away afterwards. A null list empties its slot.
    const CImageList* lists[3] = {trio.normal, trio.second, trio.third};
    for (int i = 0; i < 3; ++i)
        m_slots[i] = lists[i] ? std::make_unique<CImageArch>(lists[i]->Duplicate()) : nullptr;
}

SImageListTrio CImageArk::GetTrio() const {
    // The trio borrows the lists held in the slots, and it is valid until a slot is replaced or
    // the ark is destroyed.
    auto list = [&](int i) { return m_slots[i] ? &m_slots[i]->GetImageList() : nullptr; };
    return SImageListTrio(list(0), list(1), list(2));
}

void RegisterImageArchClasses() {
    plat::ClassRegistry::Register<CImageArch>("CImageArch", 1);
}

} // namespace MVUI
