// Card faces and town panes: placing a card's art on its frame, drawing a spell cost as mana symbols (or,
// past a total set in the Debug settings, as numbers beside one symbol each), and the hand row's places.
#pragma once

#include "platform/core/geometry.h"

class CDIB;
class CSpellCost;

// A blit placement: the destination point and the source rectangle.
struct SArtPlacement {
    CPoint point;
    CRect source;
};

inline constexpr CRect kCardArtHalfSource{0, 0, 94, 125};
inline constexpr CRect kCardArtFullSource{0, 0, 188, 250};
inline constexpr CPoint kCardArtHalfPos{32, 44};
inline constexpr CPoint kCardArtHalfPosRaised{32, 31};
inline constexpr CPoint kCardArtFullPos{22, 20};
inline constexpr CPoint kCardArtFullPosRaised{22, 9};
inline constexpr CPoint kHandBarOrigin{233, 6};
inline constexpr CSize kHandCardSize{105, 149};
inline constexpr int kHandBarGap = 9;
inline constexpr CRect kSpellButtonTextRect{2, 3, 107, 23};
inline constexpr CPoint kCardCostPosIndented{12, 23};
inline constexpr CPoint kCardCostPos{0, 23};
inline constexpr CPoint kCardDialogCostPos{7, 286};
inline constexpr CRect kCreditLineRect{30, 485, 203, 496};
inline constexpr CRect kCreditRuleSource{30, 495, 203, 496};
inline constexpr CPoint kCreditRulePos{30, 487};
inline constexpr CRect kRarityRect{9, 5, 69, 16};
inline constexpr CPoint kTownCostPos{6, 2};
inline constexpr CRect kTownCostRect{6, 2, 186, 23};
inline constexpr CSize kManaPipSize{19, 19};
inline constexpr int kManaPipColumn = 7;
inline constexpr CSize kTownCostGap{1, 0};
inline constexpr CSize kCardCostGap{0, 1};

// Flag 4 the half-size art, flag 8 the raised position.
SArtPlacement GetCardArtPlacement(int flags);
SArtPlacement GetDefaultCardArtPlacement();
// Top of mana position 1..6's symbol in interface image 167 (column 7).
int ManaPipRow(int manaPosition);
// Card i of the hand row: 233 + 114 i, 6.
CPoint GetHandCardPos(int index);

// Symbols while the total is at most "MaxSymCostCard" (Debug, default 9), else numbers; answers the
// position after the last symbol.
CPoint DrawCardCost(const CSpellCost& cost, CDIB* picture, CPoint position, CSize step);
// The town pane's cost from (6, 2); "MaxSymCostTown" (Debug, default 8). Nothing without image 167.
CPoint DrawTownCost(const CSpellCost& cost, CDIB* picture);
bool TownCostIsWide(const CSpellCost& cost);
int MaxSymbolsOnCard();
int MaxSymbolsInTown();
