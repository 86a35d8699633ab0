// A game's log as a client that stopped takes the game up again from it (ReadGameLog): the logged inits,
// pieces and turns, on the chat connection, until the referee's "ready" has the logged turns carried out
// again. Nothing may crash or hang whatever the lines hold. (The log viewer reads the same logs: game_log.)
#include <cstdint>
#include <string>

#include "fuzz/fuzz_common.h"
#include "fuzz/fuzz_session.h"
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
    const fuzz::Session session;
    plat::ManualEventLoop loop;
    plat::EventLoopScope loopScope(loop);
    TakeUp(fuzz::WriteTempFile("game_log.txt", fuzz::AsText(data, size)), loop);
    return 0;
}
