// The pointer's hand of cards and its group bar: the subscribers that show cards and minions, the card
// drag from the hand onto the board or the bar, and the bar that shows the selected square's group.
#include <algorithm>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/town.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/ksui/game/controls/board_pointer.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/controls/spell_list_paint.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/world/magedlg.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "mirovane/mvgraphics/ui_colors.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/sui/card/card_face.h"
#include "orbhold/sui/card/ui_fonts.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/ui/dc.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// Copied back over a card's place when its button goes.
constexpr const char* kBackgroundArt = "intrface\\game\\mainboard.bm_";
// The card name's font and colour.
constexpr int kCardNameFont = 21;
constexpr int kCardNameColour = 137;

} // namespace

// The publisher's real type picks the subscriber: a tile for a minion, a button for a spell, null
// for anything else. The kind matters to minion tiles only. The list made here merely keeps track
// of the subscribers, so each must leave it through ForgetSubscriber before it dies.
BSubscriber* CBoardPointer::CreateSubscriber(CSpellTarget* publisher, int kind) {
    BSubscriber* made = nullptr;
    if (auto* minion = dynamic_cast<YDCreature*>(publisher)) {
        made = new CMinionSubscriber(minion, kind, this);
    } else if (auto* spell = dynamic_cast<CSpell*>(publisher)) {
        // Only the local hand's cards show as buttons.
        if (m_kernel.Cards().HandIndexOf(spell) >= CHand::kSize)
            return nullptr;
        const CDIB* picture = GetCardManager().GetCardImage(spell->GetArtId());
        made = new CSpellSubscriber(spell, picture, &DrawCardCost, this);
    }
    if (made)
        m_subscribers.push_back(made);
    return made;
}

// The flashing list holds the same pointers as the main one, so a tile must leave both or a dead
// tile would be used later.
void CBoardPointer::ForgetSubscriber(BSubscriber* subscriber) {
    std::erase(m_subscribers, subscriber);
    std::erase_if(m_flashing, [subscriber](CMinionSubscriber* tile) { return tile == subscriber; });
}

// Lets go of all that points from cards and tiles to this screen. The running card drag ends
// first, while its button still has its host; then the bar is reset, the flash timers are stopped
// and the subscribers are cut loose.
void CBoardPointer::ReleaseCardsAndTiles() {
    m_pressedCard = nullptr;
    if (CSpellButton* dragged = CSpellButton::GetDragged())
        dragged->OnLoseFocus();
    if (m_groupBar)
        m_groupBar->ResetState();
    // The tile's address serves as the timer's id, and this list alone tells which tiles flash, so
    // the timers must be killed before it is cleared.
    for (CMinionSubscriber* tile : m_flashing)
        m_screen.Presenter().UiKillTimer(reinterpret_cast<KernelTimerId>(tile));
    m_flashing.clear();
    // The subscribers live on with their publishers, but without this screen.
    const std::vector<BSubscriber*> made = m_subscribers;
    // The member is emptied before the loop and the loop walks the copy, so a ForgetSubscriber
    // call made while a subscriber is orphaned cannot upset the iteration.
    m_subscribers.clear();
    for (BSubscriber* subscriber : made) {
        if (auto* card = dynamic_cast<CSpellSubscriber*>(subscriber))
            card->Orphan();
        else if (auto* tile = dynamic_cast<CMinionSubscriber*>(subscriber))
            tile->Orphan();
    }
}

// Needs the board picture already redrawn, because the cards are painted into it and would
// otherwise be covered again. Empty slots of the hand are skipped.
void CBoardPointer::ShowHandAndBar() {
    CHand& hand = m_kernel.Cards().Hand();
    for (int slot = 0; slot < CHand::kSize; ++slot)
        if (CSpell* card = hand.GetAt(slot)) {
            m_handBar.AddCard(card, slot, this);
            if (CSpellButton* button = CardButtonOf(card))
                DrawCardButton(button);
        }
    if (m_groupBar) {
        m_groupBar->Refresh();
        DrawSpellList(m_groupBar.get());
    }
}

