/*
 * Delivers messages and timer callbacks to targets, with a manual loop whose clock moves only when
 * told to. Posts and timers store a target's serial, and the registry turns it back into a pointer
 * just before delivery, so a destroyed target is found missing instead of being called. A pass
 * drains the queue first, then fires due timers one by one, draining again after each. AdvanceTime
 * fires timers up to a chosen time, while RunUntil alternates passes with jumps to the next due
 * time.
 */
#include "platform/loop/event_loop.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace plat {

namespace {

// Never destroyed: targets with static storage may outlive any ordinary static map.
std::unordered_map<uint64_t, MessageTarget*>& Registry() {
    static auto* registry = new std::unordered_map<uint64_t, MessageTarget*>();
    return *registry;
}

// Starts at 1 because 0 stands for no target in timer keys and in m_mainSerial.
uint64_t g_nextSerial = 1;
EventLoop* g_installed = nullptr;

// A handler that keeps posting to itself would otherwise never let a drain end.
constexpr size_t kMaxDeliveriesPerDrain = 1000000;
// Windows' smallest timer period; a 0 period would fire on every pass.
constexpr uint32_t kMinTimerMs = 10;

} // namespace

MessageTarget::MessageTarget() : m_serial(g_nextSerial++) {
    Registry().emplace(m_serial, this);
}

MessageTarget::~MessageTarget() {
    Registry().erase(m_serial);
}

MessageTarget* MessageTarget::FromSerial(uint64_t serial) {
    auto& reg = Registry();
    auto it = reg.find(serial);
    return it == reg.end() ? nullptr : it->second;
}

EventLoop::~EventLoop() {
    // Destroying a loop that is not the installed one must leave the installed one in place.
    if (g_installed == this)
        g_installed = nullptr;
}

LRESULT EventLoop::Send(MessageTarget* target, MsgId msg, WPARAM wParam, LPARAM lParam) {
    return target ? target->HandleMessage(msg, wParam, lParam) : 0;
}

bool EventLoop::PumpMessages() {
    ProcessPending();
    if (m_quit)
        return false;
    if (m_idle) {
        for (long count = 0; count < 100; ++count) {
            if (!m_idle(count))
                break;
        }
    }
    // Read again because the idle handler may itself have asked to quit.
    return !m_quit;
}

void EventLoop::PostQuit(int exitCode) {
    m_quit = true;
    m_exitCode = exitCode;
}

int EventLoop::Run() {
    RunUntil([this] { return m_quit; });
    return m_exitCode;
}

void EventLoop::SetMainTarget(MessageTarget* target) {
    // Holding the serial means a destroyed main target reads back as null, not as a dangling
    // pointer.
    m_mainSerial = target ? target->TargetSerial() : 0;
}

MessageTarget* EventLoop::MainTarget() const {
    return m_mainSerial ? MessageTarget::FromSerial(m_mainSerial) : nullptr;
}

EventLoop& TheEventLoop() {
    if (g_installed)
        return *g_installed;
    static ManualEventLoop fallback;
    return fallback;
}

EventLoop* InstallEventLoop(EventLoop* loop) {
    EventLoop* previous = g_installed;
    g_installed = loop;
    return previous;
}

// ---------------------------------------------------------------------------------------------------

ManualEventLoop::ManualEventLoop() = default;
ManualEventLoop::~ManualEventLoop() = default;

bool ManualEventLoop::Post(MessageTarget* target, MsgId msg, WPARAM wParam, LPARAM lParam) {
    if (!target)
        return false;
    m_queue.push_back({target->TargetSerial(), msg, wParam, lParam});
    return true;
}

TimerId ManualEventLoop::SetTimer(MessageTarget* target, TimerId id, uint32_t elapseMs, TimerProc proc) {
    const uint64_t serial = target ? target->TargetSerial() : 0;
    if (!target && id == 0) {
        // Steps over 0, which means failure to the caller, and over ids that callers picked
        // themselves: with 1 and 2 taken, the answer is 3.
        while (m_timers.count({0, m_nextFreeId}) || m_nextFreeId == 0)
            ++m_nextFreeId;
        id = m_nextFreeId++;
    }
    if (target && id == 0)
        return 0;
    const uint32_t elapse = elapseMs < kMinTimerMs ? kMinTimerMs : elapseMs;
    // A restart replaces the whole entry, order included, so the timer then goes behind others due
    // at the same moment. Set at time 100 with 3 ms, it is raised to 10 and falls due at 110.
    m_timers[{serial, id}] = Timer{elapse, m_now + elapse, m_timerOrder++, std::move(proc)};
    return id;
}

