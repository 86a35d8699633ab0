// The two players' game clocks as one client drives them through a game: the clock messages 23 (a side's
// time as its orders begin), 24 (its orders are in; who waits for whom) and 25 (a clock runs or halts),
// how urgently the local player is waited for, and the answers to the clocks while no screen stands in for
// them. Clock state is each client's own presentation: it never decides an order.
#pragma once

#include <memory>
#include <string>

#include "kestrane/world/two_clock.h"

class YDStringList;

// What the clocks need of the game around them.
class ITurnClocksHost {
public:
    virtual ~ITurnClocksHost() = default;
    virtual int ClockTurn() = 0;
    virtual int ClockMapKind() = 0;
    // The local player may still give orders.
    virtual bool IsOrdering() = 0;
    // A clock message of this side for the opponent's client; this side takes its own copy itself.
    virtual void SendClockMessage(const YDStringList& message) = 0;
    // What the clocks decide: the local orders are due; the game time ran out; the draw time ran out.
    virtual void EndTurn() = 0;
    virtual void ConcedeOrLeave() = 0;
    virtual void DrawOrLeave() = 0;
};

class CTurnClocks {
public:
    explicit CTurnClocks(ITurnClocksHost& host);
    ~CTurnClocks();
    CTurnClocks(const CTurnClocks&) = delete;
    CTurnClocks& operator=(const CTurnClocks&) = delete;

    // The clocks driven: the screen's clock texts when it attached them, else the own ones.
    ITwoClock& GetTwoClock() { return *m_clock; }
    // What the own clocks call back (the screen's clock texts call the screen).
    IClockText& GetClockHost();
    // The screen's clock texts and popups stand in for the own ones; nulls give the own ones back.
    void AttachClockScreen(ITwoClock* clock, IWaitState* wait);
    // At game start: both sides named and coloured, live when orders are; bound to the challenge's clock
    // when there is one (null: none).
    void SetupClocks(bool live, bool localIsRed, const std::string& remoteName, const std::string& localName,
                     const MV::BChallengeClock* clock);
    void StartLocalClock();
    // The local orders begin: the local clock's time goes out as message 23 and nobody is waited for.
    void AtTurnStart();
    // The local orders are in: message 24. With the opponent played on this machine its message 24 is made
    // and taken here too, as its orders go with ours.
    void AtOrders(bool opponentHere);
    // A clock message (23, 24 or 25) of a side; a time beyond a year is refused.
    void TakeClockMessage(const YDStringList& message, int side);
    // 23 sets a side's time; 24 also stops its clock and settles who waits for whom (waiting: the other
    // side's 24 of the turn has not come yet); 25 runs or halts it.
    void SetClock(int side, int time);
    void SetClockAndWait(int side, int time, bool waiting);
    void RunClock(int side, int time, int code);
    // The level of urgency: the screen's popups, or the own handling.
    void ChangeWaitState(int level);
    void WaitChange(int code, const std::string& text);
    // Message 25 with the local clock's time.
    void NotifyWait(int code, const std::string& text);
    // The local orders opened or closed (the screen's end-turn button follows them).
    void OrdersChanged(bool open);
    int GetWaitState() const { return m_waitState; }
    void SetWaitState(int level) { m_waitState = level; }
    // A tick of the clocks (the screen's clock timer, a test's fake clock).
    int Tick() { return m_clock->Tick(); }

private:
    class COwnHost;

    ITurnClocksHost& m_host;
    std::unique_ptr<COwnHost> m_ownHost;
    std::unique_ptr<CHeadlessTwoClock> m_ownClock;
    ITwoClock* m_clock = nullptr;
    IWaitState* m_wait = nullptr;
    int m_waitState = 0;
    // Whose message 24 of the turn came already (local, remote).
    int m_atOrdersTurn = -1;
    bool m_atOrdersSeen[2] = {false, false};
};
