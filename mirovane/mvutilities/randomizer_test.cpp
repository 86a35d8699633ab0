/*
 * Pins the generator to exact values, since a changed draw would break agreement between two
 * machines. The fixture puts the log settings back after each of its tests, while the instance
 * counter runs on across tests, so tests that check serial numbers read it or reset it first.
 * StateBefore runs the generator's step backwards to reach a chosen draw.
 */
#include "mirovane/mvutilities/randomizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/debug.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// The state whose next draw is x (the multiplier is invertible modulo 10^8).
uint32_t StateBefore(uint32_t x) {
    // Extended Euclid: t1 follows r1 so that t * multiplier equals r modulo 10^8. When r1 reaches
    // 0, r0 is 1 and t0 is the inverse, possibly negative.
    int64_t r0 = 100000000, r1 = YDRandomizer::kMultiplier, t0 = 0, t1 = 1;
    while (r1 != 0) {
        int64_t q = r0 / r1;
        std::tie(r0, r1) = std::make_pair(r1, r0 - q * r1);
        std::tie(t0, t1) = std::make_pair(t1, t0 - q * t1);
    }
    int64_t inverse = ((t0 % 100000000) + 100000000) % 100000000;
    // Undoes Next in reverse order, first the + 1 and then the multiplication. x must be at least
    // 1, as x - 1 is unsigned. Both factors are below 10^8, so the product stays under 10^16 and
    // fits 64 bits.
    return static_cast<uint32_t>((static_cast<int64_t>(x - 1) * inverse) % 100000000);
}

// Restores the log threshold and the debug switch a test changed.
class RandomizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_threshold = TheLogStream().Threshold();
        m_debug = plat::IsDebugOutputOn();
    }
    // Runs after a failed assertion as well, so a changed threshold does not leak into the next
    // test.
    void TearDown() override {
        TheLogStream().SetThreshold(m_threshold);
        plat::SetDebugOutput(m_debug);
    }
    int m_threshold = kLogInfo;
    bool m_debug = false;
};

TEST(MulModTest, MatchesExactProductModulo) {
    // The pair of largest 32-bit values shows that the product is formed in 64 bits before the
    // modulo.
    const uint32_t cases[][2] = {
        {0, 31415821}, {99999999, 31415821}, {4294967295u, 4294967295u}, {12345678, 87654321}, {1, 1}};
    for (auto& c : cases) {
        uint64_t exact = (static_cast<uint64_t>(c[0]) * c[1]) % 100000000u;
        EXPECT_EQ(MulMod(c[0], c[1]), exact) << c[0] << " * " << c[1];
    }
}

TEST_F(RandomizerTest, GoldenSequenceFromSeedZero) {
    YDRandomizer r(0);
    // From 0 the first draw is 0 * 31415821 + 1 = 1, the second 31415821 + 1 = 31415822.
    const uint32_t expected[] = {1, 31415822, 40519863, 62952524, 25482205, 90965306};
    for (uint32_t v : expected)
        EXPECT_EQ(r.Next(), v);
    EXPECT_EQ(r.GetRollCount(), 0); // Next is not a roll
}

TEST_F(RandomizerTest, GoldenRollsFromTerrainSeed) {
    YDRandomizer r(1234567);
    // Each roll is the first four of the state's eight digits, scaled by 100 / 10000: 1034472 is
    // 01034472, so 103 * 100 / 10000 = 1.
    const int rolls[] = {35, 80, 63, 43, 1, 87};
    const uint32_t states[] = {35884508, 80001069, 63512650, 43635651, 1034472, 87181513};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(r.Roll(99, "SRandom"), rolls[i]) << i;
        EXPECT_EQ(r.GetSeed(), states[i]) << i;
    }
    EXPECT_EQ(r.GetRollCount(), 6);
}

TEST_F(RandomizerTest, SameSeedSameSequenceWhateverTagOrLogLevel) {
    TheLogStream().SetThreshold(kLogInfo);
    YDRandomizer a(424242);
    std::vector<int> quiet;
    // The mix covers scaled rolls, a zero bound and a raw roll; the second loop must use the same
    // bounds in the same order.
    for (uint32_t n : {9u, 0u, 199999u, YDRandomizer::kRaw, 5u, 1000u})
        quiet.push_back(a.Roll(n, "CGroup"));

    TheLogStream().SetThreshold(kLogTrace);
    YDRandomizer b(424242);
    std::vector<int> traced;
    for (uint32_t n : {9u, 0u, 199999u, YDRandomizer::kRaw, 5u, 1000u})
        traced.push_back(b.Roll(n, "another tag"));
    EXPECT_EQ(quiet, traced);
    EXPECT_EQ(a.GetSeed(), b.GetSeed());
}

