/*
 * Keeps one table of houses for the whole run, reached through GetHouseEntry by house number.
 * Loading fills only empty picture slots and releasing empties them, so both can be repeated, and
 * their counts tell what really changed. Rectangles and the selectable flag are untouched by
 * either.
 */
#include "orbhold/sui/common/house_table.h"

#include <array>

#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/selements/houses.h"
#include "orbhold/sui/common/art_paths.h"

namespace {

constexpr CRect At(int x, int y, int w, int h) {
    return CRect(x, y, x + w, y + h);
}

std::array<SHouseEntry, kHouseCount>& HouseEntries() {
    // Built on the first call and kept until the program ends, so references to entries stay
    // valid.
    static std::array<SHouseEntry, kHouseCount> table = [] {
        const CRect hot[kHouseCount] = {
            At(0, 0, 0, 0),         At(40, 63, 112, 181),   At(161, 63, 114, 180),  At(284, 64, 113, 180),
            At(405, 64, 112, 176),  At(527, 64, 112, 178),  At(648, 64, 113, 182),  At(40, 248, 114, 183),
            At(162, 247, 113, 180), At(283, 249, 113, 182), At(400, 247, 122, 183), At(526, 249, 114, 178),
            At(648, 249, 113, 179),
        };
        std::array<SHouseEntry, kHouseCount> t;
        for (int h = 0; h < kHouseCount; ++h) {
            t[static_cast<size_t>(h)].house = h;
            t[static_cast<size_t>(h)].hot = hot[h];
        }
        return t;
    }();
    return table;
}

// A new picture of the file, owned by the entry (null when it cannot be had).
bool LoadInto(std::unique_ptr<CDIB>& slot, const std::string& path) {
    // A filled slot is kept and not counted, which is why a second load answers 0.
    if (slot)
        return false;
    std::unique_ptr<CDIB> picture;
    FetchImage(path, MV::kReportBox, picture);
    slot = std::move(picture);
    return slot != nullptr;
}

} // namespace

SHouseEntry& GetHouseEntry(int house) {
    // at() throws for a number outside 0 to 12; a negative one turns into a huge index and throws
    // as well.
    return HouseEntries().at(static_cast<size_t>(house));
}

int LoadHouseImages() {
    int loaded = 0;
    // Entry 0, no house, has no pictures.
    for (int h = 1; h < kHouseCount; ++h) {
        SHouseEntry& e = GetHouseEntry(h);
        loaded += LoadInto(e.portrait, MakeDeckArtPath("house\\nation-portrait-" + GetNationName(h), "jpg"))
                      ? 1
                      : 0;
        loaded +=
            LoadInto(e.assignment, MakeDeckArtPath("house\\house-assign-" + GetHouseName(h), "jpg")) ? 1 : 0;
    }
    return loaded;
}

int ReleaseHouseImages() {
    int freed = 0;
    for (SHouseEntry& e : HouseEntries()) {
        // Counted before the reset, which leaves the slots null.
        freed += e.portrait ? 1 : 0;
        freed += e.assignment ? 1 : 0;
        e.portrait.reset();
        e.assignment.reset();
    }
    return freed;
}

void ResetHouseSelectionForTest() {
    for (SHouseEntry& e : HouseEntries())
        e.selectable = true;
}
