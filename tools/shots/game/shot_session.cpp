/*
 * Sets up a Qt program for screen shots, grabs windows from the screen into PNG files and turns
 * the results into an exit code. The constructor leaves a failure code instead of throwing, so
 * callers check Failure() before they run or shoot anything. Each shot goes through Shoot, which
 * remembers a golden mismatch in m_goldenFailed until Finish reads it.
 */
#include "shot_session.h"

#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cstdio>

#include "mirovane/mvdata/game_home_testing.h"
#include "pombrel/ptdata/registry.h"

CShotSession::CShotSession(int& argc, char** argv, const char* name) : m_name(name) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <out> <home folder> <settings folder> [<golden book>]\n", name);
        m_failure = 2;
        return;
    }
    m_out = argv[1];
    if (argc > 4)
        m_golden = std::make_unique<shots::CGoldenCheck>(argv[4]);
    m_app = std::make_unique<QApplication>(argc, argv);
    m_loop = std::make_unique<plat::QtEventLoop>();
    m_scope = std::make_unique<plat::EventLoopScope>(*m_loop);
    m_settings = std::make_unique<plat::SettingsStore>(argv[3]);
    // The registry gets a bare pointer to the store this session owns, so the destructor has to
    // take it back.
    SetRegistryStore(m_settings.get());
    if (!orbtest::UseGameHome(argv[2])) {
        std::fprintf(stderr, "%s: %s is no home folder\n", name, argv[2]);
        m_failure = 1;
    }
}

CShotSession::~CShotSession() {
    // Null when the arguments were too few: the registry was never set then. The reset comes
    // before the members are destroyed.
    if (m_settings)
        SetRegistryStore(nullptr);
}

void CShotSession::Run(int ms) {
    // The condition is never true, so only the time ends the run.
    m_loop->RunUntil([] { return false; }, ms);
}

bool CShotSession::Shoot(QWidget* widget, const std::string& path, QImage* image, int* scale,
                         const std::vector<QRect>& masked) {
    const auto grab = [widget] {
        // Taken from the screen, not rendered from the widget, so dialogs lying over it are in the
        // picture.
        return widget->screen()->grabWindow(0, widget->x(), widget->y(), widget->width(), widget->height());
    };
    QPixmap shot = grab();
    // The masks are in window coordinates; the hash works on device pixels.
    const int ratio = static_cast<int>(shot.devicePixelRatio() + 0.5);
    // At ratio 2 a mask at (10, 20) of 30x40 becomes one at (20, 40) of 60x80.
    std::vector<QRect> devicePixels;
    for (const QRect& r : masked)
        devicePixels.emplace_back(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio);
    const std::string entry = shots::CGoldenCheck::EntryFor(path);
    // A loaded machine may not have finished painting: a picture that differs is grabbed again a few times.
    for (int again = 0;
         again < 4 && m_golden && !shot.isNull() && !m_golden->Matches(entry, shot.toImage(), devicePixels);
         ++again) {
        Run(400);
        shot = grab();
    }
    // Saved before the golden check, so a picture that differs is still there to look at.
    if (shot.isNull() || !shot.save(QString::fromStdString(path), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", m_name.c_str(), path.c_str());
        return false;
    }
    if (m_golden) {
        const std::string failure = m_golden->Check(entry, shot.toImage(), path, devicePixels);
        if (!failure.empty()) {
            std::fprintf(stderr, "%s: %s\n", m_name.c_str(), failure.c_str());
            m_goldenFailed = true;
        }
    }
    if (image)
        *image = shot.toImage();
    if (scale)
        *scale = static_cast<int>(shot.devicePixelRatio() + 0.5);
    return true;
}

bool CShotSession::ShootBoard(QWidget* widget, const std::string& path, const char* what,
                              const std::vector<QRect>& masked) {
    QImage image;
    int scale = 1;
    if (!Shoot(widget, path, &image, &scale, masked))
        return false;
    // The point is in window coordinates: at scale 2 it is pixel (800, 600). The mask drops the
    // alpha byte, which would make opaque black count as drawn.
    const bool drawn = (image.pixel(400 * scale, 300 * scale) & 0xFFFFFF) != 0;
    std::printf("%s: %s %dx%d device pixels at scale %d -> %s\n", m_name.c_str(), what, image.width(),
                image.height(), scale, path.c_str());
    return drawn;
}

bool CShotSession::NoBoxes() const {
    for (const plat::ScriptedPresenter::Box& box : m_boxes.Boxes())
        std::fprintf(stderr, "%s: box: %s\n", m_name.c_str(), box.text.c_str());
    return m_boxes.Boxes().empty();
}

int CShotSession::Finish(bool good) {
    if (m_golden) {
        // Called even when good is false, and its failure alone gives 1.
        const std::string failure = m_golden->Finish();
        if (!failure.empty()) {
            std::fprintf(stderr, "%s: %s\n", m_name.c_str(), failure.c_str());
            return 1;
        }
    }
    return good && !m_goldenFailed ? 0 : 1;
}
