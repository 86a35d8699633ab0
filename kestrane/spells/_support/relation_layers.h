// Layers that came with the creature relations and serve any card: a group that clears the square it moves
// into (TDispelOnMove), a mother whose children go onto the group its minion fights (TEnemyMother), one spell
// of a list per group (TOneInGroup over an id list made with TVPushOne and TVCons), and a cast on the
// attacker when the spell's minion takes damage (TCastOnTakeDamage).
#pragma once

#include <algorithm>
#include <array>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "orbhold/selements/walk.h"

// A list of spell ids known at compile time.
template <int... kIds> struct TVIdList {
    static constexpr std::array<int, sizeof...(kIds)> kValues = {kIds...};
    static constexpr const int* Begin() { return kValues.data(); }
    static constexpr const int* End() { return kValues.data() + kValues.size(); }
    static constexpr bool Contains(int id) {
        return std::find(kValues.begin(), kValues.end(), id) != kValues.end();
    }
};

template <int kId> using TVPushOne = TVIdList<kId>;

template <int kId, class List> struct TVConsOf;
template <int kId, int... kIds> struct TVConsOf<kId, TVIdList<kIds...>> {
    using Type = TVIdList<kId, kIds...>;
};
// The id in front of the list.
template <int kId, class List> using TVCons = typename TVConsOf<kId, List>::Type;

// Every spell on the square the group moves into goes first.
template <class Chain> class TDispelOnMove : public Chain {
public:
    using Chain::Chain;
    void OnMove(CGroup* group, CSquare* destination) override {
        if (destination)
            DispelSpellsOnTarget(destination, nullptr, 1);
        Chain::OnMove(group, destination);
    }
};

// The children go onto the minions of the group that the mother's group fights; none while it fights nobody.
template <class Child, class Chain> class TEnemyMother : public TGroupMother<Child, Chain> {
public:
    using TGroupMother<Child, Chain>::TGroupMother;
    CGroup* GetChildGroup() override {
        YDCreature* minion = this->GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        return group ? group->GetEnemy() : nullptr;
    }
};

// At most one spell of the ids per group: another is refused on the group's minions, and a recruit that
// carries one may not join.
template <class Ids, class Chain> class TOneInGroup : public TOneOnly<Chain> {
public:
    using TOneOnly<Chain>::TOneOnly;

    bool IsGuarding(CSpell* other) override { return IsSameTarget(other); }
    bool Conflicts(CSpell* other) override { return IsSameKind(other); }

    virtual bool IsSameTarget(CSpell* other) {
        YDCreature* minion = this->GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        return group && GetSpellGroup(other) == group;
    }
    virtual bool IsSameKind(CSpell* other) { return other && Ids::Contains(other->GetId()); }

    WalkAnswerName OnOwnPlanRecruitJoinGroup(YDCreature* minion) override {
        if (minion && HasAnySpellId(minion, Ids::Begin(), Ids::End()))
            return kWalkRefuse;
        return TOneOnly<Chain>::OnOwnPlanRecruitJoinGroup(minion);
    }
};

// The cast policy runs on the minion the damage comes from (the attacker), then the chain answers.
template <class Pred, class Cast, class Make, class Chain>
class TCastOnTakeDamage : public TCastsOnMinion<Pred, Cast, Make, Chain> {
    using Base = TCastsOnMinion<Pred, Cast, Make, Chain>;

public:
    using Base::Base;
    using Base::CastOnMinion;
    WalkAnswerName OnTakeDamage(YDCreature* minion, int damage) override {
        this->CastOn(this, minion);
        return Chain::OnTakeDamage(minion, damage);
    }
};
