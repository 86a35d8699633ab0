/*
 * Builds the relative paths of the art, finds files on disk and keeps a table of numbered
 * interface pictures. Records() fixes which path belongs to which number, and a parallel table of
 * slots holds what has been loaded. Preloading walks a range of numbers, takes each path from the
 * records, asks the image cache for the picture and fills the slot. The lookups and drawing by
 * number then read only the slots, so they find nothing before a preload. The helpers that turn
 * game values into numbers rest on the order of the records.
 */
#include "orbhold/sui/common/art_paths.h"

#include <stdexcept>
#include <vector>

#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/rarity.h"
#include "platform/core/debug.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptlog/log_levels.h"

namespace {

// The twelve house names in house order, and the mana keywords of positions 1 to 6.
std::vector<std::string> HouseNames() {
    std::vector<std::string> names;
    for (int h = 1; h <= 12; ++h)
        names.push_back(GetHouseName(h));
    return names;
}

std::vector<std::string> ManaKeywords() {
    std::vector<std::string> names;
    for (int m = 1; m <= 6; ++m)
        names.push_back(GetManaKeywordByIndex(m));
    return names;
}

// The (number, path) records of the interface image table, in number order.
const std::vector<std::string>& Records() {
    // Built once, on first use. A record's number is simply its position, so adding, dropping or
    // moving a line shifts every later number, and with it the fixed bases used below (23, 33, 83,
    // 213, 218, 223 and others). New pictures can go at the end without disturbing these, with
    // kUIImageCount raised to match.
    static const std::vector<std::string> records = [] {
        std::vector<std::string> r;
        auto add = [&r](const std::string& path) { r.push_back(path); };
        const auto mana = ManaKeywords();
        const auto houses = HouseNames();
        add(""); // 0
        add("cards\\small_cards\\SmallBlank.bm_");
        add("cards\\small_cards\\blank.bm_");
        // The same six keywords, in the same order, also name the runs at 43 and 161, so a mana
        // position has one fixed offset in all three.
        for (const auto& m : mana) // 3-8
            add("mana\\mana-" + m + ".bmp");
        for (const auto& h : houses) // 9-20
            add("deck\\filter\\house-" + h + "-in.bmp");
        add("mana\\digit-space.bmp"); // 21
        add("mana\\digit-minus-red.bmp");
        // Digit d lies at 23 + d in black and at 33 + d in red, which SignedIndicatorNumber counts
        // on.
        for (int d = 0; d <= 9; ++d) // 23-32
            add("mana\\" + std::to_string(d) + "-black.bmp");
        for (int d = 0; d <= 9; ++d) // 33-42
            add("mana\\" + std::to_string(d) + "-red.bmp");
        for (const auto& m : mana) // 43-48
            add("mana\\mbar-" + m + ".bmp");
        add("mana\\mbar-black.bmp"); // 49
        add("mana\\quantities-blank.bmp");
        for (const char* p : {"cards\\cardhi.bmp", "cards\\spellFX.bm_", "cards\\big_cards\\squandered.bm_",
                              "cards\\small_cards\\cardholder.bm_", "cards\\small_cards\\squandered.bm_"})
            add(p); // 51-55
        for (const char* p : {"minion-tile-dim", "minion-tile-lit", "minion-star-dim", "minion-star-lit",
                              "minion-bar-health", "minion-bar-green", "minion-bar-yellow", "minion-bar-red"})
            add(std::string("nations\\") + p + ".bmp"); // 56-63
        add("nations\\walk_desert_lo.bmp");             // 64, 65: there is no desert "hi" picture
        add("nations\\walk_desert_lo.bmp");
        // Each kind takes two numbers, "lo" then "hi", which is the step of 2 in WalkImageNumber:
        // water is 66 and 67, flying 74 and 75. The desert pair above keeps that step by using one
        // picture twice.
        for (const char* k : {"water", "mountain", "swamp", "fire", "flying"}) { // 66-75
            add(std::string("nations\\walk_") + k + "_lo.bmp");
            add(std::string("nations\\walk_") + k + "_hi.bmp");
        }
        for (const char* p : {"invisible", "sword", "bow", "swing", "shoot", "hit", "miss"}) // 76-82
            add(std::string("nations\\extra\\") + p + ".bmp");
        for (const char* p : {"center", "NE", "NW", "SE", "SW"}) // 83-87
            add(std::string("structrs\\fortress-mask-") + p + ".bmp");
        for (const char* p : {"squares\\interior-plains.bmp", "squares\\outline-select-short.bmp",
                              "squares\\outline-select-tall.bmp", "squares\\outline-canmove.bmp",
                              "groups\\move-forbid.bmp", "groups\\move-question.bmp"})
            add(p);                                              // 88-93
        for (const char* p : {"top", "bottom", "left", "right"}) // 94-97
            add(std::string("intrface\\game\\board") + p + ".bmp");
        for (const char* p :
             {"pine", "mtn", "desert", "void", "wtrs", "swamp", "volc", "ice", "barren", "lava"})
            add(std::string("squares\\animate\\ani_") + p + ".bmp"); // 98-107
        add("squares\\aura-short.bmp");                              // 108
        add("squares\\aura-tall.bmp");
        // The corner changes fastest here: red takes 110 to 113, blue 114 to 117, white 118 to
        // 121. The arrows below nest the other way, with the colour changing fastest, so NE1 is
        // 122 in red and 123 in yellow.
        for (const char* colour : {"red", "blue", "white"}) // 110-121
            for (const char* corner : {"NW", "SW", "NE", "SE"})
                add(std::string("squares\\border-") + corner + "-" + colour + ".bmp");
        for (const char* arrow :
             {"NE1", "NW1", "SE1", "SW1", "NE2", "NW2", "SE2", "SW2", "XN2", "XS2", "XE2", "XW2"})
            for (const char* colour : {"red", "yellow"}) // 122-145
                add(std::string("squares\\Arrow_") + arrow + "_" + colour + ".bmp");
        add("novices\\note-turns-until.bmp"); // 146
        for (const char* n : {"Cyclops", "Djinn", "Dwarf", "Elf", "Gargoyle", "Human", "Imp", "Keeper",
                              "Misfit", "Satyr", "Shadow", "Vision"})
            add(std::string("novices\\mug-") + n + ".bmp"); // 147-158
        add("novices\\train-class-sword.bmp");              // 159
        add("novices\\train-class-arrow.bmp");
        for (const auto& m : mana) // 161-166
            add("novices\\train-mana-" + m + ".bmp");
        add("intrface\\game\\billboards.bm_");                                             // 167
        // This list has its own order, starting with "strife", and does not follow the mana
        // keywords used for 3 to 8. A mana position therefore cannot be added to 168 to reach its
        // picture. Each word takes two numbers, "v" then "z".
        for (const char* m : {"strife", "order", "clarity", "mystery", "will", "world"}) { // 168-179
            add(std::string("sidebars\\castles\\mana\\v") + m + ".bmp");
            add(std::string("sidebars\\castles\\mana\\z") + m + ".bmp");
        }
        for (const char* p : {"sidebars\\castles\\FortressBar.bm_", "sidebars\\towns\\TownBar.bm_",
                              "sidebars\\towns\\colony.bm_", "sidebars\\towns\\town.bm_"})
            add(p);                  // 180-183
        for (const auto& h : houses) // 184-195
            add("sidebars\\castles\\" + h + ".bm_");
        for (const char* p :
             {"town-red-dim", "town-red-lit", "town-blue-dim", "town-blue-lit", "town-neutral",
              "colony-red-dim", "colony-red-lit", "colony-blue-dim", "colony-blue-lit", "colony-neutral"})
            add(std::string("structrs\\") + p + ".bmp"); // 196-205
        add("intrface\\game\\TypeManaDlg.bm_");          // 206
        add("intrface\\game\\ManaDlg.bm_");
        for (const char* p : {"transparent", "group-dot-red", "group-dot-blue", "group-dot-white"})
            add(std::string("groups\\") + p + ".bmp"); // 208-211
        add("nations\\extra\\NoPro.bmp");              // 212
        for (int n = 1; n <= 5; ++n)                   // 213-217
            add("targeting\\spelldrop-minion-" + std::to_string(n) + ".bmp");
        for (int n = 1; n <= 5; ++n) // 218-222
            add("targeting\\spelldrop-square-" + std::to_string(n) + ".bmp");
        // "U" comes before "D", so that the pressed value 0 or 1 can be added to a phase's first
        // number. Seven phases of two pictures end the table at 236.
        for (const char* phase :
             {"0_Checksum", "1_Commence", "2_Player", "3_Spells", "4_Moves", "5_Battles", "6_Collect"})
            for (const char* state : {"U", "D"}) // 223-236
                add(std::string("intrface\\game\\Sky_") + phase + "_" + state + ".bmp");
        return r;
    }();
    return records;
}

// One loaded entry. Both members stay empty until a load succeeds and are then set together. The
// picture is borrowed from the image cache, so dropping a slot frees nothing.
struct SUIImageSlot {
    std::string path;
    CDIB* picture = nullptr;
};

// Created at full size on first use, so a valid number has a slot even before anything is loaded.
std::vector<SUIImageSlot>& ImageSlots() {
    static std::vector<SUIImageSlot> table(kUIImageCount);
    return table;
}

// at() does the range check: a negative number becomes a huge index in the cast and throws just as
// 237 does.
SUIImageSlot& SlotAt(int number) {
    return ImageSlots().at(static_cast<size_t>(number));
}

// Step 3 of the table's loading: true when the entry holds its picture afterwards.
bool LoadRecord(int number) {
    SUIImageSlot& slot = SlotAt(number);
    // A filled slot is never asked for again, which makes repeated preloading cheap.
    if (slot.picture)
        return true;
    const std::string& path = GetUIImageRecordPath(number);
    // Number 0 has an empty path, so it counts as not loaded and no request reaches the image
    // cache.
    if (path.empty())
        return false;
    CDIB* picture = GetInterfaceImage(path);
    // The slot is left untouched on failure, so a later preload tries this entry again.
    if (!picture)
        return false;
    slot.path = path;
    slot.picture = picture;
    return true;
}

} // namespace

