// CGameAgent: carries the turns of a game between the two clients over the game channel. The kernel's own
// orders leave through it (it is the kernel's game link) and are kept in the game history with the
// opponent's; the opponent's orders, checksums and clock messages reach the kernel through it. A second
// orders message of a side for a turn is dropped here, before it reaches the kernel.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kestrane/smessageservice/game_history.h"
#include "kestrane/world/game_link.h"
#include "pombrel/ptlog/lognoun.h"
#include "pombrel/ptmessageservice/dispatcher.h"

class CMageDlg;

class CGameAgent : public PT::CLogNoun, public PT::JDispAgent, public IGameLink {
public:
    // Becomes the kernel's game link and registers its table with the process dispatcher.
    explicit CGameAgent(CMageDlg& kernel);
    ~CGameAgent() override;
    CGameAgent(const CGameAgent&) = delete;
    CGameAgent& operator=(const CGameAgent&) = delete;

    int GetTurn() const;
    SGameHistory& History() { return *m_history; }
    // Messages of the opponent refused as duplicates.
    int Refused() const { return m_refused; }
    // Still waiting for a side's clock-at-orders message of the turn of the last one that came.
    bool IsWaitingForClock() const { return m_waitingForClock; }

    // Orders given for another player (the computer's, in a game against it) are handled as that player's,
    // as if they had come from its client; false, nothing handled, when the turn has that side's already.
    bool SubmitAs(const std::string& nick, const YDStringList& orders);

    // Message 23 (clock at the end of orders), 24 (clock at orders; with a nick: as that player's), 25.
    void SendClockAtL(uint32_t time);
    void SendClockAtM(uint32_t time, const std::string& nick = {});
    void SendClock(uint32_t time, int32_t mapKind, int32_t state, const std::string& text);

    // IGameLink: the kernel's own message goes to the opponent (the kernel handles its copy itself).
    void SendToOpponent(const YDStringList& message) override;
    // The kernel's result goes out in mode 1: the opponent's end-of-game agent hears it as the opponent's and
    // ours as the local player's own, which is what shows the outcome and leaves the game on this side. In a
    // game against the computer nobody answers, so the local agent must hear it.
    void SendResult(const YDStringList& message) override;
    // The game ends through the owner's function, when it gave one (SetOutOfStepEnd).
    bool EndOutOfStep(const std::string& why) override;
    void SetOutOfStepEnd(std::function<void(const std::string& why)> end) { m_outOfStepEnd = std::move(end); }

    void OnOrders(const YDStringList& message, int side);
    void OnUnexpected(const YDStringList& message, int side);
    void OnChecksum(const YDStringList& message, int side);
    void OnClockAtL(const YDStringList& message, int side);
    void OnClockAtM(const YDStringList& message, int side);
    void OnClock(const YDStringList& message, int side);
    void InvokeGmsg(PT::DispHandler handler, const YDStringList& message, int side) override;
    // Sees every message of the table before its handler (transcripts of tools and tests).
    void SetTrace(std::function<void(const YDStringList& message, int side)> trace) {
        m_trace = std::move(trace);
    }

private:
    // Records a message 20 of the side; false when it is a duplicate.
    bool Record_(const YDStringList& message, int side);

    CMageDlg& m_kernel;
    std::unique_ptr<SGameHistory> m_history;
    int m_refused = 0;
    bool m_waitingForClock = false;
    std::function<void(const YDStringList&, int)> m_trace;
    std::function<void(const std::string&)> m_outOfStepEnd;
};
