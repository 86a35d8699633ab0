// The authored card data of a card set file (data/cards/*.tsv): what the compiled spells do not say about
// a card (its house, rarity and cost) beside what both must agree on (name, types, helper). The build turns
// the files into the card-data cache and the spell-cost table that the program loads (tools/cardsetdata).
//
// One card or helper per line, nine TAB-separated fields; empty lines and lines starting with '#' are
// skipped:
//   id  name  spell type  target type  house name  rarity name  first amount  second amount  helper id
// The amounts are of the house's first and second mana. A helper (id above 1096) has no cost: its rarity and
// amounts are "-".
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "orbhold/scard/card_data.h"

struct SCardSetRow {
    CCardData data; // definition, helper id and cost
    bool hasCost = false;
};

// Appends the file's rows; false (rows as they were, error names the line) at the first bad line.
bool ReadCardSetFile(std::istream& in, std::vector<SCardSetRow>& rows, std::string* error = nullptr);
// The card-data cache lines of the rows, ascending by id.
void WriteCardCacheLines(const std::vector<SCardSetRow>& rows, std::ostream& out);
// The spell-cost lines of the rows that have a cost, ascending by id.
void WriteSpellCostLines(const std::vector<SCardSetRow>& rows, std::ostream& out);
