/*
 * Collects trainees under rising numbers and, at Finalize, turns them into a sending order that
 * does not depend on where the minions lie in memory.
 */
#include "kestrane/entities/train_orders.h"

#include <utility>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/game_assert.h"

bool STrainOrders::Add(YDCreature* minion) {
    if (!KS_CHECK(minion != nullptr) || Contains(minion))
        return false;
    // Numbers start at 1 and are not reused: train A and B, take A back and train it again, and A
    // holds 3, behind B.
    m_pending.emplace(minion, ++m_counter);
    return true;
}

int STrainOrders::Remove(const YDCreature* minion) {
    const auto it = m_pending.find(minion);
    if (it == m_pending.end())
        return 0;
    m_pending.erase(it);
    return 1;
}

void STrainOrders::Clear() {
    m_pending.clear();
    m_sent.clear();
    m_counter = 0;
}

void STrainOrders::Finalize() {
    // Keyed by what both clients share: the group's instance number and the order of training.
    std::map<std::pair<int, int>, YDCreature*> ordered;
    // This walk goes by pointer, which differs between processes, hence the second map: group 7
    // with number 1 is sent after group 3 with number 2.
    for (const auto& [minion, number] : m_pending) {
        const CGroup* group = minion->GetGroup();
        KS_CHECK(group != nullptr);
        ordered.emplace(std::make_pair(group ? group->GetIndex() : 0, number), minion);
    }
    m_sent.clear();
    m_sent.reserve(ordered.size());
    for (const auto& entry : ordered)
        m_sent.push_back(entry.second);
    m_pending.clear();
}
