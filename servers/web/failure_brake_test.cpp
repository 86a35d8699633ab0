#include "servers/web/failure_brake.h"

#include <gtest/gtest.h>

namespace {

using orbsrv::BrakeSettings;
using orbsrv::FailureBrake;

TEST(FailureBrake, WaitsDoubleAfterTheFreeFailuresAndASuccessClears) {
    FailureBrake brake(BrakeSettings{3, 1000, 8000, 100});
    const std::string a = "10.0.0.1";
    int64_t now = 0;
    // What the address must wait after each failure, one failure a millisecond.
    const int64_t waits[] = {0, 0, 0, 1000, 2000, 4000, 8000, 8000, 8000};
    for (int64_t expected : waits) {
        brake.Failed(a, ++now);
        EXPECT_EQ(brake.WaitMs(a, now), expected) << "failure " << now;
    }
    EXPECT_EQ(brake.WaitMs("10.0.0.2", now), 0); // per address
    EXPECT_EQ(brake.WaitMs(a, now + 7999), 1);
    EXPECT_EQ(brake.WaitMs(a, now + 8000), 0);
    // The count stays: the next failure waits the longest again.
    brake.Failed(a, now + 8000);
    EXPECT_EQ(brake.WaitMs(a, now + 8000), 8000);
    brake.Succeeded(a);
    EXPECT_EQ(brake.WaitMs(a, now + 8000), 0);
    brake.Failed(a, now + 8001);
    EXPECT_EQ(brake.WaitMs(a, now + 8001), 0);
}

TEST(FailureBrake, AQuietAddressStartsAfresh) {
    FailureBrake brake(BrakeSettings{1, 1000, 4000, 100});
    brake.Failed("a", 0);
    brake.Failed("a", 1);
    EXPECT_EQ(brake.WaitMs("a", 1), 1000);
    // Twice the longest wait after its last failure, the address is forgotten.
    brake.Failed("a", 8002);
    EXPECT_EQ(brake.WaitMs("a", 8002), 0);
    brake.Failed("a", 8003);
    EXPECT_EQ(brake.WaitMs("a", 8003), 1000);
}

// Many addresses cannot grow the table past its bound, and the ones shut out are kept longest.
TEST(FailureBrake, TheTableIsBounded) {
    FailureBrake brake(BrakeSettings{1, 60000, 60000, 10});
    brake.Failed("shut-out", 0);
    brake.Failed("shut-out", 0);
    for (int i = 0; i < 1000; ++i)
        brake.Failed("passer-by-" + std::to_string(i), 1 + i);
    EXPECT_LE(brake.AddressesKept(), 10u);
    EXPECT_GT(brake.WaitMs("shut-out", 1000), 0);
}

} // namespace