void CBoardPointer::RemoveFromHandBar(CSpell* card) {
    m_handBar.RemoveCard(card, this);
}

void CBoardPointer::RefreshWholeHand() {
    // A card new in the hand is laid out at its slot; the others redraw where they stand.
    CHand& hand = m_kernel.Cards().Hand();
    for (int slot = 0; slot < CHand::kSize; ++slot)
        if (CSpell* card = hand.GetAt(slot)) {
            if (CardButtonOf(card))
                m_handBar.RemoveCard(card, this);
            else
                m_handBar.AddCard(card, slot, this);
        }
}

// Null both when no subscriber shows the spell and when its subscriber has no button.
CSpellButton* CBoardPointer::CardButtonOf(CSpell* spell) {
    for (BSubscriber* subscriber : m_subscribers)
        if (auto* card = dynamic_cast<CSpellSubscriber*>(subscriber); card && card->GetSpell() == spell)
            return card->GetButton();
    return nullptr;
}

// Where cards overlap, the one whose subscriber was made first takes the point.
CSpellButton* CBoardPointer::CardButtonAt(CPoint windowPoint) {
    for (BSubscriber* subscriber : m_subscribers)
        if (auto* card = dynamic_cast<CSpellSubscriber*>(subscriber);
            card && card->GetButton() && card->GetButton()->GetRect().PtInRect(windowPoint))
            return card->GetButton();
    return nullptr;
}

// --- ISpellButtonHost ---

bool CBoardPointer::CanLocalAct() {
    return m_kernel.CanLocalAct();
}

CSpellTarget* CBoardPointer::SpellTargetAt(CPoint windowPoint, CSpell* spell) {
    return SpellTargetAtPoint(*this, windowPoint, spell);
}

void CBoardPointer::SetDragCursor(int cursorId) {
    // Remembered even without a window, so GetDragCursor can still tell which cursor a drag asked
    // for; OnMouseMove later sees a nonzero id and puts back 0, the arrow.
    m_cursorId = cursorId;
    if (m_screen.IsCreated())
        m_screen.SetCursorId(cursorId);
}

void CBoardPointer::ShowTooltip(const std::string& text, CPoint windowPoint) {
    // The whole text is kept here, while the tip itself shows the shortened one. An empty text is
    // the way to hide the tip.
    m_tooltip = text;
    if (text.empty() || !m_screen.IsCreated()) {
        m_tip.Hide();
        return;
    }
    // Below and right of the pointer, clear of the dragged card's cursor.
    CPoint at = windowPoint + CPoint(16, 20);
    // The tip wants screen coordinates. A pointer at (100, 50) in the window gives (116, 70)
    // before this conversion.
    m_screen.ClientToScreen(at);
    // The font is set once, on the first tip shown after it can be loaded; until then the tip
    // keeps its own.
    if (const plat::Font* font = GetUIFont(kTooltipFont); font && !m_tip.GetFont().IsCreated())
        m_tip.SetFont(*font);
    m_tip.Show(TooltipShown(text), at);
}

void CBoardPointer::ShowRefusal(const std::string& text, CPoint windowPoint) {
    ShowTooltip(text, windowPoint);
    if (!m_screen.IsCreated() || text.empty())
        return;
    // The tip stays for 3000 milliseconds, and the first tick kills the timer so that it fires
    // once. When a card or group drag is under way by then, the tip is left to that drag.
    m_screen.SetTimer(kRefusalTipTimer, 3000, [this](plat::MessageTarget*, plat::TimerId id) {
        m_screen.KillTimer(id);
        // A drag's tip that took its place stays.
        if (CSpellButton::GetDragged() == nullptr && !m_drag.IsDragging())
            ShowTooltip(std::string(), CPoint(0, 0));
    });
}

