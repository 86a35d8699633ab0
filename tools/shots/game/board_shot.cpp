// orb_board_shot <out.png> <home folder> <settings folder> [<golden book>]: shows the game board drawn from
// the art of the home folder (the build's generated placeholders) in an 800 x 600 window, with a few groups,
// a move arrow, a selection and a lit phase lamp, and writes what the screen shows of it as a PNG (run under
// Xvfb; QT_SCALE_FACTOR=2 for the scaled shot). Fails when the art is missing, the window shows nothing or,
// with a book, the picture differs from its golden hash (tools/golden/golden_book.h).
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <string>

#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/controls/board_paint.h"
#include "kestrane/ksui/game/graphics/board_art.h"
#include "kestrane/ksui/game/graphics/group_sprites.h"
#include "kestrane/ksui/game/graphics/sprite.h"
#include "kestrane/ksui/game/graphics/square_painter.h"
#include "kestrane/ksui/game/graphics/strategic_map.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvgraphics/dib.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/core/settings.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/window.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/registry.h"
#include "tools/golden/golden_book.h"

namespace {

class BoardWindow : public plat::Window {
public:
    explicit BoardWindow(CStrategicMap& map) : m_map(map) {}
    void OnPaint(plat::DC& dc) override { PaintStrategicMap(dc, m_map, nullptr); }

private:
    CStrategicMap& m_map;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: orb_board_shot <out.png> <home folder> <settings folder> [<golden book>]\n");
        return 2;
    }
    QApplication app(argc, argv);
    plat::QtEventLoop loop;
    plat::EventLoopScope scope(loop);
    plat::SettingsStore settings(argv[3]);
    SetRegistryStore(&settings);
    if (!orbtest::UseGameHome(argv[2])) {
        std::fprintf(stderr, "orb_board_shot: %s is no home folder\n", argv[2]);
        return 1;
    }
    if (const int missing = PreloadUIImages(88, 145) + PreloadUIImages(208, 211) + PreloadUIImages(223, 236);
        missing > 0)
        std::fprintf(stderr, "orb_board_shot: %d interface pictures missing\n", missing);

    CTestWorld world;
    CStrategicMap map(nullptr);
    if (map.GetBoardDIB()->IsEmpty()) {
        std::fprintf(stderr, "orb_board_shot: no screen picture\n");
        return 1;
    }
    SetCurrentStrategicMap(&map);
    CMapSpriteHost spriteHost(map);
    SetSpriteHost(&spriteHost);
    map.ShowPhase(-1);
    map.ShowPhase(3);
    world.Square(5, 5)->SetMoveArrowBits(MoveArrowFor(CPoint(5, 5), CPoint(6, 4)).bit);
    ShowBotTarget(&world.Board(), CPoint(8, 8), true, 1);
    world.Square(4, 6)->SetHighlightBits(kHighlightSelected);
    // The edge corner as at a game's start on the red client.
    ShowEdgeArt(true, true);
    RepaintWholeBoard(map, world.Board());
    CGroupSprites sprites;
    for (CGroup* group :
         {world.PlaceGroup(0, {5, 5}, {Monster(3, 10)}), world.PlaceGroup(1, {7, 6}, {Monster(2, 8)})})
        sprites.UpdateGroupSprite(group, kSpriteFollow);

    BoardWindow window(map);
    if (!window.Create(nullptr, CRect(0, 0, 800, 600), 0, plat::WS_POPUP | plat::WS_VISIBLE)) {
        std::fprintf(stderr, "orb_board_shot: cannot create the window\n");
        return 1;
    }
    QWidget* w = window.Widget();
    w->show();
    w->raise();
    loop.RunUntil([] { return false; }, 700);
    QPixmap shot = w->screen()->grabWindow(0, w->x(), w->y(), w->width(), w->height());
    std::unique_ptr<shots::CGoldenCheck> golden;
    if (argc > 4)
        golden = std::make_unique<shots::CGoldenCheck>(argv[4]);
    const std::string entry = shots::CGoldenCheck::EntryFor(argv[1]);
    // A loaded machine may not have finished painting: a picture that differs is grabbed again a few times.
    for (int again = 0; again < 4 && golden && !shot.isNull() && !golden->Matches(entry, shot.toImage());
         ++again) {
        loop.RunUntil([] { return false; }, 400);
        shot = w->screen()->grabWindow(0, w->x(), w->y(), w->width(), w->height());
    }
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "orb_board_shot: cannot write %s\n", argv[1]);
        return 1;
    }
    // The board's middle must show the picture, not an empty window.
    const QImage image = shot.toImage();
    const int scale = static_cast<int>(shot.devicePixelRatio() + 0.5);
    const QRgb centre = image.pixel(512 * scale, 342 * scale) & 0xFFFFFF;
    std::printf("orb_board_shot: %dx%d device pixels at scale %d -> %s\n", shot.width(), shot.height(), scale,
                argv[1]);
    std::string failure;
    if (golden) {
        failure = golden->Check(entry, image, argv[1]);
        if (failure.empty())
            failure = golden->Finish();
        if (!failure.empty())
            std::fprintf(stderr, "orb_board_shot: %s\n", failure.c_str());
    }
    sprites.Clear();
    SetSpriteHost(nullptr);
    SetCurrentStrategicMap(nullptr);
    SetRegistryStore(nullptr);
    return centre == 0 || !failure.empty() ? 1 : 0;
}
