// The twelve houses: names, letters, nations, mana pairs, house bits, descriptions and preference order.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "orbhold/selements/card_name.h"
#include "orbhold/selements/mana.h"

// House number 0..12 (0 = no house).
inline constexpr int kHouseNone = 0;
inline constexpr int kHouseMaking = 1;
inline constexpr int kHouseLife = 2;
inline constexpr int kHouseHope = 3;
inline constexpr int kHouseNature = 4;
inline constexpr int kHouseJustice = 5;
inline constexpr int kHouseBody = 6;
inline constexpr int kHouseUnmaking = 7;
inline constexpr int kHouseDeath = 8;
inline constexpr int kHouseDespair = 9;
inline constexpr int kHouseAbomination = 10;
inline constexpr int kHouseWar = 11;
inline constexpr int kHouseMind = 12;
inline constexpr int kHouseCount = 13; // table size, house 0 included
using HouseMaskName = TCardName<struct SHouseMaskNames>;
inline constexpr HouseMaskName kAllHousesMask{4095}; // every house bit

// Each house's bit in a house mask (HouseToMask).
inline constexpr HouseMaskName kHouseBodyBit{1};
inline constexpr HouseMaskName kHouseMindBit{2};
inline constexpr HouseMaskName kHouseMakingBit{4};
inline constexpr HouseMaskName kHouseLifeBit{8};
inline constexpr HouseMaskName kHouseJusticeBit{16};
inline constexpr HouseMaskName kHouseWarBit{32};
inline constexpr HouseMaskName kHouseAbominationBit{64};
inline constexpr HouseMaskName kHouseDeathBit{128};
inline constexpr HouseMaskName kHouseUnmakingBit{256};
inline constexpr HouseMaskName kHouseNatureBit{512};
inline constexpr HouseMaskName kHouseDespairBit{1024};
inline constexpr HouseMaskName kHouseHopeBit{2048};

using ManaPair = std::pair<ManaType, ManaType>; // (first, second) mana of a house

int HouseToMask(int house);        // 1..12 -> house bit; else internal error, 0
int HouseToMaskNoCheck(int house); // same mapping, 0 silently for other values
int MaskToHouse(int houseBit);     // single house bit -> house; else internal error, 0

const std::string& GetHouseName(int house);
const std::string& GetHouseNameByMask(int houseBit);
int ParseHouseName(std::string_view text); // 0 when none
char GetHouseLetter(int house);            // "-mlhnjbudpawi"; checked index
int ParseHouseLetter(int letter);          // low 8 bits; 0 when absent

const std::string& GetNationName(int house); // "None", "Dwarf", ...
const std::string& GetHouseRaceName(int houseBit);
int ParseNationName(std::string_view text); // HouseToMask of the position ("None"/unknown: error, 0)
const std::string& GetHouseDescription(int house);
const std::string& GetNationAbilityText(int houseMask); // shared empty string when none

const ManaPair& GetHouseManaPair(int house);
int GetHouseManaMask(int house);
std::pair<int, int> FindHousesByFirstMana(ManaType mana); // (a, b), a < b; (0, 0) when none
int GetSisterHouse(int house);
std::pair<int, int> GetSecondManaHouses(int house);
std::array<int, 12> GetHousePreferenceOrder(int house); // houses 1..12 only
int CountHouses(int houseMask);                         // set bits among bits 0..11
