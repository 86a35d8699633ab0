/*
 * Exercises the account store through its public calls against real databases: logins and
 * passwords, card hashes and collections, persons, schema versions, file rights, and the admin
 * tool run as a separate process. The base fixture holds a store target and an AccountStore opened
 * on it, and cases reach the same data by second stores, raw SQL or the tool to show that a change
 * is really stored. TEST_P cases run once per database kind, while the two derived fixtures fix
 * the kind for what only one database has. Answers are compared as exact CheckResult values,
 * because a refused password, an unknown login and a failing store must stay distinguishable.
 */
#include "servers/accounts/account_store.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/core/process_testing.h"
#include "servers/accounts/store_testing.h"

namespace {

using orbsrv::AccountStore;
using orbsrv::CheckResult;
using orbtest::StoreKind;

// Each case runs on an SQLite file and on a PostgreSQL database.
class AccountStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    // Only a TEST_P case may come this way: GetParam fails in a TEST_F case, which has no
    // parameter. The derived fixtures therefore call the other constructor with a fixed kind.
    AccountStoreTest() : AccountStoreTest(GetParam()) {}
    explicit AccountStoreTest(StoreKind kind) : target(kind) {}
    void SetUp() override {
        ORB_REQUIRE_STORE(target);
        dir = target.Folder();
        db = target.Where();
        std::string why;
        ASSERT_TRUE(store.Open(db, &why)) << why;
        // One pass over 1024 KiB instead of the default three over 65536 keeps the many hashes
        // made here quick. It affects only passwords set through this object; a second store in a
        // case has the default cost unless it is set there too.
        store.SetHashCost({1, 1024, 1});
    }
    // Members are destroyed in reverse order, so the store goes before the target it was opened
    // on. Keep target first and store last.
    orbtest::StoreTarget target;
    std::string dir;
    std::string db;
    AccountStore store;
};

// Applies to the TEST_P cases of AccountStoreTest alone; the TEST_F cases of the derived fixtures
// run once and need no instantiation.
INSTANTIATE_TEST_SUITE_P(Stores, AccountStoreTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         orbtest::StoreKindName);

// What only an SQLite file has: its rights, and files of older versions.
class AccountStoreFileTest : public AccountStoreTest {
protected:
    AccountStoreFileTest() : AccountStoreTest(StoreKind::Sqlite) {}
};

// What only a PostgreSQL server has: connection passwords, being out of reach, and a process of
// its own.
class AccountStorePostgresTest : public AccountStoreTest {
protected:
    AccountStorePostgresTest() : AccountStoreTest(StoreKind::Postgres) {}
};

TEST_P(AccountStoreTest, AddCheckDisablePasswd) {
    ASSERT_TRUE(store.Add("Bob", "s3cret!"));
    // An empty password for a known account is BadPassword, not an error. The login with quotes
    // and blanks must be taken as plain text that names no account.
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
    // The right password still gives Disabled, so this answer does not depend on a mismatch.
    EXPECT_EQ(store.Check("Bob", "s3cret!"), CheckResult::Disabled);
    EXPECT_TRUE(store.SetDisabled("Bob", false));
    EXPECT_TRUE(store.SetPassword("Bob", "n3w-one"));
    EXPECT_EQ(store.Check("Bob", "s3cret!"), CheckResult::BadPassword);
    EXPECT_EQ(store.Check("Bob", "n3w-one"), CheckResult::Ok);
    // No account has this login, so nothing can be updated, and the call has to report that
    // instead of succeeding with no row changed.
    EXPECT_FALSE(store.SetPassword("Nobody", "x1", &why));
    EXPECT_FALSE(store.SetDisabled("Nobody", true, &why));

    // Listed by the login in lower case, byte by byte, whichever database holds them.
    for (const char* login : {"Zed", "b_x", "alice", "b-x"})
        ASSERT_TRUE(store.Add(login, "pw"));
    std::vector<std::string> listed;
    for (const orbsrv::AccountInfo& account : store.List())
        listed.push_back(account.login);
    // '-' is 0x2d, '_' is 0x5f and 'o' is 0x6f, hence b-x, b_x, Bob. Sorting the logins as written
    // would put Bob and Zed before alice, and a database's language-aware collation could place
    // the punctuation differently.
    EXPECT_EQ(listed, (std::vector<std::string>{"alice", "b-x", "b_x", "Bob", "Zed"}));
}

