// Load of the lobby: many lobby clients in the realms of one chat server, chatting. Starts a private chat
// server (InspIRCd 3 with our module) on a loopback port with a realm file, logs every client in with the
// client's own handshake code (real registration against the account store), lets each join one realm and
// then sends chat lines into the realms at a fixed rate for a fixed time, each from a client of that realm
// in turn. The clients come from several loopback addresses (127.0.0.2, ...), as many players come from
// many addresses, and the server's limits per address are set for that many (its defaults are a real
// server's, meant for one player's address); they connect as the logins before them are answered. Reports,
// per line, the time until every other member of its realm had it (p50, p99, max), the same per delivery, and
// the server's memory before and after.
//   lobby_load [clients (500)] [realms (5)] [lines per second (50)] [seconds (30)]
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/text_lines.h"
#include "platform/net/tls_wire_testing.h"
#include "pombrel/ptcommservice/irc_login.h"
#include "pombrel/ptcommservice/irc_message.h"
#include "pombrel/ptmessageservice/chat_server_testing.h"

namespace {

using Clock = std::chrono::steady_clock;

// The loopback addresses the clients come from.
constexpr int kAddresses = 16;
// Logins under way at once.
constexpr int kLoginsAtOnce = 200;

struct Client {
    std::unique_ptr<orbtest::TlsWire> wire = std::make_unique<orbtest::TlsWire>();
    PT::CIrcLogin login;
    std::string nick;
    std::string in;
    bool registered = false;
    bool joined = false;
    int realm = 0;
};

struct Line {
    Clock::time_point sentAt;
    int waiting = 0; // members still to receive it
    double last = 0; // ms until the last one had it
};

bool SendLine(Client& c, const std::string& line) {
    const std::string wire = line + "\r\n";
    return c.wire->Send(wire);
}

// The daemon's resident and peak memory in KiB, from /proc.
std::pair<long, long> Memory(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    long rss = 0, peak = 0;
    for (std::string key; status >> key;) {
        if (key == "VmRSS:")
            status >> rss;
        else if (key == "VmHWM:")
            status >> peak;
    }
    return {rss, peak};
}

double At(std::vector<double>& values, double q) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(q * static_cast<double>(values.size())))];
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 500;
    const int realms = argc > 2 ? std::atoi(argv[2]) : 5;
    const double rate = argc > 3 ? std::atof(argv[3]) : 50;
    const int seconds = argc > 4 ? std::atoi(argv[4]) : 30;
    if (count < 2 || realms < 1 || rate <= 0 || seconds <= 0) {
        std::fprintf(stderr, "usage: lobby_load [clients] [realms] [lines per second] [seconds]\n");
        return 2;
    }
    std::string why;
    if (!orbtest::ChatServerRun::Available(&why)) {
        std::fprintf(stderr, "lobby_load: %s\n", why.c_str());
        return 1;
    }
    orbtest::ChatServerRun::Options options;
    for (int r = 0; r < realms; ++r)
        options.realms +=
            "#realm" + std::to_string(r) + "\tRealm " + std::to_string(r) + "\tLoad\tN\t-1\t0\t99999999\n";
    for (int i = 0; i < count; ++i)
        options.accounts.emplace_back("lobby" + std::to_string(i), "Lobby-pw" + std::to_string(i));
    const int perAddress = count / kAddresses + 10;
    options.clientsFrom = "127.0.0.0/8";
    options.connectionsPerAddress = perAddress;
    options.orbholdSettings = "loginqueue=\"" + std::to_string(std::min(count, 1000)) +
                              "\" loginsperaddress=\"" + std::to_string(perAddress) + "\"";
    orbtest::ChatServerRun server(options);
    if (!server.Start()) {
        std::fprintf(stderr, "lobby_load: the chat server did not start\n%s", server.Output().c_str());
        return 1;
    }
    const auto idle = Memory(server.Pid());

    std::vector<Client> clients(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Client& c = clients[static_cast<size_t>(i)];
        c.nick = "lobby" + std::to_string(i);
        c.realm = i % realms;
        c.login.SetLogin(PT::SIrcLoginInfo{c.nick, c.nick, "Lobby-pw" + std::to_string(i), "load"});
        c.wire->SetSource(orbtest::ChatServerRun::LoadAddress(static_cast<size_t>(i), kAddresses));
    }
    // The clients connect as the logins before them are answered: at most kLoginsAtOnce under way, within
    // the server's login queue, as players arrive over a while rather than in one instant.
    int connected = 0, registered = 0;
    const auto connectMore = [&]() {
        for (; connected < count && connected - registered < kLoginsAtOnce; ++connected) {
            Client& c = clients[static_cast<size_t>(connected)];
            if (!c.wire->Connect(server.Port()) || !SendLine(c, c.login.MakeNickLine())) {
                std::fprintf(stderr, "lobby_load: cannot connect: %s\n", c.wire->Error().c_str());
                return false;
            }
        }
        return true;
    };
    std::vector<int> members(static_cast<size_t>(realms), 0);
    for (const Client& c : clients)
        ++members[static_cast<size_t>(c.realm)];

    std::map<long, Line> lines;
    std::vector<double> deliveries, complete;
    int joined = 0;
    long sent = 0, lost = 0;
    Clock::time_point start, stop;
    bool running = false;
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(seconds + 600);
    std::vector<pollfd> polls(clients.size());
    std::vector<size_t> nextSender(static_cast<size_t>(realms), 0);
    for (;;) {
        if (!connectMore())
            return 1;
        const Clock::time_point now = Clock::now();
        if (now > giveUp)
            break;
        if (running && now < stop) {
            // The fixed rate: every line due by now goes out, from the realms in turn.
            const long due = static_cast<long>(std::chrono::duration<double>(now - start).count() * rate) + 1;
            for (; sent < due; ++sent) {
                const int realm = static_cast<int>(sent % realms);
                size_t& k = nextSender[static_cast<size_t>(realm)];
                k = (k + 1) % static_cast<size_t>(members[static_cast<size_t>(realm)]);
                Client& from = clients[static_cast<size_t>(realm) + k * static_cast<size_t>(realms)];
                lines[sent] = Line{Clock::now(), members[static_cast<size_t>(realm)] - 1, 0};
                SendLine(from, "PRIVMSG #realm" + std::to_string(realm) + " :CHAT_line" +
                                   std::to_string(sent) + "_from_" + from.nick);
            }
        }
        if (running && now >= stop) {
            bool open = false;
            for (const auto& [id, line] : lines)
                open = open || line.waiting > 0;
            if (!open || now > stop + std::chrono::seconds(10))
                break;
        }
        // Bytes the TLS layer already holds are not announced by poll.
        bool pending = false;
        for (size_t i = 0; i < clients.size(); ++i) {
            polls[i] = pollfd{clients[i].wire->IsOpen() ? clients[i].wire->Fd() : -1, POLLIN, 0};
            pending = pending || clients[i].wire->HasPending();
        }
        if (::poll(polls.data(), polls.size(), pending ? 0 : 2) < 0)
            break;
        for (size_t i = 0; i < clients.size(); ++i) {
            Client& c = clients[i];
            if ((polls[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0 && !c.wire->HasPending())
                continue;
            if (!c.wire->Receive(c.in, 0)) {
                std::fprintf(stderr, "lobby_load: %s lost its connection\n%s", c.nick.c_str(),
                             server.Output().c_str());
                return 1;
            }
            for (size_t lf; (lf = c.in.find('\n')) != std::string::npos;) {
                std::string text = c.in.substr(0, lf);
                c.in.erase(0, lf + 1);
                plat::DropCr(text);
                if (text.compare(0, 6, "PING :") == 0) {
                    if (c.registered)
                        SendLine(c, "PONG :" + text.substr(6));
                    else if (c.login.AcceptChallenge(text.substr(6))) {
                        SendLine(c, c.login.MakePongLine());
                        SendLine(c, c.login.MakePassLine());
                        SendLine(c, c.login.MakeUserLine());
                    }
                    continue;
                }
                const PT::CIrcMessage message(text);
                if (message.GetNumeric() == 1 && !c.registered) {
                    c.registered = true;
                    ++registered;
                    SendLine(c, "JOIN #realm" + std::to_string(c.realm));
                    SendLine(c, "WHO #realm" + std::to_string(c.realm));
                    continue;
                }
                if (message.GetNumeric() == 315 && !c.joined) {
                    c.joined = true;
                    if (++joined == count) {
                        running = true;
                        start = Clock::now();
                        stop = start + std::chrono::seconds(seconds);
                    }
                    continue;
                }
                const size_t at = text.find(":CHAT_line");
                if (at == std::string::npos)
                    continue;
                const long id = std::atol(text.c_str() + at + 10);
                auto line = lines.find(id);
                if (line == lines.end())
                    continue;
                const double ms =
                    std::chrono::duration<double, std::milli>(Clock::now() - line->second.sentAt).count();
                deliveries.push_back(ms);
                if (--line->second.waiting == 0)
                    complete.push_back(ms);
            }
        }
    }
    for (const auto& [id, line] : lines)
        lost += line.waiting;
    const auto busy = Memory(server.Pid());
    if (!running) {
        std::fprintf(stderr, "lobby_load: only %d of %d clients joined their realm\n", joined, count);
        return 1;
    }
    std::printf(
        "lobby load: %d clients from %d addresses in %d realms, %ld chat lines at %.0f/s for %d s, %zu "
        "deliveries, %ld missing\n",
        count, kAddresses, realms, sent, rate, seconds, deliveries.size(), lost);
    // Sorted first: the maximum is read after the percentiles.
    const double p50 = At(complete, 0.50), p99 = At(complete, 0.99);
    std::printf("  a line to every member of its realm: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", p50, p99,
                complete.empty() ? 0.0 : complete.back());
    std::printf("  one delivery: p50 %.2f ms, p99 %.2f ms\n", At(deliveries, 0.50), At(deliveries, 0.99));
    std::printf("  server memory: %ld KiB before the clients, %ld KiB after the run (peak %ld KiB)\n",
                idle.first, busy.first, busy.second);
    return lost == 0 ? 0 : 1;
}
