// The orders of a game, turn by turn: each side's orders message and whether each side's clock message
// of the turn has come. The turn agent drops a second submission with it and runs a turn once both
// sides' orders are in.
#pragma once

#include <map>
#include <memory>
#include <utility>

#include "kestrane/msgfactory/table4_gamemsgs.h"

// Sides: -1 the local player, any other value the opponent.
struct STurnRecord {
    bool m_localClockSeen = false;
    std::unique_ptr<CMsgGameOrders> m_localOrders;
    bool m_remoteClockSeen = false;
    std::unique_ptr<CMsgGameOrders> m_remoteOrders;

    std::unique_ptr<CMsgGameOrders>& OrdersOf(int side) {
        return side == -1 ? m_localOrders : m_remoteOrders;
    }
    // False, changing nothing, when the side's slot is taken.
    bool SetOrders(std::unique_ptr<CMsgGameOrders>& orders, int side);
    bool HasOrders(int side) const { return (side == -1 ? m_localOrders : m_remoteOrders) != nullptr; }
    bool IsComplete() const { return m_localOrders && m_remoteOrders; }
    void SetClockSeen(int side) { (side == -1 ? m_localClockSeen : m_remoteClockSeen) = true; }
    bool BothClocksSeen() const { return m_localClockSeen && m_remoteClockSeen; }
    // (local, remote); a side that gave no order of the kind has none.
    std::pair<CTrainChain*, CTrainChain*> TrainChains() const;
    std::pair<CSpellChain*, CSpellChain*> SpellChains() const;
    std::pair<CMoveChain*, CMoveChain*> MoveChains() const;
};

class SGameHistory {
public:
    // The turn's record, made empty when the turn is new.
    STurnRecord& Record(int turn) { return m_turns[turn]; }
    // Keeps the message under its own turn; false (logged, the first kept) for a second one of a side.
    bool AddOrders(std::unique_ptr<CMsgGameOrders> orders, int side);
    // Neither makes a record.
    bool HasOrders(int turn, int side) const;
    bool IsComplete(const CMsgGameOrders& orders) const;
    bool IsComplete(int turn) const;
    size_t TurnCount() const { return m_turns.size(); }

private:
    std::map<int, STurnRecord> m_turns;
};
