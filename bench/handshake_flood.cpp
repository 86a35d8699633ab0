// TLS handshakes without end from one address, against the chat port or the link port of a private chat
// server (InspIRCd 3 with our module): a player's round trip (PING to PONG) while nobody floods, and while
// an attacker on another loopback address opens TLS connections as fast as a few threads can, each closed
// once its handshake is done (on the processors the program was not given, when there are others: run it
// on a few with taskset). Reports the handshakes the server took and refused, the player's round trips
// (50th and 99th percentile, the longest) quiet and under the flood, and the server's share of a core.
//   handshake_flood [chat|link] [seconds (10)] [connection ban threshold (250; 0 none)]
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

// A registered player who measures round trips.
class Player {
public:
    bool Login(int port) {
        m_login.SetLogin(PT::SIrcLoginInfo{"alice", "alice", "Alice-pw1", "bench"});
        if (!m_wire.Connect(port) || !m_wire.Send(m_login.MakeNickLine() + "\n"))
            return false;
        const std::string ping = Next_("PING :");
        if (ping.empty() || !m_login.AcceptChallenge(ping.substr(6)))
            return false;
        m_wire.Send(m_login.MakePongLine() + "\n" + m_login.MakePassLine() + "\n" + m_login.MakeUserLine() +
                    "\n");
        return Next_(" 001 ").find(" 001 ") != std::string::npos;
    }
    // Round trips for the time, one every 20 ms.
    std::vector<double> RoundTrips(int seconds) {
        std::vector<double> trips;
        const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
        for (int n = 0; Clock::now() < end; ++n) {
            const Clock::time_point sent = Clock::now();
            const std::string token = "t" + std::to_string(n);
            if (!m_wire.Send("PING :" + token + "\n") || Next_(token).empty())
                break;
            trips.push_back(MsSince(sent));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return trips;
    }

private:
    std::string Next_(const std::string& part) {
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
    orbtest::TlsWire m_wire;
    PT::CIrcLogin m_login;
    std::string m_in;
};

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

} // namespace

int main(int argc, char** argv) {
    const std::string port = argc > 1 ? argv[1] : "chat";
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    const int threshold = argc > 3 ? std::atoi(argv[3]) : 250;
    if ((port != "chat" && port != "link") || seconds < 1 || threshold < 0) {
        std::fprintf(stderr, "usage: handshake_flood [chat|link] [seconds] [connection ban threshold]\n");
        return 2;
    }
    std::string why;
    if (!orbtest::ChatServerRun::Available(&why)) {
        std::fprintf(stderr, "handshake_flood: %s\n", why.c_str());
        return 1;
    }
    orbtest::ChatServerRun::Options options = orbtest::ChatServerRun::Hub();
    options.linkTls = true;
    options.accounts = {{"alice", "Alice-pw1"}};
    options.clientsFrom = "127.0.0.0/8";
    options.connectBanThreshold = threshold > 0 ? threshold : 100000000;
    options.connectBanSeconds = 300;
    orbtest::ChatServerRun server(options);
    if (!server.Start()) {
        std::fprintf(stderr, "handshake_flood: the chat server did not start\n%s", server.Output().c_str());
        return 1;
    }
    Player player;
    if (!player.Login(server.Port())) {
        std::fprintf(stderr, "handshake_flood: the player did not log in\n%s", server.Output().c_str());
        return 1;
    }
    const std::vector<double> quiet = player.RoundTrips(seconds);

    std::atomic<bool> stop{false};
    std::atomic<long> taken{0}, refused{0};
    const int target = port == "chat" ? server.Port() : server.LinkPort();
    std::vector<std::thread> attackers;
    const long cpuBefore = CpuTicks(server.Pid());
    const Clock::time_point floodStart = Clock::now();
    for (int i = 0; i < kAttackers; ++i)
        attackers.emplace_back([&] {
            // The attacker is another machine: off the processors the server and the player run on.
            cpu_set_t others;
            CPU_ZERO(&others);
            cpu_set_t mine;
            if (::sched_getaffinity(0, sizeof mine, &mine) == 0)
                for (int cpu = 0;
                     cpu < CPU_SETSIZE && cpu < static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN)); ++cpu)
                    if (!CPU_ISSET(cpu, &mine))
                        CPU_SET(cpu, &others);
            if (CPU_COUNT(&others) > 0)
                ::pthread_setaffinity_np(::pthread_self(), sizeof others, &others);
            while (!stop) {
                orbtest::TlsWire wire;
                wire.SetSource(kAttackerAddress);
                (wire.Connect(target, orbtest::TestTls().caFile, 5000) ? taken : refused)++;
            }
        });
    const std::vector<double> flooded = player.RoundTrips(seconds);
    stop = true;
    for (std::thread& t : attackers)
        t.join();
    const double floodMs = MsSince(floodStart);
    const double share = 100.0 * static_cast<double>(CpuTicks(server.Pid()) - cpuBefore) /
                         static_cast<double>(::sysconf(_SC_CLK_TCK)) / (floodMs / 1000.0);
    std::printf("handshake flood on the %s port for %d s (connection ban threshold %s):\n", port.c_str(),
                seconds, threshold > 0 ? std::to_string(threshold).c_str() : "none");
    std::printf("  handshakes taken %ld, refused %ld; the server used %.0f %% of a core\n", taken.load(),
                refused.load(), share);
    Report("quiet", quiet);
    Report("under the flood", flooded);
    return 0;
}
