// The chat server's games in the store: what its referee needs to go on with a game after a restart, and
// the number of the last game each server made.
#include <cstdlib>

#include "servers/accounts/account_store.h"
#include "servers/accounts/store_backend.h"

namespace orbsrv {

namespace {

// Longer texts are no channel or login of the chat server's.
constexpr size_t kMaxGameText = 200;

// The tables live beside the versioned schema: a store without them gets them on first use.
const char* const kSqliteGameTables = R"sql(
CREATE TABLE IF NOT EXISTS referee_games (
    channel      TEXT    NOT NULL PRIMARY KEY COLLATE NOCASE,
    red          TEXT    NOT NULL,
    blue         TEXT    NOT NULL,
    ready_sent   INTEGER NOT NULL,
    red_result   INTEGER NOT NULL,
    blue_result  INTEGER NOT NULL,
    decided      INTEGER NOT NULL,
    red_lost_at  INTEGER NOT NULL,
    blue_lost_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS referee_counters (
    server_id   TEXT    NOT NULL PRIMARY KEY,
    game_number INTEGER NOT NULL
);
)sql";
// The same columns as for SQLite, but BIGINT, because INTEGER is 32 bits wide on PostgreSQL and
// the lost_at values may be larger. PostgreSQL has no nocase collation of its own, so the database
// must have been given one before this runs.
const char* const kPostgresGameTables = R"sql(
CREATE TABLE IF NOT EXISTS referee_games (
    channel      TEXT    COLLATE nocase NOT NULL PRIMARY KEY,
    red          TEXT    NOT NULL,
    blue         TEXT    NOT NULL,
    ready_sent   BIGINT  NOT NULL,
    red_result   BIGINT  NOT NULL,
    blue_result  BIGINT  NOT NULL,
    decided      BIGINT  NOT NULL,
    red_lost_at  BIGINT  NOT NULL,
    blue_lost_at BIGINT  NOT NULL
);
CREATE TABLE IF NOT EXISTS referee_counters (
    server_id   TEXT    NOT NULL PRIMARY KEY,
    game_number BIGINT  NOT NULL
);
)sql";

// GameOfRow reads the columns by index, so a change of order here has to be made there too.
const char* const kGameColumns =
    "channel, red, blue, ready_sent, red_result, blue_result, decided, red_lost_at, blue_lost_at";

// Callers may pass no place for the reason; it is then dropped.
void SayOfGames(std::string* why, const std::string& text) {
    if (why)
        *why = text;
}

// Text without leading digits gives 0 rather than an error.
int64_t Whole(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

// The row must hold all nine columns of kGameColumns; its length is not checked. Any number but 0
// reads as true for the two flags.
RefereeGame GameOfRow(const std::vector<std::string>& row) {
    RefereeGame game;
    game.channel = row[0];
    game.players[0] = row[1];
    game.players[1] = row[2];
    game.readySent = Whole(row[3]) != 0;
    game.results[0] = static_cast<int32_t>(Whole(row[4]));
    game.results[1] = static_cast<int32_t>(Whole(row[5]));
    game.decided = Whole(row[6]) != 0;
    game.lostAt[0] = Whole(row[7]);
    game.lostAt[1] = Whole(row[8]);
    return game;
}

// The length is counted in bytes: 200 is still taken, 201 is not.
bool IsGameText(const std::string& text) {
    return !text.empty() && text.size() <= kMaxGameText;
}

} // namespace

// Makes the tables once for each AccountStore object and remembers that in m_refereeGamesReady.
// The methods below call it with m_mutex already held, so it takes no lock itself. Another object
// on the same store runs the script again, which IF NOT EXISTS allows.
bool AccountStore::RefereeGamesReady_(std::string* why) {
    if (m_refereeGamesReady)
        return true;
    if (!m_db) {
        SayOfGames(why, "the store is not open");
        return false;
    }
    // Under the schema's lock: two servers making the tables at once would collide on PostgreSQL.
    if (!m_db->Begin(true, why))
        return false;
    if (!m_db->Script(m_db->Dialect() == SqlDialect::Postgres ? kPostgresGameTables : kSqliteGameTables,
                      why)) {
        // Ends the transaction begun above, so that the next call can begin its own.
        m_db->Rollback();
        return false;
    }
    // Set from the commit's own result: after a failed commit the next call tries to make the
    // tables again.
    m_refereeGamesReady = m_db->Commit(why);
    return m_refereeGamesReady;
}

bool AccountStore::SaveGame(const RefereeGame& game, std::string* why) {
    // Checked before the lock and the store are touched, so a refused game does not even create
    // the tables.
    if (!IsGameText(game.channel) || !IsGameText(game.players[0]) || !IsGameText(game.players[1])) {
        SayOfGames(why, "a game has a channel and two players");
        return false;
    }
    std::lock_guard<std::mutex> hold(m_mutex);
    if (!RefereeGamesReady_(why))
        return false;
    // One statement both adds and replaces. The channel is not in the SET list, so a game saved
    // again in another letter case keeps the spelling first written, while the other eight columns
    // take the new values.
    return Run_(
        "INSERT INTO referee_games (channel, red, blue, ready_sent, red_result, blue_result, decided, "
        "red_lost_at, blue_lost_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) "
        "ON CONFLICT (channel) DO UPDATE SET red = excluded.red, blue = excluded.blue, "
        "ready_sent = excluded.ready_sent, red_result = excluded.red_result, "
        "blue_result = excluded.blue_result, decided = excluded.decided, "
        "red_lost_at = excluded.red_lost_at, blue_lost_at = excluded.blue_lost_at;",
        {game.channel, game.players[0], game.players[1], int64_t{game.readySent ? 1 : 0},
         int64_t{game.results[0]}, int64_t{game.results[1]}, int64_t{game.decided ? 1 : 0}, game.lostAt[0],
         game.lostAt[1]},
        nullptr, why);
}

// Deleting no row is no failure: forgetting an unknown channel returns true. The column's
// collation makes the match ignore letter case.
bool AccountStore::ForgetGame(const std::string& channel, std::string* why) {
    std::lock_guard<std::mutex> hold(m_mutex);
    if (!RefereeGamesReady_(why))
        return false;
    return Run_("DELETE FROM referee_games WHERE channel = ?1;", {channel}, nullptr, why);
}

// The return value says whether the store could answer, and found whether the game is there. An
// unknown channel therefore gives true with found false, and out is left untouched.
bool AccountStore::FindGame(const std::string& channel, RefereeGame& out, bool& found, std::string* why) {
    found = false;
    std::lock_guard<std::mutex> hold(m_mutex);
    if (!RefereeGamesReady_(why))
        return false;
    SqlResult rows;
    if (!Run_((std::string("SELECT ") + kGameColumns + " FROM referee_games WHERE channel = ?1;").c_str(),
              {channel}, &rows, why))
        return false;
    if (rows.rows.empty())
        return true;
    out = GameOfRow(rows.rows[0]);
    found = true;
    return true;
}

// The list is emptied first, so after a failure it holds nothing old. The order follows the
// channel column's collation, without regard to letter case.
bool AccountStore::ListGames(std::vector<RefereeGame>& out, std::string* why) {
    out.clear();
    std::lock_guard<std::mutex> hold(m_mutex);
    if (!RefereeGamesReady_(why))
        return false;
    SqlResult rows;
    if (!Run_((std::string("SELECT ") + kGameColumns + " FROM referee_games ORDER BY channel;").c_str(), {},
              &rows, why))
        return false;
    for (const auto& row : rows.rows)
        out.push_back(GameOfRow(row));
    return true;
}

bool AccountStore::SaveGameNumber(const std::string& serverId, int64_t number, std::string* why) {
    if (!IsGameText(serverId) || number < 0) {
        SayOfGames(why, "a game number belongs to a server id and is never negative");
        return false;
    }
    std::lock_guard<std::mutex> hold(m_mutex);
    if (!RefereeGamesReady_(why))
        return false;
    // The WHERE lets a stored number only rise: with 5 stored, saving 3 changes nothing and is
    // still no error. Comparing inside the statement spares a separate read, between which and the
    // write another server could save a higher number.
    return Run_("INSERT INTO referee_counters (server_id, game_number) VALUES (?1, ?2) "
                "ON CONFLICT (server_id) DO UPDATE SET game_number = excluded.game_number "
                "WHERE excluded.game_number > referee_counters.game_number;",
                {serverId, number}, nullptr, why);
}

bool AccountStore::GameNumber(const std::string& serverId, int64_t& out, std::string* why) {
    // Stays 0 both for a server with no saved number and after a failure; only the return value
    // tells the two apart.
    out = 0;
    std::lock_guard<std::mutex> hold(m_mutex);
    if (!RefereeGamesReady_(why))
        return false;
    SqlResult rows;
    if (!Run_("SELECT game_number FROM referee_counters WHERE server_id = ?1;", {serverId}, &rows, why))
        return false;
    if (!rows.rows.empty())
        out = Whole(rows.rows[0][0]);
    return true;
}

} // namespace orbsrv
