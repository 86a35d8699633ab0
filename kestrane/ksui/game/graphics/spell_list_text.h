// The lines of the spell list under the group bar: one per spell on the shown object, coloured by the
// spell's controller, in parentheses when not in play; helper spells only when the developer mask asks
// for their target type, then with their bits and id.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/geometry.h"

class CPlayer;
class CSpell;
class CSpellTarget;

// deeppink, blue, silver by player index; ivory for no player.
COLORREF PlayerTextColour(const CPlayer* player);
COLORREF DefaultSpellLineColour();
// The line of a spell; empty when it is not listed.
std::string SpellLineText(const CSpell* spell, uint32_t helperMask);
// The spells of the target's spell list, then of its enchantment list, in order.
std::vector<CSpell*> SpellsShownFor(const CSpellTarget* target);
// The developer switch Debug\ShowHelperIds (read at every fill).
uint32_t ReadHelperMask();
