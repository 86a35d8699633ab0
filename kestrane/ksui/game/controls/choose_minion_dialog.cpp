/*
 * Shows the minions of a square's group as two columns of tiles, with a spell list and two
 * buttons, and ends with the index of the chosen minion or -1. Tiles, spell lines and the card are
 * painted into one off-screen picture: code that changes the selection or a list calls Compose_ to
 * rebuild it, and OnPaint copies it to the window. While open, the dialog also hosts the spell's
 * own card, which TakeCard_ borrows and GiveCardBack_ returns. The card calls back into the dialog
 * to find a target, draw itself and report a cast, and a cast ends the dialog just as Confirm
 * does.
 */
#include "kestrane/ksui/game/controls/choose_minion_dialog.h"

#include <algorithm>
#include <utility>

#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/ksui/game/controls/spell_list_paint.h"
#include "kestrane/ksui/game/graphics/creature_bar.h"
#include "kestrane/ksui/game/graphics/minion_tile.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/spells/_base/spell.h"
#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "pombrel/ptinfoservice/web_links.h"

namespace {

constexpr CSize kChooseMinionTemplate{514, 468};
constexpr CSize kChooseButtonSize{110, 44};
constexpr CPoint kHelpAt{252, 361};
constexpr CPoint kCancelAt{252, 411};

} // namespace

// An id other than kChooseMinionHelp gets the cancel button's place.
CRect ChooseMinionButtonRect(int id) {
    return CRect(id == kChooseMinionHelp ? kHelpAt : kCancelAt, kChooseButtonSize);
}

// Tiles run left to right, then down, with gaps of 4 across and 2 down. Index 3 is column 1, row
// 1: one tile width plus 4 right of the pane's corner and one tile height plus 2 below it.
CRect ChooseMinionTileRect(int index) {
    const CRect pane = ChooseMinionGroupRect();
    const CSize tile = MinionTileSize();
    const CPoint at(pane.left + (index % 2) * (tile.cx + 4), pane.top + (index / 2) * (tile.cy + 2));
    return CRect(at, tile);
}

// Hit tests use the same rectangles as painting, so a layout change moves both together. A point
// in a gap between tiles, or a count of 0, gives -1.
int ChooseMinionTileAt(CPoint point, int count) {
    for (int i = 0; i < count; ++i)
        if (ChooseMinionTileRect(i).PtInRect(point))
            return i;
    return -1;
}

// SpellListRect is taken as relative to the group pane, so it is shifted by the pane's corner into
// dialog coordinates.
CRect ChooseMinionSpellListRect() {
    CRect rect = SpellListRect();
    rect.OffsetRect(ChooseMinionGroupRect().TopLeft());
    return rect;
}

CChooseMinionDialog::CChooseMinionDialog(IChooseMinionHost* host, CSquare* square, CSpell* spell,
                                         plat::Window* parent)
    : plat::Dialog(parent, kChooseMinionTemplate), m_host(host), m_square(square), m_spell(spell),
      m_paneRect(ChooseMinionGroupRect()) {
    // Without a square the minion list stays empty.
    if (m_square)
        m_minions = GroupMinionVector(m_square->GetGroup());
    ListSpells_();
}

// The window goes first, while this class's OnDestroy can still be reached. The second call covers
// a card that is still out after that, and does nothing if it was already returned.
CChooseMinionDialog::~CChooseMinionDialog() {
    DestroyWindow();
    GiveCardBack_();
}

void CChooseMinionDialog::OnDestroy() {
    // The card is back in the game window before the dialog's window is gone.
    GiveCardBack_();
    plat::Dialog::OnDestroy();
}

void CChooseMinionDialog::TakeCard_() {
    if (!m_spell || m_cardTaken)
        return;
    // Set before the cast is tried, so the saved subscriber is handed back later even when the new
    // one is no CSpellSubscriber and nothing is shown.
    m_cardTaken = true;
    if (auto* card = dynamic_cast<CSpellSubscriber*>(m_spell->RenewSubscriber(m_savedSubscriber)))
        card->ShowIn(this, 1, 0, kChooseMinionCardAt);
}

