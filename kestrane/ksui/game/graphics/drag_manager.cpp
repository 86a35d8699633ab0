/*
 * Turns mouse events on the board into a group's move order. BeginDrag remembers the press,
 * OnMouseMove creates the picture and sprite once the pointer has gone far enough and then shows a
 * verdict on the square below, and EndDrag has that verdict read back from the sprite before it
 * orders the move and resets the record. The free functions judge a target or place an order
 * without any drag state, so CancelMoveAt uses them too.
 */
#include "kestrane/ksui/game/graphics/drag_manager.h"

#include <ostream>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/graphics/sprite.h"
#include "kestrane/ksui/game/graphics/strategic_map.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/world/move_words.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"
#include "orbhold/sui/common/art_paths.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// Verdicts are recognised by comparing picture pointers, so GetUIImage must give the same pointer
// for the same number throughout a drag.
constexpr int kOutOfRangeImage = 92;
constexpr int kBlockedImage = 93;
constexpr int kDragOverlayImage = 208;
// The mouse must move more than three pixels before a drag starts.
constexpr int kDragThresholdSquared = 9;

} // namespace

// Defined here because the unique_ptr members need the full CDIB and CSprite types, which the
// header only declares.
CDragManager::CDragManager() = default;
CDragManager::~CDragManager() = default;

// Does not tell the host: the capture stays as it is, and EndDrag must take the tip down before
// calling this.
void CDragManager::Reset() {
    m_tip.clear();
    m_lastPoint = CPoint(-1, -1);
    m_startPoint = CPoint(-1, -1);
    m_startSquare = nullptr;
    // The sprite was given a plain pointer to the picture, so it goes first.
    m_sprite.reset();
    m_image.reset();
}

void CDragManager::BeginDrag(IBoardDragHost* host, CPoint windowPoint, CSquare* square) {
    host->CaptureMouse();
    m_startPoint = windowPoint;
    m_startSquare = square;
}

bool CDragManager::OnMouseMove(IBoardDragHost* host, CPoint windowPoint, CPlayer* player) {
    if (!m_startSquare || windowPoint == m_lastPoint || !host->HasMouseCapture())
        return false;
    m_lastPoint = windowPoint;
    if (!m_sprite) {
        // Measured from the press, not from the last event, so slow movement adds up: an offset of
        // (3, 0) gives 9 and waits, (3, 1) gives 10 and starts.
        if (DistanceSquared(m_startPoint - windowPoint) <= kDragThresholdSquared)
            return false;
        CGroup* group = DraggableGroup(m_startSquare, player);
        if (!group)
            return false;
        auto image = std::make_unique<CDIB>();
        if (!MakeDragImage(host, group, image.get()))
            return false;
        // Both members are set only after the picture is complete, which keeps them in step for
        // IsDragging; after a failure the next move tries again.
        m_image = std::move(image);
        m_sprite = std::make_unique<CSprite>(m_image.get(), WindowToBoard(windowPoint), nullptr);
    }
    if (BoardViewRect().PtInRect(windowPoint)) {
        m_sprite->Show();
        m_sprite->MoveTo(WindowToBoard(windowPoint));
        CSquare* target = host->SquareAtPixel(windowPoint);
        CDIB* verdict = DropVerdictImage(m_startSquare, target);
        // A null verdict means the move is allowed and brings back the group's own picture.
        m_sprite->ChangeImage(verdict ? verdict : m_image.get(), 1);
        ShowTip_(host, DropVerdictText(m_startSquare, target), windowPoint);
    } else {
        m_sprite->Hide(0);
        ShowTip_(host, std::string(), windowPoint);
    }
    return true;
}

void CDragManager::ShowTip_(IBoardDragHost* host, const std::string& text, CPoint windowPoint) {
    if (text == m_tip)
        return;
    m_tip = text;
    host->ShowTooltip(text, windowPoint);
}

bool CDragManager::IsDragging() {
    if (m_image && m_sprite)
        return true;
    if (!m_image && !m_sprite)
        return false;
    KS_FAIL("drag image and sprite out of step");
    Reset();
    return false;
}

// Judges by what the last mouse move left on the sprite; a hidden one means the pointer was off
// the board.
bool CDragManager::DropAllowed_() const {
    if (!KS_CHECK(m_sprite != nullptr))
        return false;
    if (!m_sprite->IsShown())
        return false;
    // A square the group may not go to orders nothing: the move would only be refused when the turn is
    // carried out.
    const CDIB* shown = m_sprite->GetSource();
    return shown != GetUIImage(kOutOfRangeImage) && shown != GetUIImage(kBlockedImage);
}

