/*
 * Builds the relative paths of the art files, keeps the numbered table of interface pictures and
 * draws from it. The paths by number are built once and stay constant; a separate array of slots
 * records which of them have been loaded. PreloadUIImages moves entries from the first to the
 * second by way of the art cache, and the lookup functions turn game values such as a digit or a
 * phase into a slot number and read that slot. They do not load anything themselves, so a preload
 * has to come first or they answer null. The slots borrow their pictures from the cache and do not
 * free them.
 */
#include "orbhold/sui/common/ui_images.h"

#include <array>
#include <cassert>
#include <stdexcept>
#include <vector>

#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/rarity.h"

namespace {

// The order fixes the image numbers: index i names pictures 3 + i, 43 + i and 161 + i, so "world"
// at index 5 is 8, 48 and 166.
constexpr const char* kManaNames[] = {"order", "strife", "clarity", "mystery", "will", "world"};

// Both fields are filled together after a successful load; an empty path and a null picture mean
// the entry is not loaded.
struct SImageSlot {
    std::string path;
    CDIB* picture = nullptr;
};

// The static (number, path) records; record 0 is empty and never loaded.
std::vector<std::string> BuildRecords_() {
    std::vector<std::string> r(kUIImageCount);
    // Writing through at() makes a number beyond kUIImageCount throw during the build instead of
    // writing past the vector.
    auto at = [&r](int n) -> std::string& { return r.at(static_cast<size_t>(n)); };
    at(1) = "cards\\small_cards\\SmallBlank.bm_";
    at(2) = "cards\\small_cards\\blank.bm_";
    for (int i = 0; i < 6; ++i) {
        at(3 + i) = std::string("mana\\mana-") + kManaNames[i] + ".bmp";
        at(43 + i) = std::string("mana\\mbar-") + kManaNames[i] + ".bmp";
        at(161 + i) = std::string("novices\\train-mana-") + kManaNames[i] + ".bmp";
    }
    // Houses count from 1, so the filters take 9..20 and the castles 184..195, directly after the
    // town picture at 183.
    for (int house = 1; house <= 12; ++house) {
        at(8 + house) = "deck\\filter\\house-" + GetHouseName(house) + "-in.bmp";
        at(183 + house) = "sidebars\\castles\\" + GetHouseName(house) + ".bm_";
    }
    at(21) = "mana\\digit-space.bmp";
    at(22) = "mana\\digit-minus-red.bmp";
    // Black digits fill 23..32 and red ones 33..42; GetSignedIndicatorImage relies on both runs
    // starting at digit 0.
    for (int d = 0; d <= 9; ++d) {
        at(23 + d) = "mana\\" + std::to_string(d) + "-black.bmp";
        at(33 + d) = "mana\\" + std::to_string(d) + "-red.bmp";
    }
    at(49) = "mana\\mbar-black.bmp";
    at(50) = "mana\\quantities-blank.bmp";
    const char* cards[] = {"cards\\cardhi.bmp", "cards\\spellFX.bm_", "cards\\big_cards\\squandered.bm_",
                           "cards\\small_cards\\cardholder.bm_", "cards\\small_cards\\squandered.bm_"};
    for (int i = 0; i < 5; ++i)
        at(51 + i) = cards[i];
    const char* tiles[] = {"minion-tile-dim",   "minion-tile-lit",  "minion-star-dim",   "minion-star-lit",
                           "minion-bar-health", "minion-bar-green", "minion-bar-yellow", "minion-bar-red"};
    for (int i = 0; i < 8; ++i)
        at(56 + i) = std::string("nations\\") + tiles[i] + ".bmp";
    at(64) = "nations\\walk_desert_lo.bmp";
    at(65) = "nations\\walk_desert_lo.bmp"; // there is no desert "hi" picture
    // These follow the bit order of the walk flags, from bit 1 for water to bit 5 for flying.
    // WalkImageNumber depends on that order and on each low picture being directly followed by its
    // high one.
    const char* walks[] = {"water", "mountain", "swamp", "fire", "flying"};
    for (int i = 0; i < 5; ++i) {
        at(66 + 2 * i) = std::string("nations\\walk_") + walks[i] + "_lo.bmp";
        at(67 + 2 * i) = std::string("nations\\walk_") + walks[i] + "_hi.bmp";
    }
    const char* extras[] = {"invisible", "sword", "bow", "swing", "shoot", "hit", "miss"};
    for (int i = 0; i < 7; ++i)
        at(76 + i) = std::string("nations\\extra\\") + extras[i] + ".bmp";
    // The position here is the direction that GetFortressMaskImage takes: 0 is the center, 4 is
    // SW.
    const char* masks[] = {"center", "NE", "NW", "SE", "SW"};
    for (int i = 0; i < 5; ++i)
        at(83 + i) = std::string("structrs\\fortress-mask-") + masks[i] + ".bmp";
    at(88) = "squares\\interior-plains.bmp";
    at(89) = "squares\\outline-select-short.bmp";
    at(90) = "squares\\outline-select-tall.bmp";
    at(91) = "squares\\outline-canmove.bmp";
    at(92) = "groups\\move-forbid.bmp";
    at(93) = "groups\\move-question.bmp";
    const char* sides[] = {"top", "bottom", "left", "right"};
    for (int i = 0; i < 4; ++i)
        at(94 + i) = std::string("intrface\\game\\board") + sides[i] + ".bmp";
    const char* anims[] = {"pine", "mtn", "desert", "void", "wtrs", "swamp", "volc", "ice", "barren", "lava"};
    for (int i = 0; i < 10; ++i)
        at(98 + i) = std::string("squares\\animate\\ani_") + anims[i] + ".bmp";
    at(108) = "squares\\aura-short.bmp";
    at(109) = "squares\\aura-tall.bmp";
    const char* colours[] = {"red", "blue", "white"};
    const char* corners[] = {"NW", "SW", "NE", "SE"};
    // The colour is the outer step of four and the corner the inner one: white (2) with SE (3) is
    // 110 + 8 + 3 = 121.
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 4; ++k)
            at(110 + 4 * c + k) = std::string("squares\\border-") + corners[k] + "-" + colours[c] + ".bmp";
    const char* arrows[] = {"NE1", "NW1", "SE1", "SW1", "NE2", "NW2",
                            "SE2", "SW2", "XN2", "XS2", "XE2", "XW2"};
    // Red is even and yellow odd: the last arrow, XW2 at index 11, takes 144 and 145.
    for (int a = 0; a < 12; ++a) {
        at(122 + 2 * a) = std::string("squares\\Arrow_") + arrows[a] + "_red.bmp";
        at(123 + 2 * a) = std::string("squares\\Arrow_") + arrows[a] + "_yellow.bmp";
    }
    at(146) = "novices\\note-turns-until.bmp";
    const char* nations[] = {"Cyclops", "Djinn",  "Dwarf",  "Elf",   "Gargoyle", "Human",
                             "Imp",     "Keeper", "Misfit", "Satyr", "Shadow",   "Vision"};
    for (int i = 0; i < 12; ++i)
        at(147 + i) = std::string("novices\\mug-") + nations[i] + ".bmp";
    at(159) = "novices\\train-class-sword.bmp";
    at(160) = "novices\\train-class-arrow.bmp";
    at(167) = "intrface\\game\\billboards.bm_";
    // This run starts with strife before order, unlike kManaNames, so the shared list cannot
    // replace it without swapping 168 with 169 and 174 with 175.
    const char* castleMana[] = {"strife", "order", "clarity", "mystery", "will", "world"};
    for (int i = 0; i < 6; ++i) {
        at(168 + i) = std::string("sidebars\\castles\\mana\\v") + castleMana[i] + ".bmp";
        at(174 + i) = std::string("sidebars\\castles\\mana\\z") + castleMana[i] + ".bmp";
    }
    at(180) = "sidebars\\castles\\FortressBar.bm_";
    at(181) = "sidebars\\towns\\TownBar.bm_";
    // Colony and town stand right before the castles so that FindSidebarArt can search 182..195 as
    // one range.
    at(182) = "sidebars\\towns\\colony.bm_";
    at(183) = "sidebars\\towns\\town.bm_";
    // kOldStructures gives these same numbers, 196..205, to the older file names, so a change of
    // order here must be made there too.
    const char* structures[] = {"town-red-dim",    "town-red-lit",   "town-blue-dim",  "town-blue-lit",
                                "town-neutral",    "colony-red-dim", "colony-red-lit", "colony-blue-dim",
                                "colony-blue-lit", "colony-neutral"};
    for (int i = 0; i < 10; ++i)
        at(196 + i) = std::string("structrs\\") + structures[i] + ".bmp";
    at(206) = "intrface\\game\\TypeManaDlg.bm_";
    at(207) = "intrface\\game\\ManaDlg.bm_";
    const char* groups[] = {"transparent", "group-dot-red", "group-dot-blue", "group-dot-white"};
    for (int i = 0; i < 4; ++i)
        at(208 + i) = std::string("groups\\") + groups[i] + ".bmp";
    at(212) = "nations\\extra\\NoPro.bmp";
    // The file names count from 1, so the minion pictures are 213..217 and the square pictures
    // 218..222, the bases that the drop image functions use.
    for (int i = 1; i <= 5; ++i) {
        at(212 + i) = "targeting\\spelldrop-minion-" + std::to_string(i) + ".bmp";
        at(217 + i) = "targeting\\spelldrop-square-" + std::to_string(i) + ".bmp";
    }
    const char* phases[] = {"0_Checksum", "1_Commence", "2_Player", "3_Spells",
                            "4_Moves",    "5_Battles",  "6_Collect"};
    // The _U picture comes first and _D follows it, which lets GetPhaseButtonImage add the pressed
    // value. Phase 6 ends at 236, the last number in the table.
    for (int p = 0; p < 7; ++p) {
        at(223 + 2 * p) = std::string("intrface\\game\\Sky_") + phases[p] + "_U.bmp";
        at(224 + 2 * p) = std::string("intrface\\game\\Sky_") + phases[p] + "_D.bmp";
    }
    return r;
}

