#include "mirovane/mvdialogs/ui_thread.h"

void RWait_::WaitPumping() {
    plat::EventLoop& loop = plat::TheEventLoop();
    while (!m_released && !loop.QuitRequested()) {
        if (!loop.RunUntil([this] { return m_released; }))
            break;
    }
}

CHasWndThread::CHasWndThread(Factory factory, void* userData)
    : m_factory(std::move(factory)), m_userData(userData) {}

CHasWndThread::~CHasWndThread() {
    Stop();
    for (SWndCommand* record : m_posted)
        delete record;
}

bool CHasWndThread::Start() {
    if (m_running)
        return true;
    if (m_factory)
        m_window = m_factory(m_userData);
    if (!m_window) {
        ExitInstance_();
        return false;
    }
    m_running = true;
    m_exited = false;
    return true;
}

void CHasWndThread::ExitInstance_() {
    m_running = false;
    m_window.reset();
    m_exited = true;
}

void CHasWndThread::Stop() {
    if (m_running || m_window)
        ExitInstance_();
}

bool CHasWndThread::PostRecord_(IWait_* wait, SWndCommand* record) {
    if (!m_running)
        return false;
    return plat::TheEventLoop().Post(this, plat::WM_APP, reinterpret_cast<plat::WPARAM>(wait),
                                     reinterpret_cast<plat::LPARAM>(record));
}

bool CHasWndThread::Post(plat::MsgId message, plat::WPARAM wParam, plat::LPARAM lParam) {
    auto* record = new SWndCommand{message, wParam, lParam};
    if (PostRecord_(nullptr, record)) {
        m_posted.insert(record);
        return true;
    }
    delete record;
    return false;
}

void CHasWndThread::SendWaitBefore(plat::MsgId message, plat::WPARAM wParam, plat::LPARAM lParam) {
    SWaitBefore_ wait;
    SWndCommand record{message, wParam, lParam};
    if (PostRecord_(&wait, &record))
        wait.WaitPumping();
}

void CHasWndThread::SendWaitAfter(plat::MsgId message, plat::WPARAM wParam, plat::LPARAM lParam) {
    SWaitAfter_ wait;
    SWndCommand record{message, wParam, lParam};
    if (PostRecord_(&wait, &record))
        wait.WaitPumping();
}

plat::LRESULT CHasWndThread::HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg != plat::WM_APP)
        return 0;
    IWait_* wait = reinterpret_cast<IWait_*>(wParam);
    SWndCommand* posted = reinterpret_cast<SWndCommand*>(lParam);
    // With a wait object the record lies on the poster's stack: take a copy before letting it go.
    std::unique_ptr<SWndCommand> record;
    if (posted && wait) {
        record = std::make_unique<SWndCommand>(*posted);
    } else if (posted && m_posted.erase(posted)) {
        record.reset(posted);
    }
    if (wait && wait->Before())
        wait = nullptr;
    if (record && m_running && m_window)
        m_window->SendMessage(record->message, record->wParam, record->lParam);
    if (wait)
        wait->After();
    return 0;
}