bool ManualEventLoop::KillTimer(MessageTarget* target, TimerId id) {
    return m_timers.erase({target ? target->TargetSerial() : 0, id}) > 0;
}

bool ManualEventLoop::HasTimer(MessageTarget* target, TimerId id) const {
    return m_timers.count({target ? target->TargetSerial() : 0, id}) > 0;
}

size_t ManualEventLoop::DrainPosted() {
    size_t delivered = 0;
    size_t passes = 0;
    while (!m_queue.empty()) {
        if (++passes > kMaxDeliveriesPerDrain) {
            std::fprintf(stderr, "ManualEventLoop: drain stopped after %zu messages\n", passes - 1);
            break;
        }
        // Copied and popped before delivery, since the handler may post more or drain the queue
        // itself in a nested loop.
        Posted m = m_queue.front();
        m_queue.pop_front();
        MessageTarget* target = MessageTarget::FromSerial(m.serial);
        if (!target)
            continue;
        target->HandleMessage(m.msg, m.wParam, m.lParam);
        ++delivered;
    }
    return delivered;
}

bool ManualEventLoop::FireNextDue(int64_t upTo) {
    auto next = m_timers.end();
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (it->second.due > upTo)
            continue;
        // The map is sorted by serial and id, so the earliest due time, then the lowest order, has
        // to be searched for.
        if (next == m_timers.end() || it->second.due < next->second.due ||
            (it->second.due == next->second.due && it->second.order < next->second.order))
            next = it;
    }
    if (next == m_timers.end())
        return false;
    if (next->second.due > m_now)
        m_now = next->second.due;
    // Rescheduled before the callback, which may erase this entry and leave the iterator invalid;
    // only the copies below are used after that. Counting from now drops missed periods: a 10 ms
    // timer due at 10 but fired at 35 is next due at 45.
    next->second.due = m_now + next->second.elapse;
    const TimerKey key = next->first;
    TimerProc proc = next->second.proc; // the callback may kill or reset its own timer
    MessageTarget* target = nullptr;
    if (key.first != 0) {
        target = MessageTarget::FromSerial(key.first);
        if (!target) {
            m_timers.erase(next);
            // True although nothing was called, so that the caller's loop goes on to the other due
            // timers.
            return true;
        }
    }
    if (proc)
        proc(target, key.second);
    else if (target)
        target->HandleMessage(WM_TIMER, key.second, 0);
    return true;
}

void ManualEventLoop::ProcessPending() {
    DrainPosted();
    // Each timer fires at most once per pass: firing moves its due time past now.
    while (FireNextDue(m_now))
        DrainPosted();
}

void ManualEventLoop::AdvanceTime(int64_t ms) {
    const int64_t target = m_now + (ms > 0 ? ms : 0);
    DrainPosted();
    while (FireNextDue(target))
        DrainPosted();
    m_now = target;
}

bool ManualEventLoop::RunUntil(const std::function<bool()>& done, int64_t timeoutMs) {
    const bool bounded = timeoutMs >= 0;
    const int64_t deadline = m_now + (bounded ? timeoutMs : m_unboundedLimit);
    for (;;) {
        if (QuitRequested())
            return false;
        if (done && done())
            return true;
        // Without a condition, reaching a given deadline is the success; with one, or at the
        // ceiling of an unlimited wait, it is a failure.
        if (m_now >= deadline)
            return !done && bounded;
        ProcessPending();
        if (QuitRequested())
            return false;
        // Tested again before the clock moves, so a condition met by this pass costs no fake time.
        if (done && done())
            return true;
        // Messages remain when a drain stopped at its limit; they go before any jump of the clock.
        if (!m_queue.empty())
            continue;
        // Nothing waiting: jump the clock to the next timer, or to the deadline.
        int64_t nextDue = deadline;
        for (const auto& entry : m_timers)
            nextDue = std::min(nextDue, entry.second.due);
        const bool anyTimer = !m_timers.empty();
        if (!anyTimer && !bounded && done) {
            std::fprintf(stderr, "ManualEventLoop: wait cannot end: no messages and no timers\n");
            return false;
        }
        // The jump never passes the deadline or goes backwards. With a deadline of 50 and a 30 ms
        // timer started at 0, the clock goes 0, 30, 50.
        m_now = std::max(m_now, std::min(nextDue, deadline));
    }
}

} // namespace plat
