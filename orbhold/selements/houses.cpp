/*
 * Maps house numbers to names, letters, nations, mana and mask bits, and back, using tables that
 * share one index: the house number 0..12, with 0 for no house. Functions that take a mask first
 * turn it into a number with MaskToHouse, except GetNationAbilityText and CountHouses, which test
 * bits directly. The preference order is built from the mana pairs: a house leads to its sister
 * through its first mana and to two more houses through its second. That chain relies on each mana
 * being the first mana of exactly two houses.
 */
#include "orbhold/selements/houses.h"

#include <string>
#include <vector>

#include "orbhold/selements/internal_error.h"
#include "orbhold/selements/vocab_tables.h"
#include "sdkx/constants.h"

namespace {

const std::vector<std::string>& HouseNames() {
    static const std::vector<std::string> table = {
        "",         "Making", "Life",    "Hope",        "Nature", "Justice", "Body",
        "Unmaking", "Death",  "Despair", "Abomination", "War",    "Mind"};
    return table;
}
const std::vector<std::string>& NationNames() {
    static const std::vector<std::string> table = {"None",     "Dwarf",   "Elf",    "Vision", "Satyr",
                                                   "Gargoyle", "Cyclops", "Misfit", "Keeper", "Shadow",
                                                   "Imp",      "Human",   "Djinn"};
    return table;
}
// The letters must stay distinct for ParseHouseLetter to reverse them. Death holds 'd' and Making
// holds 'm', so Despair is 'p' and Mind is 'i'.
const std::string& HouseLetters() {
    static const std::string table = "-mlhnjbudpawi";
    return table;
}
// Order within a pair matters, because the sister search compares first manas only. Each of the
// six manas comes first exactly twice, for example Order for houses 1 and 5; changing one pair can
// therefore leave other houses without a sister.
const std::vector<ManaPair>& HouseManaPairs() {
    static const std::vector<ManaPair> table = {
        {kNoMana, kNoMana},          {kManaOrder, kManaWill},   {kManaClarity, kManaWorld},
        {kManaClarity, kManaOrder},  {kManaWorld, kManaOrder},  {kManaOrder, kManaMystery},
        {kManaWorld, kManaMystery},  {kManaStrife, kManaWorld}, {kManaMystery, kManaWill},
        {kManaMystery, kManaStrife}, {kManaWill, kManaStrife},  {kManaStrife, kManaClarity},
        {kManaWill, kManaClarity}};
    return table;
}
// House bit by house number (entry 0 unused).
const std::vector<int>& HouseBits() {
    // The bits do not follow house numbers: Making is house 1 but bit value 4, while Body is house
    // 6 and bit value 1. Shifting 1 by the house number would give wrong masks.
    static const std::vector<int> table = {0,
                                           kHouseMakingBit,
                                           kHouseLifeBit,
                                           kHouseHopeBit,
                                           kHouseNatureBit,
                                           kHouseJusticeBit,
                                           kHouseBodyBit,
                                           kHouseUnmakingBit,
                                           kHouseDeathBit,
                                           kHouseDespairBit,
                                           kHouseAbominationBit,
                                           kHouseWarBit,
                                           kHouseMindBit};
    return table;
}
// Adjacent literals join into one string, so only the commas separate houses; losing one would
// merge two texts and shift all later houses. The bracketed abilities repeat what
// GetNationAbilityText returns, apart from "9 hit points", for which it has no text.
const std::vector<std::string>& HouseDescriptions() {
    static const std::vector<std::string> table = {
        "",
        "House of Making (Order/Will)\n"
        "The mages of Making shape stone and steel into lasting works. Their soldiers are the Dwarves, "
        "stout smiths of the deep halls who know every pass and ledge of the high places "
        "[Mountainwalk].",
        "House of Life (Clarity/World)\n"
        "The mages of Life tend the green and growing world and call its creatures to their side. Their "
        "soldiers are the Elves, keen-eyed wardens of the old woods whose arrows fly first "
        "[+1 Missile damage in combat round 1].",
        "House of Hope (Clarity/Order)\n"
        "The mages of Hope see what may yet be and steer the world towards it. Their soldiers are the "
        "Visions, bright shapes that walk the paths of the faithful and cross lakes and rivers as if on "
        "dry land [Waterwalk].",
        "House of Nature (World/Order)\n"
        "The mages of Nature keep the balance of beast, root and season. Their soldiers are the Satyrs, "
        "wild hunters of the glades who loose their shafts before the foe can close "
        "[+1 Missile damage in combat round 1].",
        "House of Justice (Order/Mystery)\n"
        "The mages of Justice weigh every deed and see that it is repaid. Their soldiers are the "
        "Gargoyles, stone sentinels of the courts, slow to anger and hard to break "
        "[9 hit points].",
        "House of Body (World/Mystery)\n"
        "The mages of Body know flesh and blood as others know letters and numbers. Their soldiers are "
        "the Cyclopes, one-eyed giants of the hill country whose hides turn all but the heaviest blows "
        "[9 hit points].",
        "House of Unmaking (Strife/World)\n"
        "The mages of Unmaking tear down what others have built and scatter its pieces. Their soldiers "
        "are the Misfits, twisted leftovers of broken spells that shrug off wounds that would fell "
        "others [9 hit points].",
        "House of Death (Mystery/Will)\n"
        "The mages of Death walk the border between the living and what lies beyond. Their soldiers are "
        "the Keepers, grim wardens of the tombs who strike hardest once the fight is joined "
        "[+1 Hand damage in combat round 2].",
        "House of Despair (Mystery/Strife)\n"
        "The mages of Despair feed on fear and sorrow and spread them through the land. Their soldiers "
        "are the Shadows, who slip over the highest peaks and fall on their foes from the dark heights "
        "[Mountainwalk].",
        "House of Abomination (Will/Strife)\n"
        "The mages of Abomination bend living things into shapes of their own choosing. Their soldiers "
        "are the Imps, small and spiteful fighters who claw and bite hardest in the thick of melee "
        "[+1 Hand damage in combat round 2].",
        "House of War (Strife/Clarity)\n"
        "The mages of War know that every contest is won by force and by nerve. Their soldiers are the "
        "Humans, drilled ranks of spear and sword who press their attack once the lines have met "
        "[+1 Hand damage in combat round 2].",
        "House of Mind (Will/Clarity)\n"
        "The mages of Mind rule thoughts and dreams and read the hearts of their enemies. Their soldiers "
        "are the Djinn, spirits of air and sea who glide over water as easily as over sand "
        "[Waterwalk].",
    };
    return table;
}

// Entry 0 of the tables exists but is not a house, so 0 fails here too. The test also guards the
// casts to size_t against negative numbers.
bool IsHouse(int house) {
    return house >= 1 && house <= 12;
}

} // namespace

