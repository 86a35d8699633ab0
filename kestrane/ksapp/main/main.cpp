// orbhold: the game client. Starts the libraries, shows the splash screen in the main frame and runs until
// the main window closes. Exits non-zero when the start-up fails.
#include <QApplication>

#include <iostream>
#include <string>

#include "kestrane/ksapp/ks_app.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/ksui/gameview/web_collection.h"
#include "kestrane/ksui/lobby/client_screens.h"
#include "kestrane/ksui/logviewer/log_viewer_launch.h"
#include "kestrane/ksui/trainer/start_computer_game.h"
#include "mirovane/mvdata/library_startup.h"
#include "platform/net/socket/qt_stream_socket.h"
#include "platform/ui/qt_ui.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "pombrel/ptlog/logstream.h"

namespace {

const char kUsage[] = "usage: orbhold [Qt's options, such as -qwindowgeometry +X+Y]\n"
                      "Plays Orbhold: the tutorial, games against the computer, and the lobby of the servers "
                      "the settings name.\n"
                      "  --help     this text\n"
                      "  --version  the program's version\n";

} // namespace

int main(int argc, char** argv) {
    // Before the window system is reached: these answer on any terminal.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--version") {
            // The version block's, which the splash screen shows too.
            if (!LoadVersionInfo())
                return 1;
            std::cout << "orbhold " << GetVersionText() << std::endl;
            return 0;
        }
    }
    QApplication qt(argc, argv);
    // Qt took its own options; the game takes none of its own.
    const QStringList rest = QCoreApplication::arguments();
    if (rest.size() > 1) {
        std::cerr << "orbhold: unknown option " << rest[1].toStdString() << " (orbhold --help lists them)"
                  << std::endl;
        return 2;
    }
    plat::QtEventLoop loop;
    plat::EventLoopScope scope(loop);
    plat::QtPresenter presenter;
    presenter.SetAppBoxHandler(&CKestraneApp::DoMessageBox);
    plat::PresenterScope boxes(presenter);

    // The start-up fills the server table from the settings and gives the lobby and the game their sockets.
    SetLibraryServices({.setUpServerTable = [] { return PT::InitServerTable(); },
                        .checkScreenSize = {},
                        .initSockets =
                            [] {
                                plat::UseQtStreamSockets();
                                return true;
                            }});
    // A game against another player downloads the collection from the card site.
    UseWebCollections();
    CKestraneApp app;
    CKestraneApp::SScreens screens = MakeClientScreens();
    screens.logViewer = &MakeLogViewerWindow;
    screens.computerGame = [] { return StartComputerGame(); };
    RegisterScreenLayout();
    if (!app.InitInstance(std::move(screens))) {
        app.ExitInstance();
        // Without a window the terminal is the only place a player sees why nothing opened.
        const std::string& log = TheLogStream().FileName();
        std::cerr << "orbhold: the game could not start" << (log.empty() ? std::string() : "; see " + log)
                  << std::endl;
        return 1;
    }
    // Until the main window closes (WM_QUIT).
    loop.RunUntil([] { return false; });
    return app.ExitInstance();
}
