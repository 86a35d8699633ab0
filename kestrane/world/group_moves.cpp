// The group's planned move: its record, its legality with the step events 17 to 19, the two halves of
// carrying it out, the bounce of a refused move and the second move that spells allow. The world changes
// first; the sprite's anchoring, the arrows and the sounds are the presenter's.
#include <sstream>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/target_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/world/board_neighbor.h"
#include "kestrane/world/group_animation.h"
#include "kestrane/world/move_words.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// Written as "<x>x<y>" when the stream takes it.
struct DeltaText {
    CPoint delta;
    friend std::ostream& operator<<(std::ostream& os, const DeltaText& d) {
        return os << d.delta.x << 'x' << d.delta.y;
    }
};

// A null square is let through, so that PlaceOn can pass the old square of a group that stood
// nowhere.
void Repaint(CSquare* square) {
    if (IKSUI* ui = square ? square->UI() : nullptr)
        ui->RepaintSquare(square, 0);
}

// UpdateMoveDelta anchors the sprite to the square being left; CompleteMove and BounceBack pass a
// null square to end that. The group itself must not be null.
void Anchor(CGroup* group, CSquare* square) {
    if (IKSUI* ui = group->UI())
        ui->AnchorGroupSprite(group, square);
}

} // namespace

// The destination is stored before the checks, so a result of -1 does not mean that the plan kept
// its former target. The square repainted is the one the group stands on now, asked of the group
// and not read from m_from.
int CGroupMove::SetToSquare(CSquare* destination) {
    m_to = destination;
    CSquare* from = m_group ? m_group->GetSquare() : nullptr;
    if (!from || !destination)
        return -1;
    const int facing = TurnGroupTowards(m_group, destination);
    if (facing == -1)
        return -1;
    Repaint(from);
    return facing;
}

std::pair<int, int> CGroupMove::GetDelta() const {
    if (!KS_CHECK(m_from != nullptr && m_to != nullptr))
        return {0, 0};
    return {m_to->GetX() - m_from->GetX(), m_to->GetY() - m_from->GetY()};
}

bool CGroupMove::IsOnFromSquare(CGroup* group) const {
    return KS_CHECK(m_from != nullptr && m_from->HasGroup(group));
}

// CanGroupMove answers true for a group that stays where it is, so staying put has to be ruled out
// here.
bool CGroupMove::IsLegal() const {
    return !IsStationary() && CanGroupMove(m_group, m_from, m_to);
}

void CGroupMove::ClearArrow() {
    if (m_from) {
        m_from->SetMoveArrowBits(0);
        Repaint(m_from);
    }
}

// Staying put passes before any event is raised. Another group on the destination must be
// joinable: recruits or a shared join helper, the same controller, and CanJoin's consent. Three
// recruits may join five of the same player, for example, but four may not. The step events are
// asked last, once the merge is known to be possible.
bool CanGroupMove(CGroup* group, CSquare* origin, CSquare* destination) {
    if (!KS_CHECK(group != nullptr))
        return false;
    if (origin == destination)
        return true;
    if (CGroup* there = destination ? destination->GetGroup() : nullptr; there && there != group) {
        if (!(there->IsRecruitGroup() || GroupsShareJoinHelper(group, there)))
            return false;
        if (there->GetController() != group->GetController() || !group->CanJoin(there))
            return false;
    }
    return group->CanStep(origin, destination);
}

// The plan is made on first demand and starts at the square the group stands on at that moment. To
// learn whether there is a plan without making one, use PeekGroupMove.
CGroupMove* CGroup::GetGroupMove() {
    if (!m_move)
        m_move = std::make_unique<CGroupMove>(this, m_square);
    return m_move.get();
}

// The arrow goes first, because the plan knows the square that shows it. Pointers got from
// GetGroupMove are dangling after this.
void CGroup::CancelMove() {
    if (!m_move)
        return;
    m_move->ClearArrow();
    m_move.reset();
}

int CGroup::GetMoveRange() {
    return GetMoveDesc().m_moveRange;
}

// Asks the square being left, then the group, then the square being entered. An answer of 5 or
// more lets the step go on and a lower one ends the test, so with 5 from the first and 4 from the
// second, ON_PLAN_ENTER is not raised. The events of the two squares carry the opposite square,
// the group's own carries the destination.
bool CGroup::CanStep(CSquare* origin, CSquare* destination) {
    if (origin == destination)
        return true;
    if (!KS_CHECK(origin != nullptr && destination != nullptr))
        return false;
    if (destination->HasStructure() && !IsRecruitGroup())
        return false;
    if (origin->RaiseEventWithGroupSquare(ON_PLAN_EXIT, this, destination) < 5)
        return false;
    if (RaiseEventWithGroupSquare(ON_PLAN_MOVE, this, destination) < 5)
        return false;
    return destination->RaiseEventWithGroupSquare(ON_PLAN_ENTER, this, origin) >= 5;
}

// Milder than CanGroupMove: a group of the same controller on the destination does not stop the
// move here, and CanJoin is not asked again.
bool CGroup::CanContinueMove(CSquare* origin, CSquare* destination) {
    if (CGroup* there = destination ? destination->GetGroup() : nullptr;
        there && there->GetController() != GetController())
        return false;
    return CanStep(origin, destination);
}

// Stricter than CanStep: staying put fails, and a structure bars recruits too.
bool CGroup::CanEnterEmpty(CSquare* origin, CSquare* destination) {
    if (origin == destination || !destination || destination->HasStructure() || destination->GetGroup())
        return false;
    return CanStep(origin, destination);
}