int HouseToMask(int house) {
    if (!IsHouse(house)) {
        ReportInternalError("enumhouse", "bad house " + std::to_string(house));
        return 0;
    }
    return HouseBits()[static_cast<size_t>(house)];
}

// For callers to whom 0 or an unknown number is a normal case: nothing is reported.
int HouseToMaskNoCheck(int house) {
    return IsHouse(house) ? HouseBits()[static_cast<size_t>(house)] : 0;
}

int MaskToHouse(int houseBit) {
    for (int house = 1; house <= 12; ++house) {
        // The whole value is compared, so a mask of several houses matches nothing: 4 gives house
        // 1, but 5 (Making and Body) is reported. The loop starts at 1, so the unused 0 entry
        // cannot match a mask of 0.
        if (HouseBits()[static_cast<size_t>(house)] == houseBit)
            return house;
    }
    ReportInternalError("enumhouse", "bad house bit " + std::to_string(houseBit));
    return 0;
}

const std::string& GetHouseName(int house) {
    return vocab::At(HouseNames(), house);
}

// A bad bit is reported by MaskToHouse and then reads as house 0, so the result is the empty name.
// GetHouseRaceName gives "None" in that case.
const std::string& GetHouseNameByMask(int houseBit) {
    return GetHouseName(MaskToHouse(houseBit));
}

int ParseHouseName(std::string_view text) {
    int pos = vocab::FindExact(HouseNames(), text);
    return pos < 0 ? 0 : pos;
}

char GetHouseLetter(int house) {
    return vocab::At(HouseLetters(), house);
}

int ParseHouseLetter(int letter) {
    int pos = vocab::FindLetter(HouseLetters(), letter);
    return pos < 0 ? 0 : pos;
}

