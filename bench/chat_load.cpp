// Load of the chat server: game messages between pairs of clients through the server. Starts a private
// chat server (InspIRCd 3 with our module) on a loopback port, logs in 2 x pairs clients with the client's
// own handshake code, puts each pair in a game channel of its own and lets every pair play ping-pong with
// enciphered game messages (GMSG, re-enciphered by the server for the receiver) at the same time. Reports
// messages per second and the round trip's 50th and 99th percentile.
// With logins, the pairs go on playing once their round trips are done while that many logins arrive (one
// in ten with a wrong password, against accounts whose hashes have the store's full cost), and the round
// trips of that time are reported beside the first ones: the password checks must not hold the games up.
// The players come from several loopback addresses (127.0.0.2, ...), and the server's limits per address
// are set for as many as each holds.
//   chat_load [pairs (100)] [round trips per pair (200)] [logins (0)]
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/text_lines.h"
#include "platform/net/tls_wire_testing.h"
#include "pombrel/ptcommservice/irc_login.h"
#include "pombrel/ptcommservice/irc_private.h"
#include "pombrel/ptmessageservice/chat_server_testing.h"

namespace {

using Clock = std::chrono::steady_clock;

// The loopback addresses the players come from.
constexpr int kAddresses = 16;
// Logins under way at once.
constexpr int kLoginsAtOnce = 200;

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

bool SendLine(orbtest::TlsWire& wire, const std::string& line) {
    return wire.Send(line + "\n");
}
bool SendLine(Client& c, const std::string& line) {
    return SendLine(*c.wire, line);
}

double Percentile(const std::vector<double>& sorted, double q) {
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size())))];
}

// The accounts the arriving logins use in turn; a login quits once answered, so each account is seldom in
// two at once.
constexpr int kLoginAccounts = 20;
std::string LoginAccount(int i) {
    return "late" + std::to_string(i % kLoginAccounts);
}
std::string LoginPassword(int i) {
    return "Late-pw" + std::to_string(i % kLoginAccounts);
}

struct LoginTally {
    int welcomed = 0, refused = 0, busy = 0, failed = 0;
};

// The arriving logins, one every interval, each answered by 001 (welcome), 464 (wrong password) or 900 (the
// server is busy). Runs in a process of its own, so that neither its connections nor the client code's
// shared random keys touch the game clients.
LoginTally RunLogins(int port, int count, int intervalMs) {
    struct Attempt {
        std::unique_ptr<orbtest::TlsWire> wire = std::make_unique<orbtest::TlsWire>();
        PT::CIrcLogin login;
        std::string in;
        bool open = false;
    };
    LoginTally tally;
    std::vector<Attempt> attempts(static_cast<size_t>(count));
    const Clock::time_point begin = Clock::now();
    const Clock::time_point deadline = begin + std::chrono::seconds(600);
    int started = 0, answered = 0;
    std::vector<pollfd> polls;
    std::vector<size_t> polled;
    while (answered < count && Clock::now() < deadline) {
        while (started < count && Clock::now() >= begin + std::chrono::milliseconds(started * intervalMs)) {
            Attempt& a = attempts[static_cast<size_t>(started)];
            const bool wrong = started % 10 == 9;
            a.login.SetLogin(PT::SIrcLoginInfo{LoginAccount(started), LoginAccount(started),
                                               wrong ? "Wrong-pw" : LoginPassword(started), "load"});
            a.open = a.wire->Connect(port) && SendLine(*a.wire, a.login.MakeNickLine());
            if (!a.open) {
                ++tally.failed;
                ++answered;
            }
            ++started;
        }
        polls.clear();
        polled.clear();
        bool pending = false;
        for (size_t i = 0; i < attempts.size(); ++i) {
            if (!attempts[i].open)
                continue;
            polls.push_back(pollfd{attempts[i].wire->Fd(), POLLIN, 0});
            polled.push_back(i);
            pending = pending || attempts[i].wire->HasPending();
        }
        ::poll(polls.data(), polls.size(), pending ? 0 : 10);
        for (size_t k = 0; k < polled.size(); ++k) {
            Attempt& a = attempts[polled[k]];
            if ((polls[k].revents & (POLLIN | POLLHUP | POLLERR)) == 0 && !a.wire->HasPending())
                continue;
            const auto finish = [&](int& counter) {
                ++counter;
                ++answered;
                a.open = false;
                a.wire->Close();
            };
            if (!a.wire->Receive(a.in, 0)) {
                finish(tally.failed);
                continue;
            }
            for (size_t lf; a.open && (lf = a.in.find('\n')) != std::string::npos;) {
                std::string line = a.in.substr(0, lf);
                a.in.erase(0, lf + 1);
                plat::DropCr(line);
                if (line.compare(0, 6, "PING :") == 0) {
                    if (a.login.AcceptChallenge(line.substr(6))) {
                        SendLine(*a.wire, a.login.MakePongLine());
                        SendLine(*a.wire, a.login.MakePassLine());
                        SendLine(*a.wire, a.login.MakeUserLine());
                    }
                    continue;
                }
                const int numeric = PT::CIrcMessage(line).GetNumeric();
                if (numeric == 1) {
                    SendLine(*a.wire, "QUIT :done");
                    finish(tally.welcomed);
                } else if (numeric == 464) {
                    finish(tally.refused);
                } else if (numeric == 900) {
                    finish(tally.busy);
                }
            }
        }
    }
    tally.failed += count - answered;
    return tally;
}

