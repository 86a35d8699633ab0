/*
 * Checks that referee games and game numbers outlast the connection that wrote them, on both kinds
 * of store. The fixture opens a fresh store for each case, and several cases open a second
 * AccountStore on the same place, so that what is read must have come from the database. The cases
 * go through saving, replacing and forgetting games, numbers that only rise, tables made on first
 * use, and the admin tool run as a separate program. Failed calls are checked for their reason as
 * well as their result.
 */
#include <gtest/gtest.h>

#include "platform/core/process_testing.h"
#include "servers/accounts/account_store.h"
#include "servers/accounts/store_testing.h"

namespace {

using orbsrv::AccountStore;
using orbsrv::RefereeGame;

// The flags, results and times stay at their defaults; a case sets those it needs.
RefereeGame GameOf(const std::string& channel, const std::string& red, const std::string& blue) {
    RefereeGame game;
    game.channel = channel;
    game.players[0] = red;
    game.players[1] = blue;
    return game;
}

// EXPECT rather than ASSERT, so one run reports every field that differs.
void ExpectSameGame(const RefereeGame& got, const RefereeGame& want) {
    EXPECT_EQ(got.channel, want.channel);
    EXPECT_EQ(got.players[0], want.players[0]);
    EXPECT_EQ(got.players[1], want.players[1]);
    EXPECT_EQ(got.readySent, want.readySent);
    EXPECT_EQ(got.results[0], want.results[0]);
    EXPECT_EQ(got.results[1], want.results[1]);
    EXPECT_EQ(got.decided, want.decided);
    EXPECT_EQ(got.lostAt[0], want.lostAt[0]);
    EXPECT_EQ(got.lostAt[1], want.lostAt[1]);
}

// Each case runs on an SQLite file and on a PostgreSQL database.
class RefereeGamesTest : public ::testing::TestWithParam<orbtest::StoreKind> {
protected:
    void SetUp() override {
        ORB_REQUIRE_STORE(target);
        std::string why;
        // A fatal failure in SetUp keeps the case's body from running on a closed store.
        ASSERT_TRUE(store.Open(target.Where(), &why)) << why;
    }
    // Declared before the store because members are destroyed in reverse: the connection goes
    // before the place it is connected to.
    orbtest::StoreTarget target{GetParam()};
    AccountStore store;
};

INSTANTIATE_TEST_SUITE_P(Stores, RefereeGamesTest,
                         ::testing::Values(orbtest::StoreKind::Sqlite, orbtest::StoreKind::Postgres),
                         orbtest::StoreKindName);

TEST_P(RefereeGamesTest, GamesAreKeptReplacedAndForgottenByChannel) {
    RefereeGame first = GameOf("#gc1-1OT", "alice", "Bob");
    first.readySent = true;
    first.lostAt[1] = 4'000'000'123; // past 32 bits
    const RefereeGame second = GameOf("#gc2-1OT", "carol", "dora");
    ASSERT_TRUE(store.SaveGame(first));
    ASSERT_TRUE(store.SaveGame(second));

    // Kept in the store, not in memory: another connection finds them.
    AccountStore other;
    ASSERT_TRUE(other.Open(target.Where()));
    RefereeGame found;
    bool known = false;
    // Asked for in another letter case than it was saved in; the channel column's collation makes
    // them equal.
    ASSERT_TRUE(other.FindGame("#GC1-1ot", found, known));
    ASSERT_TRUE(known);
    ExpectSameGame(found, first);
    std::vector<RefereeGame> all;
    ASSERT_TRUE(other.ListGames(all));
    ASSERT_EQ(all.size(), 2u);
    ExpectSameGame(all[0], first);
    ExpectSameGame(all[1], second);

    // Saved again, in another letter case: the one game, with what changed.
    RefereeGame later = first;
    // Differs from the first only in letter case, so the save must hit the existing row instead of
    // adding a third game.
    later.channel = "#GC1-1OT";
    later.results[0] = 40;
    later.results[1] = 42;
    later.decided = true;
    later.lostAt[0] = 1'900'000'000;
    later.lostAt[1] = 0;
    ASSERT_TRUE(other.SaveGame(later));
    // Read through the first connection what the second one wrote.
    ASSERT_TRUE(store.FindGame("#gc1-1OT", found, known));
    ASSERT_TRUE(known);
    RefereeGame kept = later;
    kept.channel = first.channel; // as first written
    ExpectSameGame(found, kept);
    ASSERT_TRUE(store.ListGames(all));
    EXPECT_EQ(all.size(), 2u);

    ASSERT_TRUE(store.ForgetGame("#gc1-1ot"));
    ASSERT_TRUE(other.FindGame("#gc1-1OT", found, known));
    EXPECT_FALSE(known);
    EXPECT_TRUE(store.ForgetGame("#gc1-1OT")); // already gone
    ASSERT_TRUE(other.ListGames(all));
    ASSERT_EQ(all.size(), 1u);
    ExpectSameGame(all[0], second);

    // What no game is: refused, or found nowhere.
    std::string why;
    // An empty channel, an empty player, and a name one byte over the limit of 200.
    const RefereeGame refused[] = {GameOf("", "alice", "bob"), GameOf("#gc3", "", "bob"),
                                   GameOf("#gc3", "alice", std::string(201, 'b'))};
    for (const RefereeGame& game : refused) {
        // Emptied each time, so that an earlier refusal's reason cannot pass for this one's.
        why.clear();
        EXPECT_FALSE(store.SaveGame(game, &why)) << game.channel;
        EXPECT_NE(why, "");
    }
    // The channel is bound as a value, so the quotes are just letters of a name no game has. Were
    // it pasted into the SQL, the condition would hold for every row, and the ForgetGame below
    // would empty the table; the one game left at the end shows that it did not.
    ASSERT_TRUE(store.FindGame("#gc2-1OT' OR '1'='1", found, known));
    EXPECT_FALSE(known);
    ASSERT_TRUE(store.ForgetGame("#gc2-1OT' OR '1'='1"));
    ASSERT_TRUE(store.ListGames(all));
    EXPECT_EQ(all.size(), 1u);
}

TEST_P(RefereeGamesTest, EachServersGameNumberOnlyGrows) {
    // Starts at -1 to show that an unknown server's number is set to 0 and not merely left alone.
    int64_t number = -1;
    ASSERT_TRUE(store.GameNumber("1OT", number));
    EXPECT_EQ(number, 0);
    const struct {
        const char* server;
        int64_t saved;
        int64_t kept;
    } steps[] = {
        {"1OT", 5, 5},
        {"1OT", 3, 5}, // a lower number does not take the place of a later game's
        {"2LF", 2, 2}, // each server its own
        {"1OT", 4'000'000'000, 4'000'000'000},
    };
    // The steps build on each other: the second expects 5 because the first saved it. Each is read
    // back through a new connection.
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.server) + " " + std::to_string(step.saved));
        ASSERT_TRUE(store.SaveGameNumber(step.server, step.saved));
        AccountStore other;
        ASSERT_TRUE(other.Open(target.Where()));
        ASSERT_TRUE(other.GameNumber(step.server, number));
        EXPECT_EQ(number, step.kept);
    }
    std::string why;
    // Both are refused before the store is asked: a negative number, then an empty server id.
    EXPECT_FALSE(store.SaveGameNumber("1OT", -1, &why));
    EXPECT_FALSE(store.SaveGameNumber("", 1, &why));
    ASSERT_TRUE(store.GameNumber("1ot", number)); // server ids count their letter case
    EXPECT_EQ(number, 0);
}