const std::string& GetNationName(int house) {
    return vocab::At(NationNames(), house);
}

const std::string& GetHouseRaceName(int houseBit) {
    return GetNationName(MaskToHouse(houseBit));
}

// Returns a house bit, not a house number as ParseHouseName does: "Dwarf" is at position 1 and
// gives 4.
int ParseNationName(std::string_view text) {
    int pos = vocab::FindExact(NationNames(), text);
    return HouseToMask(pos < 0 ? 0 : pos);
}

const std::string& GetHouseDescription(int house) {
    return vocab::At(HouseDescriptions(), house);
}

// The groups are tested in turn and the first hit wins, so a mask of several houses gets a single
// text: all houses together give the Hand text. Justice, Body and Unmaking are in no group and
// give the empty string.
const std::string& GetNationAbilityText(int houseMask) {
    // 0xE0 is 128 + 64 + 32: Death, Abomination and War.
    if (houseMask & 0xE0) {
        static const std::string hand = "+1 Hand damage in combat round 2";
        return hand;
    }
    // 0x208 is 512 + 8: Nature and Life.
    if (houseMask & 0x208) {
        static const std::string missile = "+1 Missile damage in combat round 1";
        return missile;
    }
    // 0x802 is 2048 + 2: Hope and Mind.
    if (houseMask & 0x802) {
        static const std::string water = "Waterwalk";
        return water;
    }
    // 0x404 is 1024 + 4: Despair and Making.
    if (houseMask & 0x404) {
        static const std::string mountain = "Mountainwalk";
        return mountain;
    }
    return GetEmptyString();
}

const ManaPair& GetHouseManaPair(int house) {
    return vocab::At(HouseManaPairs(), house);
}

int GetHouseManaMask(int house) {
    const ManaPair& pair = GetHouseManaPair(house);
    return pair.first | pair.second;
}

std::pair<int, int> FindHousesByFirstMana(ManaType mana) {
    const auto& pairs = HouseManaPairs();
    // Returns the first house at or after the start that has this first mana. 0 can mean "none"
    // because the search never begins at entry 0, which also keeps kNoMana from matching there.
    auto scan = [&](int from) {
        for (int house = from; house < 13; ++house) {
            if (pairs[static_cast<size_t>(house)].first == mana)
                return house;
        }
        return 0;
    };
    int a = scan(1);
    if (a == 0)
        return {0, 0};
    // Starting behind the first hit is what makes a smaller than b. For Order the first scan finds
    // 1 and this one finds 5. A mana with a single house would give (0, 0), not half a pair.
    int b = scan(a + 1);
    if (b == 0)
        return {0, 0};
    return {a, b};
}

int GetSisterHouse(int house) {
    auto [a, b] = FindHousesByFirstMana(GetHouseManaPair(house).first);
    // House 1 gets the pair (1, 5) and returns 5; house 5 gets the same pair and returns 1. House
    // 0 gets (0, 0) and returns 0.
    return a == house ? b : a;
}

std::pair<int, int> GetSecondManaHouses(int house) {
    return FindHousesByFirstMana(GetHouseManaPair(house).second);
}

// For house 1 (Order/Will) the sister is 5 and the Will houses are 10 and 12, so the order is 1,
// 5, 10, 12, 2, 3, 4, 6, 7, 8, 9, 11. The first four never repeat, since no house has the same
// mana twice.
std::array<int, 12> GetHousePreferenceOrder(int house) {
    std::array<int, 12> order{};
    int sister = GetSisterHouse(house);
    auto [c, d] = GetSecondManaHouses(house);
    order[0] = house;
    order[1] = sister;
    order[2] = c;
    order[3] = d;
    size_t n = 4;
    // For a real house exactly eight numbers remain and fill the array. For house 0 nothing is
    // skipped, and the size test stops the loop after 8, before it writes past the end.
    for (int h = 1; h <= 12 && n < order.size(); ++h) {
        if (h != house && h != sister && h != c && h != d)
            order[n++] = h;
    }
    return order;
}

// Bits above 11 are ignored, so other data packed over the house bits does not change the count:
// 4095 and 8191 both give 12.
int CountHouses(int houseMask) {
    int count = 0;
    for (int bit = 0; bit < 12; ++bit) {
        if (houseMask & (1 << bit))
            ++count;
    }
    return count;
}
