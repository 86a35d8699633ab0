#include "mirovane/mvdialogs/ui_thread.h"

CHasWndThread::CHasWndThread(Factory factory, void* userData)
    : m_factory(std::move(factory)), m_userData(userData) {}

CHasWndThread::~CHasWndThread() {
    Stop();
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
    m_posted.clear();
    m_window.reset();
    m_exited = true;
}

void CHasWndThread::Stop() {
    if (m_running || m_window)
        ExitInstance_();
}

bool CHasWndThread::Post(plat::MsgId message, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (!m_running)
        return false;
    const uint64_t seq = m_nextSeq++;
    if (!plat::TheEventLoop().Post(this, plat::WM_APP, 0, static_cast<plat::LPARAM>(seq)))
        return false;
    m_posted.emplace_back(seq, SWndCommand{message, wParam, lParam});
    return true;
}

// Taken and handled are one moment here: both waits return once the window has handled the command.
void CHasWndThread::SendWaitBefore(plat::MsgId message, plat::WPARAM wParam, plat::LPARAM lParam) {
    SendNow_(SWndCommand{message, wParam, lParam});
}

void CHasWndThread::SendWaitAfter(plat::MsgId message, plat::WPARAM wParam, plat::LPARAM lParam) {
    SendNow_(SWndCommand{message, wParam, lParam});
}

void CHasWndThread::SendNow_(const SWndCommand& record) {
    if (!m_running)
        return;
    // Whatever was posted before goes first; their queued messages then find nothing left to do.
    DeliverPosted_(m_nextSeq - 1);
    Deliver_(record);
}

void CHasWndThread::DeliverPosted_(uint64_t seq) {
    while (!m_posted.empty() && m_posted.front().first <= seq) {
        const SWndCommand record = m_posted.front().second;
        m_posted.pop_front();
        Deliver_(record);
    }
}

void CHasWndThread::Deliver_(const SWndCommand& record) {
    if (m_running && m_window)
        m_window->SendMessage(record.message, record.wParam, record.lParam);
}

plat::LRESULT CHasWndThread::HandleMessage(plat::MsgId msg, plat::WPARAM, plat::LPARAM lParam) {
    if (msg == plat::WM_APP && lParam > 0)
        DeliverPosted_(static_cast<uint64_t>(lParam));
    return 0;
}
