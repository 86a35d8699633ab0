// Load of the chat server: game messages between pairs of clients through the server. Starts a private
// chat server (InspIRCd 3 with our module) on a loopback port, logs in 2 x pairs clients with the client's
// own handshake code, puts each pair in a game channel of its own and lets every pair play ping-pong with
// enciphered game messages (GMSG, re-enciphered by the server for the receiver) at the same time. Reports
// messages per second and the round trip's 50th and 99th percentile.
//   chat_load [pairs (100)] [round trips per pair (200)]
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/tls_wire_testing.h"
#include "pombrel/ptcommservice/irc_login.h"
#include "pombrel/ptcommservice/irc_private.h"
#include "pombrel/ptmessageservice/chat_server_testing.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Client {
    std::unique_ptr<orbtest::TlsWire> wire = std::make_unique<orbtest::TlsWire>();
    PT::CIrcLogin login;
    std::string nick;
    std::string in;
    bool registered = false;
    bool ready = false; // the referee's "ready" came
    int pair = 0;
    bool starts = false; // the first of the pair sends, the second answers
    int sent = 0;
    Clock::time_point sentAt;
};

bool SendLine(Client& c, const std::string& line) {
    const std::string wire = line + "\n";
    return c.wire->Send(wire);
}

std::string Piece(int seq, int n) {
    return "G_20_1__!0.0*" + std::to_string(seq) + "*" + std::to_string(seq) + "__p" + std::to_string(n) +
           "_";
}

} // namespace

