/*
 * Runs a modal dialog as a nested run of the event loop: DoModal clears the previous outcome, lets
 * the dialog show itself, then blocks until EndDialog sets the flag that the loop's condition
 * watches.
 */
#include "platform/loop/modal.h"

#include "platform/loop/event_loop.h"

namespace plat {

ModalDialog::~ModalDialog() = default;

intptr_t LoopModal::DoModal() {
    m_ended = false;
    m_result = 0;
    if (!OnEnterModal()) {
        m_result = -1;
        return m_result;
    }
    m_running = true;
    EventLoop& loop = m_loop ? *m_loop : TheEventLoop();
    const bool ended = loop.RunUntil([this] { return m_ended; });
    m_running = false;
    // A pending quit can make RunUntil answer false although EndDialog was called; the result
    // given there is then kept.
    if (!ended && !m_ended)
        m_result = AbandonedResult();
    OnLeaveModal();
    return m_result;
}

void LoopModal::EndDialog(intptr_t result) {
    m_result = result;
    m_ended = true;
}

bool FakeModalDialog::OnEnterModal() {
    ++m_enterCount;
    if (m_onEnter)
        m_onEnter(*this);
    return true;
}

} // namespace plat