TEST_F(RandomizerTest, RollStaysWithinBound) {
    TheLogStream().SetThreshold(kLogInfo);
    for (uint32_t n : {0u, 1u, 9u, 99u, 9999u, 10000u, 199999u}) {
        // Gives each bound its own starting state.
        YDRandomizer r(n * 7 + 3);
        int seen_max = 0;
        for (int i = 0; i < 20000; ++i) {
            int v = r.Roll(n, "T");
            ASSERT_GE(v, 0);
            ASSERT_LE(v, static_cast<int>(n)) << "n=" << n;
            seen_max = std::max(seen_max, v);
        }
        // Only small bounds are sure to show their maximum; 199999 can never be rolled, because
        // the scaling has just 10000 distinct inputs.
        if (n > 0 && n <= 99) { // small ranges are covered
            EXPECT_EQ(seen_max, static_cast<int>(n));
        }
    }
    // The largest draw, 99999999, reaches the top of the range.
    const uint32_t top = StateBefore(99999999u);
    // The high digits are 9999, so 199999 gives 9999 * 200000 / 10000 = 199980, the highest roll
    // for that bound.
    for (auto [n, expected] : {std::pair{9999u, 9999}, {99u, 99}, {199999u, 199980}}) {
        YDRandomizer r(top);
        EXPECT_EQ(r.Roll(n, "T"), expected) << n;
    }
}

TEST_F(RandomizerTest, EdgeModes) {
    TheLogStream().SetThreshold(kLogInfo);
    YDRandomizer big(4000000000u); // a seed above the modulus is reduced by the first draw
    EXPECT_EQ(big.GetSeed(), 4000000000u);
    EXPECT_LT(big.Next(), 100000000u);

    YDRandomizer r(0);
    EXPECT_EQ(r.Roll(0, "T"), 0);
    EXPECT_EQ(r.GetSeed(), 1u); // zero still advanced the state
    EXPECT_EQ(r.Roll(YDRandomizer::kRaw, "T"), 31415822);
    // The cast of -1 is the same value as kRaw, so this is another raw draw.
    EXPECT_EQ(r.Roll(static_cast<uint32_t>(-1), "T"), 40519863);
    EXPECT_EQ(r.Roll(200000, "T"), 40519863); // out of range: no draw
    EXPECT_EQ(r.GetSeed(), 40519863u);
    EXPECT_EQ(r.GetRollCount(), 4); // but counted
    EXPECT_EQ(r.SetSeed(7), 40519863u);
    EXPECT_EQ(r.GetSeed(), 7u);
}

TEST_F(RandomizerTest, SerialNumbersRiseAndReset) {
    TheLogStream().SetThreshold(kLogInfo);
    // Earlier tests have already taken numbers, so the expected ones are relative to this.
    int before = MV::TInstanceIndex<YDRandomizer>::LastInstanceIndex();
    YDRandomizer a(0);
    YDRandomizer b(0);
    EXPECT_EQ(a.GetIndex(), before + 1);
    EXPECT_EQ(b.GetIndex(), before + 2);
    {
        YDRandomizer c(0);
        EXPECT_EQ(c.GetIndex(), before + 3);
    }
    YDRandomizer d(0); // numbers are not reused
    EXPECT_EQ(d.GetIndex(), before + 4);
    d.SetIndex(40);
    EXPECT_EQ(d.GetIndex(), 40);

    // The reset leaves living objects' numbers alone, so e may share its number with one of them.
    MV::TInstanceIndex<YDRandomizer>::ResetInstanceCounter();
    YDRandomizer e(0);
    EXPECT_EQ(e.GetIndex(), 1);
    const MV::IInstanceIndex& asInterface = e;
    EXPECT_EQ(asInterface.GetIndex(), 1);

    // Each class counts on its own.
    struct Other : MV::TInstanceIndex<Other> {};
    Other o1, o2;
    EXPECT_EQ(o2.GetIndex(), o1.GetIndex() + 1);
}

TEST_F(RandomizerTest, TraceLinesAtDetailedLevelsOnly) {
    plat::SetDebugOutput(true);
    TheLogStream().SetThreshold(kLogDetail);
    // The next object takes 12, the index in the expected lines below.
    MV::TInstanceIndex<YDRandomizer>::ResetInstanceCounter(11);
    testing::internal::CaptureStderr();
    {
        // The inner scope ends before the capture is read, so the destructor's line is in it.
        YDRandomizer r(0);
        r.Roll(9, "CGroup");
        r.Roll(YDRandomizer::kRaw, "CGroup");
        r.SetSeed(5);
    }
    std::string traced = testing::internal::GetCapturedStderr();
    EXPECT_NE(traced.find("@ YDRandomizer(  12,   0,          0)"), std::string::npos) << traced;
    EXPECT_NE(traced.find("()YDRandomizer(  12,   1,          1): 0 of 9 (CGroup)"), std::string::npos)
        << traced;
    // The line end right after the bracket shows that a raw roll gets no result or tag suffix.
    EXPECT_NE(traced.find("()YDRandomizer(  12,   2,   31415822)\n"), std::string::npos) << traced;
    EXPECT_NE(traced.find("= YDRandomizer(  12,   2,          5)"), std::string::npos) << traced;
    EXPECT_NE(traced.find(" ~YDRandomizer(  12,   2,          5)"), std::string::npos) << traced;

    TheLogStream().SetThreshold(kLogInfo);
    testing::internal::CaptureStderr();
    {
        YDRandomizer r(0);
        r.Roll(9, "CGroup");
    }
    traced = testing::internal::GetCapturedStderr();
    EXPECT_EQ(traced.find("YDRandomizer("), std::string::npos) << traced;
}

TEST(SecondsOfYearTest, WithinAYear) {
    int s = SecondsOfYear();
    EXPECT_GE(s, 0);
    // 366 days allows for a leap year.
    EXPECT_LT(s, 366 * 24 * 3600);
    unsigned seed = SeedCRandom();
    (void)seed;
}

} // namespace
