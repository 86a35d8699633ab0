#include "platform/loop/modal.h"

#include "platform/loop/event_loop.h"

namespace plat {

ModalDialog::~ModalDialog() = default;

intptr_t LoopModal::DoModal() {
    ended_ = false;
    result_ = 0;
    if (!OnEnterModal()) {
        result_ = -1;
        return result_;
    }
    running_ = true;
    EventLoop& loop = loop_ ? *loop_ : TheEventLoop();
    const bool ended = loop.RunUntil([this] { return ended_; });
    running_ = false;
    if (!ended && !ended_)
        result_ = AbandonedResult();
    OnLeaveModal();
    return result_;
}

void LoopModal::EndDialog(intptr_t result) {
    result_ = result;
    ended_ = true;
}

bool FakeModalDialog::OnEnterModal() {
    ++enterCount_;
    if (onEnter_)
        onEnter_(*this);
    return true;
}

} // namespace plat
