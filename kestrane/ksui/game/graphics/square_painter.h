// A square's own 80 x 90 picture, composed in layers from what the square holds: ground, the piece of a
// keep or the town's picture, spell pictures, the enchantment aura, the selection outline, coloured border
// segments, the can-move mark, move arrows (its own and those of neighbours that end on it) and the
// spell-drop badge. Tall neighbours in front are drawn into it too. Also the arrow and outline rules the
// board interface sets on squares.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/geometry.h"

class CDIB;
class CPlayer;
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
// Sets the arrow of the group's planned move on its square, in the local player's view, replacing the one
// it showed (none for no target, the square itself or a cell out of reach); answers the squares whose
// pictures changed.
std::vector<CSquare*> SetMoveArrow(CSquare* from, CSquare* to, const CSquareArray* board);

// The picture of the player's keep, or the lit one laid over it while a free novice waits (by the player's
// house; null for a player without one).
const CDIB* FortressImage(const CPlayer* owner, bool lit);
// The owner's colours laid over its keep's picture (red's or blue's; null for the neutral player).
const CDIB* KeepOwnerImage(const CPlayer* owner);
// The piece of the keep's picture that falls on a footprint part (0 the keep's square, 1 to 4 the squares
// around it), cut out by the part's mask; false when nothing was drawn.
bool DrawKeepPart(const CSquare* square, const CSquareArray* board, CDIB* target, int part);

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
// The outline around the target of the automatic movement of the group on the square: shown (in its
// controller's colour) only for a computer's group; answers the cells changed (0 without such a target).
int ShowSquareBotTarget(CSquare* square, CSquareArray* board, bool show);
// The can-move marks of the cells within the move range of the group on the square (the four beside it,
// for a range of 2 also the four diagonal ones and the four two squares away): set on those it may move to
// when shown. Every other mark of the board is cleared first, and hiding clears them all; answers the cells
// changed.
int ShowMoveRange(CSquare* square, CSquareArray* board, bool show);
// Clears every can-move mark of the board; answers the cells changed.
int ClearMoveRange(CSquareArray* board);
// Selects (1) or deselects (0) a square: its highlight bits become the value, the outline of its group's
// target follows the selection, and a square no longer selected hides its group's move range.
void SetSquareSelected(CSquare* square, CSquareArray* board, int value);
