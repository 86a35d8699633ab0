/*
 * Sets a group's destination square, then records the move in its controller's orders.
 */
#include "kestrane/spells/_support/despair_layers.h"

#include "kestrane/world/orders.h"
#include "kestrane/world/player.h"

bool MoveGroupTo(CGroup* group, CSquare* square) {
    if (!KS_CHECK(group != nullptr && square != nullptr))
        return false;
    CGroupMove* move = group->GetGroupMove();
    if (!move || move->SetToSquare(square) < 0)
        return false;
    // Without a controller the move still stands and counts as a success.
    if (CPlayer* controller = group->GetController())
        controller->GetOrders().AddMove(group, move->IsStationary());
    return true;
}
