// Reactions to the dying and the deaths of minions elsewhere: TCancelTheirDying saves, from a spell that is
// not on them (on their square, on the world), the dying minions its predicate accepts; TCountDiesIf counts
// deaths only while a spell condition holds.
#pragma once

#include "kestrane/entities/minion.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_support/dying_layers.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "orbhold/selements/walk.h"

// Pred (spell, minion) -> bool picks the minions to save; the save renews them as TCancelsDying does.
// Answers 4 (refuse the death) when it saved the minion, else 5.
template <class Pred, int kDispelMask, int kNewHouse, class Chain>
class TCancelTheirDying : public TCancelsDying<kDispelMask, kNewHouse, Chain> {
public:
    using TCancelsDying<kDispelMask, kNewHouse, Chain>::TCancelsDying;

    WalkAnswerName OnDying(YDCreature* minion) override {
        TCancelsDying<kDispelMask, kNewHouse, Chain>::OnDying(minion);
        if (!minion || !Pred()(this, minion))
            return kWalkNeutral;
        return this->CancelDying(minion) ? kWalkRefuse : kWalkNeutral;
    }
};

// The deaths of the players that kWho picks count (TCountDies) only while Cond (spell) -> bool holds.
template <PlayerMatchName kWho, class Cond, class Chain> class TCountDiesIf : public TCountDies<kWho, Chain> {
public:
    using TCountDies<kWho, Chain>::TCountDies;

    bool CountsDeath() override { return Cond()(this); }
};
