// orb_dialog_shot <out prefix> <home folder> <settings folder>: shows the game screen over a small game
// drawn from the art of the home folder (the build's generated placeholders) and writes four PNGs: a battle
// shown in the battle bar (-combat), the game menu (-menu), the mana dialog (-mana) and the choose-minion
// dialog with the spells of the selected minion (-choose), each as the screen shows it (run under Xvfb;
// QT_SCALE_FACTOR=2 for the scaled shots). Fails when the art is missing, a box was raised or a shot shows
// nothing.
#include <QWidget>

#include <cstdio>
#include <functional>
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/controls/game_menu.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/controls/mana_dialog.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/sui/common/art_paths.h"
#include "shot_session.h"

namespace {} // namespace

int main(int argc, char** argv) {
    CShotSession session(argc, argv, "orb_dialog_shot");
    if (session.Failure())
        return session.Failure();
    const std::string prefix = session.Out();
    const int missing = PreloadUIImages(22, 50) + PreloadUIImages(56, 61) + PreloadUIImages(88, 145) +
                        PreloadUIImages(206, 211) + PreloadUIImages(223, 236);

    CTestWorld world;
    world.BuildStructure(0, {8, 8}, kStructureKeep, 3);
    CGroup* red = world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer(), Swordsman()});
    CGroup* blue = world.PlaceGroup(1, {6, 3}, {Monster(3, 10), Monster(2, 8)});
    world.Kernel().SetOrdersMode(EOrdersMode::Live);
    world.Kernel().SetOrdering(false);

    // As a game's start decides it: red, the local player, holds the edge.
    world.Kernel().SetEdgePlayer(nullptr);
    CGameScreen screen(world.Kernel());
    screen.Attach();
    if (!screen.CreateScreen()) {
        std::fprintf(stderr, "orb_dialog_shot: cannot create the window\n");
        return 1;
    }
    screen.RedrawAll();
    QWidget* w = screen.Widget();
    w->show();
    w->raise();
    session.Run(500);
    bool good = true;

    // A battle: the monsters in the battle bar.
    screen.BeginBattle(blue, red, nullptr);
    screen.UiInvalidate(false);
    session.Run(400);
    good = session.ShootBoard(w, prefix + "-combat.png", "combat") && screen.Battle().IsShown() && good;
    screen.EndBattleDisplay();

    // The game menu.
    screen.OnMenuButton();
    session.Run(400);
    good = session.ShootBoard(w, prefix + "-menu.png", "menu") && screen.GetMenu() && good;
    screen.OnMenuButton();

    // The mana dialog, once it has zoomed open.
    CShotLater later;
    later.At(900, [&] {
        good = session.ShootBoard(w, prefix + "-mana.png", "mana") && good;
        if (CManaDialog* mana = screen.GetManaDialog())
            mana->Confirm();
    });
    screen.AskManaKind(red->GetSquare(), 0);

    // The choose-minion dialog with the second minion selected, its spells listed under the tiles.
    world.DefineCard(701, "Blessing");
    world.DefineCard(702, "Curse");
    TCountedRef<CSpell> blessing(new CTestMinionSpell(world.Red(), 701, nullptr));
    TCountedRef<CSpell> curse(new CTestMinionSpell(world.Blue(), 702, nullptr));
    for (CSpell* carried : {blessing.Get(), curse.Get()}) {
        carried->SetState(8);
        red->GetMinionAt(1)->AppendEnchantment(carried);
    }
    TCountedRef<CSpell> spell(new CTestMinionSpell(world.Red(), 41, nullptr));
    later.At(600, [&] {
        if (CChooseMinionDialog* choose = screen.GetChooseMinionDialog()) {
            choose->Select(1);
            session.Run(200);
            good = session.ShootBoard(w, prefix + "-choose.png", "choose minion") && good;
            choose->Cancel();
        } else {
            good = false;
        }
    });
    red->AddSpell(spell.Get());

    for (CSpell* carried : {blessing.Get(), curse.Get()})
        red->GetMinionAt(1)->DetachSpell(carried);

    std::printf("orb_dialog_shot: %d pictures missing, %zu boxes\n", missing, session.Boxes().Boxes().size());
    good = good && missing == 0 && session.NoBoxes();
    screen.Detach();
    return session.Finish(good);
}
