#include "kestrane/ksui/game/controls/choose_minion_dialog.h"

#include <algorithm>
#include <utility>

#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/ksui/game/controls/spell_list_paint.h"
#include "kestrane/ksui/game/graphics/minion_tile.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/spells/_base/spell.h"
#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "pombrel/ptinfoservice/web_links.h"

namespace {

constexpr CSize kChooseMinionTemplate{514, 468};
constexpr CSize kChooseButtonSize{110, 44};
constexpr CPoint kHelpAt{252, 361};
constexpr CPoint kCancelAt{252, 411};

} // namespace

CRect ChooseMinionTileRect(int index) {
    const CRect pane = ChooseMinionGroupRect();
    const CSize tile = MinionTileSize();
    const CPoint at(pane.left + (index % 2) * (tile.cx + 4), pane.top + (index / 2) * (tile.cy + 2));
    return CRect(at, tile);
}

int ChooseMinionTileAt(CPoint point, int count) {
    for (int i = 0; i < count; ++i)
        if (ChooseMinionTileRect(i).PtInRect(point))
            return i;
    return -1;
}

CRect ChooseMinionSpellListRect() {
    CRect rect = SpellListRect();
    rect.OffsetRect(ChooseMinionGroupRect().TopLeft());
    return rect;
}

CChooseMinionDialog::CChooseMinionDialog(IChooseMinionHost* host, CSquare* square, CSpell* spell,
                                         plat::Window* parent)
    : plat::Dialog(parent, kChooseMinionTemplate), m_host(host), m_square(square), m_spell(spell) {
    if (m_square)
        m_minions = GroupMinionVector(m_square->GetGroup());
    ListSpells_();
}

CChooseMinionDialog::~CChooseMinionDialog() {
    DestroyWindow();
}

void CChooseMinionDialog::CreateControls() {
    m_help.Create(this, CRect(kHelpAt, kChooseButtonSize), kChooseMinionHelp,
                  plat::WS_CHILD | plat::WS_VISIBLE, "CHOOSEMINION_HELP");
    m_cancel.Create(this, CRect(kCancelAt, kChooseButtonSize), kChooseMinionCancel,
                    plat::WS_CHILD | plat::WS_VISIBLE, "CHOOSEMINION_CANCEL");
}

bool CChooseMinionDialog::OnInitDialog() {
    m_background = std::make_unique<CDIB>();
    const std::string path = FindGameFile(6, "intrface\\game\\ChooseMinionDlg.bm_", "CantFindChooseMinion");
    if (path.empty() || !m_background->Load(path))
        m_background->Create(kChooseMinionTemplate, 16);
    m_help.LoadBitmaps("CHOOSEMINION_HELP", false);
    m_cancel.LoadBitmaps("CHOOSEMINION_CANCEL", false);
    MoveWindow(CRect(CPoint(0, 0), m_background->GetSize()), false);
    CenterWindow();
    Compose_();
    return true;
}

void CChooseMinionDialog::Compose_() {
    if (!m_background)
        return;
    m_picture = std::make_unique<CDIB>();
    m_picture->CopyFrom(m_background.get(), CSize(0, 0), 16);
    CDIB tile;
    tile.Create(MinionTileSize(), 16);
    for (int i = 0; i < MinionCount(); ++i) {
        YDCreature* minion = m_minions[static_cast<size_t>(i)];
        // The group bar's tiles: the caster sees what its own bar would show.
        PaintMinionTile(minion, &tile, i == m_selected, false, 1,
                        m_spell ? m_spell->GetController() : nullptr);
        tile.Blit(m_picture.get(), ChooseMinionTileRect(i).TopLeft(), CPoint(0, 0), CSize(0, 0), 0x04000000);
    }
    PaintSpellLines(m_picture.get(), m_spellList);
    if (IsCreated())
        Invalidate(false);
}

void CChooseMinionDialog::Select(int index) {
    if (index < -1 || index >= MinionCount())
        return;
    m_selected = index;
    ListSpells_();
    Compose_();
}

CSpellTarget* CChooseMinionDialog::GetShownObject() const {
    if (m_selected >= 0)
        return m_minions[static_cast<size_t>(m_selected)];
    return m_square;
}

void CChooseMinionDialog::ListSpells_() {
    m_spellList.Fill(GetShownObject());
}

void CChooseMinionDialog::OnPaint(plat::DC& dc) {
    if (m_picture)
        DrawDIB(m_picture.get(), dc, CPoint(0, 0));
}

void CChooseMinionDialog::OnLButtonDown(uint32_t flags, CPoint pt) {
    if (m_host)
        m_host->CloseModelessPopups();
    const int index = ChooseMinionTileAt(pt, MinionCount());
    if (index >= 0) {
        Select(index);
    } else if (const int line = m_spellList.LineAt(pt); line >= 0) {
        m_spellList.SetCurSel(line);
        Compose_();
    } else {
        plat::Dialog::OnLButtonDown(flags, pt);
    }
}

void CChooseMinionDialog::OnLButtonDblClk(uint32_t flags, CPoint pt) {
    const int line = m_spellList.LineAt(pt);
    if (line < 0) {
        plat::Dialog::OnLButtonDblClk(flags, pt);
        return;
    }
    m_spellList.SetCurSel(line);
    Compose_();
    if (CSpell* spell = m_spellList.GetSelectedSpell(); spell && m_host)
        m_host->ShowSpellPopup(spell);
}

void CChooseMinionDialog::Confirm() {
    EndDialog(m_selected);
}

void CChooseMinionDialog::Cancel() {
    EndDialog(-1);
}

bool CChooseMinionDialog::OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) {
    if (plat::HIWORD(wParam) == plat::BN_CLICKED) {
        switch (plat::LOWORD(wParam)) {
        case kChooseMinionCancel:
            Cancel();
            return true;
        case kChooseMinionHelp:
            // A failing browser is not reported here.
            PT::OpenWebLink("HelpTargetRecruit", false, 2);
            return true;
        default:
            break;
        }
    }
    return plat::Dialog::OnCommand(wParam, lParam);
}
