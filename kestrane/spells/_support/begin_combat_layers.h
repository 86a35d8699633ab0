// A minion spell that acts on the two groups as its group's battle begins, when a group test accepts the
// enemy (TGetOnBeginCombat); two group predicates (TSpGrAnd, SGroupCanAddRecruit); and a casting check
// that holds from a given turn on (TCheckTurnAtLeast).
//
// A group predicate answers bool for (spell, group); an action answers a walk answer for (spell, own group,
// enemy group, enemy square). Both are stateless and made afresh for every call.
#pragma once

#include <cstdint>
#include <type_traits>

#include "kestrane/entities/group.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/services/structure_services.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/espell.h"
#include "orbhold/selements/walk.h"

template <class Test, class Action, class Chain> class TGetOnBeginCombat : public TGetEnemy<27, Chain> {
public:
    using TGetEnemy<27, Chain>::TGetEnemy;

    WalkAnswerName OnEnemyFound(CGroup* own, CGroup* enemy, CSquare* enemySquare) override {
        if (!Test()(this, enemy))
            return kWalkNeutral;
        return Action()(this, own, enemy, enemySquare);
    }
};

// Asks a group predicate; the owner tests' predicates take no spell (they are asked with 0 in its place).
template <class Pred> bool AskGroupPredicate(const CSpell* spell, CGroup* group) {
    if constexpr (std::is_invocable_r_v<bool, Pred, const CSpell*, CGroup*>)
        return Pred()(spell, group);
    else
        return Pred()(0, group);
}

// Both predicates; the second is not asked when the first refuses.
template <class A, class B> struct TSpGrAnd {
    bool operator()(const CSpell* spell, CGroup* group) const {
        return AskGroupPredicate<A>(spell, group) && AskGroupPredicate<B>(spell, group);
    }
};

// A recruit may join the group: it has room and lets a recruit in.
struct SGroupCanAddRecruit {
    bool operator()(const CSpell*, CGroup* group) const { return CanRecruitJoinGroup(group); }
};

// The turn, with the developer's turn delta where it counts, is at least kN.
template <int32_t kN> struct TCheckTurnAtLeast {
    bool operator()(const CSpell* spell, CSpellTarget*) const {
        CGameContext* game = spell ? spell->Game() : nullptr;
        return CurrentTurnWithDelta(game, CurrentTurn(game)) >= kN;
    }
};
