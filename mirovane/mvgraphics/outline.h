// Tile outline effects: marking a figure in a tile's picture with green, in one of three process-wide
// styles (0 glow to the right, 1 rows extended to the right, 2 a two-pixel band around the figure). The
// background is the colour of the picture's top-right pixel.
#pragma once

#include "platform/core/geometry.h"

class CDIB;

constexpr COLORREF kOutlineColour = 0x0000FF00;
constexpr uint32_t kOutlineMatchKey = 0x80000002; // the top-right corner pixel

// The current style (2 at start) and the step 2 -> 0 -> 1 -> 2.
int GetOutlineEffect();
void NextOutlineEffect();
void SetOutlineEffect(int effect);
void ApplyOutlineEffect(CDIB* tile);

// Each background pixel one to three columns right of a figure pixel in its row turns green (16 bits).
void GlowRight(CDIB* tile);
void ExtendRows(CDIB* tile, COLORREF colour, int length, int slack);
void OutlineBand(CDIB* tile, COLORREF colour, int depth);
