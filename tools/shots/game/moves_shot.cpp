// orb_moves_shot <out prefix> <home folder> <settings folder>: shows what the game screen tells the player of
// a group's moves, drawn from the art of the home folder (the build's generated placeholders), each picture
// written as <out>-<what>.png (run under Xvfb; QT_SCALE_FACTOR=2 for the scaled shot):
//   blocked  red's group dragged over a volcano it cannot climb: the blocked picture and the "Blocked by: "
//   tip; warned   dragged over lava: the "Warning: " tip; told     the move onto the lava ordered, another
//   group's move that the turn could not make and a minion
//            burnt on the lava told in the message log, and the selected group's reach outlined.
// Fails when the art is missing, a box was raised, a tip or a line is not there or the window shows nothing.
#include <QWidget>

#include <cstdio>
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/services/turn_rules.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/sui/common/art_paths.h"
#include "shot_session.h"

namespace {

// A house whose recruits neither climb nor swim.
constexpr int kNoClimbHouse = 1;

// A line of the message log holds the text.
bool Says(CGameScreen& screen, const std::string& text) {
    for (const auto& line : screen.Chat().ChatShown())
        if (line.text.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    CShotSession session(argc, argv, "orb_moves_shot");
    if (session.Failure())
        return session.Failure();
    const int missing = PreloadUIImages(22, 82) + PreloadUIImages(83, 166) + PreloadUIImages(167, 205) +
                        PreloadUIImages(208, 211) + PreloadUIImages(223, 236);
    std::string prefix = session.Out();
    if (prefix.size() > 4 && prefix.ends_with(".png"))
        prefix.resize(prefix.size() - 4);

    SGameSpellsScope spells;
    CTestWorld world;
    CBoardTurnRules rules(0);
    world.Kernel().SetArrivalRules(&rules);
    world.Red()->SetHouse(kHouseWar);
    world.Blue()->SetHouse(kHouseMind);
    world.BuildStructure(0, {8, 8}, kStructureKeep, 1);
    CGroup* red = world.PlaceGroup(0, {3, 5}, {Swordsman(kNoClimbHouse), Archer(kNoClimbHouse)});
    CGroup* walkers = world.PlaceGroup(0, {1, 7}, {Swordsman(kNoClimbHouse)});
    CGroup* burnt = world.PlaceGroup(0, {6, 6}, {Monster(1, 2)});
    world.PlaceGroup(1, {5, 3}, {Monster(3, 10)});
    world.Kernel().SetOrdersMode(EOrdersMode::Live);
    world.Kernel().Turn().SetOrdering(true);
    world.Kernel().SetEdgePlayer(nullptr);
    CGameScreen screen(world.Kernel());
    screen.Attach();
    if (!screen.CreateScreen()) {
        std::fprintf(stderr, "orb_moves_shot: cannot create the window\n");
        world.Kernel().SetArrivalRules(nullptr);
        return 1;
    }
    SetSquareTerrain(world.Square(2, 5), kTerrainVolcano, world.Neutral(), 0, false);
    SetSquareTerrain(world.Square(3, 6), kTerrainLava, world.Neutral(), 0, false);
    SetSquareTerrain(world.Square(6, 6), kTerrainLava, world.Neutral(), 0, false);
    screen.Board().RedrawAll();
    QWidget* w = screen.Widget();
    w->show();
    w->raise();
    session.Run(500);

    // The group pressed and dragged over the volcano, then over the lava.
    const CPoint from = SquareToWindow(CPoint(3, 5));
    screen.OnLButtonDown(plat::MK_LBUTTON, from);
    screen.OnMouseMove(plat::MK_LBUTTON, CPoint(from.x + 4, from.y + 1));
    screen.OnMouseMove(plat::MK_LBUTTON, SquareToWindow(CPoint(2, 5)));
    session.Run(300);
    const std::string blocked = screen.Pointer().GetTooltip();
    bool good = blocked == "Blocked by: Volcano: every minion must climb to go there" &&
                session.ShootBoard(w, prefix + "-blocked.png", "the blocked drag");
    screen.OnMouseMove(plat::MK_LBUTTON, SquareToWindow(CPoint(3, 6)));
    session.Run(300);
    const std::string warned = screen.Pointer().GetTooltip();
    good = warned.rfind("Warning: Lava: 3 hit points", 0) == 0 &&
           session.ShootBoard(w, prefix + "-warned.png", "the warned drag") && good;

    // Let go over the lava: the move is ordered and the warning goes to the message log. Another group's
    // move onto a square that a spell turns into a mountain meanwhile, carried out, bounces with a word; the
    // monster on the lava burns at the start of the turn. A click on the group where it went shows its reach.
    screen.OnLButtonUp(0, SquareToWindow(CPoint(3, 6)));
    MoveGroupTo(walkers, world.Square(1, 6));
    SetSquareTerrain(world.Square(1, 6), kTerrainMountain, world.Blue(), 0, false);
    world.Red()->PlanMoves({});
    world.Red()->ExecuteMoves({});
    world.Neutral()->RaiseEvent(ON_POST_COMMENCE_PHASE);
    const CPoint moved = SquareToWindow(CPoint(3, 6));
    screen.OnLButtonDown(plat::MK_LBUTTON, moved);
    screen.OnLButtonUp(0, moved);
    session.Run(500);
    const bool told = Says(screen, "Warning: you ordered your ") &&
                      Says(screen, " did not move onto the mountain") &&
                      Says(screen, " burnt to death on the lava.") && !burnt->GetFirstMinion();
    if (!told)
        std::fprintf(stderr, "orb_moves_shot: the message log lacks a line\n");
    good = session.ShootBoard(w, prefix + "-told.png", "the told moves") && told && good;
    for (const auto& line : screen.Chat().ChatShown())
        std::printf("orb_moves_shot: the message log: %s\n", line.text.c_str());
    std::printf("orb_moves_shot: tips \"%s\", \"%s\"; %zu lines in the message log; %d pictures missing, %zu "
                "boxes -> %s-*.png\n",
                blocked.c_str(), warned.c_str(), screen.Chat().ChatShown().size(), missing,
                session.Boxes().Boxes().size(), prefix.c_str());
    bool reach = false;
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y)
            reach = reach || (world.Square(x, y) && world.Square(x, y)->GetCanMoveMark());
    good = good && reach && missing == 0 && session.NoBoxes() && red->GetSquare() == world.Square(3, 6);
    screen.Detach();
    world.Kernel().SetArrivalRules(nullptr);
    return session.Finish(good);
}
