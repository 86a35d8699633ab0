// A player's round trips through the chat server while others flood it with password lines: the longest
// PING to PONG of a logged-in player while one connection sends twenty PASS lines, and while eight
// connections send three each, all for an account whose password hash has the store's full cost. The
// password checks run beside the daemon's thread, so the player should hardly notice them.
// Goal: the longest round trip under 2 000 ms in both floods, on a machine with cores to spare (the checks
// take a core of their own). Exits 1 when a figure misses it.
//   login_flood
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "pombrel/ptmessageservice/chat_server_testing.h"
#include "servers/chat/lobby_wire_testing.h"

namespace {

using Clock = std::chrono::steady_clock;
using orbtest::LobbyWire;

constexpr long kGoalMs = 2000;

long MillisecondsSince(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Connections that send NICK and PONG, then the PASS line `count` times (and never USER).
std::vector<std::unique_ptr<LobbyWire>> PasswordFlood(int port, int connections, int count) {
    std::vector<std::unique_ptr<LobbyWire>> wires;
    for (int c = 0; c < connections; ++c) {
        auto wire = std::make_unique<LobbyWire>();
        if (!wire->Challenge(port, "carol", "not-the-password"))
            std::fprintf(stderr, "login_flood: no challenge\n");
        for (int i = 0; i < count; ++i)
            wire->Send(wire->PassLine());
        wires.push_back(std::move(wire));
    }
    return wires;
}

// The longest round trip of the player while the flood is sent, and for at least `forMs`; -1 when one went
// unanswered for a minute. The flood's connections stay open (`keep`) or close once sent.
long LongestRoundTrip(LobbyWire& player, int port, int connections, int count, bool keep, int forMs) {
    std::atomic<bool> done{false};
    std::vector<std::unique_ptr<LobbyWire>> flood;
    std::thread attacker([&] {
        flood = PasswordFlood(port, connections, count);
        if (!keep)
            flood.clear();
        done = true;
    });
    const Clock::time_point start = Clock::now();
    long longest = 0;
    while (!done || MillisecondsSince(start) < forMs) {
        const Clock::time_point sent = Clock::now();
        if (!player.Sync(60000))
            longest = -1;
        else if (longest >= 0)
            longest = std::max(longest, MillisecondsSince(sent));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    attacker.join();
    return longest;
}

} // namespace

int main() {
    std::string why;
    if (!orbtest::ChatServerRun::Available(&why)) {
        std::fprintf(stderr, "login_flood: %s\n", why.c_str());
        return 1;
    }
    orbtest::ChatServerRun::Options options;
    options.accounts = {{"alice", "Alice-pw1"}};
    options.costlyAccounts = {{"carol", "Carol-pw3"}};
    orbtest::ChatServerRun server(options);
    if (!server.Start()) {
        std::fprintf(stderr, "login_flood: the chat server did not start\n%s", server.Output().c_str());
        return 1;
    }
    LobbyWire alice;
    if (!alice.Login(server.Port(), "alice", "Alice-pw1") || !alice.Sync()) {
        std::fprintf(stderr, "login_flood: alice cannot log in: %s\n", alice.LastReply().c_str());
        return 1;
    }
    const long one = LongestRoundTrip(alice, server.Port(), 1, 20, true, 8000);
    const long many = LongestRoundTrip(alice, server.Port(), 8, 3, false, 4000);
    const bool met = one >= 0 && one < kGoalMs && many >= 0 && many < kGoalMs;
    std::printf("login_flood: longest round trip %ld ms (one connection, 20 PASS lines), %ld ms (eight "
                "connections, 3 each); goal under %ld ms: %s\n",
                one, many, kGoalMs, met ? "met" : "missed");
    return met ? 0 : 1;
}
