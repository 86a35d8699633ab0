#include "servers/web/check_gate.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using orbsrv::CheckGate;
using Refusal = CheckGate::Refusal;

// The share of an address and of an account: a burst, then one each refill, and never two at once.
TEST(CheckGate, EachAddressAndAccountHasItsShareOfChecks) {
    orbsrv::CheckGateSettings settings;
    settings.burst = 2;
    settings.refillMs = 1000;
    settings.addressBurst = 3;
    settings.addressRefillMs = 100;
    settings.parallel = 8;
    CheckGate gate(settings);
    {
        const CheckGate::Pass first = gate.Enter("10.0.0.1", "red", 0);
        EXPECT_EQ(first.refusal(), Refusal::None);
        // While it runs: the same account from elsewhere, or the same address for another account, waits.
        const struct {
            const char* address;
            const char* account;
            int64_t waitMs;
        } cases[] = {{"10.0.0.2", "RED", 1000}, {"10.0.0.1", "blue", 100}};
        for (const auto& c : cases) {
            const CheckGate::Pass again = gate.Enter(c.address, c.account, 0);
            EXPECT_EQ(again.refusal(), Refusal::TooMany) << c.address << " " << c.account;
            EXPECT_EQ(again.waitMs(), c.waitMs) << c.address;
        }
        EXPECT_EQ(gate.Enter("10.0.0.3", "blue", 0).refusal(), Refusal::None);
    }
    // The burst's second check, then none until a refill has passed.
    EXPECT_EQ(gate.Enter("10.0.0.1", "red", 10).refusal(), Refusal::None);
    const CheckGate::Pass spent = gate.Enter("10.0.0.1", "red", 20);
    EXPECT_EQ(spent.refusal(), Refusal::TooMany);
    EXPECT_EQ(spent.waitMs(), 980);
    EXPECT_EQ(gate.Enter("10.0.0.1", "red", 1020).refusal(), Refusal::None);
    EXPECT_EQ(gate.Enter("10.0.0.1", "red", 1100).refusal(), Refusal::TooMany);
    // The address's own share: more, and sooner refilled, for the players behind one router.
    EXPECT_EQ(gate.Enter("10.0.0.9", "a", 0).refusal(), Refusal::None);
    EXPECT_EQ(gate.Enter("10.0.0.9", "b", 0).refusal(), Refusal::None);
    EXPECT_EQ(gate.Enter("10.0.0.9", "c", 0).refusal(), Refusal::None);
    const CheckGate::Pass fourth = gate.Enter("10.0.0.9", "d", 0);
    EXPECT_EQ(fourth.refusal(), Refusal::TooMany);
    EXPECT_EQ(fourth.waitMs(), 100);
    EXPECT_EQ(gate.Enter("10.0.0.9", "d", 100).refusal(), Refusal::None);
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