// The file holds every password hash: only its owner (the chat server's user) reads a new one, and a file
// that others could read loses their rights when it is opened.
TEST_F(AccountStoreFileTest, OthersCannotReadTheStore) {
    // A file that is missing gives -1, which fails both kinds of check below: it is not 0600, and
    // -1 & 077 is 077, not 0.
    const auto mode = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
    };
    ASSERT_TRUE(store.Add("Bob", "s3cret!"));
    EXPECT_EQ(mode(db), 0600);
    // SQLite's write-ahead log holds database pages that are not yet in the main file, so its
    // rights matter as much. Both side files exist here because the store is still open.
    for (const char* journal : {"-wal", "-shm"})
        EXPECT_EQ(mode(db + journal) & 077, 0) << journal;

    const std::string shared = dir + "/shared.db";
    {
        // The block closes this store before the rights are changed, so that the next Open meets
        // an existing file nobody holds.
        AccountStore first;
        ASSERT_TRUE(first.Open(shared));
    }
    ASSERT_EQ(::chmod(shared.c_str(), 0644), 0);
    AccountStore again;
    ASSERT_TRUE(again.Open(shared));
    // Only the last digit is cleared: 0644 becomes 0640. The owner's and the group's rights stay
    // as they were set, unlike a new file, which starts at 0600.
    EXPECT_EQ(mode(shared), 0640);
}

TEST_P(AccountStoreTest, HashesAreSaltedAndSlow) {
    ASSERT_TRUE(store.Add("alice", "same-pass"));
    ASSERT_TRUE(store.Add("bruno", "same-pass"));
    const std::string a = store.StoredHash("alice");
    const std::string b = store.StoredHash("bruno");
    // rfind with position 0 matches only at the start, so this is a prefix test. The m, t and p
    // values are the fixture's {1, 1024, 1}, which shows that the hash records the cost it was
    // made with.
    EXPECT_EQ(a.rfind("$argon2id$v=19$m=1024,t=1,p=1$", 0), 0u) << a;
    // The password is the same for both accounts, so only the salt can make the hashes differ.
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find("same-pass"), std::string::npos);
}

TEST_P(AccountStoreTest, RefusesWhatTheClientCannotUse) {
    std::string why;
    for (const char* login :
         {"", "9lives", "bob smith", "../x", "bob/x", "a:b", "averyveryverylongloginnamethatgoeson"})
        EXPECT_FALSE(store.Add(login, "pw", &why)) << login;
    // The last one has 27 characters, one over the limit; the same text without its 0 has 26 and
    // is accepted below.
    for (const char* password : {"", "has blank", "tab\there", "abcdefghijklmnopqrstuvwxyz0"})
        EXPECT_FALSE(store.Add("dave", password, &why)) << password;
    EXPECT_TRUE(store.Add("dave", "abcdefghijklmnopqrstuvwxyz"));
    // Only dave is there, so none of the refused calls left a row behind.
    EXPECT_EQ(store.List().size(), 1u);
}

