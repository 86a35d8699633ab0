/*
 * Translates between the interface images of keeps and towns and their stored names, and computes
 * the picture and place of a keep's mana buttons. One table serves both directions: an index gives
 * its name, and a name is searched within the index range of the tiles or of the panes. The button
 * functions use arithmetic on a button's position, which relies on the table listing the mana
 * pictures in the same order as kButtonOrder.
 */
#include "kestrane/entities/structure_art.h"

#include <array>
#include <cctype>
#include <vector>

#include "orbhold/selements/mana.h"

namespace {

struct SImageName {
    int index;
    std::string name;
};

// Built on the first call and kept until the program ends, so references to its names stay valid
// for callers.
const std::vector<SImageName>& Images() {
    static const std::vector<SImageName> images = {
        {146, "novices\\note-turns-until.bmp"},
        {167, "intrface\\game\\billboards.bm_"},
        {168, "sidebars\\castles\\mana\\vstrife.bmp"},
        {169, "sidebars\\castles\\mana\\zstrife.bmp"},
        {170, "sidebars\\castles\\mana\\vorder.bmp"},
        {171, "sidebars\\castles\\mana\\zorder.bmp"},
        {172, "sidebars\\castles\\mana\\vclarity.bmp"},
        {173, "sidebars\\castles\\mana\\zclarity.bmp"},
        {174, "sidebars\\castles\\mana\\vmystery.bmp"},
        {175, "sidebars\\castles\\mana\\zmystery.bmp"},
        {176, "sidebars\\castles\\mana\\vwill.bmp"},
        {177, "sidebars\\castles\\mana\\zwill.bmp"},
        {178, "sidebars\\castles\\mana\\vworld.bmp"},
        {179, "sidebars\\castles\\mana\\zworld.bmp"},
        {182, "sidebars\\towns\\colony.bm_"},
        {183, "sidebars\\towns\\town.bm_"},
        {184, "sidebars\\castles\\Making.bm_"},
        {185, "sidebars\\castles\\Life.bm_"},
        {186, "sidebars\\castles\\Hope.bm_"},
        {187, "sidebars\\castles\\Nature.bm_"},
        {188, "sidebars\\castles\\Justice.bm_"},
        {189, "sidebars\\castles\\Body.bm_"},
        {190, "sidebars\\castles\\Unmaking.bm_"},
        {191, "sidebars\\castles\\Death.bm_"},
        {192, "sidebars\\castles\\Despair.bm_"},
        {193, "sidebars\\castles\\Abomination.bm_"},
        {194, "sidebars\\castles\\War.bm_"},
        {195, "sidebars\\castles\\Mind.bm_"},
        {196, "structrs\\town-red-dim.bmp"},
        {197, "structrs\\town-red-lit.bmp"},
        {198, "structrs\\town-blue-dim.bmp"},
        {199, "structrs\\town-blue-lit.bmp"},
        {200, "structrs\\town-neutral.bmp"},
        {201, "structrs\\colony-red-dim.bmp"},
        {202, "structrs\\colony-red-lit.bmp"},
        {203, "structrs\\colony-blue-dim.bmp"},
        {204, "structrs\\colony-blue-lit.bmp"},
        {205, "structrs\\colony-neutral.bmp"},
    };
    return images;
}

// The mana buttons in the order of their places: Strife, Order, Clarity, Mystery, Will, World.
constexpr std::array<int, 6> kButtonOrder = {kManaStrife,  kManaOrder, kManaClarity,
                                             kManaMystery, kManaWill,  kManaWorld};

// An empty name matches nothing. The cast to unsigned char is needed because tolower is undefined
// for negative values, which a plain char can hold.
bool NamesMatch(const std::string& a, const std::string& b) {
    if (a.size() != b.size() || a.empty())
        return false;
    for (size_t i = 0; i + 1 < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Both bounds are included. No image has index 0, so 0 is free to mean that nothing matched; when
// several names match, the first in the table wins.
int FindInRange(const std::string& name, int first, int last) {
    for (const SImageName& image : Images())
        if (image.index >= first && image.index <= last && NamesMatch(name, image.name))
            return image.index;
    return 0;
}

// Expects a single mana kind; a combination of kinds equals no entry and gives -1.
int ButtonPosition(int manaKind) {
    for (size_t i = 0; i < kButtonOrder.size(); ++i)
        if (kButtonOrder[i] == manaKind)
            return static_cast<int>(i);
    return -1;
}

} // namespace

const std::string& GetStructureImageName(int index) {
    // A static object, because the function returns a reference that must outlive the call.
    static const std::string empty;
    for (const SImageName& image : Images())
        if (image.index == index)
            return image.name;
    return empty;
}

int FindStructureTileArt(const std::string& name) {
    return FindInRange(name, 196, 205);
}

int FindStructurePaneArt(const std::string& name) {
    const int found = FindInRange(name, 182, 195);
    return found != 0 ? found : kTownPaneImage;
}

int GetKeepManaButtonImage(int manaKind, bool trained) {
    const int position = ButtonPosition(manaKind);
    // Each kind has two pictures in a row, untrained and then trained. Clarity is at position 2,
    // so it gets 168 + 4 = 172, or 173 when trained.
    return position < 0 ? 0 : 168 + 2 * position + (trained ? 1 : 0);
}

CPoint GetKeepManaButtonPlace(int manaKind) {
    const int position = ButtonPosition(manaKind);
    // Buttons are 39 apart: Strife starts at 6, Will at 6 + 156 = 162 and World at 201.
    return position < 0 ? CPoint(0, 0) : CPoint(6 + 39 * position, 410);
}
