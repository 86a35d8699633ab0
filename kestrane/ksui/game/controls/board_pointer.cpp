/*
 * Turns mouse and key events into selections, group moves, casts and help. A left press goes first
 * to the hand's cards and the group bar, then to the novice buttons, and what neither takes
 * reaches the board's drag. The drag gets this object as its host and through it has the capture,
 * the square under a pixel and the move order. Two answers of the kernel gate the work:
 * CanChangeOrders for starting a drag and for drops, CanLocalAct for plain clicks and for moving
 * the drag.
 */
#include "kestrane/ksui/game/controls/board_pointer.h"

#include <exception>
#include <iterator>
#include <utility>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/graphics/animated_sprite.h"
#include "kestrane/ksui/game/graphics/minion_subscriber.h"
#include "kestrane/ksui/game/graphics/minion_tile.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/world/board_neighbor.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/move_words.h"
#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/logstream.h"

// The group bar gets this object as its host before the pointer is fully built: members declared
// after it, such as the subscriber list, do not exist yet, so the bar's constructor must not call
// back into them.
CBoardPointer::CBoardPointer(CGameScreen& screen, CMageDlg& kernel)
    : m_screen(screen), m_kernel(kernel),
      m_groupBar(std::make_unique<CGroupBar>(this, &screen.Board(), GroupPaneRect(), 0)) {}

// Null when the local index is neither 0 nor 1, so callers must cope with having no local player.
CPlayer* CBoardPointer::LocalPlayer_() {
    const int local = m_kernel.GetLocalPlayerIndex();
    return local == 0 || local == 1 ? m_kernel.GetPlayer(local) : nullptr;
}

// --- IBoardDragHost ---

void CBoardPointer::CaptureMouse() {
    // The flag is kept apart from the window's real capture, so HasMouseCapture answers the same
    // on a screen whose window is not created.
    m_captured = true;
    if (m_screen.IsCreated())
        m_screen.SetCapture();
}

void CBoardPointer::ReleaseMouse() {
    m_captured = false;
    // The capture is given up only if this screen holds it; one taken by another window meanwhile
    // is left alone.
    if (m_screen.IsCreated() && plat::Window::GetCapture() == &m_screen)
        m_screen.ReleaseCapture();
}

bool CBoardPointer::HasMouseCapture() {
    return m_captured;
}

// Null without a board and for a point outside the board's view; the press and release handlers
// pass that null on to the drag.
CSquare* CBoardPointer::SquareAtPixel(CPoint windowPoint) {
    if (!m_kernel.GetBoard() || !BoardViewRect().PtInRect(windowPoint))
        return nullptr;
    // The board is drawn by the squares' own cells, which are the local player's view on either colour.
    return m_kernel.GetSquareAt(WindowToSquare(windowPoint), true);
}

CStrategicMap* CBoardPointer::GetStrategicMap() {
    return &m_screen.Board().Map();
}

CDIB* CBoardPointer::GroupFrameImage(CGroup* group) {
    CAnimatedSprite* sprite = m_screen.Board().Sprites().Find(group);
    return sprite ? sprite->GetFrameImage() : nullptr;
}

void CBoardPointer::OrderGroupMove(CGroup* group, CSquare* target) {
    CPlayer* player = group ? group->GetController() : nullptr;
    if (!player)
        return;
    CSquare* from = group->GetSquare();
    // Through the movement services, as every other move order: they journal it for the replay.
    if (!target || target == from) {
        // Dropping a group on its own square, or on none, takes its order back; the arrow is then
        // shown with no target.
        ReturnGroupMove(group);
        m_screen.Board().ShowPlannedArrow(from, nullptr);
        return;
    }
    const CPoint to = target->GetPos();
    // A move the group may not make is never ordered (nor sent): it would only bounce when the turn is
    // carried out.
    if (FacingTowards(from, target) < 0 || !CanGroupMove(group, from, target)) {
        // An order given earlier stays as it was, since neither the group nor its arrow has been
        // touched at this point.
        Log(kLogTrace) << "CMD: move order refused to <" << to.x << ", " << to.y << ">" << std::endl;
        return;
    }
    MoveGroupTo(group, target);
    Log(kLogTrace) << "CMD: move order to <" << to.x << ", " << to.y << ">" << std::endl;
    m_screen.Board().ShowPlannedArrow(from, target);
    // A square that will hurt the group is said in the message log as well as in the drag's tip.
    if (const std::string harm = MoveHazard(group, target); !harm.empty())
        m_screen.Presenter().TellPlayer("Warning: you ordered " + GroupSubjectText(group, false) + " onto " +
                                        SquareNounText(target) + ". " + harm + ".");
}

