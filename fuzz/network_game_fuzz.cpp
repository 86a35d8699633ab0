// A game between two people from one side, fed by fuzzed lines from the chat server: the handshake (the
// inits, the deck, "ready"), the turns the opponent plays against the seeded world, chat relays, the end of
// the game, rule-violation verdicts (message 80), the history and the reconnection exchange, each through
// the dispatcher's piece path. The client "me" (red) plays "bob" in #gc7 and starts before the first line.
// Lines that begin with '!' are what the local side does:
//   !commence <seed>   !play (its turn, as a driven client)   !chat <text>   !wait <ms>
// Nothing may crash or hang.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz_common.h"
#include "fuzz/fuzz_session.h"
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
    void OnReturnToLobby() override { ++returns; }
    int returns = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Session session;
    plat::ManualEventLoop loop;
    plat::EventLoopScope loopScope(loop);
    orbtest::FakeSocketScope sockets;
    orbtest::RecordingReconn reconn;
    orbtest::ReconnScope reconnScope(reconn);
    PT::IDispatcher* d = PT::GetDispatcher();
    orbtest::ServeRegistration(sockets.Wire(), ":srv 001 me :Welcome\n");
    if (d->Connect(PT::CInfoServer("127.0.0.1", 6667), orbtest::TestLogin("me")) != 0)
        fuzz::Fail();
    loop.DrainPosted();
    {
        MV::SServerPlayData launch;
        launch.m_localName = "me";
        launch.m_opponentName = "bob";
        launch.m_channel = "#gc7";
        launch.m_localIsRed = true;
        Host host;
        CNetworkGame game(host, launch, kDrivenWorld, 5);
        game.Start();
        loop.DrainPosted();
        std::istringstream lines(std::string(fuzz::AsText(data, size)));
        int count = 0;
        for (std::string line; std::getline(lines, line) && count < 2000; ++count) {
            if (!line.empty() && line[0] == '!') {
                std::istringstream in(line.substr(1));
                std::string verb;
                in >> verb;
                if (verb == "commence") {
                    uint32_t seed = 0;
                    in >> seed;
                    if (!game.IsCommenced())
                        game.Commence(seed);
                } else if (verb == "play") {
                    // The local side plays its turn as a driven client does.
                    if (game.IsCommenced() && game.Kernel().Turn().IsOrdering() &&
                        !game.Kernel().IsExecuting())
                        game.Driver().PlayTurn(game.Kernel(), 3);
                } else if (verb == "chat") {
                    std::string text;
                    std::getline(in >> std::ws, text);
                    game.SendChat("me", text, 0);
                } else if (verb == "wait") {
                    int64_t ms = 0;
                    in >> ms;
                    loop.AdvanceTime(std::clamp<int64_t>(ms, 0, 3600 * 1000));
                }
            } else {
                sockets.Wire().Deliver(line + "\n");
            }
            loop.DrainPosted();
            if (host.returns > 1)
                fuzz::Fail(); // the way back is taken once
        }
        game.StopListening();
        loop.DrainPosted();
    }
    d->Close();
    d->SetGamePeer(std::string());
    loop.DrainPosted();
    return 0;
}
