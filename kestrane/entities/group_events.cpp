// A group in combat and at the turn's start, and the delivery of the events raised on a group.
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "orbhold/selements/walk.h"

void CGroup::SetEnemy(CGroup* enemy) {
    m_enemy = enemy;
    if (!enemy)
        for (CMinionIter it(this); !it.AtEnd(); ++it)
            (*it)->SetVictim(nullptr);
}

void CGroup::ForgetVictim(YDCreature* minion) {
    KS_CHECK(m_enemy != nullptr);
    for (CMinionIter it(this); !it.AtEnd(); ++it)
        if ((*it)->GetVictim() == minion)
            (*it)->SetVictim(nullptr);
}

YDCreature* CGroup::PickVictimFor(YDCreature* minion) const {
    for (CMinionIter it(this); !it.AtEnd(); ++it)
        if ((*it)->GetVictim() == minion)
            return *it;
    return nullptr;
}

int CGroup::BeginCombatRound(int round) {
    int answer = 5;
    for (CMinionIter it(this); !it.AtEnd(); ++it)
        answer = CombineWalk(answer, (*it)->BeginCombatRound(round));
    return answer;
}

void CGroup::ProjectStrikes(int flavorMask) {
    for (CMinionIter it(this); !it.AtEnd(); ++it)
        (*it)->ProjectStrike(flavorMask);
}

void CGroup::BeginTurn() {
    for (CMinionIter it(this); !it.AtEnd(); ++it)
        (*it)->BeginTurn();
    m_moveDelta = CPoint(0, 0);
}

void CGroup::KillDeadMinions() {
    for (CMinionIter it(this); !it.AtEnd(); ++it)
        (*it)->DieIfNoHitPoints();
}

int CGroup::HandleEvent(SEvent* event) {
    CGroupIter walk(this);
    // The walk stands on the game's stack of live walks while it runs, so that a minion that joins the
    // group meanwhile is reached too.
    struct LiveWalk {
        CGameContext* game;
        CGroupIter* walk;
        LiveWalk(CGameContext* g, CGroupIter* w) : game(g), walk(w) {
            if (game)
                game->LiveGroupIters().push_back(walk);
        }
        ~LiveWalk() {
            if (!game)
                return;
            auto& iters = game->LiveGroupIters();
            KS_CHECK(!iters.empty() && iters.back() == walk);
            if (!iters.empty())
                iters.pop_back();
        }
    } live(Game(), &walk);

    int answer = 5;
    for (; !walk.AtEnd(); ++walk)
        answer = CombineWalk(answer, (*walk)->HandleEvent(event));
    return answer;
}

bool CGroup::HookOnChain(int number) const {
    // The group's events go only to its minions, and from each up its square's chain: one of them must hear.
    // Every minion is asked, the dead too, so the answer covers whatever the walk above reaches.
    for (const YDCreature* minion = GetFirstMinion(); minion; minion = minion->GetNext())
        if (minion->HookOnChain(number))
            return true;
    return false;
}