std::string MakeNationCardArtPath(int house) {
    return "cards\\nations\\" + GetNationName(house) + ".bm_";
}

// The mask lies beside the picture under the same stem: "structrs\keep-War.bmp" and
// "structrs\keep-War-mask.bmp".
std::string MakeKeepArtPath(int house, bool mask) {
    return "structrs\\keep-" + GetHouseName(house) + (mask ? "-mask" : "") + ".bmp";
}

std::string MakeBigCardArtPath(int cardId) {
    return "cards\\big_cards\\" + std::to_string(cardId) + ".bm_";
}

std::string MakeSmallCardArtPath(const std::string& name) {
    return "cards\\small_cards\\" + name + ".bm_";
}

// The name comes from the card's set and not from its number, so cards of one set share a picture.
std::string MakeSetArtPath(int cardId) {
    return "cards\\big_cards\\" + GetCardSetNameOfCard(cardId) + ".jpg";
}

std::string MakeSoundFileName(int number) {
    return std::to_string(number) + ".wav";
}

// The suffix is joined as it stands and must bring its own separator: "bow" and "-2" give
// "nations\extra\bow-2.bmp".
std::string MakeNationExtraArtPath(const std::string& name, const std::string& suffix) {
    return "nations\\extra\\" + name + suffix + ".bmp";
}

