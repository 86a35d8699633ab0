// orb_widget_demo <out.png> [--golden <canvas.png> [--book <golden book>]]: shows the widget demo, writes
// what the screen shows of its window as a PNG (run under Xvfb; QT_SCALE_FACTOR=2 for the scaled shot) and,
// with a golden picture, checks that the blitted canvas reached the screen pixel for pixel; with a book, the
// whole window is compared with its golden hash (tools/golden/golden_book.h), the entry named after the PNG.
// orb_widget_demo --write-golden <canvas.png>: writes the canvas itself.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "platform/ui/dc.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/window.h"
#include "tools/demo/widget_demo.h"
#include "tools/golden/golden_book.h"

namespace {

// The canvas as the DC draws it (the DC's own widening of 5-bit channels).
QImage CanvasImage() {
    const auto canvas = demo::MakeCanvas();
    plat::ImageDC dc(canvas->GetSize());
    DrawDIB(canvas.get(), dc, CPoint(0, 0));
    return dc.Image().copy();
}

// The number of canvas pixels whose screen pixels differ from the golden picture.
int CompareCanvas(const QImage& shot, const QImage& golden, int scale) {
    int bad = 0;
    for (int y = 0; y < golden.height(); ++y)
        for (int x = 0; x < golden.width(); ++x) {
            const QRgb want = golden.pixel(x, y) & 0xFFFFFF;
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) {
                    const int sx = (demo::kCanvasAt.x + x) * scale + dx,
                              sy = (demo::kCanvasAt.y + y) * scale + dy;
                    if (sx >= shot.width() || sy >= shot.height() ||
                        (shot.pixel(sx, sy) & 0xFFFFFF) != want) {
                        ++bad;
                        dx = dy = scale;
                    }
                }
        }
    return bad;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: orb_widget_demo <out.png> [--golden <canvas.png> [--book <golden "
                             "book>]] | --write-golden "
                             "<canvas.png>\n");
        return 2;
    }
    QApplication app(argc, argv);
    if (std::strcmp(argv[1], "--write-golden") == 0 && argc > 2)
        return CanvasImage().save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
    plat::QtEventLoop loop;
    plat::EventLoopScope scope(loop);
    demo::Demo d;
    if (!d.Create()) {
        std::fprintf(stderr, "orb_widget_demo: cannot create the window\n");
        return 1;
    }
    QWidget* w = d.Top().Widget();
    w->show();
    w->raise();
    // Let the window reach the screen and paint.
    loop.RunUntil([] { return false; }, 700);
    QScreen* screen = w->screen();
    QPixmap shot = screen->grabWindow(0, w->x(), w->y(), w->width(), w->height());
    // With a book: the timer and clock texts stand still (neither is started), so the whole window is hashed.
    std::unique_ptr<shots::CGoldenCheck> golden;
    const std::string entry = shots::CGoldenCheck::EntryFor(argv[1]);
    if (argc > 5 && std::strcmp(argv[4], "--book") == 0)
        golden = std::make_unique<shots::CGoldenCheck>(argv[5]);
    // A loaded machine may not have finished painting: a picture that differs is grabbed again a few times.
    for (int again = 0; again < 4 && golden && !shot.isNull() && !golden->Matches(entry, shot.toImage());
         ++again) {
        loop.RunUntil([] { return false; }, 400);
        shot = screen->grabWindow(0, w->x(), w->y(), w->width(), w->height());
    }
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "orb_widget_demo: cannot write %s\n", argv[1]);
        return 1;
    }
    const int scale = static_cast<int>(shot.devicePixelRatio() + 0.5);
    std::printf("orb_widget_demo: %dx%d device pixels at scale %d -> %s\n", shot.width(), shot.height(),
                scale, argv[1]);
    if (argc > 3 && std::strcmp(argv[2], "--golden") == 0) {
        const QImage golden(QString::fromLocal8Bit(argv[3]));
        if (golden.isNull()) {
            std::fprintf(stderr, "orb_widget_demo: cannot read %s\n", argv[3]);
            return 1;
        }
        const int bad = CompareCanvas(shot.toImage(), golden, scale);
        if (bad != 0) {
            std::fprintf(stderr, "orb_widget_demo: %d canvas pixels differ from %s at scale %d\n", bad,
                         argv[3], scale);
            return 1;
        }
        std::printf("orb_widget_demo: the canvas matches %s\n", argv[3]);
    }
    if (golden) {
        std::string failure = golden->Check(entry, shot.toImage(), argv[1]);
        if (failure.empty())
            failure = golden->Finish();
        if (!failure.empty()) {
            std::fprintf(stderr, "orb_widget_demo: %s\n", failure.c_str());
            return 1;
        }
    }
    return 0;
}
