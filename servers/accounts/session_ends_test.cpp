// The notes of ended sessions on each database: a new password and a disabled account each leave one, in
// the change's own transaction, which the chat servers read after the serial they saw last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "servers/accounts/account_store.h"
#include "servers/accounts/store_testing.h"

namespace {

using orbtest::StoreKind;

class SessionEndsTest : public ::testing::TestWithParam<StoreKind> {
protected:
    SessionEndsTest() : target(GetParam()) {}
    void SetUp() override {
        ORB_REQUIRE_STORE(target);
        std::string why;
        ASSERT_TRUE(store.Open(target.Where(), &why)) << why;
        store.SetHashCost({1, 1024, 1});
        ASSERT_TRUE(store.Add("alice", "Alice-pw1"));
        ASSERT_TRUE(store.Add("bob", "Bob-pw2"));
    }
    // The notes after the serial, as "login reason" texts.
    std::vector<std::string> NotesAfter(int64_t serial) {
        std::vector<orbsrv::SessionEnd> notes;
        std::string why;
        EXPECT_TRUE(store.SessionEndsAfter(serial, notes, &why)) << why;
        std::vector<std::string> out;
        for (const orbsrv::SessionEnd& note : notes)
            out.push_back(note.login + " " + note.reason);
        return out;
    }
    orbtest::StoreTarget target;
    orbsrv::AccountStore store;
};

INSTANTIATE_TEST_SUITE_P(Stores, SessionEndsTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         orbtest::StoreKindName);

TEST_P(SessionEndsTest, ANewPasswordAndADisabledAccountEachLeaveANote) {
    int64_t before = -1;
    ASSERT_TRUE(store.LastSessionEnd(before));
    EXPECT_EQ(before, 0);
    ASSERT_TRUE(store.SetPassword("alice", "Alice-new7"));
    ASSERT_TRUE(store.SetDisabled("bob", true));
    ASSERT_TRUE(store.SetDisabled("bob", false)); // enabling ends nothing
    EXPECT_FALSE(store.SetPassword("nobody", "Nobody-pw1"));
    EXPECT_FALSE(store.SetDisabled("nobody", true));
    EXPECT_EQ(NotesAfter(0), (std::vector<std::string>{"alice password", "bob disabled"}));
    int64_t newest = 0;
    ASSERT_TRUE(store.LastSessionEnd(newest));
    EXPECT_EQ(NotesAfter(newest - 1), std::vector<std::string>{"bob disabled"});
    EXPECT_TRUE(NotesAfter(newest).empty());
    // The changes themselves held.
    EXPECT_EQ(store.Check("alice", "Alice-new7"), orbsrv::CheckResult::Ok);
    EXPECT_EQ(store.Check("bob", "Bob-pw2"), orbsrv::CheckResult::Ok);
    // Another program of the store (the chat server) reads the same notes.
    orbsrv::AccountStore other;
    ASSERT_TRUE(other.Open(target.Where()));
    std::vector<orbsrv::SessionEnd> seen;
    ASSERT_TRUE(other.SessionEndsAfter(0, seen));
    EXPECT_EQ(seen.size(), 2u);
}

} // namespace