// Reached from AcceptsSpell, OnDestroy and the destructor; clearing m_cardTaken at once makes only
// the first call after a take do the work. The flag is set only when m_spell is not null, so
// m_spell needs no check here.
void CChooseMinionDialog::GiveCardBack_() {
    if (!m_cardTaken)
        return;
    m_cardTaken = false;
    // The button belongs to the card being given up, so a later mouse release must not find it.
    m_pressedCard = nullptr;
    if (BSubscriber* back = m_spell->AdoptSubscriber(m_savedSubscriber)) {
        auto* card = dynamic_cast<CSpellSubscriber*>(back);
        ISpellButtonHost* home = m_host ? m_host->GetCardHome() : nullptr;
        // Without a host or a card home the old subscriber is still adopted back, just not shown.
        if (card && home)
            card->ShowIn(home, 1, 0);
    } else {
        // The spell showed no card before: the dialog's goes with the dialog and names it no more.
        m_spell->SetSubscriber(nullptr);
    }
}

// Looked up afresh on each call instead of being stored, because the card can leave during a drag.
// It gives null unless the card is taken and this dialog is its current host.
CSpellButton* CChooseMinionDialog::GetCardButton() const {
    auto* card = m_cardTaken ? dynamic_cast<CSpellSubscriber*>(m_spell->PeekSubscriber()) : nullptr;
    return card && card->GetHost() == this ? card->GetButton() : nullptr;
}

void CChooseMinionDialog::CreateControls() {
    m_help.Create(this, ChooseMinionButtonRect(kChooseMinionHelp), kChooseMinionHelp,
                  plat::WS_CHILD | plat::WS_VISIBLE, "CHOOSEMINION_HELP");
    m_cancel.Create(this, ChooseMinionButtonRect(kChooseMinionCancel), kChooseMinionCancel,
                    plat::WS_CHILD | plat::WS_VISIBLE, "CHOOSEMINION_CANCEL");
}

bool CChooseMinionDialog::OnInitDialog() {
    m_background = std::make_unique<CDIB>();
    const std::string path = FindGameFile(6, "intrface\\game\\ChooseMinionDlg.bm_", "CantFindChooseMinion");
    // If the picture is missing or fails to load, a bitmap of the template's size stands in, so
    // the window still gets a valid size from it.
    if (path.empty() || !m_background->Load(path))
        m_background->Create(kChooseMinionTemplate, 16);
    m_help.LoadBitmaps("CHOOSEMINION_HELP", false);
    m_cancel.LoadBitmaps("CHOOSEMINION_CANCEL", false);
    MoveWindow(CRect(CPoint(0, 0), m_background->GetSize()), false);
    CenterWindow();
    // The picture must exist before the card arrives, since DrawCardButton ignores the card's
    // drawing while m_picture is null.
    Compose_();
    TakeCard_();
    return true;
}

// Starts again from a copy of the background, so old highlights and spell lines vanish without
// being erased one by one. Before OnInitDialog there is no background and the call does nothing.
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
    if (const CSpellButton* card = GetCardButton())
        PaintCardButton(m_picture.get(), *card);
    if (IsCreated())
        Invalidate(false);
}

// Accepts -1, meaning no minion, up to the last index: with three minions, -1 to 2. Other values
// are ignored, not clamped. The spells are listed before composing because Compose_ paints that
// list.
void CChooseMinionDialog::Select(int index) {
    if (index < -1 || index >= MinionCount())
        return;
    m_selected = index;
    ListSpells_();
    Compose_();
}

// With no minion selected the square itself is the shown object. The index is used unchecked, so
// code that sets m_selected or replaces m_minions must keep the two in step.
CSpellTarget* CChooseMinionDialog::GetShownObject() const {
    if (m_selected >= 0)
        return m_minions[static_cast<size_t>(m_selected)];
    return m_square;
}

CGroup* CChooseMinionDialog::GetShownGroup() const {
    return m_square ? m_square->GetGroup() : nullptr;
}

// True means the object is the one shown, even if AddSpell returned a negative index; the list's
// selection then stays as it was.
bool CChooseMinionDialog::AddSpellIfShown(CSpellTarget* object, CSpell* spell) {
    if (!object || object != GetShownObject())
        return false;
    const int index = m_spellList.AddSpell(spell);
    if (index >= 0)
        m_spellList.SetCurSel(index);
    Compose_();
    return true;
}

