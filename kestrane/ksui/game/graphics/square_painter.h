// A square's own 80 x 90 picture, composed in layers from what the square holds: ground, spell pictures,
// the enchantment aura, the selection outline, coloured border segments, the can-move mark, move arrows
// (its own and those of neighbours that end on it) and the spell-drop badge. Tall neighbours in front are
// drawn into it too. Also the arrow and outline rules the board interface sets on squares.
#pragma once

#include <cstdint>

#include "platform/core/geometry.h"

class CDIB;
class CSquare;
class CSquareArray;

// Drawing flags.
inline constexpr int kSquareDrawFrame = 1;
inline constexpr int kSquareDrawSelection = 2;
inline constexpr int kSquareDrawNoFrame = 4;
// kSquareAnimationLayer (0x10000): the square's strip steps one frame on.

// Highlight bit 1: selected. Border segments per side, red; blue << 4, white << 8.
inline constexpr uint32_t kHighlightSelected = 1;
inline constexpr uint32_t kBorderNE = 2;
inline constexpr uint32_t kBorderNW = 4;
inline constexpr uint32_t kBorderSE = 8;
inline constexpr uint32_t kBorderSW = 16;
uint32_t BorderColourShift(int playerIndex);

// The arrow of a planned move: the bit set on the start square and the cell whose picture shows it.
struct SMoveArrow {
    uint32_t bit = 0; // 0: no arrow (not one of the twelve moves)
    CPoint shownOn;
};
SMoveArrow MoveArrowFor(CPoint from, CPoint to);

// Whether a square's picture reaches into the cells behind.
bool SquareIsTall(const CSquare* square, const CSquareArray* board, bool countPotents);

// The layers, into a target of the square picture size (80 x 90). A null target draws nothing.
void DrawSquare(const CSquare* square, const CSquareArray* board, CDIB* target, int flags);
// DrawSquare and the three front neighbours that are tall (bit 20 of flags set: only those whose bits are
// in the flags).
void ComposeSquare(const CSquare* square, const CSquareArray* board, CDIB* target, int flags);
// Draws the neighbour at the neighbour bit's offset into the target when it is tall; answers the neighbour.
const CSquare* DrawNeighbourInto(const CSquare* square, const CSquareArray* board, CDIB* target,
                                 uint32_t bit);

// The 3 x 3 outline around a computer group's target: the eight cells' offsets and their segments.
struct SOutlineCell {
    CPoint offset;
    uint32_t segments;
};
const SOutlineCell (&BotTargetOutline())[8];
// Sets (or clears) the outline around the target cell in the controller's colour; answers the cells
// changed.
int ShowBotTarget(CSquareArray* board, CPoint target, bool show, int controllerIndex);
