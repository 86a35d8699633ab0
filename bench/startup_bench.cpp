// Start-up of the client to the login screen shown, warm (the files in the system's cache, Qt already up):
// the libraries, the main frame with the splash screen, the switch to the login screen and its first paint,
// then the shut-down that the next round needs. Runs offscreen on the build's home.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <memory>

#include "kestrane/ksapp/ks_app.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/ksui/views/pregame_screens.h"
#include "platform/ui/qt_ui.h"

namespace {

QApplication& Qt() {
    static int argc = 1;
    static char name[] = "startup_bench";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication app(argc, argv);
    return app;
}

void BM_StartToLoginScreen(benchmark::State& state) {
    Qt();
    plat::QtEventLoop loop;
    plat::EventLoopScope scope(loop);
    plat::ScriptedPresenter boxes;
    plat::PresenterScope boxScope(boxes);
    RegisterScreenLayout();
    for (auto _ : state) {
        CKestraneApp app;
        CKestraneApp::SScreens screens;
        screens.splash = [] { return std::make_unique<CKSSplashView>(); };
        screens.others = &MakePregameScreen;
        if (!app.InitInstance(std::move(screens)) || !app.GetSwapVwManager()->SwitchTo(kScreenLogin, false)) {
            state.SkipWithError("the client did not reach the login screen");
            break;
        }
        app.GetMainFrame()->Widget()->repaint();
        state.PauseTiming();
        app.ExitInstance();
        state.ResumeTiming();
    }
    if (!boxes.Boxes().empty())
        state.SkipWithError(("a box opened: " + boxes.Boxes().front().text).c_str());
}
BENCHMARK(BM_StartToLoginScreen)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