// Unlike AddSpellIfShown, this also returns false when the target matches but the spell was not in
// the list, and then nothing is repainted.
bool CChooseMinionDialog::RemoveSpellIfShown(CSpellTarget* target, CSpell* spell) {
    if (!TargetMatches(target, GetShownObject()) || m_spellList.RemoveSpell(spell) < 0)
        return false;
    Compose_();
    return true;
}

bool CChooseMinionDialog::RefreshIfShown(CSpellTarget* object) {
    if (!object || object != GetShownObject())
        return false;
    ListSpells_();
    Compose_();
    return true;
}

bool CChooseMinionDialog::RefreshGroupIfShown(CGroup* group) {
    if (!group || group != GetShownGroup())
        return false;
    // Minions may have joined or left: the selection follows its minion.
    YDCreature* selected = m_selected >= 0 ? m_minions[static_cast<size_t>(m_selected)] : nullptr;
    m_minions = GroupMinionVector(group);
    const auto at = std::find(m_minions.begin(), m_minions.end(), selected);
    m_selected = selected && at != m_minions.end() ? static_cast<int>(at - m_minions.begin()) : -1;
    ListSpells_();
    Compose_();
    return true;
}

bool CChooseMinionDialog::SelectMinion(YDCreature* minion) {
    const auto at = std::find(m_minions.begin(), m_minions.end(), minion);
    if (!minion || at == m_minions.end())
        return false;
    Select(static_cast<int>(at - m_minions.begin()));
    return true;
}

void CChooseMinionDialog::ListSpells_() {
    m_spellList.Fill(GetShownObject());
}

void CChooseMinionDialog::OnPaint(plat::DC& dc) {
    if (m_picture)
        DrawDIB(m_picture.get(), dc, CPoint(0, 0));
}

