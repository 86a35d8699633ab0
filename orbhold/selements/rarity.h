// Rarities, card sets, card text field letters and the collection list-format constants.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "orbhold/selements/spell_ids.h"
#include "platform/core/geometry.h"

// Rarity -1..6 (-1 none).
inline constexpr int kRarityNone = -1;
inline constexpr int kRarityCommon = 0;
inline constexpr int kRarityUncommon = 1;
inline constexpr int kRarityRare = 2;
inline constexpr int kRarityVeryRare = 3;
inline constexpr int kRaritySibbal = 4;
inline constexpr int kRarityBetaReward = 5;
inline constexpr int kRarityOutOfPrint = 6;

const std::string& GetRarityName(int rarity); // checked: -1..6
int ParseRarityName(std::string_view text);   // -1 when none (the empty entry is not searched)
int GetDisplayRarity(int cardId, int rarity);

// Card sets: index 0..6 (6 = "(Unknown Set)").
struct SCardSet {
    int setBit;
    int setIndex;
    std::string name;
    int firstId; // inclusive
    int lastId;  // inclusive
    COLORREF textColour;
    COLORREF backgroundColour;
};
inline constexpr int kCardSetCount = 7;
inline constexpr int kUnknownCardSet = 6;

const SCardSet& GetCardSet(int setIndex); // checked: 0..6
int GetCardSetIndex(EnumSpellId cardId);  // later sets win; no match gives 6
const std::string& GetCardSetName(int setIndex);
const std::string& GetCardSetNameOfCard(int cardId);
std::pair<COLORREF, COLORREF> GetCardSetColours(int setIndex); // (text, background)
int GetAllCardSetsMask();                                      // 63

int ParseCardTextFieldLetter(int letter); // lower-cased, position in "sfm_nh", -1 when absent

int GetDefaultListFormat();               // 30
bool IsPerCopyListFormat(int listFormat); // format 10
