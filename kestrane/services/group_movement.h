// Moving groups for the spells and the board: whether a square's group has a legal planned move, and the
// forced leap of a group whose square another group took (to the nearest free square, else out of the game).
#pragma once

#include <utility>

#include "kestrane/spells/_interface/game_fwd.h"

// The group's move goes to the square, its controller orders it and the journal records it.
void MoveGroupTo(CGroup* group, CSquare* square);
// The group's move is cancelled, its order withdrawn and the journal records it.
void ReturnGroupMove(CGroup* group);
// Reported (false) when the square holds no group.
bool SquareGroupHasLegalMove(CSquare* square);
// (the group's from square, the nearest square it may step onto empty, or null); the first met by the board
// cursor wins a tie.
std::pair<CSquare*, CSquare*> FindLeapSquare(CGroup* group);
CGroup* OtherGroupOnSquare(CSquare* square, const CGroup* group);
// Leaps to the square FindLeapSquare finds, or removes every minion when there is none; tells both players.
// Whether it leapt.
bool LeapOrRemoveGroup(CGroup* group);