// A login with a byte no login has (a NUL byte, which PostgreSQL takes for a text's end) is no login on
// either database, whatever it begins with.
TEST_P(AccountStoreTest, BothStoresRefuseTheSameLogins) {
    ASSERT_TRUE(store.Add("red", "pw-red"));
    const std::string token = store.IssueCardToken("red", 60, 1000);
    ASSERT_FALSE(token.empty());
    // The lengths 7 and 4 are needed: built from the bare literal, both strings would end at the
    // NUL byte and become "red", an existing login. The last one ends in a two-byte UTF-8 letter.
    for (const std::string& login : {std::string("red\0xyz", 7), std::string("red\0", 4), std::string("red "),
                                     std::string(" red"), std::string("red\n"), std::string("red\xc3\xa9")}) {
        SCOPED_TRACE(login);
        EXPECT_EQ(store.Check(login, "pw-red"), CheckResult::NoSuchLogin);
        // The token was issued at 1000 for 60 seconds and is live at 1001, so the login alone can
        // be the cause of the refusal.
        EXPECT_EQ(store.CheckCardToken(login, token, 1001), CheckResult::NoSuchLogin);
        EXPECT_TRUE(store.IssueCardToken(login, 60, 1000).empty());
    }
    // The counterpart to the refusals: a difference in letter case is still the same login.
    EXPECT_EQ(store.Check("RED", "pw-red"), CheckResult::Ok);
}

TEST_P(AccountStoreTest, SharedBetweenConnections) {
    ASSERT_TRUE(store.Add("bob", "pw1"));
    AccountStore other;
    ASSERT_TRUE(other.Open(db));
    EXPECT_EQ(other.Check("bob", "pw1"), CheckResult::Ok);
    // Changed through the other connection and seen by the first without opening it again, so a
    // store must not answer from account state it remembers.
    other.SetDisabled("bob", true);
    EXPECT_EQ(store.Check("bob", "pw1"), CheckResult::Disabled);

    std::string why;
    AccountStore broken;
    EXPECT_FALSE(broken.Open(target.Unusable(), &why));
    EXPECT_NE(why, "");
    // A store whose Open failed can still be called and answers StoreError, not NoSuchLogin, which
    // would blame the user.
    EXPECT_EQ(broken.Check("bob", "pw1"), CheckResult::StoreError);
}

