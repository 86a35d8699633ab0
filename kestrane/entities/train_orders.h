// The recruits a player trained in its keeps and towns during the turn, put into an order that both
// clients reproduce before the orders are sent: by the instance number of the trainee's group, then by the
// order of training.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "kestrane/spells/_interface/game_fwd.h"

class STrainOrders {
public:
    bool Contains(const YDCreature* minion) const { return m_pending.find(minion) != m_pending.end(); }
    // False (nothing changed) when the minion is pending already; otherwise it takes the next number.
    bool Add(YDCreature* minion);
    // A training taken back; the counter keeps its value. 1 when the minion was pending, else 0.
    int Remove(const YDCreature* minion);
    // Empties the pending trainees and the sent list and starts the counter again (a new turn).
    void Clear();
    // The pending trainees in sending order become the sent list; the pending ones are forgotten, the
    // counter is kept.
    void Finalize();

    int GetCounter() const { return m_counter; }
    int CountPending() const { return static_cast<int>(m_pending.size()); }
    const std::vector<YDCreature*>& GetSentList() const { return m_sent; }

private:
    int m_counter = 0;
    std::map<YDCreature*, int, std::less<>> m_pending;
    std::vector<YDCreature*> m_sent;
};
