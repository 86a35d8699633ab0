#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <set>

#include "platform/core/file_testing.h"
#include "servers/accounts/account_store.h"

namespace {

using orbsrv::AccountStore;
using orbsrv::CheckResult;

constexpr int64_t kNow = 1'900'000'000;

class CardTokensTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.Open(dir / "accounts.db"));
        store.SetHashCost({1, 1024, 1});
        ASSERT_TRUE(store.Add("Bob", "pw-bob"));
        ASSERT_TRUE(store.Add("cleo", "pw-cleo"));
    }
    orbtest::TempDir dir;
    AccountStore store;
};

TEST_F(CardTokensTest, ATokenOpensOnlyItsAccountWhileItLives) {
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
TEST_F(CardTokensTest, TokensAreFreshAndAFewPerAccount) {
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

// The file keeps hashes only: a copy of it hands out no working token.
TEST_F(CardTokensTest, TheFileHoldsNoToken) {
    const std::string token = store.IssueCardToken("bob", 600, kNow);
    ASSERT_FALSE(token.empty());
    AccountStore other;
    ASSERT_TRUE(other.Open(dir / "accounts.db"));
    EXPECT_EQ(other.CheckCardToken("bob", token, kNow), CheckResult::Ok); // kept in the file, not in memory
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "accounts.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT token_hash, login FROM card_tokens;", -1, &rows, nullptr),
              SQLITE_OK);
    int count = 0;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        ++count;
        const std::string stored = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        EXPECT_NE(stored, token);
        EXPECT_EQ(stored.find(token.substr(0, 16)), std::string::npos);
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(orbtest::ReadFile(dir / "accounts.db").find(token), std::string::npos);
}

// A file made before tokens existed gets their table on first use.
TEST_F(CardTokensTest, AnOlderFileGetsTheTable) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "accounts.db").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "SELECT 1 FROM card_tokens;", nullptr, nullptr, nullptr), SQLITE_ERROR);
    sqlite3_close(db);
    AccountStore reopened;
    ASSERT_TRUE(reopened.Open(dir / "accounts.db"));
    EXPECT_EQ(reopened.CheckCardToken("bob", std::string(64, 'a'), kNow), CheckResult::BadPassword);
    EXPECT_EQ(reopened.CheckCardToken("bob", reopened.IssueCardToken("bob", 60, kNow), kNow),
              CheckResult::Ok);
}

} // namespace