// The card site's hash stands in for the password: kept beside the argon2 hash, set with the password.
TEST_P(AccountStoreTest, CardHashAndCollection) {
    const orbsrv::CardHash constants;
    // 17 -> (97 * 17) % 9973 + 31 = 1680 -> (98 * 1680) % 9973 + 31 = 5103
    EXPECT_EQ(orbsrv::CardHashOf("aB", constants), 5103u);
    // With no characters no step is taken, so the start value comes back unchanged.
    EXPECT_EQ(orbsrv::CardHashOf("", constants), 17u);
    EXPECT_EQ(orbsrv::CardHashOf("Open-Sesame", constants), orbsrv::CardHashOf("OPEN-sesame", constants));
    // 98 is 14 * 7, so the second step's remainder is 0 whatever the first gave, and the result is
    // just the addend, 1.
    EXPECT_EQ(orbsrv::CardHashOf("ab", {5, 7, 1}), 1u); // (97*5) % 7 + 1 = 2, (98*2) % 7 + 1 = 1
    ASSERT_TRUE(store.Add("Bob", "s3cret!"));
    const std::string good = std::to_string(orbsrv::CardHashOf("S3CRET!", constants));
    // Values are compared as numbers, so a leading zero does no harm, but a sign or a letter is
    // refused. The twenty nines do not fit in 64 bits and must give BadPassword rather than wrap
    // round or throw.
    const struct {
        const char* login;
        std::string value;
        CheckResult result;
    } cases[] = {
        {"bob", good, CheckResult::Ok},
        {"Bob", "0" + good, CheckResult::Ok},
        {"Bob", std::to_string(std::stoul(good) + 1), CheckResult::BadPassword},
        {"Bob", "s3cret!", CheckResult::BadPassword},
        {"Bob", "", CheckResult::BadPassword},
        {"Bob", "-" + good, CheckResult::BadPassword},
        {"Bob", "99999999999999999999", CheckResult::BadPassword},
        {"Carol", good, CheckResult::NoSuchLogin},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store.CheckCardHash(c.login, c.value), c.result) << c.login << " " << c.value;
    // New constants do not touch card hashes already stored; they count from the next SetPassword,
    // which is why the password is set again before the check.
    store.SetCardHash({3, 101, 7});
    ASSERT_TRUE(store.SetPassword("Bob", "n3w-one"));
    // The last letter, e, has code 101, equal to the modulus, so the final step is 0 + 7 and the
    // expected value is 7.
    EXPECT_EQ(store.CheckCardHash("Bob", std::to_string(orbsrv::CardHashOf("n3w-one", {3, 101, 7}))),
              CheckResult::Ok);
    ASSERT_TRUE(store.SetDisabled("Bob", true));
    EXPECT_EQ(store.CheckCardHash("Bob", std::to_string(orbsrv::CardHashOf("n3w-one", {3, 101, 7}))),
              CheckResult::Disabled);

    std::string why;
    EXPECT_TRUE(store.SetCardCount("bob", 300, 2));
    EXPECT_TRUE(store.SetCardCount("Bob", 12, 1));
    EXPECT_TRUE(store.SetCardCount("Bob", 300, 4)); // replaces
    EXPECT_TRUE(store.SetCardCount("Bob", 55, 3));
    EXPECT_TRUE(store.SetCardCount("Bob", 55, 0)); // removes
    EXPECT_FALSE(store.SetCardCount("Bob", 7, -1, &why));
    EXPECT_FALSE(store.SetCardCount("Nobody", 7, 1, &why));
    // Card 300 was added first but comes second, since the order is by id. Its count is the 4 that
    // replaced the 2, and card 55 left no entry with count 0.
    EXPECT_EQ(store.Collection("BOB"), (std::vector<std::pair<int, int>>{{12, 1}, {300, 4}}));
    // An unknown login gives an empty list, the same as an account without cards; the caller
    // cannot tell them apart here.
    EXPECT_TRUE(store.Collection("Nobody").empty());

    // Several at once: all or none.
    EXPECT_FALSE(store.SetCardCounts("Bob", {{40, 2}, {12, 0}, {41, -1}}, &why));
    EXPECT_FALSE(store.SetCardCounts("Nobody", {{40, 2}}, &why));
    // The first failed call listed valid changes to 40 and 12 ahead of the -1. Card 12 is still
    // there and 40 is not, so nothing of it was kept.
    EXPECT_EQ(store.Collection("Bob"), (std::vector<std::pair<int, int>>{{12, 1}, {300, 4}}));
    // A card may occur twice in one call: the pairs take effect in order, so 40 ends at 3, not 2.
    EXPECT_TRUE(store.SetCardCounts("Bob", {{40, 2}, {12, 0}, {300, 1}, {40, 3}}));
    EXPECT_EQ(store.Collection("Bob"), (std::vector<std::pair<int, int>>{{40, 3}, {300, 1}}));
}

