// Shot programs drive modal dialogs from inside their own loops: a step posted now runs in the modal loop of
// whatever dialog runs next.
#pragma once

#include <functional>
#include <utility>

#include "platform/loop/event_loop.h"

namespace shots {

class CLater : public plat::MessageTarget {
public:
    explicit CLater(std::function<void()> f) : m_f(std::move(f)) {
        plat::TheEventLoop().Post(this, plat::WM_USER);
    }
    plat::LRESULT HandleMessage(plat::MsgId, plat::WPARAM, plat::LPARAM) override {
        if (m_f)
            std::exchange(m_f, {})();
        return 0;
    }

private:
    std::function<void()> m_f;
};

} // namespace shots
