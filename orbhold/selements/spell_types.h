// Spell types, target types, spell event names and selection outlines of the card vocabulary.
// Name getters return references into tables built once at start-up and check their index (an index
// outside a table throws std::out_of_range). Parsers compare exactly and return their stated default.
#pragma once

#include <string>
#include <string_view>

#include "orbhold/selements/card_name.h"

// Spell type: a plain int 0..5.
using EnumSpellType = int;
using SpellTypeName = TCardName<struct SSpellTypeNames>;
inline constexpr SpellTypeName kSpellTypeNone{0};
inline constexpr SpellTypeName kSpellTypeSummoning{1};
inline constexpr SpellTypeName kSpellTypeManifestation{2};
inline constexpr SpellTypeName kSpellTypeAlteration{3};
inline constexpr SpellTypeName kSpellTypeConjuration{4};
inline constexpr SpellTypeName kSpellTypeHero{5};

// Target type: bit flags; 3 (minion) and 12 (group) are the combined values with an entry of their own.
using EnumTargetType = int;
using TargetTypeName = TCardName<struct STargetTypeNames>;
inline constexpr TargetTypeName kTargetNone{0};
inline constexpr TargetTypeName kTargetRecruit{1};
inline constexpr TargetTypeName kTargetMonster{2};
inline constexpr TargetTypeName kTargetRecruitGroup{4};
inline constexpr TargetTypeName kTargetMonsterGroup{8};
inline constexpr TargetTypeName kTargetSquare{16};
inline constexpr TargetTypeName kTargetTerrain{32};
inline constexpr TargetTypeName kTargetStructure{64};
inline constexpr TargetTypeName kTargetWorld{128};
inline constexpr TargetTypeName kTargetMinion{3};
inline constexpr TargetTypeName kTargetGroup{12};
inline constexpr int kTargetTypeCount = 11; // positions 0..10 of the target-type tables

// --- Spell type ("nsmach")
const std::string& GetSpellTypeName(EnumSpellType type);
EnumSpellType ParseSpellTypeName(std::string_view text); // 0 when no name is equal
char GetSpellTypeLetter(EnumSpellType type);
EnumSpellType ParseSpellTypeLetter(int letter); // low 8 bits; unknown letter: internal error, 0
bool IsSpellTypeLetter(int letter);             // low 8 bits; for readers of outside input

// --- Target type ("nroROqtsgmM")
int TargetTypeToIndex(EnumTargetType type); // 3 -> 9, 12 -> 10, else FlagToIndex
EnumTargetType GetTargetTypeByIndex(int position);
const std::string& GetTargetTypeNameByIndex(int position);
int FindTargetTypeName(std::string_view text); // position, 0 when none
const std::string& GetTargetTypeName(EnumTargetType type);
EnumTargetType ParseTargetTypeName(std::string_view text);
char GetTargetTypeLetter(EnumTargetType type);
EnumTargetType ParseTargetTypeLetter(int letter); // low 8 bits; unknown letter: internal error, 0
bool IsTargetTypeLetter(int letter);              // low 8 bits; for readers of outside input

// Packs a card type filter: target mask << 16 | (spell type & 0xFFFFFF) << 12 | house mask
// (target mask in bits 16..25, spell type in bits 12..14, house mask in bits 0..11).
int PackCardTypeFilter(int targetMask, int spellType, int houseMask);

// --- Spell events: 87 names, 0 empty, 1 "ON_COMMENCE_PHASE" .. 86 "ALTER_LABEL_STRING"
inline constexpr int kSpellEventCount = 87;
const std::string& GetSpellEventName(int eventNumber);

// --- Selection outline
// Edge bits within a layer: 2 row-1 side, 4 column-1 side, 8 column+1 side, 16 row+1 side.
int GetRingEdgeMask(int ringPosition);              // ring positions 0..7
int ShiftToSelectionLayer(int edgeBits, int layer); // layer 0, 1 (<<4), 2 (<<8); else internal error
