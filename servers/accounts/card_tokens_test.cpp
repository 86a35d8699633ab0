#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/core/file_testing.h"
#include "servers/accounts/account_store.h"
#include "servers/accounts/store_testing.h"

namespace {

using orbsrv::AccountStore;
using orbsrv::CheckResult;

constexpr int64_t kNow = 1'900'000'000;

// Each case runs on an SQLite file and on a PostgreSQL database.
class CardTokensTest : public ::testing::TestWithParam<orbtest::StoreKind> {
protected:
    void SetUp() override {
        ORB_REQUIRE_STORE(target);
        std::string why;
        ASSERT_TRUE(store.Open(target.Where(), &why)) << why;
        store.SetHashCost({1, 1024, 1});
        ASSERT_TRUE(store.Add("Bob", "pw-bob"));
        ASSERT_TRUE(store.Add("cleo", "pw-cleo"));
    }
    orbtest::StoreTarget target{GetParam()};
    AccountStore store;
};

INSTANTIATE_TEST_SUITE_P(Stores, CardTokensTest,
                         ::testing::Values(orbtest::StoreKind::Sqlite, orbtest::StoreKind::Postgres),
                         orbtest::StoreKindName);

TEST_P(CardTokensTest, ATokenOpensOnlyItsAccountWhileItLives) {
    const std::string bob = store.IssueCardToken("bob", 600, kNow);
    const std::string cleo = store.IssueCardToken("cleo", 600, kNow);
    ASSERT_EQ(bob.size(), 64u);
    ASSERT_EQ(bob.find_first_not_of("0123456789abcdef"), std::string::npos);
    std::string neighbour = bob;
    neighbour[10] = neighbour[10] == 'a' ? 'b' : 'a';
    const struct {
        const char* name;
        std::string login;
        std::string token;
        int64_t at;
        CheckResult result;
    } cases[] = {
        {"its account", "bob", bob, kNow, CheckResult::Ok},
        {"the login in another case", "BOB", bob, kNow + 599, CheckResult::Ok},
        {"expired", "bob", bob, kNow + 600, CheckResult::BadPassword},
        {"another account's token", "bob", cleo, kNow, CheckResult::BadPassword},
        {"a neighbour", "bob", neighbour, kNow, CheckResult::BadPassword},
        {"cut short", "bob", bob.substr(0, 63), kNow, CheckResult::BadPassword},
        {"the password", "bob", "pw-bob", kNow, CheckResult::BadPassword},
        {"empty", "bob", "", kNow, CheckResult::BadPassword},
        {"an unknown account", "dora", bob, kNow, CheckResult::NoSuchLogin},
        {"SQL in the login", "bob' OR '1'='1", bob, kNow, CheckResult::NoSuchLogin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(store.CheckCardToken(c.login, c.token, c.at), c.result);
    }
    ASSERT_TRUE(store.SetDisabled("bob", true));
    EXPECT_EQ(store.CheckCardToken("bob", bob, kNow), CheckResult::Disabled);
    std::string why;
    EXPECT_EQ(store.IssueCardToken("bob", 600, kNow, &why), "");
    EXPECT_NE(why, "");
    EXPECT_EQ(store.IssueCardToken("dora", 600, kNow, &why), "");
    EXPECT_EQ(store.IssueCardToken("cleo", 0, kNow, &why), "");
}

// Every token is new, and an account keeps only its latest few: issuing more drops the oldest.
TEST_P(CardTokensTest, TokensAreFreshAndAFewPerAccount) {
    std::vector<std::string> issued;
    std::set<std::string> distinct;
    for (int i = 0; i < 12; ++i) {
        issued.push_back(store.IssueCardToken("bob", 600, kNow + i));
        distinct.insert(issued.back());
    }
    EXPECT_EQ(distinct.size(), issued.size());
    for (size_t i = 0; i < issued.size(); ++i)
        EXPECT_EQ(store.CheckCardToken("bob", issued[i], kNow + 20),
                  i < 4 ? CheckResult::BadPassword : CheckResult::Ok)
            << i;
}

// The store keeps hashes only: a copy of it hands out no working token.
TEST_P(CardTokensTest, TheStoreHoldsNoToken) {
    const std::string token = store.IssueCardToken("bob", 600, kNow);
    ASSERT_FALSE(token.empty());
    AccountStore other;
    ASSERT_TRUE(other.Open(target.Where()));
    EXPECT_EQ(other.CheckCardToken("bob", token, kNow), CheckResult::Ok); // kept in the store, not in memory
    orbsrv::SqlResult rows;
    ASSERT_TRUE(target.Direct("SELECT token_hash, login FROM card_tokens;", &rows));
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_NE(rows.rows[0][0], token);
    EXPECT_EQ(rows.rows[0][0].find(token.substr(0, 16)), std::string::npos);
    EXPECT_EQ(rows.rows[0][1], "Bob");
    if (GetParam() == orbtest::StoreKind::Sqlite) {
        EXPECT_EQ(orbtest::ReadFile(target.Where()).find(token), std::string::npos);
    }
}

// A store made before tokens existed gets their table on first use.
TEST_P(CardTokensTest, AnOlderStoreGetsTheTable) {
    EXPECT_FALSE(target.Direct("SELECT 1 FROM card_tokens;"));
    AccountStore reopened;
    ASSERT_TRUE(reopened.Open(target.Where()));
    EXPECT_EQ(reopened.CheckCardToken("bob", std::string(64, 'a'), kNow), CheckResult::BadPassword);
    EXPECT_EQ(reopened.CheckCardToken("bob", reopened.IssueCardToken("bob", 60, kNow), kNow),
              CheckResult::Ok);
}

} // namespace
