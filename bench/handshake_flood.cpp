// TLS handshakes without end from one address, against the chat port or the link port of a private chat
// server (InspIRCd 3 with our module): a player's round trip (PING to PONG) while nobody floods, and while
// an attacker on another loopback address opens TLS connections at a given rate (or as fast as a few
// threads can), each closed once its handshake is done. The servers and the player take the first half of
// the processors the program is given (taskset), the attacker the second. On the link port a leaf server is
// linked to the hub, and the leaf's operator cuts the link five times, quiet and under the flood, and makes
// it again once the hub saw it go: the time from his CONNECT until the leaf's player is seen on the hub is
// the link's return. Reports the handshakes the server took and refused, the player's round trips (50th and
// 99th percentile, the longest) quiet and under the flood, the link's returns, and the hub's share of a core
// under the flood.
//   handshake_flood [chat|link] [seconds (10)] [connection ban threshold (250; 0 none)]
//                   [handshakes a second (250; 0 as many as can be)]
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/text_lines.h"
#include "platform/net/tls_wire_testing.h"
#include "pombrel/ptcommservice/irc_login.h"
#include "pombrel/ptmessageservice/chat_server_testing.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kAttackers = 4;
const char kAttackerAddress[] = "127.0.0.9";

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The process's processor time so far, in clock ticks.
long CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i)
        fields >> skip;
    long user = 0, system = 0;
    fields >> user >> system;
    return user + system;
}

