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

// A failure within the free ones shuts no one out, nor does one shut out for longer than the longest wait,
// whatever the clock read then and reads now (earlier, later, before its zero).
TEST(FailureBrake, WaitsHoldWhateverTheClockReads) {
    FailureBrake brake(BrakeSettings{3, 1000, 4000, 100});
    brake.Failed("10.0.0.1", "bob", -100);
    EXPECT_EQ(brake.WaitMs("10.0.0.1", "bob", -200), 0);
    EXPECT_EQ(brake.WaitMs("10.0.0.1", -5000), 0);
    for (int i = 0; i < 5; ++i)
        brake.Failed("10.0.0.2", "bob", 50000);
    EXPECT_EQ(brake.WaitMs("10.0.0.2", "bob", 40000), 4000);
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

// A stranger's failures for a player stay counted against his address and that player: a success of his own
// account clears his address's count, not them, and the player's own address is never shut out by them.
TEST(FailureBrake, AStrangersFailuresForAPlayerAreNotClearedByHisOwnSuccess) {
    BrakeSettings settings;
    settings.freeFailures = 2;
    settings.firstWaitMs = 1000;
    FailureBrake brake(settings);
    const std::string stranger = "10.0.0.2", home = "10.0.0.1";
    brake.Succeeded(home, "bob", 0);
    int64_t now = 0;
    // Two failures, then his own success, over and over: the address's count never reaches the brake.
    for (int round = 0; round < 3; ++round) {
        brake.Failed(stranger, "bob", ++now);
        brake.Failed(stranger, "Bob", ++now);
        brake.Succeeded(stranger, "mallory", ++now);
        EXPECT_EQ(brake.WaitMs(stranger, "mallory", now), 0) << round;
    }
    FailureBrake::Reason reason = FailureBrake::Reason::None;
    // The third failure for bob waited 1 s, the fourth 2 s, the fifth and sixth 4 s and 8 s.
    EXPECT_EQ(brake.WaitMs(stranger, "BOB", now, &reason), 8000 - 1);
    EXPECT_EQ(reason, FailureBrake::Reason::Address);
    EXPECT_EQ(brake.WaitMs(home, "bob", now), 0);
    EXPECT_TRUE(brake.Doubtful(stranger, now));
    EXPECT_FALSE(brake.Doubtful(home, now));
    // Only the pair's own success clears it.
    brake.Succeeded(stranger, "bob", now);
    EXPECT_EQ(brake.WaitMs(stranger, "bob", now), 0);
    EXPECT_FALSE(brake.Doubtful(stranger, now));
}

// Many addresses together guessing one player: past his free failures from addresses he has not logged in
// from, every such address waits (one failure's worth comes back each refill), and the addresses he logged in
// from last go on as ever.
TEST(FailureBrake, APlayersFailuresFromAddressesHeNeverUsedSlowThemAndNotHim) {
    BrakeSettings settings;
    settings.freeFailures = 100;
    settings.playerFreeFailures = 10;
    settings.playerRefillMs = 5000;
    settings.knownAddresses = 2;
    FailureBrake brake(settings);
    brake.Succeeded("10.0.0.1", "bob", 0); // his phone
    brake.Succeeded("10.0.0.9", "bob", 0); // his home, the newest
    EXPECT_TRUE(brake.Known("10.0.0.9", "BOB"));
    EXPECT_FALSE(brake.Known("10.0.0.9", "alice"));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(brake.WaitMs("10.0.1." + std::to_string(i), "bob", 100 + i), 0) << i;
        brake.Failed("10.0.1." + std::to_string(i), "bob", 100 + i);
    }
    FailureBrake::Reason reason = FailureBrake::Reason::None;
    // Its whole share spent, but for the 9 ms that came back since the first failure.
    EXPECT_EQ(brake.WaitMs("10.0.2.1", "bob", 109, &reason), 5000 - 9);
    EXPECT_EQ(reason, FailureBrake::Reason::Player);
    EXPECT_GT(brake.WaitMs("10.0.1.0", "bob", 109), 0);
    EXPECT_EQ(brake.WaitMs("10.0.0.1", "bob", 109), 0);
    EXPECT_EQ(brake.WaitMs("10.0.0.9", "BOB", 109), 0);
    EXPECT_EQ(brake.WaitMs("10.0.2.1", "alice", 109), 0);
    // His failures from his own addresses are his: they do not spend the strangers' share.
    brake.Failed("10.0.0.9", "bob", 110);
    EXPECT_EQ(brake.WaitMs("10.0.2.1", "bob", 5100), 0);
    brake.Failed("10.0.2.1", "bob", 5100);
    EXPECT_EQ(brake.WaitMs("10.0.2.2", "bob", 5100), 5000);
    // A third address he logs in from makes the oldest of the two a stranger's.
    brake.Succeeded("10.0.0.5", "bob", 5100);
    EXPECT_EQ(brake.WaitMs("10.0.0.9", "bob", 5100), 0);
    EXPECT_EQ(brake.WaitMs("10.0.0.1", "bob", 5100), 5000);
    EXPECT_FALSE(brake.Known("10.0.0.1", "bob"));
}

// Failures for many players from many addresses keep the brake within its bytes and its entries, and the
// addresses shut out are kept the longest.
TEST(FailureBrake, ItsRecordsStayWithinTheirBytes) {
    BrakeSettings settings;
    settings.freeFailures = 1;
    settings.firstWaitMs = 60000;
    settings.longestWaitMs = 60000;
    settings.maxBytes = 64 * 1024;
    settings.pairsPerAddress = 4;
    FailureBrake brake(settings);
    brake.Failed("shut-out", "bob", 0);
    brake.Failed("shut-out", "bob", 0);
    for (int i = 0; i < 2000; ++i) {
        brake.Failed("10.0." + std::to_string(i / 200) + "." + std::to_string(i % 200),
                     "player" + std::to_string(i % 700), 1 + i);
        ASSERT_LE(brake.BytesHeld(), settings.maxBytes) << i;
    }
    for (int i = 0; i < 50; ++i)
        brake.Failed("10.1.0.1", "player" + std::to_string(i), 3000 + i);
    EXPECT_LE(brake.BytesHeld(), settings.maxBytes);
    EXPECT_GT(brake.WaitMs("shut-out", "bob", 3100), 0);
    EXPECT_GT(brake.PlayersKept(), 0u);
}

} // namespace
