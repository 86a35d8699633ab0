// A game's log read back, two ways. The log viewer opens it, launches its game and replays it into a kernel
// turn by turn: it sets up the game, delivers both players' orders and has the kernel give the local player's
// logged mouse orders again (casts, training, moves, mana choices). And a client that stopped takes the game
// up again from it (ReadGameLog): the logged inits, pieces and turns, on the chat connection, until the
// referee's "ready" has the logged turns carried out again. Nothing may crash or hang whatever the lines
// hold.
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz_common.h"
#include "kestrane/lockstep/lockstep_log.h"
#include "kestrane/logviewer/log_launch.h"
#include "kestrane/logviewer/log_viewer_pages.h"
#include "kestrane/netgame/game_log.h"
#include "kestrane/netgame/network_game.h"
#include "kestrane/world/magedlg.h"
#include "platform/loop/event_loop.h"
#include "platform/net/stream_socket_testing.h"
#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptcommservice/irc_socket_testing.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "pombrel/ptmessageservice/dispatcher.h"

namespace {

// The program's side of the launch: the session and challenge the viewer read, written as a launch writes
// them.
class Launch : public ILogViewerLaunch {
public:
    bool LaunchReplay(MV::SServerPlayData& session, MV::SChallengeData& challenge,
                      const std::string&) override {
        std::ostringstream out;
        session.WriteBody(out);
        challenge.WriteBody(out);
        return true;
    }
};

void ViewAndReplay(const std::string& path) {
    CLogViewerPages pages;
    if (!pages.Open(path))
        return;
    CLogViewer& viewer = pages.Engine();
    Launch launch;
    viewer.LaunchGame(launch);
    CMouseReplayClient game(true);
    viewer.SetUpGame(game);
    for (int step = 0; step < 200; ++step) {
        if (!viewer.SnoopLog())
            break;
        viewer.Step(step % 2 == 0);
        game.m_game.Settle();
    }
}

class Host : public INetworkGameHost {
public:
    void OnGameEvent(const std::string&) override {}
    void OnCommenced(CMageDlg&) override {}
    void OnReconnDialog(CDispReconnDlg&) override {}
    void OnReturnToLobby() override {}
};

void TakeUp(const std::string& path, plat::ManualEventLoop& loop) {
    SGameLog log = ReadGameLog(path);
    if (!log.hasSession)
        return;
    const MV::SServerPlayData launch = log.session;
    orbtest::CommEnv env;
    orbtest::FakeSocketScope sockets;
    orbtest::RecordingReconn reconn;
    orbtest::ReconnScope reconnScope(reconn);
    PT::IDispatcher* d = PT::GetDispatcher();
    orbtest::ServeRegistration(sockets.Wire(), ":srv 001 " + launch.m_localName + " :Welcome\n");
    if (d->Connect(PT::CInfoServer("127.0.0.1", 6667), orbtest::TestLogin(launch.m_localName)) == 0) {
        loop.DrainPosted();
        Host host;
        CNetworkGame game(host, launch, kDrivenWorld, 5);
        game.ResumeFrom(std::move(log));
        if (game.Start()) {
            loop.DrainPosted();
            const std::string channel = launch.m_channel;
            for (const std::string& line :
                 {":" + launch.m_localName + "!u@h JOIN " + channel,
                  ":" + launch.m_opponentName + "!u@h JOIN " + channel,
                  ":Warden!Warden@srv PRIVMSG " + channel + " :G_30_0__!0.0*0*0__"}) {
                sockets.Wire().Deliver(line + "\n");
                loop.DrainPosted();
            }
            loop.AdvanceTime(5000);
        }
        game.StopListening();
        loop.DrainPosted();
    }
    d->Close();
    d->SetGamePeer(std::string());
    loop.DrainPosted();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    plat::ManualEventLoop loop;
    plat::EventLoopScope loopScope(loop);
    const std::string path = fuzz::WriteTempFile("game_log.txt", fuzz::AsText(data, size));
    ViewAndReplay(path);
    loop.DrainPosted();
    TakeUp(path, loop);
    return 0;
}
