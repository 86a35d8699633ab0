/*
 * Stores each side's orders by turn and answers whether a turn has both. AddOrders files a message
 * under the turn it carries and refuses a second one from the same side, leaving the first
 * untouched. The chain getters then hand out both sides' orders of one kind from a complete
 * record.
 */
#include "kestrane/smessageservice/game_history.h"

#include "pombrel/ptlog/assertion.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptmessageservice/gmsg_types.h"

// Taken by reference and moved from only on success, so a refused message stays with the caller.
bool STurnRecord::SetOrders(std::unique_ptr<CMsgGameOrders>& orders, int side) {
    std::unique_ptr<CMsgGameOrders>& slot = OrdersOf(side);
    if (slot)
        return false;
    slot = std::move(orders);
    return true;
}

// The pointers are borrowed: the chains belong to the record's orders. The null tests still matter
// after PT_CHECK, which AddOrders uses as a condition and which can therefore return after a
// failure.
std::pair<CTrainChain*, CTrainChain*> STurnRecord::TrainChains() const {
    PT_CHECK(IsComplete());
    return {m_localOrders ? m_localOrders->m_training.get() : nullptr,
            m_remoteOrders ? m_remoteOrders->m_training.get() : nullptr};
}

std::pair<CSpellChain*, CSpellChain*> STurnRecord::SpellChains() const {
    PT_CHECK(IsComplete());
    return {m_localOrders ? m_localOrders->m_spells.get() : nullptr,
            m_remoteOrders ? m_remoteOrders->m_spells.get() : nullptr};
}

std::pair<CMoveChain*, CMoveChain*> STurnRecord::MoveChains() const {
    PT_CHECK(IsComplete());
    return {m_localOrders ? m_localOrders->m_moves.get() : nullptr,
            m_remoteOrders ? m_remoteOrders->m_moves.get() : nullptr};
}

bool SGameHistory::AddOrders(std::unique_ptr<CMsgGameOrders> orders, int side) {
    if (!PT_CHECK(orders != nullptr))
        return false;
    // Copied first, because SetOrders moves the message away on success and the log line below
    // still needs the turn.
    const int turn = orders->m_turn;
    if (Record(turn).SetOrders(orders, side)) {
        PT::Log(kLogInfo) << "GAMEAGENT(" << turn << "): Received " << PT::SideName(side == -1 ? -1 : 0)
                          << " game msg for turn " << turn << '.' << std::endl;
        return true;
    }
    PT::Log(kLogFailure) << "**** GLITCH: SGH_::AO(" << (side == -1 ? 'L' : 'R') << ", turn " << turn
                         << "): Already received, parsing a duplicate!" << std::endl;
    // A duplicate also counts as a failed assertion, so a caller that expects repeats should ask
    // HasOrders first, as SubmitAs does.
    PT_FAIL("duplicate orders");
    return false;
}

bool SGameHistory::HasOrders(int turn, int side) const {
    // Uses find rather than operator[], which would create a record and change TurnCount().
    const auto it = m_turns.find(turn);
    return it != m_turns.end() && it->second.HasOrders(side);
}

bool SGameHistory::IsComplete(int turn) const {
    const auto it = m_turns.find(turn);
    return it != m_turns.end() && it->second.IsComplete();
}

bool SGameHistory::IsComplete(const CMsgGameOrders& orders) const {
    return IsComplete(orders.m_turn);
}
