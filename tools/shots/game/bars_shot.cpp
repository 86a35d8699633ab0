// orb_bars_shot <out.png> <home folder> <settings folder>: shows the game screen with the hand's cards in the
// hand bar (one of them cast on a minion) and the group bar beside the board showing red's group with a
// minion selected, drawn from the art of the home folder (the build's generated placeholders), and writes
// what the screen shows as a PNG (run under Xvfb; QT_SCALE_FACTOR=2 for the scaled shot). Fails when the
// art is missing, a box was raised, or the cards or tiles do not show.
#include <QWidget>

#include <cstdio>
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/sui/common/art_paths.h"
#include "orbhold/sui/const/card_layout.h"
#include "shot_session.h"

int main(int argc, char** argv) {
    CShotSession session(argc, argv, "orb_bars_shot");
    if (session.Failure())
        return session.Failure();
    const int missing = PreloadUIImages(2, 2) + PreloadUIImages(22, 51) + PreloadUIImages(56, 82) +
                        PreloadUIImages(88, 145) + PreloadUIImages(208, 211) + PreloadUIImages(223, 236);
    RegisterLockstepCards();

    CTestWorld world;
    world.BuildStructure(0, {8, 8}, kStructureKeep, 3);
    CGroup* red = world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer(), Swordsman(), Archer(), Swordsman()});
    world.PlaceGroup(1, {6, 3}, {Monster(3, 10)});
    world.Kernel().SetOrdersMode(EOrdersMode::Live);
    world.Kernel().Turn().SetOrdering(true);

    // As a game's start decides it: red, the local player, holds the edge.
    world.Kernel().SetEdgePlayer(nullptr);
    CGameScreen screen(world.Kernel());
    screen.Attach();
    if (!screen.CreateScreen()) {
        std::fprintf(stderr, "orb_bars_shot: cannot create the window\n");
        return 1;
    }
    // Four cards in the hand, then the whole screen drawn.
    for (int card : LockstepCardIds())
        world.Kernel().Cards().Hand().Draw(world.Red(), card, world.Red()->GetHouse());
    screen.Board().RedrawAll();
    // A click on red's group shows it in the group bar; a click on its third tile selects it.
    const CPoint group = SquareToWindow(red->GetSquare()->GetLocalViewPos());
    screen.OnLButtonDown(plat::MK_LBUTTON, group);
    screen.OnLButtonUp(0, group);
    const CPoint tile = GroupPaneRect().TopLeft() + TilePosition(2, false) + CPoint(40, 40);
    screen.OnLButtonDown(plat::MK_LBUTTON, tile);
    screen.OnLButtonUp(0, tile);
    // The first card dragged onto the selected minion's tile: cast, it shows its cast mark.
    int cast = 0;
    if (CSpell* first = world.Kernel().Cards().Hand().GetAt(0);
        first && screen.Pointer().CardButtonOf(first)) {
        const CPoint from = screen.Pointer().CardButtonOf(first)->GetRect().CenterPoint();
        screen.OnLButtonDown(plat::MK_LBUTTON, from);
        screen.OnMouseMove(plat::MK_LBUTTON, tile);
        screen.OnLButtonUp(0, tile);
        cast = first->IsPublished() ? 1 : 0;
    }
    QWidget* w = screen.Widget();
    w->show();
    w->raise();
    session.Run(700);
    QImage image;
    int scale = 1;
    if (!session.Shoot(w, session.Out(), &image, &scale))
        return 1;
    int cards = 0;
    for (int slot = 0; slot < CHand::kSize; ++slot)
        if (CSpell* card = world.Kernel().Cards().Hand().GetAt(slot);
            card && screen.Pointer().CardButtonOf(card))
            ++cards;
    const size_t tiles =
        screen.Presenter().GetGroupBar() ? screen.Presenter().GetGroupBar()->GetTiles().size() : 0;
    std::printf("orb_bars_shot: %dx%d device pixels at scale %d, %d cards (%d cast), %zu tiles, %d pictures "
                "missing, %zu boxes -> %s\n",
                image.width(), image.height(), scale, cards, cast, tiles, missing,
                session.Boxes().Boxes().size(), session.Out().c_str());
    const bool good = cards == 4 && cast == 1 && tiles == 5 && missing == 0 && session.NoBoxes();
    screen.Detach();
    return session.Finish(good);
}
