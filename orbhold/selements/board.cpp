/*
 * Answers board vocabulary questions from fixed tables, each a function-local static built on
 * first use and only read afterwards. Map kinds and terrain names start at -1, so their getters
 * add 1 before indexing; terrain letters, filter bits and step positions index directly. Getters
 * that go through vocab::At throw on a bad index, others return a fallback value, and the
 * switch-based functions also report an internal error. Tables of one vocabulary are tied by
 * position alone, so a new entry needs its matching place in each.
 */
#include "orbhold/selements/board.h"

#include <string>
#include <vector>

#include "orbhold/selements/internal_error.h"
#include "orbhold/selements/vocab_tables.h"
#include "sdkx/constants.h"

namespace {

// Map kind tables, indexed by kind + 1.
const std::vector<std::string>& MapKindDescriptions() {
    // Kind 4 has an empty text here, but its name and card id are filled in, so those getters
    // accept it; MapHasVariableTowns is the one that rejects it.
    static const std::vector<std::string> table = {
        "",
        "A pleasant grassland with forests and a few lakes. Has 5 towns.",
        "A time-out realm for unruly players. Only unranked games are permitted here. Has 5 towns.",
        "A realm of ice and volcanoes. Has 4 to 6 towns.",
        "An inhospitable realm of barren land, desert, lava and Voids. Has 4 to 6 towns.",
        "",
        "Dappled sunlight falls through the trees of a wide forest. Has 4 to 6 towns.",
        "Grass or jungle, ice or lava: the realm is chosen at random. Has 4 to 6 towns.",
    };
    return table;
}
const std::vector<int>& MapKindCardIds() {
    static const std::vector<int> table = {100, 86, 420, 454, 92, 9, 89, 419};
    return table;
}
const std::vector<std::string>& MapKindNames() {
    static const std::vector<std::string> table = {"noMap",    "Veldt",    "Volgaria", "Frost",
                                                   "Badlands", "Pacifica", "Arboria",  "Random"};
    return table;
}

// Terrain tables: names by terrain + 1, letters and filter bits by terrain.
const std::vector<std::string>& TerrainNames() {
    static const std::vector<std::string> table = {"none",   "Plains",  "Forest", "Water", "Mountain",
                                                   "Desert", "Volcano", "Void",   "Swamp", "Whirlpool",
                                                   "Globe",  "Ice",     "Lava",   "Barren"};
    return table;
}
const std::string& TerrainLetters() {
    static const std::string table = ".&~^=>*$@!+%,";
    return table;
}
// The nonzero entries are distinct single bits, from 512 (bit 9) to 524288 (bit 19), so terrains
// can be combined in one mask. The bits do not follow terrain order.
const std::vector<int>& TerrainFilterBits() {
    static const std::vector<int> table = {512,  2048, 262144, 16384, 32768, 131072, 524288,
                                           8192, 0,    0,      4096,  65536, 1024};
    return table;
}

// Position 0 is the square itself, 1..4 are one step straight, 5..8 two steps straight, 9..12 the
// diagonals. NeighbourFlagToStep yields these positions, so the order is tied to the flag bits:
// bit 20 means position 1.
const std::vector<CPoint>& NeighbourSteps() {
    static const std::vector<CPoint> table = {{0, 0}, {0, -1}, {-1, 0},  {1, 0},  {0, 1},  {0, -2}, {-2, 0},
                                              {2, 0}, {0, 2},  {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    return table;
}
// Quarter by step position (position 0 has none).
const std::vector<int>& StepQuarters() {
    static const std::vector<int> table = {-1, 0, 3, 1, 2, 0, 3, 1, 2, 0, 1, 3, 2};
    return table;
}

const std::vector<std::string>& AnimationWords() {
    static const std::vector<std::string> table = {"walk", "attack"};
    return table;
}
const std::vector<std::string>& FacingWords() {
    static const std::vector<std::string> table = {"up", "down"};
    return table;
}

} // namespace

const std::string& GetMapKindDescription(int mapKind) {
    return vocab::At(MapKindDescriptions(), static_cast<long long>(mapKind) + 1);
}

int GetMapKindCardId(int mapKind) {
    return vocab::At(MapKindCardIds(), static_cast<long long>(mapKind) + 1);
}

bool MapHasVariableTowns(int mapKind) {
    switch (mapKind) {
    case 2:
    case 3:
    case 5:
    case 6:
        return true;
    case 0:
    case 1:
        return false;
    default:
        ReportInternalError("enumksmap", "bad map kind " + std::to_string(mapKind));
        return false;
    }
}

const std::string& GetMapKindName(int mapKind) {
    return vocab::At(MapKindNames(), static_cast<long long>(mapKind) + 1);
}

const std::string& GetTerrainName(EnumTerrain terrain) {
    return vocab::At(TerrainNames(), static_cast<long long>(terrain) + 1);
}

EnumTerrain ParseTerrainName(std::string_view text) {
    // The empty test must come first, since front() on an empty view is undefined.
    if (text.empty() || text.front() == '<')
        return kTerrainPlains;
    int pos = vocab::FindExact(TerrainNames(), text, 1);
    // "Forest" sits at position 2 and gives terrain 1. "none" ends as -1, just like an unknown
    // word.
    return pos < 0 ? kTerrainNone : pos - 1;
}

char GetTerrainLetter(EnumTerrain terrain) {
    return vocab::At(TerrainLetters(), terrain);
}

EnumTerrain ParseTerrainLetter(int letter) {
    return vocab::FindLetter(TerrainLetters(), letter);
}

std::string GetTerrainSidebarArt(EnumTerrain terrain) {
    return "sidebars\\terrain\\" + GetTerrainName(terrain) + ".jpg";
}

int TerrainToSquareFilterBit(EnumTerrain terrain) {
    // The negative test must precede the cast below, which would turn -1 into a huge index.
    if (terrain < 0 || terrain >= static_cast<int>(TerrainFilterBits().size()))
        return 0;
    return TerrainFilterBits()[static_cast<size_t>(terrain)];
}

int NeighbourFlagToStep(int flagWord) {
    // Bits 20..31 only; the sign bit of the shifted word stays in bit 11.
    return vocab::FlagToIndex(static_cast<unsigned>(flagWord >> 20) & 0xFFFu);
}

CPoint GetNeighbourStep(int position) {
    return vocab::At(NeighbourSteps(), position);
}

int FindNeighbourStep(CPoint step) {
    const auto& steps = NeighbourSteps();
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i] == step)
            return static_cast<int>(i);
    }
    // The same value as for the step (0, 0), so a caller that must tell the two apart has to test
    // for (0, 0) itself.
    return 0;
}

