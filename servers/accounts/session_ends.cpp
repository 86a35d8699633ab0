// The notes of accounts whose chat sessions must end: a password set again or the account disabled. The
// store writes a note in the change's own transaction; every chat server reads the notes after the last
// it read and ends the sessions it holds of those accounts.
#include <cstdlib>

#include "servers/accounts/account_store.h"
#include "servers/accounts/store_backend.h"

namespace orbsrv {

namespace {

// The notes a store keeps: a chat server reads them within seconds, so only the newest matter.
constexpr int64_t kNotesKept = 1000;
// The most notes one read answers.
constexpr int64_t kNotesPerRead = 200;

// The table lives beside the versioned schema: a store without it gets it on first use.
const char* const kSqliteNoteTable = R"sql(
CREATE TABLE IF NOT EXISTS session_ends (
    serial INTEGER PRIMARY KEY AUTOINCREMENT,
    login  TEXT    NOT NULL COLLATE NOCASE,
    reason TEXT    NOT NULL
);
)sql";
const char* const kPostgresNoteTable = R"sql(
CREATE TABLE IF NOT EXISTS session_ends (
    serial BIGSERIAL PRIMARY KEY,
    login  TEXT      COLLATE nocase NOT NULL,
    reason TEXT      NOT NULL
);
)sql";

void SayOfNotes(std::string* why, const std::string& text) {
    if (why)
        *why = text;
}

int64_t WholeOf(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

} // namespace

bool AccountStore::SessionEndsReady_(std::string* why) {
    if (m_sessionEndsReady)
        return true;
    if (!m_db) {
        SayOfNotes(why, "the store is not open");
        return false;
    }
    // Under the schema's lock: two programs making the table at once would collide on PostgreSQL.
    if (!m_db->Begin(true, why))
        return false;
    if (!m_db->Script(m_db->Dialect() == SqlDialect::Postgres ? kPostgresNoteTable : kSqliteNoteTable, why)) {
        m_db->Rollback();
        return false;
    }
    m_sessionEndsReady = m_db->Commit(why);
    return m_sessionEndsReady;
}

bool AccountStore::NoteSessionEnd_(const std::string& login, const std::string& reason, std::string* why) {
    return Run_("INSERT INTO session_ends (login, reason) VALUES (?1, ?2);", {login, reason}, nullptr, why) &&
           Run_("DELETE FROM session_ends WHERE serial <= (SELECT MAX(serial) FROM session_ends) - ?1;",
                {kNotesKept}, nullptr, why);
}

bool AccountStore::ChangeEndingSessions_(const char* sql, std::vector<SqlParam> params,
                                         const std::string& login, const std::string& reason,
                                         std::string* why) {
    if (!SessionEndsReady_(why) || !m_db->Begin(false, why))
        return false;
    std::string reasonWhy;
    if (!UpdateOne_(sql, std::move(params), login, why) || !NoteSessionEnd_(login, reason, &reasonWhy)) {
        if (!reasonWhy.empty())
            SayOfNotes(why, "cannot note the end of the account's sessions: " + reasonWhy);
        m_db->Rollback();
        return false;
    }
    return m_db->Commit(why);
}

bool AccountStore::LastSessionEnd(int64_t& out, std::string* why) {
    out = 0;
    std::lock_guard<std::mutex> hold(m_mutex);
    if (!SessionEndsReady_(why))
        return false;
    SqlResult rows;
    if (!Run_("SELECT MAX(serial) FROM session_ends;", {}, &rows, why))
        return false;
    if (!rows.rows.empty())
        out = WholeOf(rows.rows[0][0]);
    return true;
}

bool AccountStore::SessionEndsAfter(int64_t after, std::vector<SessionEnd>& out, std::string* why) {
    out.clear();
    std::lock_guard<std::mutex> hold(m_mutex);
    if (!SessionEndsReady_(why))
        return false;
    SqlResult rows;
    if (!Run_("SELECT serial, login, reason FROM session_ends WHERE serial > ?1 ORDER BY serial LIMIT ?2;",
              {after, kNotesPerRead}, &rows, why))
        return false;
    for (const auto& row : rows.rows)
        out.push_back({WholeOf(row[0]), row[1], row[2]});
    return true;
}

} // namespace orbsrv
