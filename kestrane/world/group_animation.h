// What the screen shows of a turn's moves and battles: a completed move walks the group's sprite to its
// new square, a battle opens with both groups turning to each other and raising their weapons and closes
// with them lowering them, and the turn waits while the screen plays that. Without a screen nothing starts
// and nothing waits. Turning the groups to face each other is the one change to the game: it is made with
// or without a screen.
#pragma once

#include "kestrane/spells/_interface/game_fwd.h"

// The arrow of the group's planned move goes, and the screen plays the move to its end; false when the
// group's controller no longer lists the group.
bool PlayGroupMove(CGroup* group);
// Each of the two groups that has a living minion plays its attack strip against the other: forwards,
// facing the other first, when a battle opens (direction 1; the screen then shows the battle), backwards
// when it closes (-1; the screen plays it to its end). Their controllers are marked as playing a battle. The
// battle, when given, steps the two strips on the screen.
void StartBattle(CGroup* group, CGroup* enemy, int direction, CBattle* battle = nullptr);
