// What the turn asks of the board's rules beyond the arrivals on a square: the computer groups' step, who
// fights whom, and fighting a battle to its end. The services provide them; the kernel reaches them through
// the game's context, as the squares reach the arrival rules.
#pragma once

#include "kestrane/entities/arrival_rules.h"

class ITurnRules : public IArrivalRules {
public:
    // The computer controller plans the group's step (true when it set a destination).
    virtual bool PlanBotMove(CGroup* group) = 0;
    // The two groups fight and the first comes before the second in the order of groups.
    virtual bool HostileAndOrdered(CGroup* first, CGroup* second) = 0;
    // Fights the battle of the two neighbours to its end: at once without a screen, one attack per tick of
    // the battle timer with one.
    virtual void FightBattle(CGroup* first, CGroup* second) = 0;
};