const std::vector<std::string>& Records_() {
    // Built on first use and unchanged afterwards, so references to its strings stay valid while
    // the program runs.
    static const std::vector<std::string> records = BuildRecords_();
    return records;
}

std::array<SImageSlot, kUIImageCount>& Slots_() {
    static std::array<SImageSlot, kUIImageCount> slots;
    return slots;
}

SImageSlot& Slot_(int number) {
    // Negative numbers get their own message here and at() refuses those past the end; callers see
    // std::out_of_range either way.
    if (number < 0)
        throw std::out_of_range("interface image number below 0");
    return Slots_().at(static_cast<size_t>(number));
}

struct SOldStructure {
    const char* name;
    int number;
};
// The first match wins. Since the compared part reaches into the extension, "town1.bmp" does not
// also catch "town1rec.bmp".
constexpr SOldStructure kOldStructures[] = {
    {"structrs\\town1.bmp", 196},         {"structrs\\town1rec.bmp", 197},
    {"structrs\\town2.bmp", 198},         {"structrs\\town2rec.bmp", 199},
    {"structrs\\town-neutral.bmp", 200},  {"structrs\\ColonyRed.bmp", 201},
    {"structrs\\ColonyRedLit.bmp", 202},  {"structrs\\ColonyBlue.bmp", 203},
    {"structrs\\ColonyBlueLit.bmp", 204}, {"structrs\\Colony.bmp", 205},
};