// First half of carrying out the plan: it ends with the plan dropped, the group advanced and
// awaiting CompleteMove, or the group bounced back. The delta is stored before the outcome is
// known and outlives the plan, so that ReuseMoveDelta can repeat it. From x 5, y 5 to x 5, y 6 it
// is (0, 1).
void CGroup::UpdateMoveDelta() {
    CGroupMove* move = GetGroupMove();
    CSquare* from = move->GetFromSquare();
    CSquare* to = move->GetToSquare();
    m_moveDelta = from && to ? CPoint(to->GetX() - from->GetX(), to->GetY() - from->GetY()) : CPoint(0, 0);
    Log(kLogDetail) << Printed(this) << " moves from " << Printed(from) << " to " << Printed(to) << " delta "
                    << DeltaText{m_moveDelta} << "." << std::endl;
    // A group that is no longer on its starting square, or has nowhere to go, loses its plan
    // without a sound or a message.
    if (!move->IsOnFromSquare(this) || move->IsStationary()) {
        CancelMove();
        return;
    }
    if (CanContinueMove(from, to)) {
        AdvanceToToSquare();
        Anchor(this, from);
        return;
    }
    // The square changed since the order (a spell, a group that came first): the player hears why.
    if (move->IsOrdered())
        TellMoveNotMade(this, to, StepRefusal(this, from, to));
    BounceBack();
}

// Second half, for a group that UpdateMoveDelta has already put on its new square; nothing here
// places it. Both squares are copied out of the plan first, because CancelMove destroys it and
// ON_ENTER still needs them.
bool CGroup::CompleteMove() {
    CGroupMove* move = GetGroupMove();
    CSquare* from = move->GetFromSquare();
    CSquare* to = move->GetToSquare();
    if (from)
        from->RaiseEventWithGroupSquare(ON_EXIT, this, to);
    Anchor(this, nullptr);
    if (UI()) {
        // The arrow goes and the sprite walks from the square it was left drawn on to its new one; the
        // screen may be gone when the walk ends.
        PlayGroupMove(this);
        if (IKSUI* ui = UI())
            ui->UpdateGroupSprite(this, 0);
    }
    Anchor(this, to);
    RaiseEventWithGroupSquare(ON_MOVE, this, to);
    Anchor(this, nullptr);
    CancelMove();
    if (to)
        to->RaiseEventWithGroupSquare(ON_ENTER, this, from);
    return true;
}

// The group must be put back before CancelMove, since the way back is read from the plan. The
// sound depends on the first minion alone.
bool CGroup::BounceBack() {
    ReturnToFromSquare();
    Anchor(this, nullptr);
    CancelMove();
    if (IKSUI* ui = UI()) {
        ui->UpdateGroupSprite(this, 0);
        ui->PlayGameSound(MinionIsKind(m_firstMinion, 4095, 0x3000) ? 2 : 5);
    }
    return false;
}

// The loop does not stop at the first yes, so that every living minion in the list gets its
// ON_POST_MOVE. An answer of 5 is not enough here, 6 is.
bool CGroup::WantsToMoveAgain() {
    if (m_guardArea)
        RefreshGuardArea();
    bool again = false;
    for (YDCreature* m = m_firstMinion; m; m = m->GetNext())
        if (m->IsAlive() && m->RaiseEvent(ON_POST_MOVE) > 5)
            again = true;
    return again;
}

// Plans the last step once more from where the group stands now: at x 5, y 6 with delta (0, 1) the
// target is x 5, y 7. A zero delta cancels the plan, while a target off the board leaves an
// existing plan as it was.
bool CGroup::ReuseMoveDelta() {
    if (m_moveDelta == CPoint(0, 0)) {
        CancelMove();
        return false;
    }
    Log(kLogDetail) << Printed(this) << ": reusing move delta " << DeltaText{m_moveDelta} << " ..."
                    << std::endl;
    if (!KS_CHECK(m_square != nullptr))
        return false;
    IKSKernel* kernel = Kernel();
    CSquare* target =
        kernel ? kernel->GetSquareAt(
                     CPoint(m_square->GetX() + m_moveDelta.x, m_square->GetY() + m_moveDelta.y), true)
               : nullptr;
    if (!target || !target->IsOnBoard())
        return false;
    CGroupMove* move = GetGroupMove();
    // The target was counted from the present square, so a plan that starts elsewhere is refused
    // and not redirected.
    if (!KS_CHECK(move->GetFromSquare() == m_square))
        return false;
    move->SetToSquare(target);
    Log(kLogDetail) << "  from " << Printed(m_square) << " to " << Printed(target) << "." << std::endl;
    return true;
}

// Does nothing only when the group already stands alone on the square. If it shares the square, it
// is taken off and added again.
void CGroup::PlaceOn(CSquare* square) {
    if (!KS_CHECK(square != nullptr))
        return;
    if (square == m_square && square->GetGroups() && square->GetGroups()->Count() == 1 &&
        square->GetGroup() == this)
        return;
    CSquare* old = m_square;
    if (old)
        old->RemoveGroup(this);
    square->AddGroup(this);
    Repaint(old);
    Repaint(square);
}

void CGroup::ReturnToFromSquare() {
    if (m_move && m_move->GetFromSquare())
        PlaceOn(m_move->GetFromSquare());
}

void CGroup::AdvanceToToSquare() {
    if (m_move && m_move->GetToSquare())
        PlaceOn(m_move->GetToSquare());
}