// A registered player of a server: measures round trips, or watches the link.
class Player {
public:
    bool Login(int port, const std::string& nick, const std::string& password) {
        m_login.SetLogin(PT::SIrcLoginInfo{nick, nick, password, "bench"});
        if (!m_wire.Connect(port) || !m_wire.Send(m_login.MakeNickLine() + "\n"))
            return false;
        const std::string ping = Next("PING :");
        if (ping.empty() || !m_login.AcceptChallenge(ping.substr(6)))
            return false;
        m_wire.Send(m_login.MakePongLine() + "\n" + m_login.MakePassLine() + "\n" + m_login.MakeUserLine() +
                    "\n");
        return !Next(" 001 ").empty();
    }
    bool Send(const std::string& line) { return m_wire.Send(line + "\n"); }
    // The next line with `part`; empty after 30 s or a closed connection.
    std::string Next(const std::string& part) {
        const Clock::time_point end = Clock::now() + std::chrono::seconds(30);
        for (;;) {
            for (size_t lf; (lf = m_in.find('\n')) != std::string::npos;) {
                std::string line = m_in.substr(0, lf);
                m_in.erase(0, lf + 1);
                plat::DropCr(line);
                if (line.find(part) != std::string::npos)
                    return line;
            }
            if (Clock::now() > end || !m_wire.Receive(m_in, 1000))
                return std::string();
        }
    }
    // Round trips for the time, one every 20 ms; those of its first `firstMs` also into `first`.
    std::vector<double> RoundTrips(int seconds, std::vector<double>* first = nullptr, int firstMs = 0) {
        std::vector<double> trips;
        const Clock::time_point start = Clock::now();
        const Clock::time_point end = start + std::chrono::seconds(seconds);
        for (int n = 0; Clock::now() < end; ++n) {
            const Clock::time_point sent = Clock::now();
            const std::string token = "t" + std::to_string(n);
            if (!Send("PING :" + token) || Next(token).empty())
                break;
            trips.push_back(MsSince(sent));
            if (first != nullptr && MsSince(start) < firstMs)
                first->push_back(trips.back());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return trips;
    }

private:
    orbtest::TlsWire m_wire;
    PT::CIrcLogin m_login;
    std::string m_in;
};

// Whether the nick is on the network, as the server of the asking player sees it.
bool IsOn(Player& asking, const std::string& nick) {
    asking.Send("ISON " + nick);
    const std::string reply = asking.Next(" 303 ");
    const size_t colon = reply.find(" :");
    return colon != std::string::npos && reply.find(nick, colon) != std::string::npos;
}

// Waits until the hub's watcher sees the nick on (or off) the network, asking every 20 ms (a rate the
// daemon takes): false after a minute.
bool AwaitOn(Player& watcher, const std::string& nick, bool on) {
    const Clock::time_point start = Clock::now();
    while (IsOn(watcher, nick) != on) {
        if (MsSince(start) > 60000)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The leaf's operator cuts the link to the hub and, once the hub saw the leaf go, makes it again: how long
// (ms) from the CONNECT until the leaf's player is seen on the hub. Negative when it did not come back
// within a minute.
double LinkReturn(Player& leafOp, Player& hubWatcher, const std::string& hub, const std::string& leafNick) {
    leafOp.Send("SQUIT " + hub + " :bench");
    if (!AwaitOn(hubWatcher, leafNick, false))
        return -1;
    const Clock::time_point connect = Clock::now();
    leafOp.Send("CONNECT " + hub);
    return AwaitOn(hubWatcher, leafNick, true) ? MsSince(connect) : -1;
}

void Report(const char* what, std::vector<double> trips) {
    if (trips.empty()) {
        std::printf("  %s: no round trip\n", what);
        return;
    }
    std::sort(trips.begin(), trips.end());
    const auto at = [&](double q) {
        return trips[std::min(trips.size() - 1, static_cast<size_t>(q * static_cast<double>(trips.size())))];
    };
    std::printf("  %s: %zu round trips, p50 %.2f ms, p99 %.2f ms, longest %.2f ms\n", what, trips.size(),
                at(0.5), at(0.99), trips.back());
}

// The link's return times, one a cut: the mean and the longest.
void ReportReturns(const char* what, const std::vector<double>& returns) {
    double sum = 0, longest = 0;
    int lost = 0;
    for (double ms : returns) {
        lost += ms < 0 ? 1 : 0;
        sum += ms < 0 ? 0 : ms;
        longest = std::max(longest, ms);
    }
    const size_t back = returns.size() - static_cast<size_t>(lost);
    std::printf(
        "  %s: the link came back after %.2f s on average, %.2f s at the longest (%zu cuts, %d not back "
        "within a minute)\n",
        what, back > 0 ? sum / static_cast<double>(back) / 1000.0 : 0.0, longest / 1000.0, returns.size(),
        lost);
}

} // namespace

int main(int argc, char** argv) {
    const std::string port = argc > 1 ? argv[1] : "chat";
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    const int threshold = argc > 3 ? std::atoi(argv[3]) : 250;
    const int rate = argc > 4 ? std::atoi(argv[4]) : 250;
    if ((port != "chat" && port != "link") || seconds < 1 || threshold < 0 || rate < 0) {
        std::fprintf(stderr, "usage: handshake_flood [chat|link] [seconds] [connection ban threshold] "
                             "[handshakes a second]\n");
        return 2;
    }
    std::string why;
    if (!orbtest::ChatServerRun::Available(&why)) {
        std::fprintf(stderr, "handshake_flood: %s\n", why.c_str());
        return 1;
    }
    const bool link = port == "link";
    // The processors the program was given, in two halves: the first for the servers (which inherit it) and
    // the player, the second for the attacker.
    cpu_set_t attackerCpus;
    CPU_ZERO(&attackerCpus);
    cpu_set_t given;
    if (::sched_getaffinity(0, sizeof given, &given) == 0 && CPU_COUNT(&given) >= 2) {
        cpu_set_t serverCpus;
        CPU_ZERO(&serverCpus);
        const int half = CPU_COUNT(&given) / 2;
        for (int cpu = 0, seen = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (!CPU_ISSET(cpu, &given))
                continue;
            CPU_SET(cpu, seen++ < half ? &serverCpus : &attackerCpus);
        }
        ::sched_setaffinity(0, sizeof serverCpus, &serverCpus);
    }
    orbtest::ChatServerRun::Options options = orbtest::ChatServerRun::Hub();
    options.linkTls = true;
    options.accounts = {
        {"alice", "Alice-pw1"}, {"bob", "Bob-pw2"}, {"carol", "Carol-pw3"}, {"frank", "Frank-pw6"}};
    options.clientsFrom = "127.0.0.0/8";
    options.connectBanThreshold = threshold > 0 ? threshold : 100000000;
    options.connectBanSeconds = 300;
    orbtest::ChatServerRun server(options);
    if (!server.Start()) {
        std::fprintf(stderr, "handshake_flood: the chat server did not start\n%s", server.Output().c_str());
        return 1;
    }
    Player player;
    if (!player.Login(server.Port(), "alice", "Alice-pw1")) {
        std::fprintf(stderr, "handshake_flood: the player did not log in\n%s", server.Output().c_str());
        return 1;
    }
    // On the link port: a leaf linked to the hub with a player of its own, the leaf's operator who cuts the
    // link and makes it again, and a player of the hub who watches for the leaf's player.
    std::unique_ptr<orbtest::ChatServerRun> leaf;
    Player leafPlayer, leafOp, watcher;
    if (link) {
        orbtest::ChatServerRun::Options leafOptions = orbtest::ChatServerRun::Leaf(server.LinkPort());
        leafOptions.linkTls = true;
        leafOptions.accounts = options.accounts;
        leafOptions.operatorCommands = "WARDEN SQUIT CONNECT";
        leaf = std::make_unique<orbtest::ChatServerRun>(leafOptions);
        if (!leaf->Start() || !leafPlayer.Login(leaf->Port(), "bob", "Bob-pw2") ||
            !watcher.Login(server.Port(), "carol", "Carol-pw3") ||
            !leafOp.Login(leaf->Port(), "frank", "Frank-pw6") ||
            !leafOp.Send(std::string("OPER warden ") + orbtest::kChatOperPassword) ||
            leafOp.Next(" 381 ").empty() || !AwaitOn(watcher, "bob", true)) {
            std::fprintf(stderr, "handshake_flood: no leaf linked to the hub\n%s", leaf->Output().c_str());
            return 1;
        }
    }
    const int kCuts = 5;
    const std::vector<double> quiet = player.RoundTrips(seconds);
    std::vector<double> quietReturns;
    for (int i = 0; link && i < kCuts; ++i) {
        quietReturns.push_back(LinkReturn(leafOp, watcher, server.Name(), "bob"));
        std::fprintf(stderr, "handshake_flood: quiet, the link back after %.0f ms\n", quietReturns.back());
    }

    std::atomic<bool> stop{false};
    std::atomic<long> taken{0}, refused{0};
    const int target = link ? server.LinkPort() : server.Port();
    std::vector<std::thread> attackers;
    const long cpuBefore = CpuTicks(server.Pid());
    const Clock::time_point floodStart = Clock::now();
    for (int i = 0; i < kAttackers; ++i)
        attackers.emplace_back([&, i] {
            // The attacker is another machine: off the processors of the server and the player.
            if (CPU_COUNT(&attackerCpus) > 0)
                ::pthread_setaffinity_np(::pthread_self(), sizeof attackerCpus, &attackerCpus);
            // Each thread its share of the rate, spread over the second; none when the rate is 0.
            const auto every = rate > 0 ? std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(double(kAttackers) / rate))
                                        : Clock::duration::zero();
            Clock::time_point next = floodStart + every * i / kAttackers;
            while (!stop) {
                if (rate > 0) {
                    std::this_thread::sleep_until(next);
                    // A thread held up does not make up for it in a burst.
                    next = std::max(next + every, Clock::now() - std::chrono::seconds(1));
                }
                orbtest::TlsWire wire;
                wire.SetSource(kAttackerAddress);
                (wire.Connect(target, orbtest::TestTls().caFile, 5000) ? taken : refused)++;
            }
        });
    // The ban comes with the threshold's connection: the first seconds show what comes before it.
    const int kFirstMs = 2000;
    std::vector<double> firstFlooded;
    const std::vector<double> flooded = player.RoundTrips(seconds, &firstFlooded, kFirstMs);
    std::vector<double> floodedReturns;
    for (int i = 0; link && i < kCuts; ++i) {
        floodedReturns.push_back(LinkReturn(leafOp, watcher, server.Name(), "bob"));
        std::fprintf(stderr, "handshake_flood: under the flood, the link back after %.0f ms\n",
                     floodedReturns.back());
    }
    const double floodMs = MsSince(floodStart);
    const double share = 100.0 * static_cast<double>(CpuTicks(server.Pid()) - cpuBefore) /
                         static_cast<double>(::sysconf(_SC_CLK_TCK)) / (floodMs / 1000.0);
    stop = true;
    for (std::thread& t : attackers)
        t.join();
    std::printf("handshake flood on the %s port for %.0f s at %s a second from %s (connection ban threshold "
                "%s):\n",
                port.c_str(), floodMs / 1000.0, rate > 0 ? std::to_string(rate).c_str() : "as many as can be",
                kAttackerAddress, threshold > 0 ? std::to_string(threshold).c_str() : "none");
    std::printf("  handshakes taken %ld, refused %ld; the server used %.0f %% of a core\n", taken.load(),
                refused.load(), share);
    Report("quiet", quiet);
    Report("under the flood", flooded);
    Report("its first 2 s", firstFlooded);
    std::vector<double> laterFlooded(flooded.begin() + static_cast<long>(firstFlooded.size()), flooded.end());
    Report("after its first 2 s", laterFlooded);
    if (link) {
        ReportReturns("quiet", quietReturns);
        ReportReturns("under the flood", floodedReturns);
    }
    return 0;
}