// Loads one record; true when the slot holds its picture.
bool LoadRecord_(int number) {
    SImageSlot& slot = Slot_(number);
    // A loaded slot is left as it is, so repeated or overlapping preloads cost nothing and count
    // as successes.
    if (slot.picture)
        return true;
    const std::string& path = Records_().at(static_cast<size_t>(number));
    // Record 0 has no path, so a preload range that includes 0 counts it as one failure.
    if (path.empty())
        return false;
    CDIB* picture = GetImage(path, MV::kReportBox);
    if (!picture)
        return false;
    // The slot is written after the picture is known to exist. A failed entry therefore stays
    // empty and the next preload tries it again.
    slot.path = path;
    slot.picture = picture;
    return true;
}

} // namespace

std::string MakeNationCardArtPath(int house) {
    return "cards\\nations\\" + GetNationName(house) + ".bm_";
}

std::string MakeKeepArtPath(int house, bool mask) {
    return "structrs\\keep-" + GetHouseName(house) + (mask ? "-mask" : "") + ".bmp";
}

std::string MakeBigCardArtPath(int cardId) {
    return "cards\\big_cards\\" + std::to_string(cardId) + ".bm_";
}

std::string MakeSmallCardArtPath(const std::string& name) {
    return "cards\\small_cards\\" + name + ".bm_";
}

std::string MakeSetArtPath(int cardId) {
    // The path depends on the set the card belongs to, so cards of one set share a picture.
    return "cards\\big_cards\\" + GetCardSetNameOfCard(cardId) + ".jpg";
}

std::string FindSetArt(int cardId) {
    return FindGameFile(MV::kGDirBitmaps, MakeSetArtPath(cardId), "CantFindSetArt", 3);
}

std::string MakeSoundFileName(int number) {
    return std::to_string(number) + ".wav";
}

