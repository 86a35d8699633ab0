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
    EXPECT_EQ(gate.Enter("10.0.0.1", "red", 0).refusal(), Refusal::None);
    EXPECT_EQ(gate.Enter("10.0.0.2", "RED", 10).refusal(), Refusal::None);
    const CheckGate::Pass spent = gate.Enter("10.0.0.1", "red", 20);
    EXPECT_EQ(spent.refusal(), Refusal::TooMany);
    EXPECT_EQ(spent.waitMs(), 980);
    EXPECT_EQ(gate.Enter("10.0.0.1", "red", 1020).refusal(), Refusal::None);
    EXPECT_EQ(gate.Enter("10.0.0.1", "red", 1100).refusal(), Refusal::TooMany);

    EXPECT_EQ(gate.Enter("10.0.0.9", "a", 0).refusal(), Refusal::None);
    EXPECT_EQ(gate.Enter("10.0.0.9", "b", 0).refusal(), Refusal::None);
    EXPECT_EQ(gate.Enter("10.0.0.9", "c", 0).refusal(), Refusal::None);
    const CheckGate::Pass fourth = gate.Enter("10.0.0.9", "d", 0);
    EXPECT_EQ(fourth.refusal(), Refusal::TooMany);
    EXPECT_EQ(fourth.waitMs(), 100);
    EXPECT_EQ(gate.Enter("10.0.0.9", "d", 100).refusal(), Refusal::None);
}

// Under way at once: one check of an account, two of an address; the others wait their turn, and one that
// waits too long is told the site is busy, its share given back.
TEST(CheckGate, ChecksOfOneAccountOrAddressWaitTheirTurn) {
    orbsrv::CheckGateSettings settings;
    settings.queueWaitMs = 100;
    settings.burst = 2;
    CheckGate gate(settings);
    auto first = std::make_unique<CheckGate::Pass>(gate.Enter("10.0.0.1", "red", 0));
    ASSERT_EQ(first->refusal(), Refusal::None);
    EXPECT_EQ(gate.Enter("10.0.0.2", "RED", 0).refusal(), Refusal::Busy);
    const CheckGate::Pass second = gate.Enter("10.0.0.1", "blue", 0);
    EXPECT_EQ(second.refusal(), Refusal::None);
    EXPECT_EQ(gate.Enter("10.0.0.1", "cleo", 0).refusal(), Refusal::Busy);
    // The account's turn comes when its check ends; the refused waits cost nothing of its share of two.
    std::thread ending([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        first.reset();
    });
    EXPECT_EQ(gate.Enter("10.0.0.3", "red", 0).refusal(), Refusal::None);
    ending.join();
    EXPECT_EQ(gate.Enter("10.0.0.3", "red", 0).refusal(), Refusal::TooMany);
}

// All checks together: `parallel` at once; one more waits its turn, then is told the site is busy.
TEST(CheckGate, ChecksUnderWayAreBoundedAndTheRestWaitOrAreBusy) {
    orbsrv::CheckGateSettings settings;
    settings.parallel = 1;
    settings.queueWaitMs = 200;
    CheckGate gate(settings);
    {
        const CheckGate::Pass held = gate.Enter("10.0.0.1", "red", 0);
        ASSERT_EQ(held.refusal(), Refusal::None);
        EXPECT_EQ(gate.Enter("10.0.0.2", "blue", 0).refusal(), Refusal::Busy);
    }
    // A slot freed while one waits goes to it.
    auto held = std::make_unique<CheckGate::Pass>(gate.Enter("10.0.0.1", "red", 5000));
    ASSERT_EQ(held->refusal(), Refusal::None);
    std::thread freeing([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        held.reset();
    });
    EXPECT_EQ(gate.Enter("10.0.0.3", "cleo", 5000).refusal(), Refusal::None);
    freeing.join();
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
