// Test support: one QApplication for a whole test program (offscreen unless a platform is set), deleted
// before main returns.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include <utility>
#include <vector>

#include "platform/loop/presenter.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/window.h"

namespace orbtest {

inline void EnsureTestApp() {
    if (QCoreApplication::instance())
        return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "orbhold_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    struct Teardown : ::testing::Environment {
        void TearDown() override { delete app; }
    };
    ::testing::AddGlobalTestEnvironment(new Teardown);
}

// A fixture for widget tests: the application, a Qt event loop and a recording presenter for each test.
class QtUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        m_loop = std::make_unique<plat::QtEventLoop>();
        m_scope = std::make_unique<plat::EventLoopScope>(*m_loop);
        m_presenterScope = std::make_unique<plat::PresenterScope>(m_presenter);
    }
    void TearDown() override {
        m_presenterScope.reset();
        m_scope.reset();
        m_loop.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    plat::EventLoop& loop() { return *m_loop; }

    plat::ScriptedPresenter m_presenter;
    std::unique_ptr<plat::QtEventLoop> m_loop;
    std::unique_ptr<plat::EventLoopScope> m_scope;
    std::unique_ptr<plat::PresenterScope> m_presenterScope;
};

// A parent window that records the commands its controls send: (control id, notification).
struct CommandLog : plat::Window {
    std::vector<std::pair<int, int>> commands;
    bool OnCommand(plat::WPARAM w, plat::LPARAM) override {
        commands.emplace_back(plat::LOWORD(w), plat::HIWORD(w));
        return true;
    }
};

} // namespace orbtest
