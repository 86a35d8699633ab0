/*
 * Walks a group's minions with one step of lookahead: construction and every increment leave
 * m_next on the next living minion, or null at the tail. ExtendGroupIters repeats that lookup in
 * the walks the game lists when a newcomer arrives.
 */
#include "kestrane/entities/group_iter.h"

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/game_context.h"

CMinionIter::CMinionIter(const CGroup* group) {
    if (!group)
        return;
    m_current = group->GetFirstMinion();
    m_next = NextLiving_(m_current);
}

YDCreature* CMinionIter::NextLiving_(const YDCreature* from) {
    for (YDCreature* m = from ? from->GetNext() : nullptr; m; m = m->GetNext())
        if (m->IsAlive())
            return m;
    return nullptr;
}

CMinionIter& CMinionIter::operator++() {
    if (!m_next) {
        m_current = nullptr;
        return *this;
    }
    // The held minion may have died since it was looked up, so the search then restarts from the
    // current one. If nobody later is alive, m_current becomes null and the walk ends.
    m_current = m_next->IsAlive() ? m_next : NextLiving_(m_current);
    m_next = NextLiving_(m_current);
    return *this;
}

CGroup* CGroupIter::GetCurrentGroup() const {
    if (m_current && m_current->IsAlive())
        return m_current->GetGroup();
    if (m_next && m_next->IsAlive())
        return m_next->GetGroup();
    return nullptr;
}

bool CGroupIter::Rearm(YDCreature* minion) {
    if (!minion || !m_current || m_next || GetCurrentGroup() != minion->GetGroup())
        return false;
    m_next = NextLiving_(m_current);
    return true;
}

int ExtendGroupIters(YDCreature* minion) {
    CGameContext* game = minion ? minion->Game() : nullptr;
    if (!game)
        return 0;
    int count = 0;
    auto& iters = game->LiveGroupIters();
    for (auto it = iters.rbegin(); it != iters.rend(); ++it) // newest first
        if ((*it)->Rearm(minion))
            ++count;
    return count;
}