std::string TooltipShown(const std::string& text) {
    // The tip shows at most 79 characters; a cut never splits a character.
    constexpr size_t kMost = 79;
    if (text.size() <= kMost)
        return text;
    // The limit counts bytes, and bytes of the form 10xxxxxx continue a UTF-8 character. With 78
    // plain letters followed by a two-byte character, byte 79 is a continuation, so the end steps
    // back to 78 and the whole character is dropped.
    size_t end = kMost;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

void CBoardPointer::ShowSpellPopup(CSpell* spell) {
    m_screen.Dialogs().ShowSpellHelp(spell);
}

// Paints into whatever image it is given and invalidates nothing, so the caller sees to the
// window. The name goes on after the card's face, or the face would cover it.
void PaintCardButton(CDIB* image, const CSpellButton& button) {
    if (!image || image->IsEmpty())
        return;
    button.Draw(image);
    if (const plat::Font* font = GetUIFont(kCardNameFont); font && button.GetSpell()) {
        // The name's box is laid out relative to the card, so the card's position is added to it.
        const CRect name(button.GetPosition() + kCardNameRect.TopLeft(), kCardNameRect.Size());
        DrawTextBoxOnDIB(image, name.TopLeft(), button.GetSpell()->GetName(), *font,
                         GetX11Color(kCardNameColour), plat::DT_CENTER | plat::DT_WORDBREAK, name.Size());
    }
}

// The card is painted into the board picture, not the window; the invalidated rectangle brings it
// to the window with the next paint.
void CBoardPointer::DrawCardButton(CSpellButton* button) {
    CDIB* screen = m_screen.Board().Map().GetBoardDIB();
    if (!button || !screen || screen->IsEmpty())
        return;
    PaintCardButton(screen, *button);
    m_screen.Presenter().UiInvalidateRect(button->GetRect(), false);
}

void CBoardPointer::CardButtonGone(const CRect& rect) {
    CDIB* screen = m_screen.Board().Map().GetBoardDIB();
    const CDIB* background = GetArtImage(kBackgroundArt, MV::kReportLog);
    // Source and target use the same point, as the background picture has the layout of the
    // screen: each slot gets back exactly the part that lay under it.
    if (screen && background)
        BlitDIBOpaque(background, screen, rect.TopLeft(), rect.TopLeft(), rect.Size());
    m_screen.Presenter().UiInvalidateRect(rect, false);
}

// --- ISpellDropHost ---

CSpellTarget* CBoardPointer::GetWhirlpool() {
    return m_kernel.Cards().Whirlpool();
}

CSpellTarget* CBoardPointer::GetWorldTarget() {
    return m_kernel.GetWorldTarget();
}

// The pane covers part of the board, so a point on its visible area stands for the structure's own
// square, not for the square hidden behind it. Null when the pane is closed or no structure is set
// in its buttons.
CSquare* CBoardPointer::StructurePaneSquareAt(CPoint windowPoint) {
    if (!m_rightBar || !m_rightBar->IsOpen() || !m_rightBar->GetVisibleRect().PtInRect(windowPoint))
        return nullptr;
    CRecruitFactory* structure = m_novices.GetFactory();
    return structure ? structure->GetSquare() : nullptr;
}

// --- the group bar ---

namespace {
// Adriel's Glamour: while it lies on the world, the world's entry of the group bar shows a terrain.
constexpr int kGlamourCardId = 548;
constexpr int kGlamourWorldPicture = 6;
} // namespace

// Only the world's entry can change its picture: with card 548 on the world the code becomes 6,
// and any other code comes back as it went in.
int CBoardPointer::MapMoveCode(int code) {
    CSpellTarget* world = code == kPlaceWorld ? GetWorldTarget() : nullptr;
    return world && world->FindSpell(kGlamourCardId) ? kGlamourWorldPicture : code;
}

CSpellTarget* CBoardPointer::SpecialTarget(int code) {
    if (code == kPlaceWhirlpool)
        return GetWhirlpool();
    if (code == kPlaceWorld)
        return GetWorldTarget();
    return nullptr;
}

// Clears the map's selection and drops a half-done group drag before the entry's object is handed
// back, so that no square stays selected beside it. The result is null for a code that is neither
// the whirlpool nor the world.
CSpellTarget* CBoardPointer::ResetMapAndDrag(int code) {
    m_screen.Board().Map().SelectSquare(nullptr, 1);
    m_drag.Reset();
    return SpecialTarget(code);
}

// The null test matters: without it a null object would equal a missing whirlpool and be given the
// hand's active spell.
CSpell* CBoardPointer::ActiveSpellFor(CSpellTarget* object) {
    return object && object == GetWhirlpool() ? m_kernel.Cards().GetHandActiveSpell() : nullptr;
}

CMinionSubscriber* CBoardPointer::EnsureTile(YDCreature* minion, int kind) {
    return minion ? dynamic_cast<CMinionSubscriber*>(minion->EnsureSubscriber(kind)) : nullptr;
}

// An open choose-minion dialog answers alone; even when it shows no group, the bar is not asked.
CGroup* CBoardPointer::GetPaneGroup() {
    if (CChooseMinionDialog* dialog = m_screen.Dialogs().GetChooseMinionDialog())
        return dialog->GetShownGroup();
    return m_groupBar ? m_groupBar->GetShownGroup() : nullptr;
}

IPane* CBoardPointer::FindGroupBarFor(CGroup* group) {
    // A null group is turned away first, since a bar that shows no group would otherwise match it.
    return m_groupBar && group && m_groupBar->GetShownGroup() == group ? m_groupBar.get() : nullptr;
}

IPane* CBoardPointer::FindCreatureBarFor(CSpellTarget* object) {
    if (!m_groupBar || !object)
        return nullptr;
    // The match is tried in both directions, so it is enough that either object counts as the
    // other. IsObjectShown, by contrast, accepts only the very same object.
    CSpellTarget* shown = m_groupBar->GetShownObject();
    return shown && (TargetMatches(object, shown) || TargetMatches(shown, object)) ? m_groupBar.get()
                                                                                   : nullptr;
}

bool CBoardPointer::GroupBarShowsSquare(CSquare* square) {
    return m_groupBar && square && m_groupBar->GetSquare() == square;
}

// --- the mouse over cards and the bar ---

bool CBoardPointer::CardMouseDown_(CPoint pt) {
    if (CSpellButton* button = CardButtonAt(pt)) {
        m_pressedCard = button;
        button->OnLeftDown(pt);
        // The press may or may not start a drag; the mouse is captured only when it did, so that a
        // drag keeps getting moves from outside the window.
        if (CSpellButton::GetDragged() == button)
            CaptureMouse();
        return true;
    }
    if (m_groupBar && m_groupBar->GetPaneRect()->PtInRect(pt)) {
        // The spell list has the first say and the tiles the second. The press counts as taken
        // even if it hit neither, which keeps it from the board.
        if (!m_groupBar->OnListClick(pt))
            m_groupBar->OnClick(pt);
        return true;
    }
    return false;
}

bool CBoardPointer::CardMouseMove_(uint32_t flags, CPoint pt) {
    CSpellButton* dragged = CSpellButton::GetDragged();
    if (!dragged)
        return false;
    // A move without the left button: it was released where this window did not hear it.
    if (!(flags & plat::MK_LBUTTON))
        m_leftDown = false;
    // The button flag is corrected before this call, so the card learns here that the button is
    // already up and can end its drag. If it does, the capture is released below.
    dragged->OnDragMove(pt);
    if (!CSpellButton::GetDragged())
        ReleaseMouse();
    return true;
}

bool CBoardPointer::CardMouseUp_(CPoint pt) {
    CSpellButton* button = m_pressedCard;
    // Cleared before the release is handled: the drop can cast the card, and nothing that runs
    // meanwhile may find it still pressed.
    m_pressedCard = nullptr;
    if (!button)
        return false;
    // The drop may cast the card: the screen's capture ends first.
    ReleaseMouse();
    if (CSpellButton* same = CardButtonOf(button->GetSpell()); same == button)
        button->OnLeftUp(pt);
    return true;
}

void CBoardPointer::UpdateWindowNow() {
    m_screen.Presenter().UiUpdateWindow();
}

bool CBoardPointer::PopupPaneOpen() {
    return m_screen.Dialogs().GetPopupHost() != nullptr;
}

bool CBoardPointer::InBattle() {
    return m_screen.Board().Battle().IsShown();
}

void CBoardPointer::InvalidateBar(const CRect& rect) {
    m_screen.Presenter().UiInvalidateRect(rect, false);
}

void CBoardPointer::ShowMinionHelpById(int kindId) {
    m_screen.Dialogs().ShowMinionHelpById(kindId);
}

// --- the group bar as the kernel sees it ---

void CBoardPointer::AddSpellToPane(CSpellTarget* object, CSpell* spell) {
    if (CChooseMinionDialog* dialog = m_screen.Dialogs().GetChooseMinionDialog()) {
        // An open dialog takes the call whether or not it shows the object; the bar behind it is
        // then left unchanged.
        dialog->AddSpellIfShown(object, spell);
        return;
    }
    if (m_groupBar && m_groupBar->AddSpellIfShown(object, spell))
        InvalidateBar(*m_groupBar->GetPaneRect());
}

bool CBoardPointer::RemoveSpellFromPane(CSpellTarget* target, CSpell* spell) {
    if (CChooseMinionDialog* dialog = m_screen.Dialogs().GetChooseMinionDialog())
        return dialog->RemoveSpellIfShown(target, spell);
    return m_groupBar && m_groupBar->RemoveSpellIfShown(target, spell);
}

void CBoardPointer::RefreshPaneOf(CSpellTarget* object) {
    if (CChooseMinionDialog* dialog = m_screen.Dialogs().GetChooseMinionDialog())
        dialog->RefreshIfShown(object);
    else if (m_groupBar)
        m_groupBar->RefreshIfShown(object);
}

// A null player stands for the local one, and the hand of the other player gives 0. The result is
// the number of cards the selector met, and the bar is laid out again only if there were some.
int CBoardPointer::DiscardHandCards(CPlayer* player, int selector) {
    // Only the local hand is on this screen. The cards keep their slots: the bar lays them out again,
    // with the cost they have now.
    if (player && player != LocalPlayer_())
        return 0;
    const int count = m_kernel.Cards().Hand().RemoveFromBar(selector);
    if (count > 0)
        RefreshWholeHand();
    return count;
}

bool CBoardPointer::IsObjectShown(CSpellTarget* object) {
    return m_groupBar && object && object == m_groupBar->GetShownObject();
}

void CBoardPointer::GroupBarSelect(int place) {
    if (m_groupBar)
        m_groupBar->SelectPlace(place);
}

void CBoardPointer::SelectGroupOnMap(CSpellTarget* object) {
    if (auto* group = dynamic_cast<CGroup*>(object)) {
        SelectSquareOf(group);
        return;
    }
    // A spell cast on a square: the square comes to the bar, and its picture shows the pending spell now,
    // not when the turn runs.
    auto* square = dynamic_cast<CSquare*>(object);
    if (!square)
        return;
    if (m_screen.Board().Map().GetSelectedSquare() != square) {
        m_screen.Board().Map().SelectSquare(square, 0);
        return;
    }
    // Selecting the square again is avoided when it is selected already; it is repainted for the
    // new spell and the bar drops its selected entry.
    square->Repaint(0);
    if (m_groupBar)
        m_groupBar->Deselect();
}

void CBoardPointer::SelectSquareOf(CGroup* group) {
    if (group && group->GetSquare())
        m_screen.Board().Map().SelectSquare(group->GetSquare(), 1);
}

void CBoardPointer::ShowMinionInBar(YDCreature* minion) {
    if (CChooseMinionDialog* dialog = m_screen.Dialogs().GetChooseMinionDialog()) {
        dialog->SelectMinion(minion);
        return;
    }
    CGroup* group = minion ? minion->GetGroup() : nullptr;
    if (!group)
        return;
    // The square is selected first, since that is what brings its group into the bar; one already
    // selected is not selected anew.
    if (CSquare* square = group->GetSquare(); square && m_screen.Board().Map().GetSelectedSquare() != square)
        m_screen.Board().Map().SelectSquare(square, 0);
    if (!m_groupBar)
        return;
    // The refresh must come before the search: it may change the tiles, and the index is counted
    // in the list as it stands afterwards. A minion found third gives index 2; one not found
    // leaves the selection alone.
    m_groupBar->RefreshGroupIfShown(group);
    const std::vector<YDCreature*>& tiles = m_groupBar->GetTiles();
    if (const auto at = std::find(tiles.begin(), tiles.end(), minion); at != tiles.end())
        m_groupBar->Select(static_cast<int>(at - tiles.begin()));
}

void CBoardPointer::RefreshGroupPane(CGroup* group) {
    // Here the dialog stops the call only if it shows this group; otherwise the bar is refreshed
    // even while the dialog is open.
    if (CChooseMinionDialog* dialog = m_screen.Dialogs().GetChooseMinionDialog();
        dialog && dialog->RefreshGroupIfShown(group))
        return;
    if (m_groupBar)
        m_groupBar->RefreshGroupIfShown(group);
}

void CBoardPointer::RefreshSideBar() {
    if (m_groupBar)
        m_groupBar->Refresh();
}

void CBoardPointer::ShowInGroupBar(CSquare* square, int flags) {
    if (!m_groupBar)
        return;
    // Bit 0 of the flags asks for the old square to be cleared first; without it the new square is
    // simply shown over the old.
    if (flags & 1)
        m_groupBar->ClearSquare(nullptr);
    m_groupBar->ShowSquare(square);
}

void CBoardPointer::SelectInGroupBar(YDCreature* minion) {
    if (!m_groupBar)
        return;
    const std::vector<YDCreature*>& tiles = m_groupBar->GetTiles();
    const auto at = std::find(tiles.begin(), tiles.end(), minion);
    if (at != tiles.end())
        m_groupBar->Select(static_cast<int>(at - tiles.begin()));
}

// The index is checked against the tiles there are now. With three tiles left, 2 is selected
// again, while 3 or -1 drops whatever selection the bar has.
void CBoardPointer::RestoreGroupBarSelection(int index) {
    if (!m_groupBar)
        return;
    // A minion that left the group meanwhile leaves no selection to restore.
    if (index >= 0 && index < static_cast<int>(m_groupBar->GetTiles().size()))
        m_groupBar->Select(index);
    else if (m_groupBar->HasSelection())
        m_groupBar->Deselect();
}

// A double click in the bar beside every tile returns false, so OnLButtonDblClk goes on to its
// last step, cancelling a move.
bool CBoardPointer::HelpDoubleClick_(CPoint pt) {
    if (CSpellButton* card = CardButtonAt(pt)) {
        card->OnDoubleClick();
        return true;
    }
    if (m_groupBar && m_groupBar->GetPaneRect()->PtInRect(pt)) {
        if (YDCreature* minion = m_groupBar->MinionAt(pt)) {
            m_screen.Dialogs().ShowMinionHelp(minion);
            return true;
        }
    }
    return false;
}