int StepQuarter(int position) {
    if (position < 1 || position > 12)
        return -1;
    return StepQuarters()[static_cast<size_t>(position)];
}

int CompareSizes(CSize a, CSize b) {
    // Equality is tested before emptiness, so two (0, 0) sizes give 2 and not 0.
    if (a == b)
        return 2;
    if (a == CSize(0, 0) || b == CSize(0, 0))
        return 0;
    return 1;
}

const std::string& GetAnimationWord(int position) {
    if (position < 0 || position >= static_cast<int>(AnimationWords().size()))
        return GetEmptyString();
    return AnimationWords()[static_cast<size_t>(position)];
}

const std::string& GetFacingWord(int facing) {
    // Facing 2 becomes 3 - 2 = 1, "down", and 3 becomes 0, "up". Facing 4 becomes -1, which the
    // range test below turns into the empty string.
    if (facing > 1)
        facing = 3 - facing;
    if (facing < 0 || facing > 1)
        return GetEmptyString();
    return FacingWords()[static_cast<size_t>(facing)];
}

// The -1 for a bad code lies outside the facings, and GetFacingWord answers it with the empty
// string.
int FacingFromStoredCode(int code) {
    switch (code) {
    case 1:
        return 2;
    case 2:
        return 1;
    case 3:
        return 0;
    case 4:
        return 3;
    default:
        ReportInternalError("enumdir", "bad stored facing code " + std::to_string(code));
        return -1;
    }
}

int StructureKindFromStored(int code) {
    switch (code) {
    case 0:
        return 0;
    case 1:
        return 4;
    case 2:
        return 2;
    default:
        // The fallback equals the result for code 0, so only this report sets a bad code apart.
        ReportInternalError("enumstructure", "bad stored structure code " + std::to_string(code));
        return 0;
    }
}
