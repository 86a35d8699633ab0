// The leader's spell: its child on every minion of the leader's group gives +1 melee damage, the leader
// included, which makes good the leader's own loss. Spells that lead a group the same way derive from
// BLeadershipMother.
#pragma once

#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/mother_layers.h"

class BLeadershipMother;

using HLeadership = THelper<
    4114, 0,
    TTellsMother<
        BLeadershipMother,
        TAlterFixed<
            1, 1, TAlterRoot<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup>>>>>;

class BLeadershipMother
    : public TGroupMother<HLeadership, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>> {
public:
    using TGroupMother::TGroupMother;
};
