#include "servers/web/check_gate.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

using orbsrv::CheckGate;
using Refusal = CheckGate::Refusal;

// The share of an address and of an account: a burst, then one each refill; the address's share is the
// larger, for the players behind one router.
TEST(CheckGate, EachAddressAndAccountHasItsShareOfChecks) {
    orbsrv::CheckGateSettings settings;
    settings.burst = 2;
    settings.refillMs = 1000;
    settings.addressBurst = 3;
    settings.addressRefillMs = 100;
    CheckGate gate(settings);
    // One after another (each check ends at once): the account's two, then one a second; the address's
    // three, then one each 100 ms.
    const struct {
        const char* address;
        const char* account;
        int64_t nowMs;
        Refusal refusal;
        int64_t waitMs;
    } steps[] = {
        {"10.0.0.1", "red", 0, Refusal::None, 0},         {"10.0.0.2", "RED", 10, Refusal::None, 0},
        {"10.0.0.1", "red", 20, Refusal::TooMany, 980},   {"10.0.0.1", "red", 1020, Refusal::None, 0},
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

// Under way at once: one check of an account, two of an address, `parallel` in all; the others wait their
// turn, and one that waits too long is told the site is busy, its share given back.
TEST(CheckGate, ChecksWaitTheirTurn) {
    orbsrv::CheckGateSettings settings;
    settings.queueWaitMs = 100;
    settings.burst = 2;
    settings.parallel = 3;
    CheckGate gate(settings);
    auto first = std::make_unique<CheckGate::Pass>(gate.Enter("10.0.0.1", "red", 0));
    ASSERT_EQ(first->refusal(), Refusal::None);
    EXPECT_EQ(gate.Enter("10.0.0.2", "RED", 0).refusal(), Refusal::Busy);
    const CheckGate::Pass second = gate.Enter("10.0.0.1", "blue", 0);
    EXPECT_EQ(second.refusal(), Refusal::None);
    EXPECT_EQ(gate.Enter("10.0.0.1", "cleo", 0).refusal(), Refusal::Busy);
    {
        const CheckGate::Pass third = gate.Enter("10.0.0.4", "dora", 0);
        EXPECT_EQ(third.refusal(), Refusal::None);
        EXPECT_EQ(gate.Enter("10.0.0.5", "erin", 0).refusal(), Refusal::Busy);
    }
    // The account's turn comes when its check ends; the refused waits cost nothing of its share of two.
    std::thread ending([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        first.reset();
    });
    EXPECT_EQ(gate.Enter("10.0.0.3", "red", 0).refusal(), Refusal::None);
    ending.join();
    EXPECT_EQ(gate.Enter("10.0.0.3", "red", 0).refusal(), Refusal::TooMany);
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
