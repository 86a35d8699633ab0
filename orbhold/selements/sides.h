// Sides of a game, checksum part names and move outcome names.
#pragma once

#include <string>

inline constexpr int kSideRed = 0;
inline constexpr int kSideBlue = 1;
inline constexpr int kSideNeutral = 2;

const std::string& GetSideName(int side); // checked: 0..2
int OpposingWho(int side);                // 0<->1, 2->2; other: internal error, unchanged

// Checksum parts -1..6 (-1 "Terse"); 7 means no part differs and has no name.
inline constexpr int kChecksumPartTerse = -1;
inline constexpr int kChecksumPartNone = 7;
const std::string& GetChecksumPartName(int part); // checked: -1..6

const std::string& GetMoveOutcomeName(int outcome); // checked: 0..8
