// The database under the account store: SQLite for one machine (a file), PostgreSQL for a network of servers
// (a connection string). The store's statements are written once, with parameters ?1, ?2, ...; nothing
// from outside is ever part of a statement's text. Not thread-safe: the store holds its lock around every
// call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace orbsrv {

enum class SqlDialect { Sqlite, Postgres };

using SqlParam = std::variant<std::string, int64_t>;

struct SqlResult {
    // Each column as text; NULL reads as empty.
    std::vector<std::vector<std::string>> rows;
    // The rows an INSERT, UPDATE or DELETE changed.
    int64_t changed = 0;
};

class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    virtual SqlDialect Dialect() const = 0;
    // One statement with its parameters; out may be null.
    virtual bool Run(const char* sql, const std::vector<SqlParam>& params, SqlResult* out,
                     std::string* why) = 0;
    // Statements without parameters, run as they stand: the schema's own text only.
    virtual bool Script(const char* sql, std::string* why) = 0;
    // A transaction that writes. One that may change the schema also keeps every other program of the
    // store out of the schema until it ends.
    virtual bool Begin(bool schema, std::string* why) = 0;
    virtual bool Commit(std::string* why) = 0;
    virtual void Rollback() = 0;
    // The version of the schema the database holds, 0 when it holds none; -1 when it cannot be read.
    virtual int SchemaVersion(std::string* why) = 0;
};

// Whether the store's setting names a PostgreSQL database ("postgresql://..." or "postgres://...") rather
// than an SQLite file.
bool IsPostgresTarget(const std::string& where);

// Opens the database a setting names; null, with the reason, when it cannot be used. The reason never
// repeats a connection string (it may hold a password).
std::unique_ptr<StoreBackend> OpenSqliteBackend(const std::string& path, std::string* why);
std::unique_ptr<StoreBackend> OpenPostgresBackend(const std::string& connection, std::string* why);
std::unique_ptr<StoreBackend> OpenStoreBackend(const std::string& where, std::string* why);

} // namespace orbsrv