std::string Piece(int seq, int n) {
    return "G_20_1__!0.0*" + std::to_string(seq) + "*" + std::to_string(seq) + "__p" + std::to_string(n) +
           "_";
}

} // namespace

int main(int argc, char** argv) {
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 100;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 200;
    const int logins = argc > 3 ? std::atoi(argv[3]) : 0;
    if (pairs < 1 || rounds < 1 || logins < 0) {
        std::fprintf(stderr, "usage: chat_load [pairs] [round trips per pair] [logins]\n");
        return 2;
    }
    std::string why;
    if (!orbtest::ChatServerRun::Available(&why)) {
        std::fprintf(stderr, "chat_load: %s\n", why.c_str());
        return 1;
    }
    orbtest::ChatServerRun::Options options;
    for (int i = 0; i < 2 * pairs; ++i)
        options.accounts.emplace_back("load" + std::to_string(i), "Load-pw" + std::to_string(i));
    options.accounts.emplace_back("loadop", "Load-op1");
    for (int i = 0; i < std::min(logins, kLoginAccounts); ++i)
        options.costlyAccounts.emplace_back(LoginAccount(i), LoginPassword(i));
    // The players come from several loopback addresses, the arriving logins (a tenth of them wrong) from
    // one: the limits per address are set for as many as each holds, and the failures of the one are free.
    const int perAddress = (2 * pairs) / kAddresses + 10;
    options.clientsFrom = "127.0.0.0/8";
    options.connectionsPerAddress = std::max(perAddress, logins + 10);
    options.orbholdSettings = "loginqueue=\"" + std::to_string(std::min(2 * pairs + 10, 1000)) +
                              "\" loginsperaddress=\"" + std::to_string(options.connectionsPerAddress) +
                              "\" loginfreefailures=\"1000\"";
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
        // The operator from 127.0.0.1, where the configuration admits it.
        if (!op)
            c.wire->SetSource(orbtest::ChatServerRun::LoadAddress(i, kAddresses));
    }
    // The clients connect as the logins before them are answered: at most kLoginsAtOnce under way, within
    // the server's login queue.
    size_t connected = 0;
    const auto connectMore = [&](int registeredSoFar) {
        for (; connected < clients.size() && static_cast<int>(connected) - registeredSoFar < kLoginsAtOnce;
             ++connected) {
            Client& c = clients[connected];
            if (!c.wire->Connect(server.Port()) || !SendLine(c, c.login.MakeNickLine())) {
                std::fprintf(stderr, "chat_load: cannot connect: %s\n", c.wire->Error().c_str());
                return false;
            }
        }
        return true;
    };
    Client& op = clients.back();
    std::vector<double> trips;
    trips.reserve(static_cast<size_t>(pairs * rounds));
    // The round trips while the logins arrive and are checked.
    std::vector<double> loadTrips;
    int registered = 0, readyPairs = 0, donePairs = 0;
    bool gamesAsked = false;
    Clock::time_point start, loginsStart, loginsEnd;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(logins > 0 ? 900 : 300);
    pid_t loginPid = -1;
    int loginPipe = -1;
    bool loginsDone = logins == 0;
    LoginTally tally;
    // The logins begin once the pairs' round trips are done, in a process of their own.
    const auto startLogins = [&]() {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        std::fflush(nullptr);
        loginPid = ::fork();
        if (loginPid == 0) {
            ::close(fds[0]);
            const LoginTally t = RunLogins(server.Port(), logins, 50);
            const int written = static_cast<int>(::write(fds[1], &t, sizeof t));
            ::_exit(written == static_cast<int>(sizeof t) ? 0 : 1);
        }
        ::close(fds[1]);
        loginPipe = fds[0];
        loginsStart = Clock::now();
        return loginPid > 0;
    };
    auto sendPiece = [](Client& c) {
        ++c.sent;
        c.sentAt = Clock::now();
        const PT::CIrcPrivData piece("#gc" + std::to_string(c.pair), "", "G", Piece(c.sent, c.sent).substr(2),
                                     1);
        SendLine(c, piece.MakeLine(c.login.GetKeyText()));
    };
    std::vector<pollfd> polls(clients.size() + 1);
    while (donePairs < pairs && Clock::now() < deadline) {
        if (!connectMore(registered))
            return 1;
        // Bytes the TLS layer already holds are not announced by poll.
        bool pending = false;
        for (size_t i = 0; i < clients.size(); ++i) {
            polls[i] = pollfd{clients[i].wire->IsOpen() ? clients[i].wire->Fd() : -1, POLLIN, 0};
            pending = pending || clients[i].wire->HasPending();
        }
        polls.back() = pollfd{loginsDone ? -1 : loginPipe, POLLIN, 0};
        if (::poll(polls.data(), polls.size(), pending ? 0 : 1000) < 0)
            break;
        if (!loginsDone && loginPipe >= 0 && (polls.back().revents & (POLLIN | POLLHUP)) != 0) {
            const bool told = ::read(loginPipe, &tally, sizeof tally) == static_cast<ssize_t>(sizeof tally);
            ::close(loginPipe);
            int status = 0;
            ::waitpid(loginPid, &status, 0);
            if (!told) {
                std::fprintf(stderr, "chat_load: the logins' process failed\n");
                return 1;
            }
            loginsDone = true;
            loginsEnd = Clock::now();
        }
        for (size_t i = 0; i < clients.size(); ++i) {
            Client& c = clients[i];
            if ((polls[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0 && !c.wire->HasPending())
                continue;
            if (!c.wire->Receive(c.in, 0)) {
                // The daemon's lines about the client say why.
                std::fprintf(stderr, "chat_load: %s lost its connection (%s; registered %d, connected %zu)\n",
                             c.nick.c_str(), c.wire->Error().c_str(), registered, connected);
                std::istringstream log(server.Output());
                for (std::string line; std::getline(log, line);)
                    if (line.find(c.nick + "!") != std::string::npos ||
                        line.find(c.nick + " ") != std::string::npos)
                        std::fprintf(stderr, "%s\n", line.c_str());
                return 1;
            }
            for (size_t lf; (lf = c.in.find('\n')) != std::string::npos;) {
                std::string line = c.in.substr(0, lf);
                c.in.erase(0, lf + 1);
                plat::DropCr(line);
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
                const double trip =
                    std::chrono::duration<double, std::milli>(Clock::now() - c.sentAt).count();
                (loginPid > 0 ? loadTrips : trips).push_back(trip);
                if (loginPid < 0 && logins > 0 && trips.size() >= static_cast<size_t>(pairs * rounds) &&
                    !startLogins()) {
                    std::fprintf(stderr, "chat_load: the logins could not start\n");
                    return 1;
                }
                if (c.sent < rounds || !loginsDone)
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
    const double seconds =
        std::chrono::duration<double>((loginPid > 0 ? loginsStart : Clock::now()) - start).count();
    if (donePairs < pairs || trips.empty()) {
        std::fprintf(stderr, "chat_load: only %d of %d pairs finished (%zu round trips)\n", donePairs, pairs,
                     trips.size());
        return 1;
    }
    std::sort(trips.begin(), trips.end());
    std::printf(
        "chat load: %d pairs, %zu round trips (%zu game messages) in %.2f s: %.0f messages/s; round trip "
        "p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
        pairs, trips.size(), 2 * trips.size(), seconds, 2.0 * static_cast<double>(trips.size()) / seconds,
        Percentile(trips, 0.50), Percentile(trips, 0.99), trips.back());
    if (logins == 0)
        return 0;
    if (!loginsDone || loadTrips.empty()) {
        std::fprintf(stderr, "chat_load: the logins did not end\n");
        return 1;
    }
    std::sort(loadTrips.begin(), loadTrips.end());
    const double loginSeconds = std::chrono::duration<double>(loginsEnd - loginsStart).count();
    std::printf("while %d logins arrived (%d welcomed, %d wrong passwords, %d busy, %d failed; the last "
                "answered after %.2f s): %zu round trips, p50 %.2f ms, p99 %.2f ms, max %.2f ms; p99 %.2f "
                "times the one without logins\n",
                logins, tally.welcomed, tally.refused, tally.busy, tally.failed, loginSeconds,
                loadTrips.size(), Percentile(loadTrips, 0.50), Percentile(loadTrips, 0.99), loadTrips.back(),
                Percentile(loadTrips, 0.99) / Percentile(trips, 0.99));
    return tally.failed == 0 ? 0 : 1;
}
