// The card-data cache's line format, as far as other parts of the card manager write it too (the reading
// and writing of whole files are members of CCardManager).
#pragma once

#include <string>

#include "orbhold/scard/card_data.h"

// Fields 4 to 8 of a cache line: equivalent id (right-aligned in 3), TAB, spell type letter, TAB, target type
// letter, TAB, art file without its extension (right-aligned in 4), TAB, name (line ends become blanks).
std::string FormatDefnFields(const CardDefn& defn);
