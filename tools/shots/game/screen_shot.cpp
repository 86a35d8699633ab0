// orb_screen_shot <out.png> <home folder> <settings folder>: shows the game screen over a small game drawn
// from the art of the home folder (the build's generated placeholders): the board with groups, two keeps on
// their footprints and towns, the mana panel and a keep's pane opened by a click, and writes what the
// screen shows as a PNG (run under Xvfb; QT_SCALE_FACTOR=2 for the scaled shot); then the pane of each other
// kind of structure, each as <out>-<pane>.png. Fails when the art is missing, a box was raised, a pane did
// not open or the window shows nothing.
#include <QWidget>

#include <cstdio>
#include <string>

#include "kestrane/entities/keep.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/structure_art.h"
#include "kestrane/entities/town.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/sui/common/art_paths.h"
#include "shot_session.h"

int main(int argc, char** argv) {
    CShotSession session(argc, argv, "orb_screen_shot");
    if (session.Failure())
        return session.Failure();
    const int missing = PreloadUIImages(22, 82) + PreloadUIImages(83, 166) + PreloadUIImages(167, 205) +
                        PreloadUIImages(208, 211) + PreloadUIImages(223, 236);

    SGameSpellsScope spells;
    CTestWorld world;
    world.Red()->SetHouse(kHouseWar);
    world.Blue()->SetHouse(kHouseMind);
    // The players' keeps as a game sets them up (recruits and novices in them), a neutral town and a red
    // town making three kinds of mana.
    CKeep* redKeep = world.Square(8, 8)->CreateKeep(0);
    world.Square(3, 2)->CreateKeep(1);
    world.Square(9, 4)->CreateTown(2);
    CTown* redTown = world.Square(4, 7)->CreateTown(0);
    if (!redKeep || !redTown) {
        std::fprintf(stderr, "orb_screen_shot: cannot build the structures\n");
        return 1;
    }
    redTown->SetManaKind(kManaWill);
    redTown->AddBasicMana(kManaOrder, 2);
    redTown->AddBasicMana(kManaWorld, 1);
    redTown->AddNovices(2, 0, false);
    world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()});
    world.PlaceGroup(1, {6, 3}, {Monster(3, 10)});
    world.PlaceGroup(2, {2, 7}, {Monster(2, 8)});
    world.Red()->GetManaPool().SetCost(1, 7);
    world.Red()->GetManaPool().SetCost(4, -3);
    world.Red()->GetManaPool().SetCost(32, 12);
    world.Kernel().SetOrdersMode(EOrdersMode::Live);
    world.Kernel().SetOrdering(true);

    // As a game's start decides it: red, the local player, holds the edge.
    world.Kernel().SetEdgePlayer(nullptr);
    CGameScreen screen(world.Kernel());
    screen.Attach();
    if (!screen.CreateScreen()) {
        std::fprintf(stderr, "orb_screen_shot: cannot create the window\n");
        return 1;
    }
    // Every terrain (laid once the board is on screen, which shows each one's strip), a blue town and a red
    // colony, where the open pane leaves them in sight.
    const struct {
        CPoint cell;
        int terrain;
    } grounds[] = {{{4, 4}, kTerrainForest}, {{5, 3}, kTerrainWater},   {{7, 2}, kTerrainMountain},
                   {{6, 4}, kTerrainDesert}, {{8, 4}, kTerrainVolcano}, {{5, 2}, kTerrainVoid},
                   {{7, 5}, kTerrainSwamp},  {{7, 4}, kTerrainIce},     {{9, 5}, kTerrainLava},
                   {{8, 5}, kTerrainBarren}};
    for (const auto& g : grounds)
        SetSquareTerrain(world.Square(g.cell), g.terrain, world.Neutral(), 0, false);
    world.Square(10, 6)->CreateTown(1);
    TCountedRef<CSpell> founder(new CTestSquareSpell(world.Red(), 153, nullptr));
    world.Square(9, 6)->CreateColony(0, founder.Get());
    screen.RedrawAll();
    // A plain click on red's keep opens its pane.
    const CPoint keep = SquareToWindow(CPoint(8, 8));
    screen.OnLButtonDown(plat::MK_LBUTTON, keep);
    screen.OnLButtonUp(0, keep);
    // Its novices: the first trained as a swordsman, the third into the house's second mana (its button
    // shows it trained), the second marked (pressed, not yet released).
    const CNoviceButtons& novices = screen.Novices();
    if (novices.Size() >= 3 && screen.GetRightBar()) {
        const CPoint sword = RecruitTargetOf(1)->GetRect()->CenterPoint();
        screen.OnLButtonDown(plat::MK_LBUTTON, novices.At(0)->GetRect().CenterPoint());
        screen.OnLButtonUp(0, sword);
        const CPoint mana = screen.GetRightBar()->GetRectTopLeft() +
                            GetKeepManaButtonPlace(redKeep->GetSecondManaKind()) + CPoint(15, 14);
        screen.OnLButtonDown(plat::MK_LBUTTON, novices.At(2)->GetRect().CenterPoint());
        screen.OnLButtonUp(0, mana);
        screen.OnLButtonDown(plat::MK_LBUTTON, novices.At(1)->GetRect().CenterPoint());
    }
    QWidget* w = screen.Widget();
    w->show();
    w->raise();
    session.Run(700);
    QImage image;
    int scale = 1;
    if (!session.Shoot(w, session.Out(), &image, &scale))
        return 1;
    const QRgb centre = image.pixel(400 * scale, 342 * scale) & 0xFFFFFF;
    std::printf("orb_screen_shot: %dx%d device pixels at scale %d, pane %s, %zu novices, "
                "%d pictures missing, %zu boxes -> %s\n",
                image.width(), image.height(), scale, screen.GetRightBar() ? "open" : "closed",
                novices.Size(), missing, session.Boxes().Boxes().size(), session.Out().c_str());
    bool good = centre != 0 && missing == 0 && session.NoBoxes() && screen.GetRightBar() &&
                novices.Size() == 6 && novices.At(0)->IsAssigned() && novices.At(1)->IsMarked() &&
                redKeep->IsManaTrained();
    screen.OnLButtonUp(0, novices.Size() >= 2 ? novices.At(1)->GetRect().CenterPoint() : CPoint(0, 0));

    // The other panes, each opened by a click on its square once the open one is closed: the opponent's
    // keep, the player's town with its production, the opponent's town, a neutral town, the player's colony.
    std::string prefix = session.Out();
    if (prefix.size() > 4 && prefix.ends_with(".png"))
        prefix.resize(prefix.size() - 4);
    const struct {
        const char* name;
        CPoint cell;
    } panes[] = {{"keep-opponent", {3, 2}},
                 {"town-own", {4, 7}},
                 {"town-opponent", {10, 6}},
                 {"town-neutral", {9, 4}},
                 {"colony-own", {9, 6}}};
    for (const auto& pane : panes) {
        screen.OnCloseTown();
        const CPoint at = SquareToWindow(pane.cell);
        screen.OnLButtonDown(plat::MK_LBUTTON, at);
        screen.OnLButtonUp(0, at);
        session.Run(300);
        const bool open = screen.GetRightBar() && screen.LastStructureClicked() == world.Square(pane.cell);
        if (!open)
            std::fprintf(stderr, "orb_screen_shot: the pane of %s did not open\n", pane.name);
        good = session.ShootBoard(w, prefix + "-" + pane.name + ".png", pane.name) && open && good;
    }
    good = redTown->GetManaDisplay() == nullptr && session.NoBoxes() && good;
    screen.Detach();
    return session.Finish(good);
}