// A store made before the referee kept its games gets their tables on first use; one that cannot be used
// says so.
TEST_P(RefereeGamesTest, AnOlderStoreGetsTheTablesABrokenOneSaysWhy) {
    // Opening the store has not made the tables; the ListGames below does, even though it finds no
    // game.
    EXPECT_FALSE(target.Direct("SELECT 1 FROM referee_games;"));
    EXPECT_FALSE(target.Direct("SELECT 1 FROM referee_counters;"));
    std::vector<RefereeGame> all;
    ASSERT_TRUE(store.ListGames(all));
    EXPECT_TRUE(all.empty());
    EXPECT_TRUE(target.Direct("SELECT 1 FROM referee_games;"));
    EXPECT_TRUE(target.Direct("SELECT 1 FROM referee_counters;"));
    // A second program on the same store finds them made.
    AccountStore other;
    ASSERT_TRUE(other.Open(target.Where()));
    // This object has not made the tables yet either, so its first call runs the script over
    // existing ones and must still succeed.
    ASSERT_TRUE(other.SaveGame(GameOf("#gc1", "alice", "bob")));

    AccountStore broken;
    std::string why;
    EXPECT_FALSE(broken.Open(target.Unusable()));
    RefereeGame found;
    // Starts true, so the check below proves that a failed search resets it.
    bool known = true;
    EXPECT_FALSE(broken.FindGame("#gc1", found, known, &why));
    EXPECT_FALSE(known);
    EXPECT_NE(why, "");
    why.clear();
    EXPECT_FALSE(broken.SaveGame(GameOf("#gc1", "alice", "bob"), &why));
    EXPECT_NE(why, "");
    int64_t number = 0;
    EXPECT_FALSE(broken.GameNumber("1OT", number, &why));
}

// The operator sees the kept games and may forget one, as the chat server does once a game is decided.
TEST_P(RefereeGamesTest, TheAdminToolListsAndForgetsGames) {
    RefereeGame game = GameOf("#gc4-1OT", "alice", "bob");
    game.readySent = true;
    // Only the second player's result is set, so the listing shows whether the tool keeps the two
    // sides apart.
    game.results[1] = 42;
    game.lostAt[0] = 1'900'000'000;
    ASSERT_TRUE(store.SaveGame(game));
    ASSERT_TRUE(store.SaveGame(GameOf("#gc5-1OT", "carol", "dora")));
    const auto run = [&](std::vector<std::string> args) {
        // The store's place goes before the command, so each call below names just the command and
        // its own arguments.
        args.insert(args.begin(), {"--db", target.Where()});
        return orbtest::RunTool(ORB_ACCOUNTS_TOOL, args);
    };
    const orbtest::ToolResult listed = run({"games"});
    EXPECT_EQ(listed.exitCode, 0);
    // Tab-separated, in the column order of the table: channel, both players, ready, both results,
    // decided, both lost times. Unset fields show as 0.
    EXPECT_EQ(listed.output, "#gc4-1OT\talice\tbob\t1\t0\t42\t0\t1900000000\t0\n"
                             "#gc5-1OT\tcarol\tdora\t0\t0\t0\t0\t0\t0\n");
    EXPECT_EQ(run({"forget-game", "#GC4-1ot"}).exitCode, 0);
    EXPECT_EQ(run({"games"}).output, "#gc5-1OT\tcarol\tdora\t0\t0\t0\t0\t0\t0\n");
    // A missing or surplus argument ends with code 2, and the surplus one must not forget the game
    // it names.
    EXPECT_EQ(run({"forget-game"}).exitCode, 2);
    EXPECT_EQ(run({"forget-game", "#gc5-1OT", "more"}).exitCode, 2);
    EXPECT_EQ(run({"games", "more"}).exitCode, 2);
}

} // namespace
