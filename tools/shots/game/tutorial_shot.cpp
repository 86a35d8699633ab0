// orb_tutorial_shot <out prefix> <home folder> <settings folder>: starts the tutorial boards of the home
// folder (the build's authored boards and generated art) on the game screen and writes, for scenarios 1
// and 3, a PNG of the pages over the labelled board (-scenarioN-pages) and one of the board once the pages
// are closed (-scenarioN-board). Run under Xvfb; QT_SCALE_FACTOR=2 for the scaled shots. Fails when the art
// or a board is missing, a box was raised or a shot shows nothing.
#include <QApplication>
#include <QImage>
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
#include "mirovane/mvdialogs/message_dialog.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/ui/qt_ui.h"
#include "pombrel/pbui/font_manager.h"
#include "shot_session.h"

namespace {

CJustMessageDlg* OpenMessageDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<CJustMessageDlg*>(plat::Window::FromWidget(w)); d && w->isVisible())
            return d;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    CShotSession session(argc, argv, "orb_tutorial_shot");
    if (session.Failure())
        return session.Failure();
    const std::string home = argv[2];
    const std::string prefix = session.Out();
    PBUI::RegisterInterfaceFonts();
    // Every interface picture, as the trainer's game loads them: the keeps, the towns and the cards' costs
    // are among them.
    const int missing = PreloadGameUIImages();

    SGameSpellsScope spells;
    CTestWorld world(false);
    if (!world.LoadCardSetData()) {
        std::fprintf(stderr, "orb_tutorial_shot: no card data\n");
        return 1;
    }
    bool good = true;
    CTrainerTestShell shell;
    for (int n : {1, 3}) {
        const std::string name = prefix + "-scenario" + std::to_string(n);
        // Each board on the screen of its own launch, which starts empty as the program's does.
        world.Kernel().Reset();
        CGameScreen screen(world.Kernel());
        if (!screen.CreateScreen()) {
            std::fprintf(stderr, "orb_tutorial_shot: cannot create the window\n");
            return 1;
        }
        screen.Attach();
        QWidget* w = screen.Widget();
        w->show();
        w->raise();
        session.Run(500);
        SLaunchData launch{
            kLaunchTrainer, "Ann", "ann", "", true, home + "/bin/maps/scenario" + std::to_string(n) + ".map",
            false,          "",    "",    "", ""};
        CGameStart start(world.Kernel(), world.Kernel().Cards().Deck(),
                         SGameStartSeams{&shell, nullptr, nullptr, nullptr, nullptr});
        start.SetLaunch(&launch);
        bool shown = false;
        CShotLater later;
        later.At(900, [&] {
            CJustMessageDlg* d = OpenMessageDialog();
            shown = d != nullptr;
            good = session.ShootBoard(w, name + "-pages.png", "pages") && good;
            if (d)
                d->SendMessage(plat::WM_COMMAND,
                               plat::MAKEWPARAM(static_cast<uint16_t>(kJmdPlay), plat::BN_CLICKED), 0);
        });
        start.OnStartGame();
        session.Run(400);
        good = session.ShootBoard(w, name + "-board.png", "board") && shown && good;
        if (!shown)
            std::fprintf(stderr, "orb_tutorial_shot: scenario %d showed no pages\n", n);
        screen.Detach();
    }
    std::printf("orb_tutorial_shot: %d pictures missing, %zu boxes\n", missing,
                session.Boxes().Boxes().size());
    good = good && missing == 0 && session.NoBoxes();
    return session.Finish(good);
}
