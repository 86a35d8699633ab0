// The pointer's minion tiles and the spell list under them: tile labels and the spell lines written
// onto the group bar's picture, and the flash of a tile that takes a blow.
#include "kestrane/entities/minion.h"
#include "kestrane/ksui/game/controls/board_pointer.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/controls/spell_list_paint.h"
#include "kestrane/ksui/game/graphics/spell_list_text.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "mirovane/mvgraphics/ui_colors.h"
#include "orbhold/sui/card/card_dialog.h"
#include "orbhold/sui/card/ui_fonts.h"
#include "platform/ui/dc.h"

namespace {

constexpr int kTileLabelFont = 21;
constexpr int kTileLabelColour = 0;
constexpr int kSpellListFont = 20;
constexpr uint32_t kFlashPeriodMs = 200;
// A flash shows the blow's bits with the tile's plain look (bit 0) and without the hidden mark (bit 32).
constexpr int kFlashVariantBits = 0x21;
constexpr int kAfterFlashVariant = 33;

// A line on its own band: the text in its colour over the background, the focus frame around it.
void DrawSelectedLine(CDIB* image, const CRect& row, const std::string& text, const plat::Font& font,
                      COLORREF colour, COLORREF background) {
    CDIB band;
    {
        MVUI::CTextDC tdc(colour, background);
        tdc.SelectFont(font);
        tdc.SetSize(row.Size());
        if (!tdc.SetBitmap(&band))
            return;
        tdc.DrawText(text, CRect(CPoint(2, 0), row.Size()),
                     plat::DT_LEFT | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
        tdc.Dc()->DrawFocusRect(CRect(CPoint(0, 0), row.Size()));
    }
    BlitDIBOpaque(&band, image, row.TopLeft(), CPoint(0, 0), row.Size());
}

} // namespace

const plat::Font* TileLabelFont(const std::string& text, CSize box) {
    std::vector<const plat::Font*> fonts = {GetUIFont(kTileLabelFont)};
    for (const plat::Font* smaller : GetFitFontList())
        fonts.push_back(smaller);
    plat::ImageDC dc(CSize(1, 1));
    return ChooseFittingFont(dc, text, box, fonts, 1);
}

void CBoardPointer::DrawTileLabel(CDIB* image, const CRect& rect, const std::string& text) {
    if (!image || text.empty())
        return;
    // Right-aligned in its narrow box, a long name lost its start: it is drawn smaller to fit, and a name
    // that fits no font keeps its start, cut on the right.
    const plat::Font* font = TileLabelFont(text, rect.Size());
    const uint32_t align = font ? plat::DT_RIGHT : plat::DT_LEFT;
    if (!font)
        for (const plat::Font* smaller : GetFitFontList())
            font = smaller ? smaller : font;
    if (!font)
        return;
    DrawTextBoxOnDIB(image, rect.TopLeft(), text, *font, GetX11Color(kTileLabelColour),
                     align | plat::DT_SINGLELINE | plat::DT_NOPREFIX, rect.Size());
}

void CBoardPointer::DrawSpellList(CGroupBar* bar) {
    CDIB* image = bar ? bar->GetImage() : nullptr;
    if (!image || !GetUIFont(kSpellListFont))
        return;
    const CSpellListBox& list = bar->GetSpellList();
    bar->RestoreArt(list.GetRect());
    PaintSpellLines(image, list);
    InvalidateBar(bar->GetSpellListRect());
}

void PaintSpellLines(CDIB* image, const CSpellListBox& list) {
    const plat::Font* font = GetUIFont(kSpellListFont);
    if (!image || !font)
        return;
    const CRect area = list.GetRect();
    for (int row = 0; row < list.VisibleLines(); ++row) {
        const int index = list.GetTopIndex() + row;
        if (index >= list.GetCount())
            break;
        const SSpellLine& line = list.Lines()[static_cast<size_t>(index)];
        const CRect band(CPoint(area.left, area.top + row * CSpellListBox::kLineHeight),
                         CSize(area.Width(), CSpellListBox::kLineHeight));
        if (index == list.GetCurSel()) {
            DrawSelectedLine(image, band, line.text, *font, line.colour, DefaultSpellLineColour());
        } else {
            DrawTextBoxOnDIB(image, band.TopLeft() + CPoint(2, 0), line.text, *font, line.colour,
                             plat::DT_LEFT | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX,
                             CSize(band.Width() - 2, band.Height()));
        }
    }
}

void CBoardPointer::RefreshMinionTile(YDCreature* minion, int flags, int count) {
    // Only a tile that the group bar shows repaints or flashes.
    if (!minion || !m_groupBar || !FindGroupBarFor(minion->GetGroup()))
        return;
    auto* tile = dynamic_cast<CMinionSubscriber*>(minion->PeekSubscriber());
    if (!tile || tile->GetHost() != m_groupBar.get())
        return;
    const auto timer = reinterpret_cast<plat::TimerId>(tile);
    if (count == -1) {
        m_screen.Presenter().UiKillTimer(timer);
    } else if (count != 0 && m_screen.IsCreated()) {
        m_screen.SetTimer(timer, kFlashPeriodMs,
                          [this](plat::MessageTarget*, plat::TimerId id) { EndTileFlash_(id); });
        m_flashing.push_back(tile);
    }
    tile->Update(static_cast<unsigned>(flags), count, CPoint(-1, -1));
}

void CBoardPointer::FlashMinionTile(YDCreature* minion, int flashBits) {
    RefreshMinionTile(minion, 1, flashBits | kFlashVariantBits);
}

void CBoardPointer::EndTileFlash_(plat::TimerId id) {
    m_screen.KillTimer(id);
    // The timer names its tile; a tile that went meanwhile took its timer with it.
    for (CMinionSubscriber* tile : m_flashing)
        if (reinterpret_cast<plat::TimerId>(tile) == id) {
            std::erase(m_flashing, tile);
            tile->Update(1, kAfterFlashVariant, CPoint(-1, -1));
            return;
        }
}
