// Test support for dialogs: a game home with the pictures a test names, the interface fonts, a recording
// presenter, and actions run from inside a modal loop (posted on the installed event loop).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/dib_testing.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/window.h"
#include "pombrel/pbui/font_manager.h"
#include "pombrel/ptdata/data_testing.h"

namespace orbtest {

// Runs each posted function once, in posting order.
class PostedActions : public plat::MessageTarget {
public:
    void Post(std::function<void()> action, plat::EventLoop& loop = plat::TheEventLoop()) {
        m_actions.push_back(std::move(action));
        loop.Post(this, plat::WM_USER + 1, m_actions.size() - 1);
    }
    plat::LRESULT HandleMessage(plat::MsgId, plat::WPARAM w, plat::LPARAM) override {
        if (w < m_actions.size() && m_actions[w]) {
            auto action = std::move(m_actions[w]);
            action();
        }
        return 0;
    }

private:
    std::vector<std::function<void()>> m_actions;
};

// The four state pictures of a picture button (stem + U, D, F, X).
inline bool WriteButtonArt(const std::string& home, const std::string& stem, CSize size) {
    bool ok = true;
    const COLORREF shades[4] = {RGB(60, 90, 140), RGB(30, 50, 90), RGB(90, 120, 170), RGB(128, 128, 128)};
    for (int i = 0; i < 4; ++i)
        ok = WriteArt(home, "buttons\\" + stem + "UDFX"[i] + ".bmp", size, shades[i], RGB(255, 255, 255)) &&
             ok;
    return ok;
}

// Widgets, a game home, the interface fonts and a recording presenter; a manual event loop, so that modal
// loops run exactly the posted actions.
class DialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApp(); }
    void SetUp() override {
        home = SetUpGameHome(env);
        ASSERT_FALSE(home.empty());
        PBUI::RegisterInterfaceFonts();
    }
    DataEnv env;
    std::string home;
    plat::ScriptedPresenter presenter;
    plat::PresenterScope presenterScope{presenter};
    plat::ManualEventLoop loop;
    plat::EventLoopScope loopScope{loop};
    PostedActions actions;
};

} // namespace orbtest
