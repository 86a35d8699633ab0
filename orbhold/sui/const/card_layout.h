// Where the parts of a card picture go: the card art on its frame, the cost symbols, the credit and rarity
// lines of the big card, the town panes' cost, the hand bar's cards and the spell buttons' text.
#pragma once

#include "mirovane/mvgeometry2d/planetiling.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "platform/core/geometry.h"

inline constexpr CRect kCardArtHalfSource(0, 0, 94, 125);
inline constexpr CRect kCardArtFullSource(0, 0, 188, 250);
inline constexpr CPoint kCardArtHalfPos(32, 44);
inline constexpr CPoint kCardArtHalfPosRaised(32, 31);
inline constexpr CPoint kCardArtFullPos(22, 20);
inline constexpr CPoint kCardArtFullPosRaised(22, 9);
inline constexpr CRect kSpellButtonTextRect(2, 3, 107, 23);
inline constexpr CPoint kCardCostPosIndented(12, 23);
inline constexpr CPoint kCardCostPos(0, 23);
inline constexpr CPoint kCardDialogCostPos(7, 286);
inline constexpr CRect kCreditLineRect(30, 485, 203, 496);
inline constexpr CRect kCreditRuleSource(30, 495, 203, 496);
inline constexpr CPoint kCreditRulePos(30, 487);
inline constexpr CRect kRarityRect(9, 5, 69, 16);
inline constexpr CPoint kTownCostPos(6, 2);
inline constexpr CRect kTownCostRect(6, 2, 186, 23);
inline constexpr CSize kManaPipSize(19, 19);
inline constexpr int kManaPipColumn = 7;
inline constexpr CSize kTownCostGap(1, 0);
inline constexpr CSize kCardCostGap(0, 1);

// Art placement flags.
inline constexpr int kCardArtHalf = 4;
inline constexpr int kCardArtRaised = 8;
SBlitRect GetCardArtPlacement(int flags);
SBlitRect GetDefaultCardArtPlacement();

// Top of the symbol of a mana position 1..6 in the board picture "billboards" (column kManaPipColumn); 0
// for another position.
int ManaPipRow(int manaPosition);

// The hand bar: card i at (233 + 114 i, 6), cells of 105 x 149.
const MV2d::CPlaneTiling& HandBarTiling();
CPoint GetHandCardPos(int index);
