/*
 * Picks card picture positions by flag, mana symbol rows by number and hand card corners by a
 * fixed tiling.
 */
#include "orbhold/sui/const/card_layout.h"

SBlitRect GetCardArtPlacement(int flags) {
    const bool half = (flags & kCardArtHalf) != 0;
    const bool raised = (flags & kCardArtRaised) != 0;
    if (half)
        return SBlitRect(raised ? kCardArtHalfPosRaised : kCardArtHalfPos, kCardArtHalfSource);
    return SBlitRect(raised ? kCardArtFullPosRaised : kCardArtFullPos, kCardArtFullSource);
}

SBlitRect GetDefaultCardArtPlacement() {
    return GetCardArtPlacement(0);
}

// The first two rows aren't in ascending order: position 1 gives 301 and position 2 gives 281.
int ManaPipRow(int manaPosition) {
    static const int rows[] = {301, 281, 321, 341, 361, 381};
    return manaPosition >= 1 && manaPosition <= 6 ? rows[manaPosition - 1] : 0;
}

const MV2d::CPlaneTiling& HandBarTiling() {
    static const MV2d::CPlaneTiling tiling(CPoint(233, 6), 9, CSize(105, 149));
    return tiling;
}

// Cells advance by 105 + 9 = 114 pixels, so index 3 starts at x = 233 + 342 = 575.
CPoint GetHandCardPos(int index) {
    return HandBarTiling().PointOfCell(index, false);
}
