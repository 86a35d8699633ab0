// orbhold: the game client. Starts the libraries, shows the splash screen in the main frame and runs until
// the main window closes. Exits non-zero when the start-up fails.
#include <QApplication>

#include <iostream>

#include "kestrane/ksapp/ks_app.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/ksui/gameview/web_collection.h"
#include "kestrane/ksui/lobby/client_screens.h"
#include "kestrane/ksui/logviewer/log_viewer_launch.h"
#include "kestrane/ksui/trainer/start_computer_game.h"
#include "mirovane/mvdata/library_startup.h"
#include "platform/net/socket/qt_stream_socket.h"
#include "platform/ui/qt_ui.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "pombrel/ptlog/logstream.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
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
