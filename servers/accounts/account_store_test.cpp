#include "servers/accounts/account_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/process_testing.h"

namespace {

using orbsrv::AccountStore;
using orbsrv::CheckResult;

class AccountStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (std::filesystem::temp_directory_path() / "orbacct-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir = templ;
        db = dir + "/accounts.db";
        ASSERT_TRUE(store.Open(db));
        store.SetHashCost({1, 1024, 1});
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
    std::string db;
    AccountStore store;
};

TEST_F(AccountStoreTest, AddCheckDisablePasswd) {
    ASSERT_TRUE(store.Add("Bob", "s3cret!"));
    const struct {
        const char* login;
        const char* password;
        CheckResult result;
    } cases[] = {
        {"Bob", "s3cret!", CheckResult::Ok},
        {"bob", "s3cret!", CheckResult::Ok}, // nicks ignore case
        {"Bob", "s3cret", CheckResult::BadPassword},
        {"Bob", "", CheckResult::BadPassword},
        {"Carol", "s3cret!", CheckResult::NoSuchLogin},
        {"Bob' OR '1'='1", "x", CheckResult::NoSuchLogin},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store.Check(c.login, c.password), c.result) << c.login << " " << c.password;

    std::string why;
    EXPECT_FALSE(store.Add("bob", "other", &why)); // the same login in another case
    EXPECT_TRUE(store.SetDisabled("Bob", true));
    EXPECT_EQ(store.Check("Bob", "s3cret!"), CheckResult::Disabled);
    EXPECT_TRUE(store.SetDisabled("Bob", false));
    EXPECT_TRUE(store.SetPassword("Bob", "n3w-one"));
    EXPECT_EQ(store.Check("Bob", "s3cret!"), CheckResult::BadPassword);
    EXPECT_EQ(store.Check("Bob", "n3w-one"), CheckResult::Ok);
    EXPECT_FALSE(store.SetPassword("Nobody", "x1", &why));
    EXPECT_FALSE(store.SetDisabled("Nobody", true, &why));
}

TEST_F(AccountStoreTest, HashesAreSaltedAndSlow) {
    ASSERT_TRUE(store.Add("alice", "same-pass"));
    ASSERT_TRUE(store.Add("bruno", "same-pass"));
    const std::string a = store.StoredHash("alice");
    const std::string b = store.StoredHash("bruno");
    EXPECT_EQ(a.rfind("$argon2id$v=19$m=1024,t=1,p=1$", 0), 0u) << a;
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find("same-pass"), std::string::npos);
}

TEST_F(AccountStoreTest, RefusesWhatTheClientCannotUse) {
    std::string why;
    for (const char* login :
         {"", "9lives", "bob smith", "../x", "bob/x", "a:b", "averyveryverylongloginnamethatgoeson"})
        EXPECT_FALSE(store.Add(login, "pw", &why)) << login;
    for (const char* password : {"", "has blank", "tab\there", "abcdefghijklmnopqrstuvwxyz0"})
        EXPECT_FALSE(store.Add("dave", password, &why)) << password;
    EXPECT_TRUE(store.Add("dave", "abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(store.List().size(), 1u);
}

TEST_F(AccountStoreTest, SharedBetweenConnections) {
    ASSERT_TRUE(store.Add("bob", "pw1"));
    AccountStore other;
    ASSERT_TRUE(other.Open(db));
    EXPECT_EQ(other.Check("bob", "pw1"), CheckResult::Ok);
    other.SetDisabled("bob", true);
    EXPECT_EQ(store.Check("bob", "pw1"), CheckResult::Disabled);

    std::filesystem::create_directories(dir + "/folder");
    std::string why;
    AccountStore broken;
    EXPECT_FALSE(broken.Open(dir + "/folder", &why));
    EXPECT_EQ(broken.Check("bob", "pw1"), CheckResult::StoreError);
}

// The admin tool reads passwords from standard input, never from its arguments.
TEST_F(AccountStoreTest, AdminTool) {
    using orbtest::RunTool;
    const std::vector<std::string> base = {"--db", db, "--hash-time", "1", "--hash-memory", "1024"};
    auto run = [&](std::vector<std::string> args, const std::string& input = std::string()) {
        std::vector<std::string> all = base;
        all.insert(all.end(), args.begin(), args.end());
        return RunTool(ORB_ACCOUNTS_TOOL, all, input);
    };
    EXPECT_EQ(run({"add", "erin"}, "t0ps3cret\n").exitCode, 0);
    EXPECT_EQ(store.Check("erin", "t0ps3cret"), CheckResult::Ok);
    EXPECT_EQ(run({"add", "erin"}, "again\n").exitCode, 1);
    EXPECT_EQ(run({"passwd", "erin"}, "n3wer\r\n").exitCode, 0);
    EXPECT_EQ(store.Check("erin", "n3wer"), CheckResult::Ok);
    EXPECT_EQ(run({"disable", "erin"}).exitCode, 0);
    const orbtest::ToolResult listed = run({"list"});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_NE(listed.output.find("erin\tdisabled\t"), std::string::npos) << listed.output;
    EXPECT_EQ(listed.output.find("n3wer"), std::string::npos);
    EXPECT_EQ(run({"enable", "erin"}).exitCode, 0);
    EXPECT_EQ(store.Check("erin", "n3wer"), CheckResult::Ok);
    EXPECT_EQ(run({"add", "frank"}, "has blank\n").exitCode, 1);
    EXPECT_EQ(run({"remove", "erin"}).exitCode, 2);
    EXPECT_EQ(run({}).exitCode, 2);
}

} // namespace