std::string MakeNationExtraArtPath(const std::string& name, const std::string& suffix) {
    return "nations\\extra\\" + name + suffix + ".bmp";
}

std::string MakeRaceFolderPath(int house) {
    // The closing backslash lets callers append a file name directly.
    return "nations\\" + GetNationName(house) + "\\";
}

std::string MakeRaceArtPath(int house) {
    // House and nation names differ: this uses the nation's name for both folder and file, and
    // leaves the extension to the caller.
    return MakeRaceFolderPath(house) + GetNationName(house);
}

std::string MakeMonsterArtPath(int monster) {
    const std::string n = std::to_string(monster);
    return "monsters\\" + n + "\\" + n;
}

std::string MakeDeckArtPath(const std::string& name, const std::string& extension) {
    return "deck\\" + name + "." + extension;
}

std::string FindDeckArt(const std::string& name, const std::string& extension) {
    return FindGameFile(MV::kGDirBitmaps, MakeDeckArtPath(name, extension), "CantFindUIImage", 3);
}

std::string MakeInterfaceArtPath(const std::string& name, const std::string& extension) {
    return "intrface\\" + name + "." + extension;
}

std::string FindUIImagePath(const std::string& name, const std::string& extension) {
    return FindGameFile(MV::kGDirBitmaps, MakeInterfaceArtPath(name, extension), "CantFindUIImage", 3);
}

std::string MakeEndGameArtPath(const std::string& name, const std::string& extension) {
    // Goes through the interface rule, so "N" with "bmp" becomes intrface\endgame\N.bmp.
    return MakeInterfaceArtPath("endgame\\" + name, extension);
}

std::string FindEndGameArt(const std::string& name, const std::string& extension) {
    return FindGameFile(MV::kGDirBitmaps, MakeEndGameArtPath(name, extension), "CantFindEndImage", 3);
}

std::string MakeLobbyJpgPath(const std::string& name) {
    return "intrface\\Lobby\\" + name + ".jpg";
}

std::string MakeLobbyBmpPath(const std::string& name) {
    return "intrface\\Lobby\\" + name + ".bmp";
}

std::string MakeLobbyLinkArtPath(const std::string& name) {
    return "intrface\\Lobby\\Link\\" + name + ".bm_";
}

std::string FindHelpFile(const std::string& name, const std::string& extension) {
    // Looks in the help directory, unlike the other Find functions here, which search the bitmaps.
    return FindGameFile(MV::kGDirHelp, name + "." + extension, "CantFindHelp", 3);
}

CDIB* GetInterfaceImage(const std::string& path) {
    return GetImage(path, MV::kReportBox);
}

void LoadInterfaceImageInto(const std::string& path, CDIB** out) {
    // With a null target nothing is loaded at all; otherwise the old value is overwritten even
    // when the load gives null.
    if (out)
        *out = GetInterfaceImage(path);
}

CDIB* GetArtImage(const std::string& path, int reportMode) {
    return GetImage(path, reportMode);
}

void LoadArtImageInto(const std::string& path, int reportMode, CDIB** out) {
    // Same rule for a null target as above, but the caller picks how a failure is reported.
    if (out)
        *out = GetArtImage(path, reportMode);
}

const std::string& GetUIImageRecordPath(int number) {
    // Called for its range check; the slot itself is not used, so the record can be read whether
    // loaded or not.
    Slot_(number); // bounds
    return Records_().at(static_cast<size_t>(number));
}

const std::string& GetUIImageSlotPath(int number) {
    return Slot_(number).path;
}

CDIB* GetUIImage(int number) {
    return Slot_(number).picture;
}

// A failure does not stop the run, and an empty range such as 5..4 answers 0. A number outside the
// table throws, and the entries loaded before it stay loaded.
int PreloadUIImages(int first, int last) {
    int failures = 0;
    for (int n = first; n <= last; ++n)
        if (!LoadRecord_(n))
            ++failures;
    return failures;
}

void ResetUIImagesForTest() {
    for (SImageSlot& slot : Slots_())
        slot = SImageSlot{};
}

CDIB* GetNumberedImage(int base, int n) {
    // The callers' runs hold five pictures each, so any other n would reach a neighbouring group.
    // Debug builds stop at the assert; with asserts disabled the answer is null.
    if (n < 1 || n > 5) {
        assert(!"numbered image outside 1..5");
        return nullptr;
    }
    return GetUIImage(base + n - 1);
}

CDIB* GetMinionDropImage(int n) {
    return GetNumberedImage(213, n);
}

