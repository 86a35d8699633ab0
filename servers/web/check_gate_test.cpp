#include "servers/web/check_gate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using orbsrv::CheckGate;
using Refusal = CheckGate::Refusal;
using Lane = CheckGate::Lane;

// The share of an address for one player and for all together: a burst, then one each refill; the share for
// all is the larger, for the players behind one router. One address's checks never spend another's share of
// the same player.
TEST(CheckGate, EachAddressHasItsShareOfAPlayersChecksAndOfAll) {
    orbsrv::CheckGateSettings settings;
    settings.burst = 2;
    settings.refillMs = 1000;
    settings.addressBurst = 3;
    settings.addressRefillMs = 100;
    CheckGate gate(settings);
    // One after another (each check ends at once): the two of a player from an address, then one a second;
    // the address's three, then one each 100 ms.
    const struct {
        const char* address;
        const char* account;
        int64_t nowMs;
        Refusal refusal;
        int64_t waitMs;
    } steps[] = {
        {"10.0.0.1", "red", 0, Refusal::None, 0},         {"10.0.0.1", "RED", 10, Refusal::None, 0},
        {"10.0.0.1", "red", 20, Refusal::TooMany, 980},   {"10.0.0.2", "red", 20, Refusal::None, 0},
        {"10.0.0.2", "Red", 30, Refusal::None, 0},        {"10.0.0.1", "red", 1020, Refusal::None, 0},
        {"10.0.0.1", "red", 1100, Refusal::TooMany, 900}, {"10.0.0.9", "a", 0, Refusal::None, 0},
        {"10.0.0.9", "b", 0, Refusal::None, 0},           {"10.0.0.9", "c", 0, Refusal::None, 0},
        {"10.0.0.9", "d", 0, Refusal::TooMany, 100},      {"10.0.0.9", "d", 100, Refusal::None, 0},
    };
    for (const auto& step : steps) {
        const CheckGate::Pass pass = gate.Enter(step.address, step.account, step.nowMs);
        EXPECT_EQ(pass.refusal(), step.refusal) << step.address << " " << step.account << " " << step.nowMs;
        if (step.refusal == Refusal::TooMany) {
            EXPECT_EQ(pass.waitMs(), step.waitMs) << step.address << " " << step.account << " " << step.nowMs;
        }
    }
}

// Under way at once: one check of a player from an address, two of an address, `parallel` in all; the others
// wait their turn, and one that waits too long is told the site is busy, its share given back.
TEST(CheckGate, ChecksWaitTheirTurn) {
    orbsrv::CheckGateSettings settings;
    settings.queueWaitMs = 100;
    settings.burst = 2;
    settings.parallel = 3;
    CheckGate gate(settings);
    auto first = std::make_unique<CheckGate::Pass>(gate.Enter("10.0.0.1", "red", 0));
    ASSERT_EQ(first->refusal(), Refusal::None);
    EXPECT_EQ(gate.Enter("10.0.0.1", "RED", 0).refusal(), Refusal::Busy);
    const CheckGate::Pass second = gate.Enter("10.0.0.1", "blue", 0);
    EXPECT_EQ(second.refusal(), Refusal::None);
    EXPECT_EQ(gate.Enter("10.0.0.1", "cleo", 0).refusal(), Refusal::Busy);
    {
        const CheckGate::Pass third = gate.Enter("10.0.0.4", "dora", 0);
        EXPECT_EQ(third.refusal(), Refusal::None);
        EXPECT_EQ(gate.Enter("10.0.0.5", "erin", 0).refusal(), Refusal::Busy);
    }
    // The player's turn comes when his check ends; the refused waits cost nothing of his share of two.
    std::thread ending([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        first.reset();
    });
    EXPECT_EQ(gate.Enter("10.0.0.1", "red", 0).refusal(), Refusal::None);
    ending.join();
    EXPECT_EQ(gate.Enter("10.0.0.1", "red", 0).refusal(), Refusal::TooMany);
}

