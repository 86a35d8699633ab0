/*
 * Runs the platform's message queue and timers on Qt's event loop. Post wraps a message in a Qt
 * event and SetTimer starts a Qt timer, both on the Impl object, whose handlers pass them to the
 * target. Targets are held by serial number, not by pointer, and looked up at delivery, so one may
 * be destroyed while messages or timers for it are pending. RunUntil drives Qt in a loop and can
 * be nested inside a handler.
 */
#include "platform/ui/qt_ui.h"
#include "platform/ui/window.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QTimerEvent>

#include <map>
#include <unordered_map>

namespace plat {

namespace {

QEvent::Type MessageEventType() {
    // The static registers the type once; a second registration would give another number and
    // event() would not recognise the message.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

struct MessageEvent : QEvent {
    MessageEvent(uint64_t s, MsgId m, WPARAM w, LPARAM l)
        : QEvent(MessageEventType()), serial(s), msg(m), wParam(w), lParam(l) {}
    uint64_t serial;
    MsgId msg;
    WPARAM wParam;
    LPARAM lParam;
};

constexpr uint32_t kMinTimerMs = 10;

} // namespace

// Posted messages are Qt events to this object (Qt keeps their order); timers are its Qt timers.
struct QtEventLoop::Impl : QObject {
    struct TimerRec {
        uint64_t serial;
        TimerId id;
        TimerProc proc;
    };
    QElapsedTimer clock;
    // The two maps mirror each other, one from (serial, id) to Qt's timer id and one back, and
    // must change together. Serial 0 stands for a timer without a target.
    std::map<std::pair<uint64_t, TimerId>, int> byKey;
    std::unordered_map<int, TimerRec> byQtId;
    TimerId nextFreeId = 1;

    bool event(QEvent* e) override {
        if (e->type() != MessageEventType())
            return QObject::event(e);
        auto* m = static_cast<MessageEvent*>(e);
        // A target destroyed meanwhile no longer exists: its message is dropped.
        if (MessageTarget* target = MessageTarget::FromSerial(m->serial))
            target->HandleMessage(m->msg, m->wParam, m->lParam);
        return true;
    }

    void timerEvent(QTimerEvent* e) override {
        auto it = byQtId.find(e->timerId());
        if (it == byQtId.end()) {
            killTimer(e->timerId());
            return;
        }
        const TimerRec rec = it->second; // the callback may kill or reset its own timer
        MessageTarget* target = nullptr;
        if (rec.serial != 0) {
            target = MessageTarget::FromSerial(rec.serial);
            if (!target) {
                Kill(rec.serial, rec.id);
                return;
            }
        }
        // A callback replaces WM_TIMER; for a timer without a target it gets a null target.
        if (rec.proc)
            rec.proc(target, rec.id);
        else if (target)
            target->HandleMessage(WM_TIMER, rec.id, 0);
    }

    bool Kill(uint64_t serial, TimerId id) {
        auto it = byKey.find({serial, id});
        if (it == byKey.end())
            return false;
        killTimer(it->second);
        byQtId.erase(it->second);
        byKey.erase(it);
        return true;
    }
};

QtEventLoop::QtEventLoop() : m_impl(std::make_unique<Impl>()) {
    m_impl->clock.start();
    InitUiLayer();
}

QtEventLoop::~QtEventLoop() {
    for (const auto& [qtId, rec] : m_impl->byQtId)
        m_impl->killTimer(qtId);
}

bool QtEventLoop::Post(MessageTarget* target, MsgId msg, WPARAM wParam, LPARAM lParam) {
    if (!target)
        return false;
    QCoreApplication::postEvent(m_impl.get(), new MessageEvent(target->TargetSerial(), msg, wParam, lParam));
    return true;
}

TimerId QtEventLoop::SetTimer(MessageTarget* target, TimerId id, uint32_t elapseMs, TimerProc proc) {
    const uint64_t serial = target ? target->TargetSerial() : 0;
    if (!target && id == 0) {
        // Picks an id for a timer without a target, skipping 0, which means failure, and ids still
        // in use.
        while (m_impl->byKey.count({0, m_impl->nextFreeId}) || m_impl->nextFreeId == 0)
            ++m_impl->nextFreeId;
        id = m_impl->nextFreeId++;
    }
    if (target && id == 0)
        return 0;
    // Setting a timer under an existing key replaces it, so one key never has two Qt timers.
    m_impl->Kill(serial, id);
    const int qtId = m_impl->startTimer(static_cast<int>(std::max(elapseMs, kMinTimerMs)), Qt::PreciseTimer);
    if (qtId == 0)
        return 0;
    m_impl->byKey[{serial, id}] = qtId;
    m_impl->byQtId[qtId] = Impl::TimerRec{serial, id, std::move(proc)};
    return id;
}

bool QtEventLoop::KillTimer(MessageTarget* target, TimerId id) {
    return m_impl->Kill(target ? target->TargetSerial() : 0, id);
}

int64_t QtEventLoop::NowMs() const {
    return m_impl->clock.elapsed();
}

void QtEventLoop::ProcessPending() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Tests quit first, then the condition, then the deadline, before each wait. Without a condition,
// reaching the deadline is success; with one, it is failure.
bool QtEventLoop::RunUntil(const std::function<bool()>& done, int64_t timeoutMs) {
    const bool bounded = timeoutMs >= 0;
    const int64_t deadline = NowMs() + (bounded ? timeoutMs : 0);
    // Wakes the blocking wait at the deadline.
    QTimer wake;
    wake.setSingleShot(true);
    if (bounded)
        wake.start(static_cast<int>(std::min<int64_t>(timeoutMs, INT32_MAX)));
    for (;;) {
        if (QuitRequested())
            return false;
        if (done && done())
            return true;
        if (bounded && NowMs() >= deadline)
            return !done;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // Qt takes the interval as an int, so a timeout above INT32_MAX ms is waited out in
        // several pieces.
        if (bounded && !wake.isActive() && NowMs() < deadline)
            wake.start(static_cast<int>(deadline - NowMs()));
    }
}

void QtEventLoop::PostQuit(int exitCode) {
    EventLoop::PostQuit(exitCode);
    // RunUntil may be blocked waiting for events; waking it lets it see the quit request.
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
        d->wakeUp();
}

} // namespace plat
