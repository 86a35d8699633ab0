// The card data and the compiled spells: the developer switch "CardData" decides, when a game is set up,
// whether the card table is loaded from its cache or rebuilt from the spells the program can make (and
// saved), and whether the loaded table is compared with them. Every disagreement is logged; none stops
// the program.
#pragma once

#include <cstdint>
#include <string>

#include "kestrane/spells/_interface/game_fwd.h"

class CCardManager;
struct CCardData;
struct CardDefn;

// Bits of the "CardData" words.
inline constexpr uint32_t kCardDataCopy = 1; // "copy": build from the compiled spells
inline constexpr uint32_t kCardDataMake = 2; // "make": save to the cache
inline constexpr uint32_t kCardDataLoad = 4; // "load" (and the default)
inline constexpr uint32_t kCardDataDiff = 8; // "diff": compare the loaded rows with the spells

// The words of the switch, separated by ';'; unknown words add nothing, an absent or empty switch is 4.
uint32_t ParseCardDataSwitch(bool present, const std::string& text);
// Copy (then make), or else load (then diff).
void ActOnCardDataBits(CCardManager& cards, uint32_t bits);
// Reads the switch and acts on its bits. Answers the bits.
uint32_t ApplyCardDataSwitch(CCardManager& cards);
// Makes ApplyCardDataSwitch the card manager's card-data step.
void InstallCardDataStep(CCardManager& cards);

// Rows from every card (0 to 1096) and helper (4096 to 4379, 8192 to 8199) the factory can make; answers
// how many were copied.
int CopyFromSpells(CCardManager& cards);
void CopyFromSpell(CCardManager& cards, CSpell* spell);
// Id, equivalent id (the stored persistent id, 0 without one), spell type, target type, name, art file.
void SetIdentityFromSpell(CardDefn& defn, CSpell* spell);

// The fields (0 to 6) on which the row disagrees with a fresh spell of its id, one level-1 log line each;
// 1 when no spell of that id can be made.
int CheckAgainstSpell(const CCardData& row);
// Compares every row but id 0; a nonzero total is squawked ("CardDataDiscrepancy"). Answers the total.
int DiffWithSpells(CCardManager& cards);
