// A burst of logins on the chat server, as when a busy server restarts and every client renews at once:
// a private server (InspIRCd 3 with our module, its default login settings) with accounts whose hashes have
// the store's full cost, and that many clients logging in together from a few dozen loopback addresses.
// A client told to come back (900) or cut tries again a second later, as the client's renewal does, until
// it is welcomed. Reports the logins cut without an answer (by the server, or given up by the client after
// its 40 seconds), the refusals, the longest wait for an answer and when the last client was welcomed.
// A shorter registration time-out than the daemon's 60 seconds stands for a server whose checks take longer
// (a slower or busier machine): what counts is how many checks wait in the queue beside that time-out.
//   login_burst [clients (200)] [hash passes (3, the store's default)] [registration time-out (60 s)]
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/text_lines.h"
#include "platform/net/tls_wire_testing.h"
#include "pombrel/ptcommservice/irc_login.h"
#include "pombrel/ptcommservice/irc_private.h"
#include "pombrel/ptmessageservice/chat_server_testing.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kAddresses = 50;
// The client's own wait for the answer to a login.
constexpr int kClientWaitMs = 40000;

double SecondsSince(Clock::time_point start, Clock::time_point at = Clock::now()) {
    return std::chrono::duration<double>(at - start).count();
}

struct Client {
    std::unique_ptr<orbtest::TlsWire> wire = std::make_unique<orbtest::TlsWire>();
    PT::CIrcLogin login;
    std::string in;
    bool open = false;
    bool welcomed = false;
    Clock::time_point started;   // the attempt's NICK
    Clock::time_point nextStart; // of the next attempt
};

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 200;
    const int passes = argc > 2 ? std::atoi(argv[2]) : 3;
    const int registration = argc > 3 ? std::atoi(argv[3]) : 60;
    if (count < 1 || passes < 1 || registration < 1) {
        std::fprintf(stderr, "usage: login_burst [clients] [hash passes] [registration time-out]\n");
        return 2;
    }
    std::string why;
    if (!orbtest::ChatServerRun::Available(&why)) {
        std::fprintf(stderr, "login_burst: %s\n", why.c_str());
        return 1;
    }
    orbtest::ChatServerRun::Options options;
    options.clientsFrom = "127.0.0.0/8";
    for (int i = 0; i < count; ++i)
        options.costlyAccounts.emplace_back("burst" + std::to_string(i), "Burst-pw" + std::to_string(i));
    options.costlyHashTime = passes;
    options.registrationTimeout = registration;
    std::fprintf(stderr, "login_burst: making %d accounts\n", count);
    orbtest::ChatServerRun server(options);
    if (!server.Start()) {
        std::fprintf(stderr, "login_burst: the chat server did not start\n%s", server.Output().c_str());
        return 1;
    }

    std::vector<Client> clients(static_cast<size_t>(count));
    const Clock::time_point begin = Clock::now();
    for (size_t i = 0; i < clients.size(); ++i) {
        clients[i].login.SetLogin(PT::SIrcLoginInfo{"burst" + std::to_string(i), "burst" + std::to_string(i),
                                                    "Burst-pw" + std::to_string(i), "burst"});
        clients[i].wire->SetSource("127.0.0." + std::to_string(2 + i % kAddresses));
        clients[i].nextStart = begin;
    }
    int attempts = 0, cut = 0, gaveUp = 0, busy = 0, welcomed = 0;
    double longestWait = 0, lastWelcome = 0;
    const Clock::time_point deadline = begin + std::chrono::minutes(15);
    std::vector<pollfd> polls;
    std::vector<size_t> polled;
    while (welcomed < count && Clock::now() < deadline) {
        const Clock::time_point now = Clock::now();
        for (Client& c : clients) {
            if (c.welcomed || c.open || now < c.nextStart)
                continue;
            ++attempts;
            c.in.clear();
            c.open = c.wire->Connect(server.Port()) && c.wire->Send(c.login.MakeNickLine() + "\n");
            // The client's wait begins with its NICK, once the connection is made.
            c.started = Clock::now();
            if (!c.open) {
                ++cut;
                c.nextStart = now + std::chrono::seconds(1);
            }
        }
        polls.clear();
        polled.clear();
        bool pending = false;
        for (size_t i = 0; i < clients.size(); ++i) {
            if (!clients[i].open)
                continue;
            polls.push_back(pollfd{clients[i].wire->Fd(), POLLIN, 0});
            polled.push_back(i);
            pending = pending || clients[i].wire->HasPending();
        }
        ::poll(polls.data(), polls.size(), pending ? 0 : 10);
        for (size_t k = 0; k < polled.size(); ++k) {
            Client& c = clients[polled[k]];
            // An attempt ends: again a second later unless welcomed.
            const auto end = [&](int* counter) {
                if (counter != nullptr)
                    ++*counter;
                c.open = false;
                c.wire->Close();
                c.nextStart = Clock::now() + std::chrono::seconds(1);
            };
            if (SecondsSince(c.started) * 1000 > kClientWaitMs) {
                end(&gaveUp);
                continue;
            }
            if ((polls[k].revents & (POLLIN | POLLHUP | POLLERR)) == 0 && !c.wire->HasPending())
                continue;
            if (!c.wire->Receive(c.in, 0)) {
                end(&cut);
                continue;
            }
            for (size_t lf; c.open && (lf = c.in.find('\n')) != std::string::npos;) {
                std::string line = c.in.substr(0, lf);
                c.in.erase(0, lf + 1);
                plat::DropCr(line);
                if (line.compare(0, 6, "PING :") == 0) {
                    if (c.login.AcceptChallenge(line.substr(6)))
                        c.wire->Send(c.login.MakePongLine() + "\n" + c.login.MakePassLine() + "\n" +
                                     c.login.MakeUserLine() + "\n");
                    continue;
                }
                if (line.compare(0, 6, "ERROR ") == 0) {
                    end(&cut);
                    break;
                }
                const int numeric = PT::CIrcMessage(line).GetNumeric();
                if (numeric != 1 && numeric != 900 && numeric != 464 && numeric != 468)
                    continue;
                longestWait = std::max(longestWait, SecondsSince(c.started));
                if (numeric == 1) {
                    c.wire->Send("QUIT :done\n");
                    c.welcomed = true;
                    ++welcomed;
                    lastWelcome = SecondsSince(begin);
                    c.open = false;
                    c.wire->Close();
                } else {
                    end(numeric == 900 ? &busy : &cut);
                }
            }
        }
    }
    std::printf("%d logins at once (hash passes %d, registration time-out %d s): %d attempts; cut without an "
                "answer %d, given up by the "
                "client after %d s %d, told to come back %d; longest wait for an answer %.1f s; welcomed %d, "
                "the last after %.1f s\n",
                count, passes, registration, attempts, cut, kClientWaitMs / 1000, gaveUp, busy, longestWait,
                welcomed, lastWelcome);
    return welcomed == count ? 0 : 1;
}
