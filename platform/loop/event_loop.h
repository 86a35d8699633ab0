// Window messages, timers and nested message loops, without Qt.
//
// Everything runs on the one user-interface thread. Messages go to a MessageTarget (plat::Window is one);
// a target destroyed while its messages or timers are pending is never called: they are dropped.
// Two loops implement EventLoop: ManualEventLoop (here; fake clock, drained by tests) and the Qt loop
// (platform/ui). Game code only sees EventLoop and reaches the installed one through TheEventLoop().
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace plat {

using MsgId = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
// Timer ids are pointer-sized: callers use object addresses as ids.
using TimerId = uintptr_t;

// Message numbers with the values the logs print.
constexpr MsgId WM_NULL = 0x0000;
constexpr MsgId WM_DESTROY = 0x0002;
constexpr MsgId WM_CLOSE = 0x0010;
constexpr MsgId WM_QUIT = 0x0012;
constexpr MsgId WM_KEYDOWN = 0x0100;
constexpr MsgId WM_KEYUP = 0x0101;
constexpr MsgId WM_CHAR = 0x0102;
constexpr MsgId WM_COMMAND = 0x0111;
constexpr MsgId WM_TIMER = 0x0113;
constexpr MsgId WM_USER = 0x0400;
constexpr MsgId WM_APP = 0x8000;

constexpr uint32_t VK_RETURN = 13;
constexpr uint32_t VK_ESCAPE = 27;

constexpr WPARAM MAKEWPARAM(uint16_t low, uint16_t high) {
    return static_cast<WPARAM>(low) | (static_cast<WPARAM>(high) << 16);
}
constexpr uint16_t LOWORD(uintptr_t v) {
    return static_cast<uint16_t>(v & 0xFFFF);
}
constexpr uint16_t HIWORD(uintptr_t v) {
    return static_cast<uint16_t>((v >> 16) & 0xFFFF);
}

// Something that receives messages. Each target gets a serial number that is never reused; loops hold
// serials, not pointers, so a destroyed target's pending messages and timers are simply dropped.
class MessageTarget {
public:
    MessageTarget();
    virtual ~MessageTarget();
    MessageTarget(const MessageTarget&) = delete;
    MessageTarget& operator=(const MessageTarget&) = delete;

    // Every posted and sent message, and WM_TIMER (wParam = timer id) for timers without a procedure.
    virtual LRESULT HandleMessage(MsgId msg, WPARAM wParam, LPARAM lParam) = 0;

    uint64_t TargetSerial() const { return m_serial; }
    // The live target with this serial, or null once it is destroyed.
    static MessageTarget* FromSerial(uint64_t serial);

private:
    uint64_t m_serial;
};

// Called instead of WM_TIMER when a timer has a procedure. target is null for timers without a window.
using TimerProc = std::function<void(MessageTarget* target, TimerId id)>;

class EventLoop {
public:
    virtual ~EventLoop();

    // Queues a message for the target; delivered in posting order. False for a null target.
    virtual bool Post(MessageTarget* target, MsgId msg, WPARAM wParam = 0, LPARAM lParam = 0) = 0;
    // Calls the target's handler at once (same thread); 0 for a null target.
    LRESULT Send(MessageTarget* target, MsgId msg, WPARAM wParam = 0, LPARAM lParam = 0);

    // Starts or restarts the timer (target, id), repeating every elapseMs until killed. With a null
    // target and id 0 a fresh id is chosen. Answers the id, 0 on failure. A timer may be killed inside
    // its own delivery.
    virtual TimerId SetTimer(MessageTarget* target, TimerId id, uint32_t elapseMs, TimerProc proc = {}) = 0;
    virtual bool KillTimer(MessageTarget* target, TimerId id) = 0;

    // Handles every waiting message (and due timer), then runs the idle handler with counts 0, 1, 2 ...
    // while it asks for more. False when a quit was requested.
    bool PumpMessages();

    // Runs the loop (nested when called from a handler) until done() holds, answering true; or until
    // timeoutMs passed (negative = no limit), a quit was requested, or (manual loop) nothing can happen
    // any more, answering false. done may be empty: then it waits out the time.
    virtual bool RunUntil(const std::function<bool()>& done, int64_t timeoutMs = -1) = 0;
    // Waits at least ms milliseconds while the loop keeps running.
    void Wait(int64_t ms) { RunUntil({}, ms); }

    // Milliseconds of the loop's monotonic clock (the fake clock on the manual loop).
    virtual int64_t NowMs() const = 0;

    // WM_QUIT: every running RunUntil returns false, outermost included.
    virtual void PostQuit(int exitCode);
    bool QuitRequested() const { return m_quit; }
    int ExitCode() const { return m_exitCode; }
    // Clears a handled quit (tests reuse one loop).
    void ResetQuit() { m_quit = false; }
    // Runs until a quit is requested and answers its exit code.
    int Run();

    // The application's idle processing: called with 0, 1, 2 ... while it answers true (at most 100 times).
    void SetIdleHandler(std::function<bool(long count)> idle) { m_idle = std::move(idle); }

    // The application's main window (CloseMainWindow and the release/reconnect messages go to it).
    void SetMainTarget(MessageTarget* target);
    MessageTarget* MainTarget() const;

protected:
    // Delivers every waiting message and due timer without blocking.
    virtual void ProcessPending() = 0;

private:
    bool m_quit = false;
    int m_exitCode = 0;
    uint64_t m_mainSerial = 0;
    std::function<bool(long)> m_idle;
};

// The installed loop. Without one installed, a process-wide ManualEventLoop is used.
EventLoop& TheEventLoop();
// Installs a loop (null = back to the default manual loop); answers the previous one.
EventLoop* InstallEventLoop(EventLoop* loop);

// Installs a loop for one scope.
class EventLoopScope {
public:
    explicit EventLoopScope(EventLoop& loop) : m_previous(InstallEventLoop(&loop)) {}
    ~EventLoopScope() { InstallEventLoop(m_previous); }
    EventLoopScope(const EventLoopScope&) = delete;
    EventLoopScope& operator=(const EventLoopScope&) = delete;

private:
    EventLoop* m_previous;
};

// The loop for logic tests: no threads, no real time. Posted messages wait until the test drains them;
// time moves only by AdvanceTime, or by RunUntil jumping straight to the next due timer. Posted
// messages always go before timers; timers due together fire in due-time, then creation order.
class ManualEventLoop : public EventLoop {
public:
    ManualEventLoop();
    ~ManualEventLoop() override;

    bool Post(MessageTarget* target, MsgId msg, WPARAM wParam = 0, LPARAM lParam = 0) override;
    TimerId SetTimer(MessageTarget* target, TimerId id, uint32_t elapseMs, TimerProc proc = {}) override;
    bool KillTimer(MessageTarget* target, TimerId id) override;
    bool RunUntil(const std::function<bool()>& done, int64_t timeoutMs = -1) override;
    int64_t NowMs() const override { return m_now; }

    // Delivers posted messages (also those posted meanwhile) until the queue is empty; answers how many
    // were delivered (dropped ones not counted).
    size_t DrainPosted();
    // Moves the clock forward by ms, draining messages and firing each timer at its due time on the way.
    void AdvanceTime(int64_t ms);
    // Number of queued messages and of live timers.
    size_t PendingCount() const { return m_queue.size(); }
    size_t TimerCount() const { return m_timers.size(); }
    bool HasTimer(MessageTarget* target, TimerId id) const;
    // Ceiling for a RunUntil without a limit, in fake milliseconds (default one hour): beyond it the
    // wait gives up instead of spinning on a periodic timer for ever.
    void SetUnboundedLimitMs(int64_t ms) { m_unboundedLimit = ms; }

protected:
    void ProcessPending() override;

private:
    struct Posted {
        uint64_t serial;
        MsgId msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    struct Timer {
        uint32_t elapse;
        int64_t due;
        uint64_t order;
        TimerProc proc;
    };
    using TimerKey = std::pair<uint64_t, TimerId>;

    bool FireNextDue(int64_t upTo);

    std::deque<Posted> m_queue;
    std::map<TimerKey, Timer> m_timers;
    int64_t m_now = 0;
    uint64_t m_timerOrder = 0;
    TimerId m_nextFreeId = 1;
    int64_t m_unboundedLimit = 3600 * 1000;
};

} // namespace plat