int main(int argc, char** argv) {
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 100;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 200;
    std::string why;
    if (!orbtest::ChatServerRun::Available(&why)) {
        std::fprintf(stderr, "chat_load: %s\n", why.c_str());
        return 1;
    }
    orbtest::ChatServerRun::Options options;
    for (int i = 0; i < 2 * pairs; ++i)
        options.accounts.emplace_back("load" + std::to_string(i), "Load-pw" + std::to_string(i));
    options.accounts.emplace_back("loadop", "Load-op1");
    orbtest::ChatServerRun server(options);
    if (!server.Start()) {
        std::fprintf(stderr, "chat_load: the chat server did not start\n%s", server.Output().c_str());
        return 1;
    }

    std::vector<Client> clients(static_cast<size_t>(2 * pairs + 1));
    for (size_t i = 0; i < clients.size(); ++i) {
        Client& c = clients[i];
        const bool op = i + 1 == clients.size();
        c.nick = op ? "loadop" : "load" + std::to_string(i);
        c.pair = static_cast<int>(i / 2);
        c.starts = i % 2 == 0;

        c.login.SetLogin(
            PT::SIrcLoginInfo{c.nick, c.nick, op ? "Load-op1" : "Load-pw" + std::to_string(i), "load"});
        if (!c.wire->Connect(server.Port()) || !SendLine(c, c.login.MakeNickLine())) {
            std::fprintf(stderr, "chat_load: cannot connect: %s\n", c.wire->Error().c_str());
            return 1;
        }
    }
    Client& op = clients.back();
    std::vector<double> trips;
    trips.reserve(static_cast<size_t>(pairs * rounds));
    int registered = 0, readyPairs = 0, donePairs = 0;
    bool gamesAsked = false;
    Clock::time_point start;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(300);
    auto sendPiece = [](Client& c) {
        ++c.sent;
        c.sentAt = Clock::now();
        const PT::CIrcPrivData piece("#gc" + std::to_string(c.pair), "", "G", Piece(c.sent, c.sent).substr(2),
                                     1);
        SendLine(c, piece.MakeLine(c.login.GetKeyText()));
    };
    std::vector<pollfd> polls(clients.size());
    while (donePairs < pairs && Clock::now() < deadline) {
        // Bytes the TLS layer already holds are not announced by poll.
        bool pending = false;
        for (size_t i = 0; i < clients.size(); ++i) {
            polls[i] = pollfd{clients[i].wire->Fd(), POLLIN, 0};
            pending = pending || clients[i].wire->HasPending();
        }
        if (::poll(polls.data(), polls.size(), pending ? 0 : 1000) < 0)
            break;
        for (size_t i = 0; i < clients.size(); ++i) {
            Client& c = clients[i];
            if ((polls[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0 && !c.wire->HasPending())
                continue;
            if (!c.wire->Receive(c.in, 0)) {
                std::fprintf(stderr, "chat_load: %s lost its connection\n", c.nick.c_str());
                return 1;
            }
            for (size_t lf; (lf = c.in.find('\n')) != std::string::npos;) {
                std::string line = c.in.substr(0, lf);
                c.in.erase(0, lf + 1);
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                if (line.compare(0, 6, "PING :") == 0) {
                    if (c.registered) {
                        SendLine(c, "PONG :" + line.substr(6));
                    } else if (c.login.AcceptChallenge(line.substr(6))) {
                        SendLine(c, c.login.MakePongLine());
                        SendLine(c, c.login.MakePassLine());
                        SendLine(c, c.login.MakeUserLine());
                    }
                    continue;
                }
                const PT::CIrcMessage message(line);
                if (message.GetNumeric() == 1 && !c.registered) {
                    c.registered = true;
                    ++registered;
                    continue;
                }
                // The operator's requests are handled in order: its PONG says the games exist.
                if (&c == &op && message.GetCommand() == "PONG") {
                    for (int k = 0; k < 2 * pairs; ++k)
                        SendLine(clients[static_cast<size_t>(k)], "JOIN #gc" + std::to_string(k / 2));
                    continue;
                }
                if (message.GetCommand() != "GMSG" && message.GetCommand() != "PRIVMSG")
                    continue;
                const PT::CIrcPrivMsg priv(message, c.login.GetKeyText());
                const std::string text = priv.GetText().GetText();
                if (text.compare(0, 5, "G_30_") == 0) {
                    c.ready = true;
                    const Client& first = clients[static_cast<size_t>(2 * c.pair)];
                    const Client& second = clients[static_cast<size_t>(2 * c.pair + 1)];
                    if (first.ready && second.ready && ++readyPairs == pairs) {
                        start = Clock::now();
                        for (int p = 0; p < pairs; ++p)
                            sendPiece(clients[static_cast<size_t>(2 * p)]);
                    }
                    continue;
                }
                if (text.compare(0, 5, "G_20_") != 0)
                    continue;
                if (!c.starts) {
                    sendPiece(c);
                    continue;
                }
                trips.push_back(std::chrono::duration<double, std::milli>(Clock::now() - c.sentAt).count());
                if (c.sent < rounds)
                    sendPiece(c);
                else
                    ++donePairs;
            }
        }
        if (registered == static_cast<int>(clients.size()) && !gamesAsked) {
            gamesAsked = true;
            SendLine(op, "OPER warden " + std::string(orbtest::kChatOperPassword));
            for (int p = 0; p < pairs; ++p)
                SendLine(op, "WARDEN GAME #gc" + std::to_string(p) + " load" + std::to_string(2 * p) +
                                 " load" + std::to_string(2 * p + 1));
            SendLine(op, "PING :games");
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (donePairs < pairs || trips.empty()) {
        std::fprintf(stderr, "chat_load: only %d of %d pairs finished (%zu round trips)\n", donePairs, pairs,
                     trips.size());
        return 1;
    }
    std::sort(trips.begin(), trips.end());
    auto at = [&trips](double q) {
        return trips[std::min(trips.size() - 1, static_cast<size_t>(q * trips.size()))];
    };
    std::printf(
        "chat load: %d pairs, %zu round trips (%zu game messages) in %.2f s: %.0f messages/s; round trip "
        "p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
        pairs, trips.size(), 2 * trips.size(), seconds, 2.0 * static_cast<double>(trips.size()) / seconds,
        at(0.50), at(0.99), trips.back());
    return 0;
}
