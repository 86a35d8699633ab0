// The free functions of the computer groups' planner (its steps are the group's own operations).
#pragma once

#include <vector>

#include "kestrane/spells/_interface/game_fwd.h"

// The square a group standing on the target square is about to step to, when the planning group comes first
// in the order of groups and that square is the planning group's or next to it: the planner waits there.
CSquare* InterceptSquare(CGroup* group, CSquare* target);
// The first orthogonal neighbour whose structure's kind shares a bit with the mask.
CSquare* FindStructureNear(CSquare* square, int kindMask);
// One of the squares by the group's priority rule, drawn with the game's generator among the best.
CSquare* ChoosePrioritySquare(CGroup* group, const std::vector<CSquare*>& squares, int gatherType);
