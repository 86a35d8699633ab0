// The game's pieces on the chat connection, from fuzzed server lines: the dispatcher's piece path (the
// sender checks, the numbering, duplicates and acknowledgements, pieces joined into messages) and the
// reconnection exchange (messages 990 to 995). The client "me" plays "bob" in #gc1; each input line is a line
// from the server, except those that begin with '!', which the game does:
//   !post <type> <line>...   !lost   !expired   !over   !back   !waiting <0|1>   !wait <ms>
// Nothing may crash or hang; a message reaches the game only with a type it registered.
#include <algorithm>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>

#include "fuzz/fuzz_common.h"
#include "fuzz/fuzz_session.h"
#include "platform/loop/event_loop.h"
#include "platform/net/stream_socket_testing.h"
#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptcommservice/irc_socket_testing.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "pombrel/ptmessageservice/dispatcher.h"
#include "pombrel/ptmessageservice/reconn_agent.h"

namespace {

// Drives the process-wide dispatcher over a fake wire, with one Agent registered for each type in
// a fixed set and for two private verbs. The input is then played line by line: a line either goes
// to the wire as server text or through Act, which posts messages, injects reconnection events or
// moves the manual clock. Posted work is drained after each line, so its effects land before the
// next one. The same type set serves registration, the check on delivery and the unregistering at
// the end, so the three agree.
const std::set<int32_t>& GameTypes() {
    static const std::set<int32_t> types = {4,  7,  8,  11, 20, 21, 22, 23, 24, 25, 30,
                                            40, 41, 42, 43, 50, 51, 52, 60, 61, 70, 80};
    return types;
}

class Agent : public PT::JDispAgent {
public:
    void OnGmsg(const YDStringList& message, int) {
        if (GameTypes().count(message.GetType()) == 0)
            fuzz::Fail();
    }
    void OnPriv(const PT::CIrcPrivMsg&) {}
    // The dispatcher holds handlers in one common type, so the agent casts back. The signature
    // here must be exactly the one given to ToDispHandler at registration, or the call through the
    // member pointer is undefined.
    void InvokeGmsg(PT::DispHandler h, const YDStringList& m, int side) override {
        (this->*PT::DispHandlerAs<void (Agent::*)(const YDStringList&, int)>(h))(m, side);
    }
    void InvokePriv(PT::DispHandler h, const PT::CIrcPrivMsg& m) override {
        (this->*PT::DispHandlerAs<void (Agent::*)(const PT::CIrcPrivMsg&)>(h))(m);
    }
};

class Observer : public PT::IDispReconn {
public:
    // Set by a lost opponent, by SetWaiting or by the "!waiting" line; OnOpponentBack leaves it as
    // it is.
    bool waiting = false;
    bool IsWaiting() override { return waiting; }
    void SetWaiting(bool w) override { waiting = w; }
    void OnOpponentLost(const std::string&, int) override { waiting = true; }
    void OnWaitExpired() override {}
    void OnOpponentBack() override {}
    void OnOpponentRejoined() override {}
    void OnGameOver() override {}
};

void Act(const std::string& line, Observer& observer, plat::ManualEventLoop& loop) {
    std::istringstream in(line.substr(1));
    std::string verb;
    in >> verb;
    if (verb == "post") {
        // A missing or unreadable number leaves type 0 and the stream failed, so the message is
        // posted without fields. The type need not be a registered one.
        int32_t type = 0;
        in >> type;
        YDStringList message(type);
        for (std::string field; in >> field && message.GetCount() < 50;)
            message << field;
        // The side follows the type's parity: 20 gives 0, 21 gives 1, and a negative odd type such
        // as -3 gives -1.
        PT::GetDispatcher()->PostGmsg(message, type % 2);
    } else if (verb == "lost") {
        PT::InjectOpponentLost("bob", 30);
    } else if (verb == "expired") {
        PT::InjectWaitExpired();
    } else if (verb == "over") {
        PT::InjectGameOver();
    } else if (verb == "back") {
        PT::PostReconnected();
    } else if (verb == "waiting") {
        in >> observer.waiting;
    } else if (verb == "wait") {
        int64_t ms = 0;
        in >> ms;
        // Time never runs backwards and one line moves it an hour at most: -5 becomes 0, 5000000
        // becomes 3600000.
        loop.AdvanceTime(std::clamp<int64_t>(ms, 0, 3600 * 1000));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Session session;
    plat::ManualEventLoop loop;
    plat::EventLoopScope loopScope(loop);
    orbtest::FakeSocketScope sockets;
    orbtest::RecordingReconn reconn;
    orbtest::ReconnScope reconnScope(reconn);
    Observer observer;
    PT::SetDispReconn(&observer);
    Agent agent;
    PT::IDispatcher* d = PT::GetDispatcher();
    orbtest::ServeRegistration(sockets.Wire(), ":srv 001 me :Welcome\n");
    if (d->Connect(PT::CInfoServer("127.0.0.1", 6667), orbtest::TestLogin("me")) != 0)
        fuzz::Fail();
    d->SetGamePeer("bob");
    for (int32_t type : GameTypes())
        d->RegisterGmsg(type, &agent,
                        PT::ToDispHandler<void (Agent::*)(const YDStringList&, int)>(&Agent::OnGmsg));
    for (const char* verb : {"PLAY", "SAY"})
        d->RegisterPriv(verb, &agent,
                        PT::ToDispHandler<void (Agent::*)(const PT::CIrcPrivMsg&)>(&Agent::OnPriv));
    d->Join("#gc1");
    loop.DrainPosted();

    std::istringstream lines(std::string(fuzz::AsText(data, size)));
    int count = 0;
    // The cap of 2000 lines, empty ones included, bounds the run time of a large input.
    for (std::string line; std::getline(lines, line) && count < 2000; ++count) {
        if (!line.empty() && line[0] == '!')
            Act(line, observer, loop);
        else
            sockets.Wire().Deliver(line + "\n");
        loop.DrainPosted();
    }

    d->Close();
    for (int32_t type : GameTypes())
        d->UnregisterGmsg(type, &agent);
    for (const char* verb : {"PLAY", "SAY"})
        d->UnregisterPriv(verb, &agent);
    d->SetGamePeer(std::string());
    PT::SetDispReconn(nullptr);
    // Last drain while the agent, the observer and the loop still exist; they are locals, and work
    // left by the teardown must not outlive them.
    loop.DrainPosted();
    return 0;
}
