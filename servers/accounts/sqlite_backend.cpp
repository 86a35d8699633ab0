// The store in one SQLite file, for one machine: the chat server, the web service and the admin tool share
// it (WAL mode, a 5 s busy time-out).
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "servers/accounts/store_backend.h"

namespace orbsrv {

namespace {

void SayOf(std::string* why, const std::string& text) {
    if (why)
        *why = text;
}

// The file holds every password hash. A new one is its owner's alone (SQLite gives its journals the
// file's permissions); an existing one that others may read loses their rights (a group the owner gave
// access keeps it). Only the owner can change them: for another program the file stays as it is.
void GuardFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    struct stat st {};
    if (errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0007) != 0)
        ::chmod(path.c_str(), st.st_mode & 0770);
}

class SqliteBackend final : public StoreBackend {
public:
    explicit SqliteBackend(sqlite3* db) : m_db(db) {}
    ~SqliteBackend() override { sqlite3_close(m_db); }
    SqliteBackend(const SqliteBackend&) = delete;
    SqliteBackend& operator=(const SqliteBackend&) = delete;

    SqlDialect Dialect() const override { return SqlDialect::Sqlite; }

    bool Run(const char* sql, const std::vector<SqlParam>& params, SqlResult* out,
             std::string* why) override {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK || !stmt) {
            SayOf(why, sqlite3_errmsg(m_db));
            sqlite3_finalize(stmt);
            return false;
        }
        for (size_t i = 0; i < params.size(); ++i) {
            const int index = static_cast<int>(i + 1);
            if (const auto* text = std::get_if<std::string>(&params[i]))
                sqlite3_bind_text(stmt, index, text->data(), static_cast<int>(text->size()),
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(stmt, index, std::get<int64_t>(params[i]));
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (!out)
                continue;
            std::vector<std::string>& row = out->rows.emplace_back();
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const unsigned char* t = sqlite3_column_text(stmt, c);
                row.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
            }
        }
        const bool done = rc == SQLITE_DONE;
        if (!done)
            SayOf(why, sqlite3_errmsg(m_db));
        else if (out && !sqlite3_stmt_readonly(stmt))
            out->changed = sqlite3_changes(m_db);
        sqlite3_finalize(stmt);
        return done;
    }

    bool Script(const char* sql, std::string* why) override {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) == SQLITE_OK)
            return true;
        SayOf(why, error ? error : "SQL error");
        sqlite3_free(error);
        return false;
    }

    // IMMEDIATE takes the write lock at once: two writers never meet half-way.
    bool Begin(bool, std::string* why) override { return Script("BEGIN IMMEDIATE;", why); }
    bool Commit(std::string* why) override {
        if (Script("COMMIT;", why))
            return true;
        Rollback();
        return false;
    }
    void Rollback() override { Script("ROLLBACK;", nullptr); }

    int SchemaVersion(std::string* why) override {
        SqlResult version;
        if (!Run("PRAGMA user_version;", {}, &version, why) || version.rows.size() != 1)
            return -1;
        return std::stoi(version.rows[0][0]);
    }

private:
    sqlite3* m_db;
};

} // namespace

std::unique_ptr<StoreBackend> OpenSqliteBackend(const std::string& path, std::string* why) {
    GuardFile(path);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        SayOf(why, "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
        sqlite3_close(db);
        return nullptr;
    }
    auto backend = std::make_unique<SqliteBackend>(db);
    // The chat server, the web service and the admin tool share the file.
    sqlite3_busy_timeout(db, 5000);
    if (!backend->Script("PRAGMA journal_mode = WAL;", why))
        return nullptr;
    return backend;
}

} // namespace orbsrv