// Returns kDropDragged even when the move is refused, so that EndDrag does not go on to count the
// release as a click.
int CDragManager::Drop_(IBoardDragHost* host, CSquare* square) {
    if (!IsDragging())
        return kDropNothing;
    if (!m_startSquare) {
        Log(kLogFailure) << "CDM::D_(" << square << "): Lost anchor!" << std::endl;
        return kDropNothing;
    }
    const bool blocked = m_sprite->IsShown() && m_sprite->GetSource() == GetUIImage(kBlockedImage);
    if (DropAllowed_()) {
        m_sprite->Hide(0);
        SetMoveOrder(host, m_startSquare->GetGroup(), m_startSquare, square);
    } else if (blocked) {
        // Only a refusal is passed on; a hazard warning or an empty text fails the prefix test.
        if (const std::string why = DropVerdictText(m_startSquare, square); why.rfind("Blocked by: ", 0) == 0)
            host->ShowRefusal(why, m_lastPoint);
    }
    return kDropDragged;
}

int CDragManager::EndDrag(IBoardDragHost* host, CSquare* square, int flags) {
    // The drag's tip goes with it, however it ends.
    if (!m_tip.empty())
        ShowTip_(host, std::string(), m_lastPoint);
    // The capture went elsewhere: the drag is over, and its sprite must not stay on the board.
    if (!host->HasMouseCapture()) {
        Reset();
        return kDropNothing;
    }
    int result = kDropNothing;
    if (square) {
        if (flags & kDropAllowDrop)
            result = Drop_(host, square);
        if (result == kDropNothing && (flags & kDropAllowClick))
            result = square == m_startSquare ? kDropClick : kDropNothing;
    }
    // The record is disarmed first, so a call back into it from ReleaseMouse finds no drag.
    Reset();
    host->ReleaseMouse();
    return result;
}

std::ostream& operator<<(std::ostream& out, const CDragManager& drag) {
    return out << "CDM { ds " << static_cast<const void*>(drag.m_sprite.get()) << ", di "
               << static_cast<const void*>(drag.m_image.get()) << ", sq "
               << static_cast<const void*>(drag.m_startSquare) << '}';
}

CGroup* DraggableGroup(CSquare* square, CPlayer* player) {
    CGroup* group = square ? square->GetGroup() : nullptr;
    if (!group || group->GetController() != player || group->IsBot())
        return nullptr;
    return group;
}

CDIB* MakeDragImage(IBoardDragHost* host, CGroup* group, CDIB* image) {
    if (!KS_CHECK(group != nullptr && image != nullptr))
        return nullptr;
    // The overlay goes onto a copy, so the host's own picture stays unchanged; without an overlay
    // the plain copy serves.
    const CDIB* frame = host->GroupFrameImage(group);
    if (!frame || frame->IsEmpty() || !image->CopyFrom(frame, frame->GetSize(), 16))
        return nullptr;
    if (const CDIB* overlay = GetUIImage(kDragOverlayImage))
        BlitDIBTransparent(overlay, image, CPoint(0, 0), CPoint(0, 0), CSize(0, 0));
    return image;
}

CDIB* DropVerdictImage(CSquare* start, CSquare* target) {
    if (start && target) {
        CGroup* group = start->GetGroup();
        if (!KS_CHECK(group != nullptr))
            return nullptr;
        // Range is tested first: with a range of 3, a square 4 steps away is out of range,
        // whatever CanGroupMove would say.
        if (group->GetMoveRange() >= start->GetStepDistance(target))
            return CanGroupMove(group, start, target) ? nullptr : GetUIImage(kBlockedImage);
    }
    return GetUIImage(kOutOfRangeImage);
}

std::string DropVerdictText(CSquare* start, CSquare* target) {
    CGroup* group = start ? start->GetGroup() : nullptr;
    if (!group || !target || target == start || group->GetMoveRange() < start->GetStepDistance(target))
        return {};
    if (std::string why = MoveRefusal(group, start, target); !why.empty())
        return "Blocked by: " + why;
    if (std::string harm = MoveHazard(group, target); !harm.empty())
        return "Warning: " + harm;
    return {};
}

bool SetMoveOrder(IBoardDragHost* host, CGroup* group, CSquare* start, CSquare* target) {
    if (!group)
        return false;
    // An order to the start square cancels the move, so the mark gets no target.
    if (CStrategicMap* map = host->GetStrategicMap())
        map->SetMoveMark(start, start == target ? nullptr : target);
    host->OrderGroupMove(group, target);
    return true;
}

// Without a draggable group on the square, SetMoveOrder gets null and does nothing.
void CancelMoveAt(IBoardDragHost* host, CSquare* square, CPlayer* player) {
    SetMoveOrder(host, DraggableGroup(square, player), square, square);
}