CDIB* GetSquareDropImage(int n) {
    return GetNumberedImage(218, n);
}

CDIB* GetManaImage(int manaPosition) {
    // Positions count from 1, so 1..6 give the mana pictures 3..8.
    return GetUIImage(manaPosition + 2);
}

CDIB* GetHouseFilterImage(int house) {
    // House 0 has no filter picture; adding 8 would give the "world" mana picture instead.
    return house == 0 ? nullptr : GetUIImage(house + 8);
}

CDIB* GetSignedIndicatorImage(int digit, int sign) {
    // Zero is drawn with the black digits. The digit must be 0..9, as 10 would run into the next
    // group.
    return GetUIImage(sign < 0 ? 33 + digit : 23 + digit);
}

CDIB* GetFortressMaskImage(int direction) {
    // Unlike most lookups here, a direction outside the five masks is answered with null and not
    // passed on to the table.
    return direction >= 0 && direction <= 4 ? GetUIImage(83 + direction) : nullptr;
}

CDIB* GetPhaseButtonImage(int phase, int pressed) {
    assert(phase >= 0);
    // The low byte should be 0 for the raised picture or 1 for the pressed one; 2 would already be
    // the next phase. Phase 6 pressed is 223 + 12 + 1 = 236.
    return GetUIImage(223 + 2 * phase + (pressed & 0xFF));
}

int WalkImageNumber(int walkFlag, int high) {
    int bit = 0;
    // Finds the lowest set bit, so flag 6 (bits 1 and 2) stops at bit 1 and gives 62 + 4 = 66 for
    // the low picture. The limit of 31 ends the loop when no bit is set, but the pictures exist
    // for bits 0..5 alone, so callers need a flag with its lowest bit in that range.
    while (bit < 31 && !(walkFlag & (1 << bit)))
        ++bit;
    return 62 + 2 * (bit + 1) + high;
}

CDIB* GetWalkImage(int walkFlag, int high) {
    return GetUIImage(WalkImageNumber(walkFlag, high));
}

bool MatchesTablePath(const std::string& name, const std::string& tablePath) {
    // An empty path, as in a slot not yet loaded, must not match: its size minus one would wrap to
    // a huge value.
    if (tablePath.empty())
        return false;
    const size_t n = tablePath.size() - 1;
    // Compares the start of the name alone, so "War.bmp" and "War.bm_" are equal here, and
    // anything after that start in a longer name is ignored.
    return name.size() >= n && name.compare(0, n, tablePath, 0, n) == 0;
}

int FindOldStructureArt(const std::string& name) {
    for (const SOldStructure& old : kOldStructures)
        if (MatchesTablePath(name, old.name))
            return old.number;
    assert(!"unknown old structure picture");
    // Entry 0 is never loaded, so a caller that looks up this answer gets a null picture.
    return 0;
}

int FindSidebarArt(const std::string& name) {
    // Searches the paths in the slots, not the static records, so a castle is found only after its
    // entry has been preloaded.
    for (int n = 182; n <= 195; ++n)
        if (MatchesTablePath(name, Slot_(n).path))
            return n;
    // Anything unmatched gets the town sidebar's number, whether or not that picture is loaded.
    return 183;
}

namespace {

CDIB* BlitPicture_(CDIB* target, const CDIB* picture, int width, int height, int x, int y, int sx, int sy) {
    // A missing picture draws nothing and still returns the target, so calls can be chained.
    if (!target || !picture)
        return target;
    // Lines up the bottom edges when y is 0: a picture 30 high on a target 100 high starts at row
    // 70. The whole picture's height counts here, even when a smaller part is drawn.
    const CPoint at(x, y + target->Height() - picture->Height());
    BlitDIBTransparent(picture, target, at, CPoint(sx, sy), CSize(width, height));
    return target;
}

} // namespace

CDIB* BlitUIImage(CDIB* target, int number, int width, int height, int x, int y, int sourceX, int sourceY) {
    // An entry that was not preloaded is null and leaves the target unchanged.
    return BlitPicture_(target, GetUIImage(number), width, height, x, y, sourceX, sourceY);
}

CDIB* BlitNamedImage(CDIB* target, const std::string& path, int width, int height, int x, int y, int sourceX,
                     int sourceY) {
    // Asks the art cache by path, so this one needs no preload of the numbered table.
    return BlitPicture_(target, GetInterfaceImage(path), width, height, x, y, sourceX, sourceY);
}

CPoint ScaleBy(int x, int y, int factor) {
    return CPoint(x * factor, y * factor);
}
