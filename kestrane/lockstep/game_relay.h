// The in-process road of game messages between two kernels: what one sends waits in the relay until it is
// delivered to the other, so that a kernel never hears the opponent inside its own call.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/world/game_link.h"
#include "pombrel/pttext/stringlist.h"

class CMageDlg;

class CGameRelay {
public:
    CGameRelay(CMageDlg& red, CMageDlg& blue);
    ~CGameRelay();
    CGameRelay(const CGameRelay&) = delete;
    CGameRelay& operator=(const CGameRelay&) = delete;

    // Hands every waiting message to its receiver, in the order sent; how many.
    int Deliver();
    // Hands only the messages waiting for one of the kernels, in the order sent; the other's keep waiting.
    int DeliverTo(const CMageDlg& receiver);
    // Hands the first waiting message of a type for one of the kernels ahead of those sent before it, as
    // an urgent line overtakes the ordinary ones; false when none waits.
    bool DeliverFirst(const CMageDlg& receiver, int32_t type);
    bool IsIdle() const { return m_queue.empty(); }
    // How many messages of a number went through.
    int CountOf(int32_t type) const;
    // Every message sent, in order, with its sender (true for red). A deque: a game sends thousands, and
    // a growing vector would copy them all again and again (a message's move may throw, so it copies).
    struct SSent {
        YDStringList message;
        bool fromRed;
    };
    const std::deque<SSent>& History() const { return m_history; }
    // A message on its way may be altered (tests of bad input); null when there is none.
    YDStringList* Peek() { return m_queue.empty() ? nullptr : &m_queue.front().message; }
    // Why either kernel asked its link to end the game out of step, in order.
    const std::vector<std::string>& OutOfStepEnds() const { return m_outOfStepEnds; }

private:
    class CEnd;
    struct SInFlight {
        YDStringList message;
        CMageDlg* receiver;
    };
    void Send_(const YDStringList& message, CMageDlg* receiver);

    CMageDlg& m_red;
    CMageDlg& m_blue;
    std::unique_ptr<CEnd> m_redEnd;
    std::unique_ptr<CEnd> m_blueEnd;
    std::deque<SInFlight> m_queue;
    std::map<int32_t, int> m_counts;
    std::deque<SSent> m_history;
    std::vector<std::string> m_outOfStepEnds;
};
