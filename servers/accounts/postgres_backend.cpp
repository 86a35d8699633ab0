// The store in a PostgreSQL database, for a network of servers that share one store. The connection string
// is libpq's (a URI); its password, if any, is never repeated in a message.
#include <libpq-fe.h>

#include <cstdlib>

#include "servers/accounts/store_backend.h"

namespace orbsrv {

namespace {

// Any number will do, as long as nothing else on the database takes the same advisory lock.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(5283416032871);";

void SayPg(std::string* why, std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    if (why)
        *why = text;
}

// The store's statements number their parameters ?1, ?2, ...; PostgreSQL's are $1, $2, ... The store's
// statements hold no ? in literals.
std::string Numbered(const char* sql) {
    std::string out = sql;
    for (size_t i = 0; i + 1 < out.size(); ++i)
        if (out[i] == '?' && out[i + 1] >= '1' && out[i + 1] <= '9')
            out[i] = '$';
    return out;
}

class Result {
public:
    explicit Result(PGresult* result) : m_result(result) {}
    ~Result() { PQclear(m_result); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    PGresult* get() const { return m_result; }
    bool Ok() const {
        const ExecStatusType status = PQresultStatus(m_result);
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }
    std::string Error() const {
        if (const char* primary = PQresultErrorField(m_result, PG_DIAG_MESSAGE_PRIMARY))
            return primary;
        // An error of the connection (the server went) has no fields, only its message.
        std::string whole = PQresultErrorMessage(m_result);
        while (!whole.empty() && (whole.back() == '\n' || whole.back() == ' '))
            whole.pop_back();
        return whole.empty() ? PQresStatus(PQresultStatus(m_result)) : whole;
    }

private:
    PGresult* m_result;
};

// The chat server and the web service write nothing of the database's notices (IF NOT EXISTS and the like).
void Quiet(void*, const PGresult*) {}

class PostgresBackend final : public StoreBackend {
public:
    explicit PostgresBackend(PGconn* conn) : m_conn(conn) { PQsetNoticeReceiver(m_conn, Quiet, nullptr); }
    ~PostgresBackend() override { PQfinish(m_conn); }
    PostgresBackend(const PostgresBackend&) = delete;
    PostgresBackend& operator=(const PostgresBackend&) = delete;

    SqlDialect Dialect() const override { return SqlDialect::Postgres; }

    bool Run(const char* sql, const std::vector<SqlParam>& params, SqlResult* out,
             std::string* why) override {
        if (!Connected_(why))
            return false;
        std::vector<std::string> texts;
        std::vector<Oid> types;
        texts.reserve(params.size());
        for (const SqlParam& param : params) {
            if (const auto* text = std::get_if<std::string>(&param)) {
                // A text goes to the server up to its first NUL byte: one that holds one would be read as
                // another, shorter text.
                if (text->find('\0') != std::string::npos) {
                    SayPg(why, "a text holds a NUL byte");
                    return false;
                }
                texts.push_back(*text);
                types.push_back(0); // as the statement needs it
            } else {
                texts.push_back(std::to_string(std::get<int64_t>(param)));
                types.push_back(20); // int8
            }
        }
        std::vector<const char*> values;
        for (const std::string& text : texts)
            values.push_back(text.c_str());
        const std::string numbered = Numbered(sql);
        Result result(PQexecParams(m_conn, numbered.c_str(), static_cast<int>(values.size()), types.data(),
                                   values.data(), nullptr, nullptr, 0));
        if (!result.Ok()) {
            SayPg(why, result.get() ? result.Error() : PQerrorMessage(m_conn));
            return false;
        }
        if (!out)
            return true;
        for (int r = 0; r < PQntuples(result.get()); ++r) {
            std::vector<std::string>& row = out->rows.emplace_back();
            for (int c = 0; c < PQnfields(result.get()); ++c)
                row.emplace_back(PQgetisnull(result.get(), r, c) ? "" : PQgetvalue(result.get(), r, c));
        }
        out->changed = std::atoll(PQcmdTuples(result.get()));
        return true;
    }

    bool Script(const char* sql, std::string* why) override {
        if (!Connected_(why))
            return false;
        Result result(PQexec(m_conn, sql));
        if (result.Ok())
            return true;
        SayPg(why, result.get() ? result.Error() : PQerrorMessage(m_conn));
        return false;
    }

    bool Begin(bool schema, std::string* why) override {
        if (!Script("BEGIN;", why))
            return false;
        if (schema && !Script(kSchemaLock, why)) {
            Rollback();
            return false;
        }
        return true;
    }
    bool Commit(std::string* why) override {
        if (Script("COMMIT;", why))
            return true;
        Rollback();
        return false;
    }
    void Rollback() override { Script("ROLLBACK;", nullptr); }

    int SchemaVersion(std::string* why) override {
        SqlResult exists;
        if (!Run("SELECT to_regclass('store_schema') IS NOT NULL;", {}, &exists, why) ||
            exists.rows.size() != 1)
            return -1;
        if (exists.rows[0][0] != "t")
            return 0;
        SqlResult version;
        if (!Run("SELECT version FROM store_schema;", {}, &version, why) || version.rows.size() != 1) {
            SayPg(why, "the database's schema version is unreadable");
            return -1;
        }
        return std::atoi(version.rows[0][0].c_str());
    }

private:
    // A server that restarted dropped the connection: make it again before the next statement.
    bool Connected_(std::string* why) {
        if (PQstatus(m_conn) != CONNECTION_OK)
            PQreset(m_conn);
        if (PQstatus(m_conn) == CONNECTION_OK)
            return true;
        SayPg(why, std::string("lost the PostgreSQL store: ") + PQerrorMessage(m_conn));
        return false;
    }

    PGconn* m_conn;
};

} // namespace

std::unique_ptr<StoreBackend> OpenPostgresBackend(const std::string& connection, std::string* why) {
    // libpq's own message about a malformed string may quote a piece of it, the password among them.
    char* parseError = nullptr;
    PQconninfoOption* options = PQconninfoParse(connection.c_str(), &parseError);
    PQfreemem(parseError);
    if (!options) {
        SayPg(why, "not a PostgreSQL connection string (postgresql://[user@][host][:port]/database?...)");
        return nullptr;
    }
    PQconninfoFree(options);
    PGconn* conn = PQconnectdb(connection.c_str());
    if (!conn) {
        SayPg(why, "cannot connect to the PostgreSQL store: out of memory");
        return nullptr;
    }
    if (PQstatus(conn) != CONNECTION_OK) {
        SayPg(why, std::string("cannot connect to the PostgreSQL store: ") + PQerrorMessage(conn));
        PQfinish(conn);
        return nullptr;
    }
    auto backend = std::make_unique<PostgresBackend>(conn);
    // As SQLite's busy time-out: a locked row is waited for, not forever.
    if (!backend->Script("SET lock_timeout = '5s'; SET client_encoding = 'UTF8';", why))
        return nullptr;
    return backend;
}

} // namespace orbsrv
