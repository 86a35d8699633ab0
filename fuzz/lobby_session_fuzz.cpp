// A lobby session fed by fuzzed server lines, over the real chat connection on a fake wire: the lobby
// (realm lists, realm members and their WHO texts, BRAG and STATE texts, chat), the challenge machine's
// verbs and dialogs, server notices, kills and the billboard, the message of the day and the server's
// replies; and the server's PING challenge as the login takes it before registering. Each line of the input
// is one line from the server, except those that begin with '!', which are what the user does:
//   !enter <realm title>   !select <login>   !challenge   !say <text>   !wait <ms>
//   !compose <code> <delay ms>   !ponder <code> <delay ms>   (the next dialog's scripted answer)
// Nothing may crash or hang, and the lobby still runs after each line.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "fuzz/fuzz_common.h"
#include "fuzz/fuzz_session.h"
#include "mirovane/mvlobby/lobby_probe.h"
#include "platform/loop/event_loop.h"
#include "platform/net/stream_socket_testing.h"
#include "pombrel/ptcommservice/chat_names.h"
#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptcommservice/irc_login.h"
#include "pombrel/ptcommservice/irc_socket_testing.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "pombrel/ptmessageservice/dispatcher.h"

namespace {

class Sink : public MV::ILaunchSink {
public:
    bool LaunchGame(std::unique_ptr<MV::SChallengeData> challenge, const MV::SServerPlayData&) override {
        return challenge != nullptr;
    }
};

// What the user does; false when the line is no action.
bool Act(MV::CLobbyProbe& probe, plat::ManualEventLoop& loop, const std::string& line) {
    if (line.empty() || line[0] != '!')
        return false;
    std::istringstream in(line.substr(1));
    std::string verb;
    in >> verb;
    std::string rest;
    std::getline(in >> std::ws, rest);
    std::istringstream args(rest);
    if (verb == "enter") {
        probe.EnterRealm(rest);
    } else if (verb == "select") {
        probe.Select(rest);
    } else if (verb == "challenge") {
        probe.Challenge();
    } else if (verb == "say") {
        probe.Say(rest);
    } else if (verb == "wait") {
        int64_t ms = 0;
        args >> ms;
        loop.AdvanceTime(std::clamp<int64_t>(ms, 0, 3600 * 1000));
    } else if (verb == "compose" || verb == "ponder") {
        MV::SDialogAnswer answer;
        args >> answer.code >> answer.delayMs;
        answer.delayMs = std::clamp<int64_t>(answer.delayMs, 0, 600 * 1000);
        if (verb == "compose")
            probe.ScriptCompose(answer);
        else
            probe.ScriptPonder(answer);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Session session;
    plat::ManualEventLoop loop;
    plat::EventLoopScope loopScope(loop);
    orbtest::FakeSocketScope sockets;
    orbtest::ServeRegistration(sockets.Wire(), ":irc.test 001 alice :Welcome\n");
    PT::ResetServerTableForTest();
    PT::AddServer(PT::eServerLobby, "127.0.0.1:6667");
    PT::ResetMotdCountForTest();
    {
        Sink sink;
        MV::CLobbyProbe probe(&sink, session.Root());
        if (!probe.Start(PT::SIrcLoginInfo{"alice", "alice", "Secret-pw1", "Alice"}))
            fuzz::Fail();
        loop.DrainPosted();
        PT::CIrcLogin login;
        login.SetLogin(PT::SIrcLoginInfo{"alice", "alice", "Secret-pw1", "Alice"});
        std::istringstream lines(std::string(fuzz::AsText(data, size)));
        int count = 0;
        for (std::string line; std::getline(lines, line) && count < 2000; ++count) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!Act(probe, loop, line)) {
                // A PING before the registration carries the server's challenge.
                if (line.compare(0, 6, "PING :") == 0 && login.AcceptChallenge(line.substr(6)))
                    (void)(login.MakePongLine() + login.MakePassLine() + login.MakeUserLine());
                sockets.Wire().Deliver(line + "\n");
            }
            loop.DrainPosted();
        }
        probe.Stop();
        loop.DrainPosted();
    }
    PT::GetDispatcher()->Close();
    loop.DrainPosted();
    PT::ResetServerTableForTest();
    return 0;
}
