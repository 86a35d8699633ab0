// orb_tutorial_shot <out prefix> <home folder> <settings folder>: starts the tutorial boards of the home
// folder (the build's authored boards and generated art) on the game screen and writes, for scenarios 1
// and 3, a PNG of the pages over the labelled board (-scenarioN-pages) and one of the board once the pages
// are closed (-scenarioN-board). Run under Xvfb; QT_SCALE_FACTOR=2 for the scaled shots. Fails when the art
// or a board is missing, a box was raised or a shot shows nothing.
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/tutorial/trainer_test_shell.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/magedlg_start.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvdialogs/message_dialog.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/core/settings.h"
#include "platform/loop/presenter.h"
#include "platform/ui/qt_ui.h"
#include "pombrel/pbui/font_manager.h"
#include "pombrel/ptdata/registry.h"

namespace {

// One-shot timer that runs a stored action from inside the event loop, so the action can still run
// while another call is busy pumping messages.
class CLater : public plat::MessageTarget {
public:
    // Uses the single timer id 1 and a single action slot, so one object holds one pending action;
    // a second call replaces the first action.
    void At(uint32_t ms, std::function<void()> action) {
        m_action = std::move(action);
        plat::TheEventLoop().SetTimer(this, 1, ms);
    }
    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM, plat::LPARAM) override {
        // The timer is killed before the action runs. A repeating timer would otherwise fire again
        // if the action itself pumps messages. A timer message whose timer is already gone runs
        // nothing.
        if (msg == plat::WM_TIMER && plat::TheEventLoop().KillTimer(this, 1) && m_action)
            m_action();
        return 0;
    }

private:
    std::function<void()> m_action;
};

// The screen's area (with what lies over it) as the display shows it.
bool Shoot(QWidget* w, const std::string& path, const char* what) {
    // Grabs from the screen instead of rendering the widget, because the pages are a separate
    // top-level window that a widget render would leave out.
    const QPixmap shot = w->screen()->grabWindow(0, w->x(), w->y(), w->width(), w->height());
    if (shot.isNull() || !shot.save(QString::fromStdString(path), "PNG")) {
        std::fprintf(stderr, "orb_tutorial_shot: cannot write %s\n", path.c_str());
        return false;
    }
    const QImage image = shot.toImage();
    // Rounds to the nearest whole scale: a ratio of 2.0 gives 2, so the probe below reads device
    // pixel (800, 600) for logical point (400, 300).
    const int scale = static_cast<int>(shot.devicePixelRatio() + 0.5);
    // The mask drops alpha, so a pure black pixel counts as nothing drawn. The PNG is already
    // saved by then and stays on disk for inspection.
    const bool drawn = (image.pixel(400 * scale, 300 * scale) & 0xFFFFFF) != 0;
    std::printf("orb_tutorial_shot: %s %dx%d device pixels at scale %d -> %s\n", what, shot.width(),
                shot.height(), scale, path.c_str());
    return drawn;
}

// Returns the first visible message dialog among the top-level widgets, or null when none is open.
CJustMessageDlg* OpenMessageDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<CJustMessageDlg*>(plat::Window::FromWidget(w)); d && w->isVisible())
            return d;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: orb_tutorial_shot <out prefix> <home folder> <settings folder>\n");
        return 2;
    }
    QApplication app(argc, argv);
    plat::QtEventLoop loop;
    plat::EventLoopScope scope(loop);
    plat::ScriptedPresenter boxes;
    plat::PresenterScope boxScope(boxes);
    plat::SettingsStore settings(argv[3]);
    SetRegistryStore(&settings);
    const std::string home = argv[2];
    if (!orbtest::UseGameHome(home)) {
        std::fprintf(stderr, "orb_tutorial_shot: %s is no home folder\n", argv[2]);
        return 1;
    }
    const std::string prefix = argv[1];
    PBUI::RegisterInterfaceFonts();
    // Adds up the images that failed to load. A gap does not stop the run; it only turns the final
    // result into a failure, so the shots are still written.
    const int missing = PreloadUIImages(2, 2) + PreloadUIImages(22, 51) + PreloadUIImages(56, 82) +
                        PreloadUIImages(88, 145) + PreloadUIImages(206, 211) + PreloadUIImages(223, 236);

    SGameSpellsScope spells;
    CTestWorld world(false);
    if (!world.LoadCardSetData()) {
        std::fprintf(stderr, "orb_tutorial_shot: no card data\n");
        return 1;
    }
    CGameScreen screen(world.Kernel());
    if (!screen.CreateScreen()) {
        std::fprintf(stderr, "orb_tutorial_shot: cannot create the window\n");
        return 1;
    }
    screen.Attach();
    QWidget* w = screen.Widget();
    w->show();
    w->raise();
    // The condition is never true, so this pumps events for the full 500 ms and lets the window
    // appear and paint before a game starts.
    loop.RunUntil([] { return false; }, 500);
    bool good = true;
    CTrainerTestShell shell;
    for (int n : {1, 3}) {
        const std::string name = prefix + "-scenario" + std::to_string(n);
        // The world and the screen are shared by both scenarios, so the kernel is reset before
        // each start.
        world.Kernel().Reset();
        SLaunchData launch{
            kLaunchTrainer, "Ann", "ann", "", true, home + "/bin/maps/scenario" + std::to_string(n) + ".map",
            false,          "",    "",    "", ""};
        CGameStart start(world.Kernel(), world.Kernel().GetDeck(),
                         SGameStartSeams{&shell, nullptr, nullptr, nullptr, nullptr});
        start.SetLaunch(&launch);
        bool shown = false;
        CLater later;
        // Armed before the start call, because the pages are expected to open and wait inside it.
        // The action takes the shot first and then presses the play button, which closes the
        // pages.
        later.At(900, [&] {
            CJustMessageDlg* d = OpenMessageDialog();
            shown = d != nullptr;
            // The shot stands on the left of && so that an earlier failure cannot short-circuit it
            // away; the board shot below follows the same order.
            good = Shoot(w, name + "-pages.png", "pages") && good;
            if (d)
                d->SendMessage(plat::WM_COMMAND,
                               plat::MAKEWPARAM(static_cast<uint16_t>(kJmdPlay), plat::BN_CLICKED), 0);
        });
        start.OnStartGame();
        // Gives the board time to repaint once the pages are gone. If the timer has still not
        // fired by then, shown stays false and the scenario fails.
        loop.RunUntil([] { return false; }, 400);
        good = Shoot(w, name + "-board.png", "board") && shown && good;
        if (!shown)
            std::fprintf(stderr, "orb_tutorial_shot: scenario %d showed no pages\n", n);
    }
    std::printf("orb_tutorial_shot: %d pictures missing, %zu boxes\n", missing, boxes.Boxes().size());
    for (const plat::ScriptedPresenter::Box& box : boxes.Boxes())
        std::printf("orb_tutorial_shot: box: %s\n", box.text.c_str());
    good = good && missing == 0 && boxes.Boxes().empty();
    screen.Detach();
    // The store is a local object, so the global pointer is cleared before it goes out of scope.
    SetRegistryStore(nullptr);
    return good ? 0 : 1;
}