// --- mouse ---

void CBoardPointer::OnLButtonDown(CPoint pt) {
    // Set before any early return, so that IsLeftButtonDown is right for a card or button that
    // takes the press.
    m_leftDown = true;
    // A click anywhere but the spell list gives the keys back to the window.
    if (m_groupBar && !m_groupBar->GetSpellListRect().PtInRect(pt))
        m_groupBar->DropListFocus();
    if (CardMouseDown_(pt) || NoviceMouseDown_(pt))
        return;
    // This gate comes after the cards and the bar, which therefore still answer clicks while
    // orders are closed.
    if (!m_kernel.CanChangeOrders())
        return;
    m_screen.Dialogs().Popups().CloseAllPopups();
    if (m_rightBar && m_rightBar->IsOpen()) {
        // A click beside the open pane closes it and starts nothing.
        if (!m_rightBar->GetPaneRect()->PtInRect(pt))
            CloseRightBar();
        // An open pane ends the press here whether it fell inside or beside it, so no board drag
        // starts while the pane is open.
        return;
    }
    CSquare* square = SquareAtPixel(pt);
    m_screen.Board().Map().OnClick(pt, square);
    m_drag.BeginDrag(this, pt, square);
}

void CBoardPointer::OnLButtonUp(CPoint pt) {
    // Cleared first: a card dropped by this release already sees the button as up.
    m_leftDown = false;
    if (CardMouseUp_(pt) || NoviceMouseUp_(pt))
        return;
    // An exception while dropping or opening the pane would leave the drag armed and the mouse
    // captured; the handler logs it and undoes both.
    try {
        CSquare* square = SquareAtPixel(pt);
        // With CanLocalAct true and CanChangeOrders false only kDropAllowClick is set: the release
        // may open a structure but may not order a move.
        const int flags = (m_kernel.CanLocalAct() ? kDropAllowClick : 0) |
                          (m_kernel.CanChangeOrders() ? kDropAllowDrop : 0);
        if (m_drag.EndDrag(this, square, flags) == kDropClick && square && square->HasStructure()) {
            m_structureClicked = square;
            ++m_structurePanes;
            OpenRightBar(square);
        }
    } catch (const std::exception& e) {
        Log(kLogSystem) << "CMD::OLBU_(): std::exception: " << e.what() << std::endl;
        Log(kLogSystem) << "CMD::OLBU_(" << pt.x << "," << pt.y << ") " << m_drag << std::endl;
        m_drag.Reset();
        ReleaseMouse();
    }
}

void CBoardPointer::OnLButtonDblClk(CPoint pt) {
    if (NoviceDoubleClick_(pt))
        return;
    if (m_groupBar && m_groupBar->SpellLineAt(pt) >= 0) {
        m_groupBar->OnSpellDoubleClick();
        return;
    }
    if (HelpDoubleClick_(pt))
        return;
    if (m_kernel.CanLocalAct())
        CancelMoveAt(this, SquareAtPixel(pt), LocalPlayer_());
}

// A number outside 0 to 6 gives an empty string rather than null, so the result can be made into a
// std::string; 4 gives "Movement".
const char* PhaseLampName(int lamp) {
    static const char* const kNames[] = {"The turn's check", "The turn begins", "Orders",  "Spells",
                                         "Movement",         "Battles",         "Clean-up"};
    return lamp >= 0 && lamp < static_cast<int>(std::size(kNames)) ? kNames[lamp] : "";
}

