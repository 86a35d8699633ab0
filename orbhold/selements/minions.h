// Minion types, minion class codes, creature filter codes, training states and recruit tile suffixes.
#pragma once

#include <string>
#include <string_view>

// Minion type (unit kind) 0..8.
inline constexpr int kMinionNone = 0;
inline constexpr int kMinionSwordsman = 1;
inline constexpr int kMinionArcher = 2;
inline constexpr int kMinionZiggy = 3;
inline constexpr int kMinionMonster = 4;
inline constexpr int kMinionAny = 7;
inline constexpr int kMinionNovice = 8;

// Minion class code: the type shifted left 12; the low twelve bits are free for a house mask.
using EnumClass = int;

// Training state of a minion.
inline constexpr int kTrainingUntrained = 1;
inline constexpr int kTrainingEarned = 2;
inline constexpr int kTrainingTrained = 3;

const std::string& GetUnitKindName(int minionType); // 0..8
int ParseUnitKindName(std::string_view text);       // 0 when none

EnumClass MakeMinionClassCode(int minionType); // type << 12 (32-bit)
int GetMinionClass(EnumClass classCode);       // code >> 12 with sign
int SwapWeaponType(int minionType);            // ~type & 3

// Creature filter: bits 0..11 house mask, 12..14 minion type, 16..25 a caller-supplied field.
int MakeCreatureFilter(int high, int minionType, int houseMask);
int GetCreatureFilterHigh(int code);
int GetCreatureFilterKind(int code);
int GetCreatureFilterHouses(int code);

void AdvanceTrainingState(int& state);  // 1 -> 2; others unchanged
bool CompleteTrainingState(int& state); // 2 -> 3 answers true; others unchanged, false
int TrainingStateFromStored(int flag);  // non-zero -> 3, zero -> 1

const std::string& GetRecruitTileSuffix(int position); // 0 "great", 1 "bad", 2 "worse"
