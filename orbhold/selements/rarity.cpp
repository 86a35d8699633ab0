/*
 * Answers questions about rarities, card sets and text field letters from fixed tables. A card's
 * set is found from its id by range, and its shown rarity from its id, its set and its stored
 * rarity. A card id in no range gives the "(Unknown Set)" row, so name and colour lookups still
 * work for it, while a set index outside the table throws.
 */
#include "orbhold/selements/rarity.h"

#include <cctype>
#include <string>
#include <vector>

#include "orbhold/selements/vocab_tables.h"

namespace {

// Indexed by rarity + 1.
const std::vector<std::string>& RarityNames() {
    static const std::vector<std::string> table = {"",          "Common", "Uncommon",    "Rare",
                                                   "Very Rare", "Sibbal", "Beta Reward", "Out of Print"};
    return table;
}

// Each row must stand at the position given by its setIndex, since GetCardSet reads by position.
// The last row has set bit 0 and so adds nothing to the mask of all sets.
const std::vector<SCardSet>& CardSets() {
    static const std::vector<SCardSet> table = {
        {1, 0, "Aldren", 4, 713, RGB(136, 120, 71), RGB(0, 0, 0)},
        {2, 1, "Vessary", 400, 460, RGB(241, 0, 23), RGB(0, 0, 0)},
        {4, 2, "Cordane", 501, 587, RGB(57, 0, 0), RGB(190, 0, 0)},
        {8, 3, "Sibbal", 600, 666, RGB(202, 204, 216), RGB(0, 0, 0)},
        {16, 4, "Heliad", 801, 928, RGB(47, 49, 136), RGB(246, 251, 255)},
        {32, 5, "Brannock", 1000, 1096, RGB(24, 24, 192), RGB(115, 222, 33)},
        {0, 6, "(Unknown Set)", 0, 0, RGB(255, 0, 0), RGB(0, 0, 0)},
    };
    return table;
}

const std::string& TextFieldLetters() {
    static const std::string table = "sfm_nh";
    return table;
}

} // namespace

const std::string& GetRarityName(int rarity) {
    // Widening before the + 1 keeps the largest int from overflowing; the checked read then
    // rejects it.
    return vocab::At(RarityNames(), static_cast<long long>(rarity) + 1);
}

int ParseRarityName(std::string_view text) {
    // The search starts at position 1, so empty text finds nothing instead of the entry for no
    // rarity.
    int pos = vocab::FindExact(RarityNames(), text, 1);
    return pos < 0 ? kRarityNone : pos - 1;
}

int GetDisplayRarity(int cardId, int rarity) {
    // Low rarities are left alone even for the cards listed below: card 22 with rarity 1 stays 1.
    if (rarity < kRarityVeryRare)
        return rarity;
    // The single cards come before the set test: 600 lies in set 3 but has to give Beta Reward,
    // not Sibbal.
    switch (cardId) {
    case 22:
    case 210:
    case 333:
        return kRarityOutOfPrint;
    case 43:
        return kRaritySibbal;
    case 600:
    case 672:
    case 928:
    case 1083:
        return kRarityBetaReward;
    default:
        break;
    }
    if (GetCardSetIndex(static_cast<EnumSpellId>(cardId)) == 3)
        return kRaritySibbal;
    return rarity;
}

const SCardSet& GetCardSet(int setIndex) {
    return vocab::At(CardSets(), setIndex);
}

int GetCardSetIndex(EnumSpellId cardId) {
    const auto& sets = CardSets();
    // The range of set 0, 4 to 713, encloses those of sets 1 to 3, so the search runs backwards.
    // Card 450 meets set 1 first, while 461 falls through to set 0.
    for (auto it = sets.rbegin(); it != sets.rend(); ++it) {
        if (cardId >= it->firstId && cardId <= it->lastId)
            return it->setIndex;
    }
    return kUnknownCardSet;
}

const std::string& GetCardSetName(int setIndex) {
    return GetCardSet(setIndex).name;
}

const std::string& GetCardSetNameOfCard(int cardId) {
    return GetCardSetName(GetCardSetIndex(static_cast<EnumSpellId>(cardId)));
}

std::pair<COLORREF, COLORREF> GetCardSetColours(int setIndex) {
    const SCardSet& set = GetCardSet(setIndex);
    return {set.textColour, set.backgroundColour};
}

int GetAllCardSetsMask() {
    int mask = 0;
    for (const SCardSet& set : CardSets())
        mask |= set.setBit;
    return mask;
}

int ParseCardTextFieldLetter(int letter) {
    // std::tolower is defined only for unsigned char values and EOF, so the letter is cut to eight
    // bits first.
    int lower = std::tolower(static_cast<unsigned char>(letter & 0xFF));
    return vocab::FindLetter(TextFieldLetters(), lower);
}

int GetDefaultListFormat() {
    return 30;
}

bool IsPerCopyListFormat(int listFormat) {
    return listFormat == 10;
}
