// orb_dialog_shots <home> <folder> <tag> [<golden book>]: opens every dialog of the foundation and the card
// library on the Home tree and writes what the screen shows of each as "<folder>/dialog-<name>-<tag>.png"
// (run under Xvfb; QT_SCALE_FACTOR=2 for the scaled shots). Exits non-zero when a dialog could not be shown,
// a box reported missing art, the connecting dialog's pixels differ from its art, or a picture differs from
// its golden hash (tools/golden/golden_book.h).
#include <QApplication>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/ui/qt_ui.h"
#include "tools/dialogs/dialog_shots.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: orb_dialog_shots <home> <folder> <tag> [<golden book>]\n");
        return 2;
    }
    QApplication app(argc, argv);
    // A caret that blinks would make two shots of one dialog differ.
    QApplication::setCursorFlashTime(0);
    std::unique_ptr<shots::CGoldenCheck> golden;
    if (argc > 4)
        golden = std::make_unique<shots::CGoldenCheck>(argv[4]);
    plat::QtEventLoop loop;
    plat::EventLoopScope scope(loop);
    std::string error;
    if (!shots::PrepareProgram(argv[1], &error)) {
        std::fprintf(stderr, "orb_dialog_shots: %s\n", error.c_str());
        return 1;
    }
    shots::SShotResult r = shots::ShootAll(argv[2], argv[3], golden.get());
    shots::FinishProgram();
    if (golden) {
        const std::string failure = golden->Finish();
        if (!failure.empty())
            r.failures.push_back(failure);
    }
    for (const std::string& file : r.written)
        std::printf("orb_dialog_shots: %s\n", file.c_str());
    for (const std::string& failure : r.failures)
        std::fprintf(stderr, "orb_dialog_shots: %s\n", failure.c_str());
    return r.failures.empty() ? 0 : 1;
}
