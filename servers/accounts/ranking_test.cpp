#include "servers/accounts/ranking.h"

#include <gtest/gtest.h>

#include "platform/core/process_testing.h"
#include "servers/accounts/account_store.h"
#include "servers/accounts/store_testing.h"

namespace {

using orbsrv::AccountStore;
using orbsrv::RankedOutcome;
using orbsrv::RankStats;

RankStats Read(const std::string& text) {
    RankStats stats;
    EXPECT_TRUE(orbsrv::ReadRankStats(text, stats)) << text;
    return stats;
}

TEST(Ranking, StatisticsTextsReadAndWriteBack) {
    const RankStats stats = Read("1523.5,10/4/2/1,3,71,0,5/230,8");
    EXPECT_DOUBLE_EQ(stats.rating, 1523.5);
    EXPECT_EQ(stats.won, 10);
    EXPECT_EQ(stats.lost, 4);
    EXPECT_EQ(stats.drawn, 2);
    EXPECT_EQ(stats.abandoned, 1);
    EXPECT_EQ(stats.percent, 71);
    EXPECT_EQ(stats.position, 5);
    EXPECT_EQ(stats.rankedCount, 230);
    EXPECT_EQ(stats.flags, 8);
    EXPECT_EQ(orbsrv::WriteRankStats(stats), "1523.5,10/4/2/1,3,71,0,5/230,8");
    EXPECT_EQ(orbsrv::WriteRankStats(Read("0,0/0/0/0,0,0,0,1/1,0")), "0.0,0/0/0/0,0,0,0,1/1,0");
    RankStats untouched = stats;
    for (const char* bad :
         {"", "1500", "1500,1/2/3,0,0,0,1/1,0", "-5,0/0/0/0,0,0,0,1/1,0", "x,0/0/0/0,0,0,0,1/1,0"})
        EXPECT_FALSE(orbsrv::ReadRankStats(bad, untouched)) << bad;
    EXPECT_EQ(untouched.won, 10);
}

// A first ranked game starts both ratings at 1500 and moves them by half the step; a draw of equals
// moves nothing; the favourite who wins gains less than the outsider who wins; a game left counts as
// abandoned for the one who left and as a win for the other.
TEST(Ranking, TheEloRuleMovesBothRatingsByTheSameAmount) {
    struct Case {
        const char* first;
        const char* second;
        RankedOutcome outcome;
        const char* firstAfter;
        const char* secondAfter;
    };
    const Case cases[] = {
        {"0,0/0/0/0,0,0,0,1/1,0", "0,0/0/0/0,0,0,0,1/1,0", RankedOutcome::FirstWon,
         "1516.0,1/0/0/0,0,100,0,1/1,0", "1484.0,0/1/0/0,0,0,0,1/1,0"},
        {"0,0/0/0/0,0,0,0,1/1,0", "0,0/0/0/0,0,0,0,1/1,0", RankedOutcome::SecondWon,
         "1484.0,0/1/0/0,0,0,0,1/1,0", "1516.0,1/0/0/0,0,100,0,1/1,0"},
        {"1500,1/1/0/0,0,50,0,1/1,0", "1500,0/0/1/0,0,0,0,1/1,0", RankedOutcome::Draw,
         "1500.0,1/1/1/0,0,33,0,1/1,0", "1500.0,0/0/2/0,0,0,0,1/1,0"},
        // 400 points apart: the favourite expected 10/11 of the game.
        {"1900,5/0/0/0,0,100,0,1/1,0", "1500,0/5/0/0,0,0,0,1/1,0", RankedOutcome::FirstWon,
         "1902.9,6/0/0/0,0,100,0,1/1,0", "1497.1,0/6/0/0,0,0,0,1/1,0"},
        {"1900,5/0/0/0,0,100,0,1/1,0", "1500,0/5/0/0,0,0,0,1/1,0", RankedOutcome::SecondWon,
         "1870.9,5/1/0/0,0,83,0,1/1,0", "1529.1,1/5/0/0,0,16,0,1/1,0"},
        {"1500,0/0/0/0,0,0,0,1/1,0", "1500,0/0/0/0,0,0,0,1/1,0", RankedOutcome::FirstAbandoned,
         "1484.0,0/0/0/1,0,0,0,1/1,0", "1516.0,1/0/0/0,0,100,0,1/1,0"},
        {"1500,0/0/0/0,0,0,0,1/1,0", "1500,0/0/0/0,0,0,0,1/1,0", RankedOutcome::SecondAbandoned,
         "1516.0,1/0/0/0,0,100,0,1/1,0", "1484.0,0/0/0/1,0,0,0,1/1,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " against " + c.second);
        RankStats first = Read(c.first);
        RankStats second = Read(c.second);
        orbsrv::ApplyRankedResult(first, second, c.outcome);
        EXPECT_EQ(orbsrv::WriteRankStats(first), c.firstAfter);
        EXPECT_EQ(orbsrv::WriteRankStats(second), c.secondAfter);
    }
}

// Counts at the most a statistics text holds (nine digits each) add up past what 32 bits hold: the games
// are counted wide, and the counts stay at their most.
TEST(Ranking, CountsAtTheirMostAddUpWide) {
    struct Case {
        const char* first;
        RankedOutcome outcome;
        const char* firstAfter;
    };
    const Case cases[] = {
        {"1500,999999999/999999999/999999999/0,0,33,0,1/1,0", RankedOutcome::FirstWon,
         "1516.0,999999999/999999999/999999999/0,0,33,0,1/1,0"},
        {"1500,999999999/999999999/999999999/999999999,0,25,0,1/1,0", RankedOutcome::SecondWon,
         "1484.0,999999999/999999999/999999999/999999999,0,25,0,1/1,0"},
        {"1500,0/999999999/999999999/999999998,0,0,0,1/1,0", RankedOutcome::FirstAbandoned,
         "1484.0,0/999999999/999999999/999999999,0,0,0,1/1,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        RankStats first = Read(c.first);
        RankStats second = Read("1500,0/0/0/0,0,0,0,1/1,0");
        orbsrv::ApplyRankedResult(first, second, c.outcome);
        EXPECT_EQ(orbsrv::WriteRankStats(first), c.firstAfter);
    }
}

// What the admin tool sets must be a record ranked games can reach: games that add up past the most a count
// holds, or a percent over 100, are refused and the stored record stays.
TEST(Ranking, TheAdminToolRefusesCountsOutOfRange) {
    orbtest::StoreTarget target(orbtest::StoreKind::Sqlite);
    ORB_REQUIRE_STORE(target);
    {
        AccountStore store;
        ASSERT_TRUE(store.Open(target.Where()));
        store.SetHashCost({1, 1024, 1});
        ASSERT_TRUE(store.Add("erin", "pw"));
    }
    const auto person = [&](const std::string& stats) {
        return orbtest::RunTool(ORB_ACCOUNTS_TOOL, {"--db", target.Where(), "person", "erin", "1", stats});
    };
    ASSERT_EQ(person("1700.5,4/1/0/0,1,80,0,2/9,0").exitCode, 0);
    for (const char* out : {"1500,999999999/999999999/999999999/0,0,33,0,1/1,0",
                            "1500,500000000/500000000/0/0,0,50,0,1/1,0", "1500,4/1/0/0,1,101,0,2/9,0"}) {
        const orbtest::ToolResult refused = person(out);
        EXPECT_EQ(refused.exitCode, 1) << out;
        EXPECT_NE(refused.output.find("out of range"), std::string::npos) << refused.output;
    }
    EXPECT_EQ(person("1500,999999999/0/0/0,0,100,0,1/1,0").exitCode, 0);
    AccountStore store;
    ASSERT_TRUE(store.Open(target.Where()));
    EXPECT_EQ(store.Person("erin").stats, "1500,999999999/0/0/0,0,100,0,1/1,0");
}

// Places among the rated players, the best first and equals sharing one; the unrated and the unlisted keep
// theirs and are not counted.
TEST(Ranking, PlacesCountOnlyTheRatedPlayers) {
    RankStats a = Read("1600,1/0/0/0,0,100,0,1/1,0");
    RankStats b = Read("1484,0/1/0/0,0,0,0,1/1,0");
    RankStats c = Read("1600,2/0/0/0,0,100,0,1/1,0");
    RankStats newcomer = Read("0,0/0/0/0,0,0,0,1/1,0");
    RankStats unlisted = Read("2000,9/0/0/0,0,100,0,1/1,64");
    std::vector<RankStats*> all = {&a, &b, &c, &newcomer, &unlisted};
    orbsrv::RankPlayers(all);
    EXPECT_EQ(a.position, 1);
    EXPECT_EQ(c.position, 1);
    EXPECT_EQ(b.position, 3);
    for (const RankStats* rated : {&a, &b, &c})
        EXPECT_EQ(rated->rankedCount, 3);
    EXPECT_EQ(newcomer.position, 1);
    EXPECT_EQ(newcomer.rankedCount, 1);
    EXPECT_EQ(unlisted.position, 1);
    EXPECT_EQ(unlisted.rankedCount, 1);
}

// Each case runs on an SQLite file and on a PostgreSQL database.
class RankedResultsTest : public ::testing::TestWithParam<orbtest::StoreKind> {
protected:
    void SetUp() override {
        ORB_REQUIRE_STORE(target);
        std::string why;
        ASSERT_TRUE(store.Open(target.Where(), &why)) << why;
        store.SetHashCost({1, 1024, 1});
        for (const char* login : {"alice", "bob", "carol"})
            ASSERT_TRUE(store.Add(login, "pw", &why)) << why;
    }
    orbtest::StoreTarget target{GetParam()};
    AccountStore store;
};

INSTANTIATE_TEST_SUITE_P(Stores, RankedResultsTest,
                         ::testing::Values(orbtest::StoreKind::Sqlite, orbtest::StoreKind::Postgres),
                         orbtest::StoreKindName);

// A ranked game changes both players' counts and ratings, keeps their badges and brags, and places every
// rated player again: the third, rated before, moves down a place when both go past him.
TEST_P(RankedResultsTest, AGameChangesBothPlayersAndEveryPlace) {
    std::string why;
    ASSERT_TRUE(store.SetPerson("alice", {5, "0,0/0/0/0,0,0,0,1/1,0", "Ready"}, &why)) << why;
    ASSERT_TRUE(store.SetPerson("carol", {2, "1510,1/0/0/0,0,100,0,1/1,8", ""}, &why)) << why;
    std::string texts[2];
    ASSERT_TRUE(store.RecordRankedResult("Alice", "bob", RankedOutcome::FirstWon, texts, &why)) << why;
    EXPECT_EQ(texts[0], "1516.0,1/0/0/0,0,100,0,1/3,0");
    EXPECT_EQ(texts[1], "1484.0,0/1/0/0,0,0,0,3/3,0");
    EXPECT_EQ(store.Person("alice").stats, texts[0]);
    EXPECT_EQ(store.Person("alice").badge, 5u);
    EXPECT_EQ(store.Person("alice").brag, "Ready");
    EXPECT_EQ(store.Person("bob").stats, texts[1]);
    EXPECT_EQ(store.Person("carol").stats, "1510.0,1/0/0/0,0,100,0,2/3,8");
    EXPECT_EQ(store.Person("carol").badge, 2u);
    // The next game goes on from there.
    ASSERT_TRUE(store.RecordRankedResult("bob", "alice", RankedOutcome::Draw, texts, &why)) << why;
    EXPECT_EQ(store.Person("bob").stats, texts[0]);
    EXPECT_EQ(texts[0].substr(texts[0].find(',')), ",0/1/1/0,0,0,0,3/3,0");
    EXPECT_EQ(texts[1].substr(texts[1].find(',')), ",1/0/1/0,0,50,0,1/3,0");
}

// A stored record at the most its text holds (the store's own check takes it; a damaged store may hold
// it) is recorded on as any other.
TEST_P(RankedResultsTest, ARecordAtItsMostIsRecordedOn) {
    std::string why;
    ASSERT_TRUE(store.SetPerson("alice", {1, "1500,999999999/999999999/999999999/0,0,33,0,1/1,0", ""}, &why))
        << why;
    std::string texts[2];
    ASSERT_TRUE(store.RecordRankedResult("alice", "bob", RankedOutcome::FirstWon, texts, &why)) << why;
    EXPECT_EQ(texts[0], "1516.0,999999999/999999999/999999999/0,0,33,0,1/2,0");
    EXPECT_EQ(store.Person("alice").stats, texts[0]);
    EXPECT_EQ(texts[1], "1484.0,0/1/0/0,0,0,0,2/2,0");
}

TEST_P(RankedResultsTest, NoGameOfAnUnknownPlayerOrOfOnePlayerIsKept) {
    std::string why;
    EXPECT_FALSE(store.RecordRankedResult("alice", "nobody", RankedOutcome::FirstWon, nullptr, &why));
    EXPECT_NE(why.find("nobody"), std::string::npos) << why;
    EXPECT_FALSE(store.RecordRankedResult("alice", "ALICE", RankedOutcome::FirstWon, nullptr, &why));
    EXPECT_EQ(store.Person("alice").stats, orbsrv::PersonInfo().stats);
    EXPECT_EQ(store.Person("bob").stats, orbsrv::PersonInfo().stats);
}

} // namespace