std::string MakeRaceFolderPath(int house) {
    return "nations\\" + GetNationName(house) + "\\";
}

// A stem without an extension, the nation's name serving as both folder and file name. Callers add
// the rest, as MakeRecruitHelpArtPath does with "help.bmp".
std::string MakeRaceArtPath(int house) {
    return "nations\\" + GetNationName(house) + "\\" + GetNationName(house);
}

std::string MakeRecruitHelpArtPath(int house) {
    return MakeRaceArtPath(house) + "help.bmp";
}

// Also a stem for the caller to complete: monster 7 gives "monsters\7\7".
std::string MakeMonsterArtPath(int monster) {
    const std::string n = std::to_string(monster);
    return "monsters\\" + n + "\\" + n;
}

// The "." is added here, so the extension is passed without one. MakeInterfaceArtPath and
// FindHelpFile work the same way, unlike MakeDeckFilePath.
std::string MakeDeckArtPath(const std::string& name, const std::string& extension) {
    return "deck\\" + name + "." + extension;
}

std::string MakeInterfaceArtPath(const std::string& name, const std::string& extension) {
    return "intrface\\" + name + "." + extension;
}

std::string MakeEndGameArtPath(const std::string& name, const std::string& extension) {
    return MakeInterfaceArtPath("endgame\\" + name, extension);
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

std::string MakeDeckFilePath(const std::string& name, const std::string& extension) {
    return GetFolder(MV::kGDirDecks, 2) + "\\" + name + extension;
}

std::string FindSetArt(int cardId) {
    return FindGameFile(MV::kGDirBitmaps, MakeSetArtPath(cardId), "CantFindSetArt", 3);
}

std::string FindDeckArt(const std::string& name, const std::string& extension) {
    return FindGameFile(MV::kGDirBitmaps, MakeDeckArtPath(name, extension), "CantFindUIImage", 3);
}

std::string FindUIImagePath(const std::string& name, const std::string& extension) {
    return FindGameFile(MV::kGDirBitmaps, MakeInterfaceArtPath(name, extension), "CantFindUIImage", 3);
}

std::string FindEndGameArt(const std::string& name, const std::string& extension) {
    return FindGameFile(MV::kGDirBitmaps, MakeEndGameArtPath(name, extension), "CantFindEndImage", 3);
}

std::string FindHelpFile(const std::string& name, const std::string& extension) {
    return FindGameFile(MV::kGDirHelp, name + "." + extension, "CantFindHelp", 3);
}

std::string FindProgramHelp() {
    return FindHelpFile(GetInternalName(), "chm");
}

CDIB* GetInterfaceImage(const std::string& path) {
    return GetArtImage(path, MV::kReportBox);
}

// The target is overwritten in any case, so a failed load leaves null there and not the former
// picture.
void LoadInterfaceImageInto(const std::string& path, CDIB*& out) {
    out = GetInterfaceImage(path);
}

CDIB* GetArtImage(const std::string& path, int reportMode) {
    return GetImage(path, reportMode);
}

void LoadArtImageInto(const std::string& path, int reportMode, CDIB*& out) {
    out = GetArtImage(path, reportMode);
}

// Both results are references to static strings, so callers may keep them. The range is tested
// here, so an odd number gives an empty path where the slot lookups would throw.
const std::string& GetUIImageRecordPath(int number) {
    static const std::string empty;
    return number >= 0 && static_cast<size_t>(number) < Records().size()
               ? Records()[static_cast<size_t>(number)]
               : empty;
}

// Reads the slot only and loads nothing on demand.
CDIB* GetUIImage(int number) {
    return SlotAt(number).picture;
}

const std::string& GetUIImageSlotPath(int number) {
    return SlotAt(number).path;
}

// Numbers outside the table are counted as failures before any slot is touched, so they do not
// throw. Entries that are already loaded count as successes, and a range with first above last
// answers 0.
int PreloadUIImages(int first, int last) {
    int failures = 0;
    for (int n = first; n <= last; ++n) {
        if (n < 0 || n >= kUIImageCount || !LoadRecord(n))
            ++failures;
    }
    return failures;
}

// Starts at 1 because entry 0 has no path and would be counted as a failure each time.
int PreloadGameUIImages() {
    return PreloadUIImages(1, kUIImageCount - 1);
}

void ResetUIImagesForTest() {
    ImageSlots().assign(kUIImageCount, SUIImageSlot{});
}

// The limit of 5 keeps the two neighbouring runs apart: base 213 ends at 217, and 218 already
// belongs to the squares.
CDIB* GetNumberedImage(int base, int n) {
    if (n < 1 || n > 5) {
        plat::LogLine(kLogFailure, "Assertion failed in uiimages: numbered image " + std::to_string(n));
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

// Position 1 gives 3 and position 6 gives 8. The position is not checked here.
int ManaImageNumber(int manaPosition) {
    return manaPosition + 2;
}

CDIB* GetManaImage(int manaPosition) {
    return GetUIImage(ManaImageNumber(manaPosition));
}

// House 0 has no picture. House 1 gives 9 and house 12 gives 20.
CDIB* GetHouseFilterImage(int house) {
    return house == 0 ? nullptr : GetUIImage(house + 8);
}

// Zero counts with the positive signs: digit 7 gives 40 (red) for sign -1 and 30 (black) for sign
// 0.
int SignedIndicatorNumber(int digit, int sign) {
    return (sign < 0 ? 33 : 23) + digit;
}

CDIB* GetSignedIndicatorImage(int digit, int sign) {
    return GetUIImage(SignedIndicatorNumber(digit, sign));
}

// Directions 0 to 4 stand for center, NE, NW, SE and SW, the order of records 83 to 87.
CDIB* GetFortressMaskImage(int direction) {
    return direction >= 0 && direction <= 4 ? GetUIImage(83 + direction) : nullptr;
}

// Phase 6 pressed gives 223 + 12 + 1 = 236, the last picture. The assertion only writes a log
// line, and the number is still worked out and returned. Only the low byte of pressed is added.
int PhaseButtonNumber(int phase, int pressed) {
    if (phase < 0)
        plat::LogLine(kLogFailure, "Assertion failed in uiimages: phase " + std::to_string(phase));
    return 223 + 2 * phase + (pressed & 0xFF);
}

CDIB* GetPhaseButtonImage(int phase, int pressed) {
    return GetUIImage(PhaseButtonNumber(phase, pressed));
}

// Expects at least one bit set in walkFlag and 0 or 1 for high. Flag 32 is bit 6, so with high 1
// it gives 62 + 12 + 1 = 75. When several bits are set, the lowest decides: 6 is treated like 2.
int WalkImageNumber(int walkFlag, int high) {
    int bit = 0; // the lowest set bit, counted from 1
    for (int f = walkFlag; f != 0; f >>= 1) {
        ++bit;
        if (f & 1)
            break;
    }
    return 62 + 2 * bit + high;
}

CDIB* GetWalkImage(int walkFlag, int high) {
    return GetUIImage(WalkImageNumber(walkFlag, high));
}

bool MatchesTablePath(const std::string& name, const std::string& tablePath) {
    // An empty path must be turned away first, since size() - 1 would wrap round. It also keeps
    // slots that are not loaded from matching in FindSidebarArt.
    if (tablePath.empty())
        return false;
    const size_t n = tablePath.size() - 1;
    // Only the start of the name is compared, so the name may differ in its last character or run
    // on beyond it.
    return name.size() >= n && name.compare(0, n, tablePath, 0, n) == 0;
}

// The numbers point into the structure run 196 to 205: "town1rec" becomes 197, which is
// "town-red-lit". The comparison ignores a path's last character, so an old name ending in ".bm_"
// is found too.
int FindOldStructureArt(const std::string& name) {
    static const std::pair<const char*, int> table[] = {
        {"structrs\\town1.bmp", 196},         {"structrs\\town1rec.bmp", 197},
        {"structrs\\town2.bmp", 198},         {"structrs\\town2rec.bmp", 199},
        {"structrs\\town-neutral.bmp", 200},  {"structrs\\ColonyRed.bmp", 201},
        {"structrs\\ColonyRedLit.bmp", 202},  {"structrs\\ColonyBlue.bmp", 203},
        {"structrs\\ColonyBlueLit.bmp", 204}, {"structrs\\Colony.bmp", 205},
    };
    for (const auto& [path, number] : table) {
        if (MatchesTablePath(name, path))
            return number;
    }
    plat::LogLine(kLogFailure, "Assertion failed in uiimages: no old structure named " + name);
    // 0 is the entry without a picture, so GetUIImage answers null for it.
    return 0;
}

// Compares with the slots and not the records, so the sidebar pictures must be preloaded first.
// The search covers the colony and town bars (182, 183) and the twelve houses.
int FindSidebarArt(const std::string& name) {
    for (int n = 182; n <= 195; ++n) {
        if (MatchesTablePath(name, GetUIImageSlotPath(n)))
            return n;
    }
    return 183;
}

namespace {

// With no target or no image nothing is drawn, and the target is still returned so that the caller
// can go on with it.
CDIB* BlitKeyed(CDIB* target, const CDIB* image, int w, int h, int x, int y, int sx, int sy) {
    if (!target || !image)
        return target;
    // The shift uses the full height of the image, not h: on a target 100 high, an image 20 high
    // with y 0 is placed at y 80.
    BlitDIBTransparent(image, target, CPoint(x, y + target->Height() - image->Height()), CPoint(sx, sy),
                       CSize(w, h));
    return target;
}

} // namespace

// Draws nothing while the slot is empty, but a number outside the table throws from GetUIImage.
CDIB* BlitUIImage(CDIB* target, int number, int w, int h, int x, int y, int sx, int sy) {
    return BlitKeyed(target, GetUIImage(number), w, h, x, y, sx, sy);
}

// Asks the image cache by path, so it works for pictures outside the table and needs no preload.
CDIB* BlitNamedImage(CDIB* target, const std::string& path, int w, int h, int x, int y, int sx, int sy) {
    return BlitKeyed(target, GetInterfaceImage(path), w, h, x, y, sx, sy);
}

CPoint ScaleBy(int x, int y, int factor) {
    return CPoint(x * factor, y * factor);
}
