// Test support: one QApplication for a whole test program (offscreen unless a platform is set), deleted
// before main returns.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <utility>
#include <vector>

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

// A parent window that records the commands its controls send: (control id, notification).
struct CommandLog : plat::Window {
    std::vector<std::pair<int, int>> commands;
    bool OnCommand(plat::WPARAM w, plat::LPARAM) override {
        commands.emplace_back(plat::LOWORD(w), plat::HIWORD(w));
        return true;
    }
};

} // namespace orbtest
