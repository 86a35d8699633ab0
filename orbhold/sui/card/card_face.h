// Drawing onto card pictures: a cost as mana symbols (or, above a threshold, as numbers beside one symbol
// each) on card faces and in town panes, the illustration credit and the rarity of the big card; and the
// card manager's rows by card id.
#pragma once

#include <string>

#include "orbhold/scard/card_messages.h"
#include "platform/core/geometry.h"

class CDIB;
class CSpellCost;
struct CCardData;
namespace plat {
class DC;
class Window;
} // namespace plat

// Draws the cost from the position, kind after kind (Order to World): with a total up to the "MaxSymCostCard"
// setting (9) each copy of a symbol one symbol further in the direction of the step (down for (0, 0)) plus
// the step; above it, per kind the amount in numbers over one symbol. Answers the position after the last.
CPoint DrawCardCost(const CSpellCost& cost, CDIB* picture, CPoint position, CSize step);
// A town pane's cost from (6, 2): symbols in a row up to "MaxSymCostTown" (8), numbers and one symbol each
// above it; nothing without the board picture (interface image 167).
CPoint DrawTownCost(const CSpellCost& cost, CDIB* picture);

// The credit's separator line, copied within the picture when the credits name an artist for the card.
void DrawCreditRule(int cardId, CDIB* picture);
// " ILLUSTRATION BY <artist> " centred in the credit rectangle in the card set's colours.
void DrawCreditLine(const CCardData* record, plat::DC& dc);
// The rarity's name at the top left of the big card, in white.
void DrawRarityLine(const CCardData* record, plat::DC& dc);
void SetWindowTextFrom(plat::Window* window, const std::string& text);

// The card manager's row of the id (the shared empty row when unknown) and that of its equivalent card.
CCardData& GetCardRecord(int cardId);
CCardData& GetEquivalentCardRecord(int cardId);
