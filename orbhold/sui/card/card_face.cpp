#include "orbhold/sui/card/card_face.h"

#include <string>

#include "mirovane/mvgeometry2d/planetiling.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/sui/common/ui_images.h"
#include "orbhold/sui/common/ui_tables.h"
#include "orbhold/sui/const/colors.h"
#include "pombrel/ptdata/registry.h"

namespace {

constexpr int kManaRows[7] = {0, 301, 281, 321, 341, 361, 381};
constexpr int kCardNumberFont = 20;
constexpr int kTownNumberFont = 25;

int Sign_(int v) {
    return (v > 0) - (v < 0);
}

} // namespace

SArtPlacement GetCardArtPlacement(int flags) {
    const bool half = (flags & 4) != 0;
    const bool raised = (flags & 8) != 0;
    if (half)
        return {raised ? kCardArtHalfPosRaised : kCardArtHalfPos, kCardArtHalfSource};
    return {raised ? kCardArtFullPosRaised : kCardArtFullPos, kCardArtFullSource};
}

SArtPlacement GetDefaultCardArtPlacement() {
    return GetCardArtPlacement(0);
}

int ManaPipRow(int manaPosition) {
    return manaPosition >= 1 && manaPosition <= 6 ? kManaRows[manaPosition] : 0;
}

CPoint GetHandCardPos(int index) {
    static const MV2d::CPlaneTiling tiling(kHandBarOrigin, kHandBarGap, kHandCardSize);
    return tiling.PointOfCell(index, false);
}

int MaxSymbolsOnCard() {
    return QueryRegistryValue("Debug", "MaxSymCostCard");
}

int MaxSymbolsInTown() {
    return QueryRegistryValue("Debug", "MaxSymCostTown");
}

CPoint DrawCardCost(const CSpellCost& cost, CDIB* picture, CPoint position, CSize step) {
    const bool symbols = cost.GetTotal() <= MaxSymbolsOnCard();
    for (int mana = 1; mana <= 6; ++mana) {
        const int n = cost.GetCostAt(mana);
        CDIB* symbol = GetManaImage(mana);
        if (n == 0 || !symbol)
            continue;
        const CSize size = symbol->GetSize();
        if (symbols) {
            // Down the card unless the step points elsewhere.
            const CSize direction = step == CSize(0, 0) ? CSize(0, 1) : CSize(Sign_(step.cx), Sign_(step.cy));
            for (int i = 0; i < n; ++i) {
                BlitDIBTransparent(symbol, picture, position, CPoint(0, 0), size);
                position += CPoint(direction.cx * size.cx + step.cx, direction.cy * size.cy + step.cy);
            }
            continue;
        }
        if (const plat::Font* font = GetUIFont(kCardNumberFont)) {
            const CSize text = DrawTextBoxOnDIB(picture, position, std::to_string(n), *font, plat::CLR_NONE,
                                                plat::DT_RIGHT | plat::DT_SINGLELINE, size);
            position.y += text.cy;
        }
        BlitDIBTransparent(symbol, picture, position, CPoint(0, 0), size);
        position += CPoint(step.cx, size.cy + 1 + step.cy);
    }
    return position;
}

CPoint DrawTownCost(const CSpellCost& cost, CDIB* picture) {
    CDIB* pips = GetUIImage(167);
    CPoint position = kTownCostPos;
    if (!pips)
        return position;
    const bool symbols = cost.GetTotal() <= MaxSymbolsInTown();
    for (int mana = 1; mana <= 6; ++mana) {
        const int n = cost.GetCostAt(mana);
        if (n == 0)
            continue;
        const CPoint source(kManaPipColumn, ManaPipRow(mana));
        if (symbols) {
            for (int i = 0; i < n; ++i) {
                BlitDIBTransparent(pips, picture, position, source, kManaPipSize);
                position.x += kManaPipSize.cx + kTownCostGap.cx;
            }
            continue;
        }
        if (const plat::Font* font = GetUIFont(kTownNumberFont)) {
            const CSize text =
                DrawTextOnDIB(picture, position + CPoint(0, 2), std::to_string(n), *font, GetX11Color(0));
            position.x += text.cx + 1;
        }
        BlitDIBTransparent(pips, picture, position, source, kManaPipSize);
        position.x += kManaPipSize.cx + 2;
    }
    return position;
}

bool TownCostIsWide(const CSpellCost& cost) {
    const int total = cost.GetTotal();
    if (total > MaxSymbolsInTown()) {
        int kinds = 0;
        for (int mana = 1; mana <= 6; ++mana)
            kinds += cost.GetCostAt(mana) != 0;
        return kinds > 2;
    }
    return total > 4;
}
