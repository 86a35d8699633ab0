// The rules a square leans on when it settles the groups that arrived on it in the movement phase: the
// groups' precedence on a square, the two halves of a move, the bounce of a refused one and the leap of a
// group that has to make room. The board's movement rules provide them through the game's context.
#pragma once

#include <utility>

#include "kestrane/spells/_interface/game_fwd.h"

class IArrivalRules {
public:
    virtual ~IArrivalRules() = default;
    // The first and the second group of the square's list by the groups' precedence (null when none).
    virtual std::pair<CGroup*, CGroup*> LeadingGroupsOfSquare(CSquare* square) = 0;
    // The group plans no move this turn (its move starts and ends on one square, or it has none).
    virtual bool IsMoveStationary(CGroup* group) = 0;
    virtual CSquare* GetMoveFromSquare(CGroup* group) = 0;
    // Carries the group's move out onto its destination (the exit, move and enter events).
    virtual void CompleteMove(CGroup* group) = 0;
    // Puts the group back on the square its move started from.
    virtual void BounceBack(CGroup* group) = 0;
    // Moves the group to another legal square (true), or takes it from the game when there is none.
    virtual bool LeapAway(CGroup* group) = 0;
};
