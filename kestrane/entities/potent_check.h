// The rule that takes back a group's potents a change made invalid lives with the services, above the
// entities; the game's registration installs it. Without it (tests of the entities alone) nothing is taken
// back.
#pragma once

#include "kestrane/spells/_interface/game_fwd.h"

using GroupPotentCheck = int (*)(CGroup* group);
void SetGroupPotentCheck(GroupPotentCheck check);
GroupPotentCheck GetGroupPotentCheck();
// How many potents of the group were taken back.
int TakeBackInvalidPotents(CGroup* group);