void CBoardPointer::LampTip_(CPoint pt) {
    int lamp = -1;
    for (int i = 0; i < 7 && lamp < 0; ++i)
        if (m_screen.Board().Map().GetPhaseLamps().LampRect(i).PtInRect(pt))
            lamp = i;
    // Only a change of lamp touches the tip. Moving where there is no lamp keeps -1 equal to -1,
    // so a tip set by something else is not wiped by each move; leaving lamp 3 gives -1 against 3
    // and hides its name.
    if (lamp == m_lampTip)
        return;
    m_lampTip = lamp;
    ShowTooltip(lamp < 0 ? std::string() : PhaseLampName(lamp), pt);
}

void CBoardPointer::OnMouseMove(uint32_t flags, CPoint pt) {
    if (CardMouseMove_(flags, pt))
        return;
    if (!(flags & plat::MK_LBUTTON))
        LampTip_(pt);
    // A press keeps its cursor while the button is held; then the arrow comes back.
    if (m_cursorId != 0 && !(flags & plat::MK_LBUTTON))
        SetDragCursor(0);
    if ((flags & plat::MK_LBUTTON) && m_kernel.CanLocalAct())
        m_drag.OnMouseMove(this, pt, LocalPlayer_());
}

bool CBoardPointer::OnMButtonDown(CPoint pt) {
    // On a tile of the group bar: the next look of hidden minions.
    if (m_groupBar && m_groupBar->GetPaneRect()->PtInRect(pt))
        if (YDCreature* minion = m_groupBar->MinionAt(pt))
            if (auto* tile = dynamic_cast<CMinionSubscriber*>(minion->PeekSubscriber())) {
                tile->OnMiddleClick();
                return true;
            }
    return false;
}

void CBoardPointer::OnRButtonDown(uint32_t flags, CPoint pt) {
    // On a tile of the group bar or the battle pane: the minion's step sound, whatever the phase.
    if (m_groupBar && m_groupBar->GetPaneRect()->PtInRect(pt))
        if (YDCreature* minion = m_groupBar->MinionAt(pt))
            if (auto* tile = dynamic_cast<CMinionSubscriber*>(minion->PeekSubscriber())) {
                tile->OnRightClick(flags);
                return;
            }
    if (CBattlePane* battle = m_screen.Board().Battle().GetPane(); battle && battle->IsOpen())
        if (YDCreature* minion = battle->MinionAt(pt)) {
            minion->PlayAttackSound(TileFacing(flags));
            return;
        }
    // Right clicks can play a drag in steps: with Ctrl the drag is armed at a square, a plain
    // click moves it, and with Shift it is dropped.
    if (flags & plat::MK_CONTROL) {
        if (m_kernel.CanChangeOrders()) {
            // Armed but not captured: the next right clicks capture for their own step.
            m_drag.BeginDrag(this, pt, SquareAtPixel(pt));
            ReleaseMouse();
        }
    } else if (flags & plat::MK_SHIFT) {
        if (m_kernel.CanChangeOrders()) {
            CaptureMouse();
            // Only a drop is allowed and the result is ignored, so this click never opens a
            // structure's pane.
            m_drag.EndDrag(this, SquareAtPixel(pt), kDropAllowDrop);
        }
    } else if (m_kernel.CanLocalAct()) {
        CaptureMouse();
        m_drag.OnMouseMove(this, pt, LocalPlayer_());
        ReleaseMouse();
    }
}

void CBoardPointer::OnMouseWheel(int delta, CPoint pt) {
    if (m_groupBar)
        m_groupBar->OnListWheel(pt, delta);
}

void CBoardPointer::OnKeyDown(uint32_t vk) {
    struct SListKey {
        uint32_t vk;
        EListKey key;
    };
    static constexpr SListKey kListKeys[] = {
        {plat::VK_UP, EListKey::Up},        {plat::VK_DOWN, EListKey::Down},
        {plat::VK_PRIOR, EListKey::PageUp}, {plat::VK_NEXT, EListKey::PageDown},
        {plat::VK_HOME, EListKey::Home},    {plat::VK_END, EListKey::End},
    };
    // Keys outside the table do nothing, and without a group bar neither do those in it.
    for (const SListKey& entry : kListKeys)
        if (entry.vk == vk && m_groupBar) {
            m_groupBar->OnListKey(entry.key);
            return;
        }
}
