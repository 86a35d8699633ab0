/*
 * Plans, cancels and checks a group's move, and carries out the forced leap. Planning and
 * cancelling change the group's own move first, then the controller's order list, and write the
 * journal last, so the record shows the state already reached. The leap walks the board for a
 * target, moves the group at once without giving an order, and then shows one message if the group
 * has a game.
 */
#include "kestrane/services/group_movement.h"

#include <sstream>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/target_ref.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/msgfactory/kio_records.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/world/squarearray.h"

namespace {

// The journal names cells in its writer's view, as every other record does; a replay reads them back on a
// client of the writer's colour.
CPoint JournalPos(const CSquare* square) {
    return square ? square->GetPos() : CPoint(-1, -1);
}

// From the square the group stands on to the square it is to move to.
void JournalMove(CGroup* group) {
    // A cancelled move leaves nothing to peek at, so the group's own square is named twice: a
    // return on (5, 5) is recorded as going from (5, 5) to (5, 5).
    const CGroupMove* move = group->PeekGroupMove();
    CSquare* to = move ? move->GetToSquare() : group->GetSquare();
    WriteKio(kLogInfo, SKioMoveGroup(JournalPos(group->GetSquare()), JournalPos(to)));
}

} // namespace

void MoveGroupTo(CGroup* group, CSquare* square) {
    if (!KS_CHECK(group != nullptr))
        return;
    group->GetGroupMove()->SetToSquare(square);
    if (CPlayer* controller = group->GetController())
        controller->AddMoveOrder(group);
    JournalMove(group);
}

void ReturnGroupMove(CGroup* group) {
    if (!KS_CHECK(group != nullptr))
        return;
    group->CancelMove();
    if (CPlayer* controller = group->GetController())
        controller->RemoveMoveOrder(group);
    JournalMove(group);
}

bool SquareGroupHasLegalMove(CSquare* square) {
    CGroup* group = square ? square->GetGroup() : nullptr;
    if (!KS_CHECK(group != nullptr))
        return false;
    // A stationary move answers false before CanGroupMove is asked, so a group with nothing
    // planned has no legal move.
    CGroupMove* move = group->GetGroupMove();
    return !move->IsStationary() && CanGroupMove(group, move->GetFromSquare(), move->GetToSquare());
}

std::pair<CSquare*, CSquare*> FindLeapSquare(CGroup* group) {
    CSquare* from = group->GetGroupMove()->GetFromSquare();
    CSquare* best = nullptr;
    int bestDistance = -1;
    for (SBoardCursor cursor(group->Kernel()); cursor.Next();) {
        CSquare* square = *cursor;
        if (!square || !group->CanEnterEmpty(from, square))
            continue;
        const int distance = from->GetDistance(square);
        // The comparison is strict, so an equally near square met later changes nothing: with
        // distances 2, 1, 1 the second square is kept.
        if (!best || distance < bestDistance) {
            best = square;
            bestDistance = distance;
        }
    }
    return {from, best};
}

CGroup* OtherGroupOnSquare(CSquare* square, const CGroup* group) {
    // A null square gives an empty walk and so a null result.
    for (YDNode<CGroup>* n = square ? square->GetGroups() : nullptr; n; n = n->GetNext())
        if (n->GetValue() && n->GetValue() != group)
            return n->GetValue();
    return nullptr;
}

bool LeapOrRemoveGroup(CGroup* group) {
    const auto [from, best] = FindLeapSquare(group);
    std::ostringstream text;
    // The name is taken before the leap or the kick, while the group still has its minions.
    text << "Moonwalk: " << GroupNameText(group);
    if (best) {
        CGroup* other = OtherGroupOnSquare(from, group);
        // Target, advance and completion run in one go, so the group already stands on the new
        // square when the message is shown.
        group->GetGroupMove()->SetToSquare(best);
        group->AdvanceToToSquare();
        group->CompleteMove();
        text << " leaps from ";
        WriteSquarePos(text, from) << " to ";
        WriteSquarePos(text, best) << " because " << GroupNameText(other) << " took its square!";
    } else {
        text << " at ";
        WriteSquarePos(text, from) << " has no legal move, and is removed from the game!";
        group->KickAll(nullptr, nullptr, kKillRemove, nullptr);
    }
    if (CGameContext* game = group->Game())
        ShowPlainMessage(*game, text.str(), 2, 4);
    return best != nullptr;
}
