// The six mana kinds (bit values) with their names, keywords, letters and opposites.
#pragma once

#include <string>
#include <string_view>

#include "orbhold/selements/card_name.h"

using ManaType = int;
using ManaKindName = TCardName<struct SManaKindNames>;
inline constexpr ManaKindName kNoMana{0};
inline constexpr ManaKindName kManaOrder{1};
inline constexpr ManaKindName kManaStrife{2};
inline constexpr ManaKindName kManaClarity{4};
inline constexpr ManaKindName kManaMystery{8};
inline constexpr ManaKindName kManaWill{16};
inline constexpr ManaKindName kManaWorld{32};
inline constexpr ManaKindName kAnyMana{63};
// Selectors that spell costs accept beside the six bits: the first / second mana of the cost's house.
inline constexpr ManaKindName kHouseFirstMana{64};
inline constexpr ManaKindName kHouseSecondMana{128};
inline constexpr int kManaTableSize = 8; // positions 0..7: none, the six kinds, any

ManaType ManaTypeToBit(int position);          // checked read of the mana table
int ManaTypeToIndex(ManaType mana);            // 63 -> 7; single bit -> its position; else internal error, 0
const std::string& GetManaName(ManaType mana); // "Order", "No_mana", ...
ManaType ParseManaName(std::string_view text); // No_mana when none is equal
const std::string& GetManaKeywordByIndex(int position); // "order", ...
int FindManaKeyword(std::string_view text);             // position, 0 when none
char GetManaLetter(ManaType mana);                      // "noscmida"
ManaType ParseManaLetter(int letter);                   // low 8 bits; unknown: No_mana, silently
ManaType GetOpposingMana(ManaType mana);

// Steps a mana bit to the next kind in place (doubles it) and answers it; loops run from 1 while != 64.
ManaType NextManaKind(int& kind);

// An index over an enumeration (mana positions): ++ increments it in place.
enum EnumIndex : int {};
EnumIndex& operator++(EnumIndex& index);
