// orb_dialog_shots <home> <folder> <tag>: opens every dialog of the foundation and the card library on the
// Home tree and writes what the screen shows of each as "<folder>/dialog-<name>-<tag>.png" (run under Xvfb;
// QT_SCALE_FACTOR=2 for the scaled shots). Exits non-zero when a dialog could not be shown, a box reported
// missing art, or the connecting dialog's pixels differ from its art.
#include <QApplication>

#include <cstdio>
#include <string>

#include "platform/ui/qt_ui.h"
#include "tools/dialogs/dialog_shots.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: orb_dialog_shots <home> <folder> <tag>\n");
        return 2;
    }
    QApplication app(argc, argv);
    plat::QtEventLoop loop;
    plat::EventLoopScope scope(loop);
    std::string error;
    if (!shots::PrepareProgram(argv[1], &error)) {
        std::fprintf(stderr, "orb_dialog_shots: %s\n", error.c_str());
        return 1;
    }
    const shots::SShotResult r = shots::ShootAll(argv[2], argv[3]);
    shots::FinishProgram();
    for (const std::string& file : r.written)
        std::printf("orb_dialog_shots: %s\n", file.c_str());
    for (const std::string& failure : r.failures)
        std::fprintf(stderr, "orb_dialog_shots: %s\n", failure.c_str());
    return r.failures.empty() ? 0 : 1;
}