// Waits until the gate holds that many checks waiting (threads that entered), or a minute passes.
bool WaitingReaches(CheckGate& gate, int waiting) {
    for (int i = 0; i < 6000 && gate.Now().waiting < waiting; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return gate.Now().waiting == waiting;
}

// The checks of doubtful addresses (they have failed) have one place under way and two waiting, whoever
// they are for; one more is told at once that the site is busy, while a check from any other address runs
// at once beside them.
TEST(CheckGate, DoubtfulAddressesShareOnePlaceAndAShortQueue) {
    orbsrv::CheckGateSettings settings;
    settings.doubtfulParallel = 1;
    settings.doubtfulWaiting = 2;
    settings.queueWaitMs = 60000;
    CheckGate gate(settings);
    auto held = std::make_unique<CheckGate::Pass>(gate.Enter("10.0.1.1", "red", 0, Lane::Doubtful));
    ASSERT_EQ(held->refusal(), Refusal::None);
    std::vector<Refusal> queued(2, Refusal::TooMany);
    std::vector<std::thread> waiting;
    for (int i = 0; i < 2; ++i)
        waiting.emplace_back([&, i] {
            queued[i] =
                gate.Enter("10.0.1." + std::to_string(i + 2), "blue" + std::to_string(i), 0, Lane::Doubtful)
                    .refusal();
        });
    ASSERT_TRUE(WaitingReaches(gate, 2));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(gate.Enter("10.0.1." + std::to_string(i + 4), "cleo", 0, Lane::Doubtful).refusal(),
                  Refusal::Busy)
            << i;
    // The places left go to the others, each at once.
    for (const char* player : {"dora", "erin", "finn"}) {
        const CheckGate::Pass pass = gate.Enter("10.0.0.1", player, 0);
        EXPECT_EQ(pass.refusal(), Refusal::None) << player;
        EXPECT_FALSE(pass.waited()) << player;
    }
    CheckGate::Counts counts = gate.Now();
    EXPECT_EQ(counts.doubtfulRunning, 1);
    EXPECT_EQ(counts.doubtfulWaiting, 2);
    EXPECT_EQ(counts.busy, 3u);
    // The queue goes on as the place is given back: the two waiting run, one after the other.
    held.reset();
    for (std::thread& t : waiting)
        t.join();
    EXPECT_EQ(queued, std::vector<Refusal>(2, Refusal::None));
    counts = gate.Now();
    EXPECT_EQ(counts.admitted, 6u);
    EXPECT_EQ(counts.waited, 2u);
    EXPECT_EQ(counts.running, 0);
}

// Two of the four places are kept for players checking from their own addresses: the others' checks (new
// addresses, say, one after another) have two, and a queue of their own; one more is told at once that the
// site is busy, and a player from his own address runs at once beside them.
TEST(CheckGate, OthersLeaveTheKeptPlacesToPlayersFromTheirOwnAddresses) {
    orbsrv::CheckGateSettings settings;
    settings.otherWaiting = 1;
    settings.queueWaitMs = 60000;
    CheckGate gate(settings);
    auto first = std::make_unique<CheckGate::Pass>(gate.Enter("10.0.2.1", "a", 0, Lane::Other));
    auto second = std::make_unique<CheckGate::Pass>(gate.Enter("10.0.2.2", "b", 0, Lane::Other));
    ASSERT_EQ(first->refusal(), Refusal::None);
    ASSERT_EQ(second->refusal(), Refusal::None);
    Refusal queued = Refusal::TooMany;
    std::thread waiting([&] { queued = gate.Enter("10.0.2.3", "c", 0, Lane::Other).refusal(); });
    ASSERT_TRUE(WaitingReaches(gate, 1));
    EXPECT_EQ(gate.Enter("10.0.2.4", "d", 0, Lane::Other).refusal(), Refusal::Busy);
    EXPECT_EQ(gate.Enter("10.0.2.5", "e", 0, Lane::Doubtful).refusal(), Refusal::Busy);
    {
        const CheckGate::Pass red = gate.Enter("10.0.0.1", "red", 0, Lane::Known);
        const CheckGate::Pass blue = gate.Enter("10.0.0.2", "blue", 0, Lane::Known);
        EXPECT_EQ(red.refusal(), Refusal::None);
        EXPECT_EQ(blue.refusal(), Refusal::None);
        EXPECT_FALSE(red.waited());
        EXPECT_FALSE(blue.waited());
        EXPECT_EQ(gate.Now().running, 4);
    }
    first.reset();
    waiting.join();
    EXPECT_EQ(queued, Refusal::None);
    const CheckGate::Counts counts = gate.Now();
    EXPECT_EQ(counts.admitted, 5u);
    EXPECT_EQ(counts.waited, 1u);
    EXPECT_EQ(counts.busy, 2u);
    EXPECT_EQ(counts.otherRunning, 1);
}

// The attack over ten: 600 checks for logins of 6 KB from 100 addresses. The gate keeps what its
// bytes allow (what the service hands it is a login of 30 characters at most: this is its own bound).
TEST(CheckGate, KeepsItsKeysWithinItsBytes) {
    orbsrv::CheckGateSettings settings;
    settings.maxBytes = 256 * 1024;
    CheckGate gate(settings);
    for (int i = 0; i < 600; ++i) {
        const std::string login = std::string(6000, static_cast<char>('a' + i % 26)) + std::to_string(i);
        gate.Enter("10.0." + std::to_string(i % 100 / 10) + "." + std::to_string(i % 100), login, i * 10);
        ASSERT_LE(gate.BytesHeld(), settings.maxBytes) << i;
    }
    EXPECT_GT(gate.KeysKept(), 0u);
}

TEST(CheckGate, KeepsABoundedNumberOfKeys) {
    orbsrv::CheckGateSettings settings;
    settings.maxKeys = 100;
    settings.refillMs = 10;
    CheckGate gate(settings);
    for (int i = 0; i < 1000; ++i)
        gate.Enter("10.0.0." + std::to_string(i), "p" + std::to_string(i), i * 1000);
    EXPECT_LE(gate.KeysKept(), 100u);
}

} // namespace