TEST_P(AccountStoreTest, PersonsKeepBadgeStatisticsAndBrag) {
    // The form is fixed in its number of fields and its separators, not only in its characters: an
    // empty part, a second '.', a sign, a blank or a ten-digit rating makes the whole text
    // invalid. A rating without a fraction is valid.
    const struct {
        const char* stats;
        bool valid;
    } cases[] = {
        {"1523.5,10/4/2/1,3,71,0,5/230,0", true},
        {"0,0/0/0/0,0,0,0,1/1,10", true},
        {"1523,10/4/2/1,3,71,0,5/230,8", true},
        {"1523.5,10/4/2/1,3,71,0,5/230", false},     // no flags
        {"1523.5,10/4/2/1,3,71,0,5/230,0,1", false}, // excess
        {"1.2.3,10/4/2/1,3,71,0,5/230,0", false},
        {"1523.5;10/4/2/1,3,71,0,5/230,0", false},
        {"-1,10/4/2/1,3,71,0,5/230,0", false},
        {"1523.5,10/4//1,3,71,0,5/230,0", false},
        {"1 523,10/4/2/1,3,71,0,5/230,0", false},
        {"1234567890,10/4/2/1,3,71,0,5/230,0", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AccountStore::IsValidStats(c.stats), c.valid) << c.stats;
    EXPECT_TRUE(AccountStore::IsValidBrag("Ready to play!"));
    EXPECT_FALSE(AccountStore::IsValidBrag("tab\there"));
    EXPECT_FALSE(AccountStore::IsValidBrag(std::string(61, 'x')));

    ASSERT_TRUE(store.Add("Bob", "s3cret!"));
    // The account exists but has no person row, so these are the defaults of PersonInfo.
    const orbsrv::PersonInfo none = store.Person("bob");
    EXPECT_EQ(none.badge, 0u);
    EXPECT_EQ(none.stats, "0,0/0/0/0,0,0,0,1/1,0");
    EXPECT_EQ(none.Flags(), 0);
    std::string why;
    EXPECT_TRUE(store.SetPerson("bob", {5, "1523.5,10/4/2/1,3,71,0,5/230,10", "Ready to play"}, &why)) << why;
    const orbsrv::PersonInfo bob = store.Person("BOB");
    EXPECT_EQ(bob.badge, 5u);
    EXPECT_EQ(bob.stats, "1523.5,10/4/2/1,3,71,0,5/230,10");
    EXPECT_EQ(bob.brag, "Ready to play");
    // A two-digit value shows that the whole last field is read, not just its last character.
    EXPECT_EQ(bob.Flags(), 10);
    EXPECT_TRUE(store.SetPerson("Bob", {7, "1600,1/0/0/0,0,0,0,1/2,0", ""})); // replaces
    EXPECT_EQ(store.Person("Bob").badge, 7u);
    EXPECT_FALSE(store.SetPerson("Bob", {1, "bad", ""}, &why));
    EXPECT_FALSE(store.SetPerson("Bob", {1, "0,0/0/0/0,0,0,0,1/1,0", "line\nbreak"}, &why));
    EXPECT_FALSE(store.SetPerson("Nobody", {1, "0,0/0/0/0,0,0,0,1/1,0", ""}, &why));
    // The three refused calls changed nothing: the badge is still the 7 of the last accepted one.
    EXPECT_EQ(store.Person("Bob").badge, 7u);
}

// A file of the first schema gains the card hashes; its accounts need a new password for the card site.
TEST_F(AccountStoreFileTest, UpgradesTheFirstSchema) {
    const std::string old = dir + "/old.db";
    {
        // The old file is built with SQLite directly, since AccountStore would make the current
        // schema. Its accounts table has no card hash column, and user_version 1 marks it as the
        // first schema.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(old.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE accounts (login TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, "
                               "password_hash TEXT NOT NULL, disabled INTEGER NOT NULL DEFAULT 0, "
                               "created TEXT NOT NULL DEFAULT '2026-01-01T00:00:00Z');"
                               "INSERT INTO accounts (login, password_hash) VALUES ('ann', 'x');"
                               "PRAGMA user_version = 1;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    AccountStore upgraded;
    // The cost is only kept in the object, so it can be set before Open as well as after.
    upgraded.SetHashCost({1, 1024, 1});
    ASSERT_TRUE(upgraded.Open(old));
    const std::string hash = std::to_string(orbsrv::CardHashOf("pw", orbsrv::CardHash()));
    // Ann has no card hash yet, which must read as a refusal and not as a store error. Setting the
    // password below fills it in.
    EXPECT_EQ(upgraded.CheckCardHash("ann", hash), CheckResult::BadPassword);
    ASSERT_TRUE(upgraded.SetPassword("ann", "pw"));
    EXPECT_EQ(upgraded.CheckCardHash("ann", hash), CheckResult::Ok);
    AccountStore again; // opening an upgraded file changes nothing
    ASSERT_TRUE(again.Open(old));
    EXPECT_EQ(again.CheckCardHash("ann", hash), CheckResult::Ok);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(old.c_str(), &db), SQLITE_OK);
        // A version above the known ones; the next Open must refuse the file even though its
        // tables are ones it could read.
        sqlite3_exec(db, "PRAGMA user_version = 9;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    std::string why;
    AccountStore newer;
    EXPECT_FALSE(newer.Open(old, &why));
}

// A store of a later version than this program knows is left alone.
TEST_P(AccountStoreTest, RefusesANewerSchema) {
    ASSERT_TRUE(store.Add("ann", "pw"));
    // Each database keeps its schema version in its own place: SQLite in the file's user_version,
    // PostgreSQL in the store_schema table. Direct goes past AccountStore, which offers no way to
    // change it.
    ASSERT_TRUE(target.Direct(GetParam() == StoreKind::Sqlite ? "PRAGMA user_version = 9;"
                                                              : "UPDATE store_schema SET version = 9;"));
    std::string why;
    AccountStore newer;
    EXPECT_FALSE(newer.Open(db, &why));
    EXPECT_NE(why.find("schema version"), std::string::npos) << why;
    EXPECT_EQ(newer.Check("ann", "pw"), CheckResult::StoreError);
}

// The database's password comes from the setting and never shows in a message.
TEST_F(AccountStorePostgresTest, PasswordFromTheConnectionString) {
    const std::string right = target.Password();
    AccountStore withPassword;
    std::string why;
    ASSERT_TRUE(withPassword.Open(target.WhereWithPassword(right), &why)) << why;
    ASSERT_TRUE(withPassword.Add("ann", "pw"));
    // The account added over the connection with a password is visible to the fixture's store, so
    // both reach the same database.
    EXPECT_EQ(store.Check("ann", "pw"), CheckResult::Ok);

    // The prefix makes the text distinctive, so finding it in a message could only mean that the
    // password was quoted.
    const std::string wrong = "Wr0ng-" + right.substr(0, 8);
    AccountStore refused;
    EXPECT_FALSE(refused.Open(target.WhereWithPassword(wrong), &why));
    EXPECT_NE(why.find("password authentication failed"), std::string::npos) << why;
    EXPECT_EQ(why.find(wrong), std::string::npos) << why;
    EXPECT_EQ(refused.Check("ann", "pw"), CheckResult::StoreError);
    // libpq's complaint about a malformed string would quote it.
    const std::string malformed = "postgresql://orbhold:" + wrong + "%zz@/x";
    // "%zz" is no valid percent escape, so the string fails while it is parsed, before any server
    // is asked.
    EXPECT_FALSE(refused.Open(malformed, &why));
    EXPECT_EQ(why.find(wrong), std::string::npos) << why;
}

// The admin tool reads passwords from standard input, never from its arguments.
TEST_P(AccountStoreTest, AdminTool) {
    using orbtest::RunTool;
    const std::vector<std::string> base = {"--db", db, "--hash-time", "1", "--hash-memory", "1024"};
    // The options must precede the command, so the base goes first. The tool opens the same
    // database while the fixture's store stays open, which lets the store confirm what the tool
    // did.
    auto run = [&](std::vector<std::string> args, const std::string& input = std::string()) {
        std::vector<std::string> all = base;
        all.insert(all.end(), args.begin(), args.end());
        return RunTool(ORB_ACCOUNTS_TOOL, all, input);
    };
    EXPECT_EQ(run({"add", "erin"}, "t0ps3cret\n").exitCode, 0);
    EXPECT_EQ(store.Check("erin", "t0ps3cret"), CheckResult::Ok);
    // The tool's exit codes separate two failures: 1 when the store or a value rule refuses the
    // request, 2 when the command line itself is wrong, such as an unknown command, a count that
    // is not a number or a missing argument.
    EXPECT_EQ(run({"add", "erin"}, "again\n").exitCode, 1);
    // The whole CRLF line end has to be dropped: a '\r' left on the password has code 13, outside
    // 33-126, and the password would be refused.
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
    EXPECT_EQ(run({"card", "erin", "12", "3"}).exitCode, 0);
    EXPECT_EQ(run({"card", "erin", "40", "1"}).exitCode, 0);
    EXPECT_EQ(run({"card", "erin", "40", "0"}).exitCode, 0);
    EXPECT_EQ(run({"card", "erin", "x", "1"}).exitCode, 2);
    EXPECT_EQ(run({"card", "erin", "12", "-1"}).exitCode, 2);
    EXPECT_EQ(run({"card", "nobody", "12", "1"}).exitCode, 1);
    EXPECT_EQ(run({"cards", "erin"}).output, "12\t3\n");
    EXPECT_EQ(run({"card", "erin", "40", "2", "12", "0", "41", "1"}).exitCode, 0);
    // Card 41 has no count. Neither this call nor the next may set 40 to 5, and the listing after
    // them still shows 2.
    EXPECT_EQ(run({"card", "erin", "40", "5", "41"}).exitCode, 2);
    EXPECT_EQ(run({"card", "erin", "40", "5", "41", "-1"}).exitCode, 2);
    EXPECT_EQ(run({"cards", "erin"}).output, "40\t2\n41\t1\n");
    EXPECT_EQ(run({"card", "erin", "12", "3", "40", "0", "41", "0"}).exitCode, 0);
    EXPECT_EQ(run({"cards", "erin"}).output, "12\t3\n");
    // The card hash's constants are the client's settings; the tool takes the same.
    EXPECT_EQ(run({"--card-hash-start", "3", "--card-hash-modulus", "101", "--card-hash-addend", "7",
                   "passwd", "erin"},
                  "n3wer\n")
                  .exitCode,
              0);
    // The password is the one erin already had, but setting it again stored a new card hash. The
    // fixture's store still has the default constants, so the check relies on the stored value
    // alone.
    EXPECT_EQ(store.CheckCardHash("erin", std::to_string(orbsrv::CardHashOf("n3wer", {3, 101, 7}))),
              CheckResult::Ok);
    EXPECT_EQ(run({"person", "erin", "3", "1700.5,4/1/0/0,1,80,0,2/9,0", "Come and try"}).exitCode, 0);
    EXPECT_EQ(run({"show", "erin"}).output, "3\t1700.5,4/1/0/0,1,80,0,2/9,0\tCome and try\n");
    EXPECT_EQ(run({"person", "erin", "3", "17,4"}).exitCode, 1);
    EXPECT_EQ(run({"person", "erin", "x", "1700.5,4/1/0/0,1,80,0,2/9,0"}).exitCode, 2);
    // A remainder by 0 does not exist, so the option is refused when it is read, even for a
    // command that hashes nothing.
    EXPECT_EQ(run({"--card-hash-modulus", "0", "list"}).exitCode, 2);
    EXPECT_EQ(run({}).exitCode, 2);
}

// A store that cannot be reached says so: its own answer, which is no one's wrong password; and it is
// used again once it can be reached.
TEST_F(AccountStorePostgresTest, AStoreThatCannotBeReachedIsToldApart) {
    ASSERT_TRUE(store.Add("red", "pw-red"));
    // Issued while the store can still be reached, because a token's hash has to be written to it.
    const std::string token = store.IssueCardToken("red", 60, 1000);
    std::string why;
    ASSERT_TRUE(target.SetReachable(false, &why)) << why;
    EXPECT_EQ(store.Check("red", "pw-red"), CheckResult::StoreError);
    // Even a wrong password gives StoreError: without the stored hash nothing can be said about
    // it.
    EXPECT_EQ(store.Check("red", "wrong"), CheckResult::StoreError);
    EXPECT_EQ(store.CheckCardToken("red", token, 1001), CheckResult::StoreError);
    ASSERT_TRUE(target.SetReachable(true, &why)) << why;
    // The same object answers again with no new Open, so a lost connection must be made anew by
    // the store itself.
    EXPECT_EQ(store.Check("red", "pw-red"), CheckResult::Ok);
}

// The tests' PostgreSQL server, as the servers script's, runs as a user of its own, never one that other
// programs share.
TEST_F(AccountStorePostgresTest, TheServerRunsAsAUserOfItsOwn) {
    // Without root the server cannot be started under another user, so there would be nothing to
    // compare.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root changes the server's user";
    struct stat st {};
    // The owner of a process's directory under /proc is the user it runs as.
    ASSERT_EQ(::stat(("/proc/" + std::to_string(target.ServerPid())).c_str(), &st), 0);
    const passwd* own = ::getpwnam("postgres");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(st.st_uid, own->pw_uid);
}

} // namespace
