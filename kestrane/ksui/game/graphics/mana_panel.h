// The local player's mana panel, drawn into the screen picture: one bar and one number per mana kind, the
// bars filled to a common scale so that the largest amount in either direction fits.
#pragma once

#include <array>
#include <vector>

#include "platform/core/geometry.h"

class CDIB;
class CSpellCost;

// Amounts of the mana kinds 1, 2, 4, 8, 16, 32, in this order.
using ManaAmounts = std::array<int, 6>;

ManaAmounts ManaAmountsOf(const CSpellCost& pool);
// The larger magnitude of the smallest and largest amount (both counted from 0), raised to a multiple of
// 10; never below 10.
int ManaScale(const ManaAmounts& amounts);
// How many of the bar's pixels an amount fills at the scale.
int ManaBarFill(int amount, int scale);

// One copy of the panel: the part (0, 0)-size of the interface picture goes to the point of the screen
// picture. Digits and the minus sign are keyed, the rest copied plainly.
struct SManaBlit {
    int picture = 0;
    CPoint at;
    CSize size; // (0, 0): the whole picture
    bool keyed = false;
    bool operator==(const SManaBlit&) const = default;
};

// Every copy one redraw of the panel makes, in order.
std::vector<SManaBlit> ManaPanelPlan(const ManaAmounts& amounts);
// Draws the plan into the screen picture; answers how many copies found their picture.
int DrawManaPanel(CDIB* screen, const ManaAmounts& amounts);
// The window rectangle to invalidate after a redraw.
CRect ManaPanelInvalidRect();
