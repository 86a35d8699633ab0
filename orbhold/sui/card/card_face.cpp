#include "orbhold/sui/card/card_face.h"

#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "mirovane/mvgraphics/ui_colors.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/scard/card_messages.h"
#include "orbhold/selements/art_credits.h"
#include "orbhold/selements/rarity.h"
#include "orbhold/sui/card/ui_fonts.h"
#include "orbhold/sui/common/art_paths.h"
#include "orbhold/sui/const/card_layout.h"
#include "platform/ui/dc.h"
#include "platform/ui/window.h"
#include "pombrel/pbui/font_manager.h"

namespace {

constexpr int kBillboardImage = 167;

// The interface font of a number (the default font when it has none).
const plat::Font& FontOr(int number) {
    GetUIFont(number); // the table registered
    return PBUI::GetFontOrDefault(static_cast<size_t>(number));
}

} // namespace

CPoint DrawCardCost(const CSpellCost& cost, CDIB* picture, CPoint position, CSize step) {
    const bool symbols = cost.GetTotal() <= static_cast<int>(GetMaxSymCostCard());
    for (int m = 1; m <= 6; ++m) {
        const int n = cost.GetCostAt(m);
        CDIB* symbol = GetManaImage(m);
        if (n == 0 || !symbol)
            continue;
        if (symbols) {
            position = BlitDIBRepeat(symbol, picture, position, step, step,
                                     CRect(CPoint(0, 0), symbol->GetSize()), n, &BlitDIBTransparentRect);
            continue;
        }
        const CSize box = symbol->GetSize();
        const CSize text = DrawTextBoxOnDIB(picture, position, std::to_string(n), FontOr(20), plat::CLR_NONE,
                                            plat::DT_RIGHT | plat::DT_SINGLELINE, box);
        position.y += text.cy;
        BlitDIBTransparent(symbol, picture, position, CPoint(0, 0), CSize(0, 0));
        position.y += box.cy + 1 + step.cy;
        position.x += step.cx;
    }
    return position;
}

CPoint DrawTownCost(const CSpellCost& cost, CDIB* picture) {
    CPoint position = kTownCostPos;
    const CDIB* board = GetUIImage(kBillboardImage);
    if (!board)
        return position;
    const bool symbols = cost.GetTotal() <= static_cast<int>(GetMaxSymCostTown());
    for (int m = 1; m <= 6; ++m) {
        const int n = cost.GetCostAt(m);
        if (n == 0)
            continue;
        const CPoint cell(kManaPipColumn, ManaPipRow(m));
        if (symbols) {
            for (int k = 0; k < n; ++k) {
                BlitDIBTransparent(board, picture, position, cell, kManaPipSize);
                position.x += kManaPipSize.cx + kTownCostGap.cx;
            }
            continue;
        }
        const CSize text = DrawTextOnDIB(picture, CPoint(position.x, position.y + 2), std::to_string(n),
                                         FontOr(25), GetX11Color(kX11Black));
        position.x += text.cx + 1;
        BlitDIBTransparent(board, picture, position, cell, kManaPipSize);
        position.x += kManaPipSize.cx + 2;
    }
    return position;
}

void DrawCreditRule(int cardId, CDIB* picture) {
    if (!picture || !FindCardArtCredit(cardId))
        return;
    BlitDIBOpaque(picture, picture, kCreditRulePos, kCreditRuleSource.TopLeft(), kCreditRuleSource.Size());
}

void DrawCreditLine(const CCardData* record, plat::DC& dc) {
    if (!record)
        return;
    const SCardArtCredit* credit = FindCardArtCredit(record->defn.id);
    if (!credit)
        return;
    const auto [text, back] = GetCardSetColours(GetCardSetIndex(static_cast<EnumSpellId>(record->defn.id)));
    dc.SetTextColor(text);
    dc.SetBkColor(back);
    dc.SetBkMode(plat::OPAQUE);
    dc.SelectFont(FontOr(13));
    CRect r = kCreditLineRect;
    dc.DrawText(" ILLUSTRATION BY " + credit->nameInCapitals + " ", r,
                plat::DT_CENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
}

void DrawRarityLine(const CCardData* record, plat::DC& dc) {
    if (!record)
        return;
    const std::string& name = GetRarityName(record->cost.GetRarity());
    if (name.empty())
        return;
    dc.SetBkMode(plat::TRANSPARENT);
    dc.SetTextColor(GetX11Color(kX11White));
    dc.SelectFont(FontOr(19));
    CRect r = kRarityRect;
    dc.DrawText(name, r, plat::DT_LEFT | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
}

void SetWindowTextFrom(plat::Window* window, const std::string& text) {
    if (window)
        window->SetWindowText(text);
}

CCardData& GetCardRecord(int cardId) {
    return GetCardManager().GetCardDataOrEmpty(cardId);
}

CCardData& GetEquivalentCardRecord(int cardId) {
    const int equivalent = GetCardRecord(cardId).defn.GetEquivalentId();
    return GetCardManager().GetCardDataOrEmpty(equivalent);
}