// The card is tested first, then the tiles, then the spell lines; only a click that hits none of
// them goes to the base class.
void CChooseMinionDialog::OnLButtonDown(uint32_t flags, CPoint pt) {
    m_leftDown = true;
    if (m_host)
        m_host->CloseModelessPopups();
    if (CSpellButton* card = GetCardButton(); card && card->GetRect().PtInRect(pt)) {
        m_pressedCard = card;
        // Forgets the target of an earlier drag, so AcceptsSpell cannot pick it for this one.
        m_cardOver = nullptr;
        card->OnLeftDown(pt);
        // Capture is taken only if the press really began a drag, so that moves outside the window
        // still arrive here.
        if (CSpellButton::GetDragged() == card && IsCreated())
            SetCapture();
        return;
    }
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

void CChooseMinionDialog::OnRButtonDown(uint32_t flags, CPoint pt) {
    // On a tile: the minion's step sound, as on the group bar's tiles.
    const int index = ChooseMinionTileAt(pt, MinionCount());
    if (index >= 0 && m_minions[static_cast<size_t>(index)]) {
        m_minions[static_cast<size_t>(index)]->PlayAttackSound(TileFacing(flags));
        return;
    }
    plat::Dialog::OnRButtonDown(flags, pt);
}

void CChooseMinionDialog::OnLButtonDblClk(uint32_t flags, CPoint pt) {
    // The card's own double click: its spell's popup, as in the hand.
    if (CSpellButton* card = GetCardButton(); card && card->GetRect().PtInRect(pt)) {
        card->OnDoubleClick();
        return;
    }
    const int line = m_spellList.LineAt(pt);
    if (line < 0) {
        plat::Dialog::OnLButtonDblClk(flags, pt);
        return;
    }
    m_spellList.SetCurSel(line);
    Compose_();
    // Without a host the double click still selects the line but opens nothing.
    if (CSpell* spell = m_spellList.GetSelectedSpell(); spell && m_host)
        m_host->ShowSpellPopup(spell);
}

void CChooseMinionDialog::OnMouseMove(uint32_t flags, CPoint pt) {
    CSpellButton* card = GetCardButton();
    if (!card || CSpellButton::GetDragged() != card) {
        plat::Dialog::OnMouseMove(flags, pt);
        return;
    }
    // A move without the left button: it was released where this window did not hear it.
    if (!(flags & plat::MK_LBUTTON))
        m_leftDown = false;
    card->OnDragMove(pt);
    // The move may have ended the drag. Only the pointer is compared, so this holds even if the
    // button is gone by now.
    if (CSpellButton::GetDragged() != card)
        plat::Window::ReleaseCapture();
}

void CChooseMinionDialog::OnLButtonUp(uint32_t flags, CPoint pt) {
    m_leftDown = false;
    // Cleared before anything else, so one press is answered by one release. The comparison with
    // GetCardButton then drops a press whose card was given back in the meantime.
    CSpellButton* card = std::exchange(m_pressedCard, nullptr);
    if (!card || card != GetCardButton()) {
        plat::Dialog::OnLButtonUp(flags, pt);
        return;
    }
    plat::Window::ReleaseCapture();
    // A drop that casts ends the dialog and takes the button away.
    card->OnLeftUp(pt);
}

bool CChooseMinionDialog::CanLocalAct() {
    ISpellButtonHost* home = m_host ? m_host->GetCardHome() : nullptr;
    return home && home->CanLocalAct();
}

// Also remembers the living minion under the card in m_cardOver, which AcceptsSpell reads. A gap
// or a dead minion clears it and gives null.
CSpellTarget* CChooseMinionDialog::SpellTargetAt(CPoint windowPoint, CSpell*) {
    const int index = ChooseMinionTileAt(windowPoint, MinionCount());
    YDCreature* minion = index >= 0 ? m_minions[static_cast<size_t>(index)] : nullptr;
    m_cardOver = minion && minion->IsAlive() ? minion : nullptr;
    return m_cardOver;
}

void CChooseMinionDialog::SetDragCursor(int cursorId) {
    if (IsCreated())
        SetCursorId(cursorId);
}

void CChooseMinionDialog::ShowSpellPopup(CSpell* spell) {
    if (m_host)
        m_host->ShowSpellPopup(spell);
}

// With tile 0 selected and the card dropped on tile 2, the dialog ends with 2. If m_cardOver is
// null or no longer in the list, the earlier selection stands. The card goes back before
// EndDialog, so it is home when the dialog's result is delivered.
bool CChooseMinionDialog::AcceptsSpell(CSpell*) {
    m_cardCast = true;
    // The answer is the minion that took the card, whichever tile was selected before.
    const auto taker = std::find(m_minions.begin(), m_minions.end(), m_cardOver);
    if (m_cardOver && taker != m_minions.end())
        m_selected = static_cast<int>(taker - m_minions.begin());
    GiveCardBack_();
    EndDialog(m_selected);
    return false;
}

// Paints over the existing picture and invalidates only the button's rectangle, which spares a
// full Compose_ when just the card changes.
void CChooseMinionDialog::DrawCardButton(CSpellButton* button) {
    if (!button || !m_picture)
        return;
    PaintCardButton(m_picture.get(), *button);
    const CRect rect = button->GetRect();
    if (IsCreated())
        InvalidateRect(&rect, false);
}

void CChooseMinionDialog::CardButtonGone(const CRect& rect) {
    // The picture has the background's coordinates, so the same corner serves as source and
    // destination.
    if (m_picture && m_background)
        BlitDIBOpaque(m_background.get(), m_picture.get(), rect.TopLeft(), rect.TopLeft(), rect.Size());
    if (IsCreated())
        InvalidateRect(&rect, false);
}

void CChooseMinionDialog::UpdateWindowNow() {
    if (IsCreated())
        UpdateWindow();
}

// Ends with -1 if no tile is selected, the same result as Cancel.
void CChooseMinionDialog::Confirm() {
    EndDialog(m_selected);
}

void CChooseMinionDialog::Cancel() {
    EndDialog(-1);
}

// The high word holds the notification and the low word the control's id; what is not a click on
// one of the two buttons goes to the base class.
bool CChooseMinionDialog::OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) {
    if (plat::HIWORD(wParam) == plat::BN_CLICKED) {
        switch (plat::LOWORD(wParam)) {
        case kChooseMinionCancel:
            Cancel();
            return true;
        case kChooseMinionHelp:
            // Without a browser the player is told where the page is, as the other help buttons do.
            PT::OpenWebLinkOrTell(
                "HelpTargetRecruit", 2,
                "Unable to launch your web browser. Please check your browser's configuration.");
            return true;
        default:
            break;
        }
    }
    return plat::Dialog::OnCommand(wParam, lParam);
}
