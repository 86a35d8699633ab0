/*
 * Both directions share one queue: each kernel's link is a CEnd that tags what it sends with the
 * opposite kernel as receiver. Counts and history are taken at sending, so they include messages
 * still waiting. The delivery methods take a message out of the queue before handing it over,
 * because Receive may send and so change the queue.
 */
#include "kestrane/lockstep/game_relay.h"

#include "kestrane/world/magedlg.h"

class CGameRelay::CEnd final : public IGameLink {
public:
    CEnd(CGameRelay& relay, CMageDlg& opponent) : m_relay(relay), m_opponent(opponent) {}
    void SendToOpponent(const YDStringList& message) override { m_relay.Send_(message, &m_opponent); }
    // Kept, and left to the kernel to report as a bare link does.
    bool EndOutOfStep(const std::string& why) override {
        m_relay.m_outOfStepEnds.push_back(why);
        return false;
    }

private:
    CGameRelay& m_relay;
    CMageDlg& m_opponent;
};

// Each end names the opponent of the kernel that holds it: red's end sends to blue.
CGameRelay::CGameRelay(CMageDlg& red, CMageDlg& blue)
    : m_red(red), m_blue(blue), m_redEnd(std::make_unique<CEnd>(*this, blue)),
      m_blueEnd(std::make_unique<CEnd>(*this, red)) {
    m_red.SetGameLink(m_redEnd.get());
    m_blue.SetGameLink(m_blueEnd.get());
}

// The ends die with the relay, so the kernels, which must outlive it, let go of them first.
CGameRelay::~CGameRelay() {
    m_red.SetGameLink(nullptr);
    m_blue.SetGameLink(nullptr);
}

void CGameRelay::Send_(const YDStringList& message, CMageDlg* receiver) {
    ++m_counts[message.GetType()];
    m_history.push_back({message, receiver == &m_blue});
    m_queue.push_back({message, receiver});
}

int CGameRelay::Deliver() {
    int delivered = 0;
    // Replies sent during a delivery are handed over in the same call, so the count may exceed
    // what was waiting at the start.
    while (!m_queue.empty()) {
        SInFlight next = std::move(m_queue.front());
        m_queue.pop_front();
        next.receiver->Turn().Receive(next.message, true);
        ++delivered;
    }
    return delivered;
}

int CGameRelay::DeliverTo(const CMageDlg& receiver) {
    int delivered = 0;
    // A delivery may send: what it sends to the same receiver is delivered too, after what waited.
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        if (it->receiver != &receiver) {
            ++it;
            continue;
        }
        SInFlight next = std::move(*it);
        // Receive may append to the deque, which invalidates iterators, so the place is kept as an
        // index. After the erase that index names the next message.
        const auto index = it - m_queue.begin();
        m_queue.erase(it);
        next.receiver->Turn().Receive(next.message, true);
        ++delivered;
        it = m_queue.begin() + index;
    }
    return delivered;
}

bool CGameRelay::DeliverFirst(const CMageDlg& receiver, int32_t type) {
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it)
        if (it->receiver == &receiver && it->message.GetType() == type) {
            SInFlight next = std::move(*it);
            m_queue.erase(it);
            next.receiver->Turn().Receive(next.message, true);
            return true;
        }
    return false;
}

int CGameRelay::CountOf(int32_t type) const {
    const auto it = m_counts.find(type);
    // A type never sent counts as 0.
    return it == m_counts.end() ? 0 : it->second;
}
