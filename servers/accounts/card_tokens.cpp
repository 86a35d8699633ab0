#include <argon2.h>
#include <sqlite3.h>
#include <sys/random.h>

#include "servers/accounts/account_store.h"

namespace orbsrv {

namespace {

constexpr size_t kTokenBytes = 32;
// Live tokens an account keeps; issuing another drops the oldest.
constexpr int kTokensPerAccount = 8;

// The table lives beside the versioned schema: a file without it gets it on first use.
const char* const kTokenTable = R"sql(
CREATE TABLE IF NOT EXISTS card_tokens (
    token_hash TEXT    NOT NULL PRIMARY KEY,
    login      TEXT    NOT NULL COLLATE NOCASE,
    expires    INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS card_tokens_login ON card_tokens (login, expires);
)sql";

std::string Hex(const unsigned char* bytes, size_t n) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

bool IsTokenText(const std::string& token) {
    return token.size() == 2 * kTokenBytes &&
           token.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A token has 256 random bits: one cheap pass of argon2id with a fixed salt is hash enough, and keeps a
// copy of the file from handing out working tokens.
std::string TokenHash(const std::string& token) {
    static constexpr char kSalt[] = "orbhold card-site token";
    unsigned char hash[32];
    if (argon2id_hash_raw(1, 8, 1, token.data(), token.size(), kSalt, sizeof kSalt - 1, hash, sizeof hash) !=
        ARGON2_OK)
        return {};
    return Hex(hash, sizeof hash);
}

class Query {
public:
    Query(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Query() { sqlite3_finalize(m_stmt); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    bool Ok() const { return m_stmt != nullptr; }
    Query& Bind(int i, const std::string& text) {
        sqlite3_bind_text(m_stmt, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Query& Bind(int i, int64_t value) {
        sqlite3_bind_int64(m_stmt, i, value);
        return *this;
    }
    int Step() { return m_stmt != nullptr ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    std::string Text(int column) const {
        const unsigned char* t = sqlite3_column_text(m_stmt, column);
        return t ? reinterpret_cast<const char*>(t) : std::string();
    }
    int64_t Int(int column) const { return sqlite3_column_int64(m_stmt, column); }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

void SayWhy(std::string* why, const std::string& text) {
    if (why)
        *why = text;
}

} // namespace

bool AccountStore::CardTokensReady_(std::string* why) {
    if (m_cardTokensReady)
        return true;
    if (!m_db) {
        SayWhy(why, "the store is not open");
        return false;
    }
    m_cardTokensReady = Exec_(kTokenTable, why);
    return m_cardTokensReady;
}

std::string AccountStore::IssueCardToken(const std::string& login, int64_t lifetimeSeconds, int64_t now,
                                         std::string* why) {
    if (lifetimeSeconds <= 0) {
        SayWhy(why, "a token lives for at least a second");
        return {};
    }
    unsigned char bytes[kTokenBytes];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        SayWhy(why, "no random bytes for the token");
        return {};
    }
    const std::string token = Hex(bytes, sizeof bytes);
    const std::string hash = TokenHash(token);
    std::lock_guard<std::mutex> hold(m_mutex);
    if (hash.empty() || !CardTokensReady_(why))
        return {};
    std::string stored;
    {
        Query account(m_db, "SELECT login FROM accounts WHERE login = ?1 AND disabled = 0;");
        if (account.Bind(1, login).Step() != SQLITE_ROW) {
            SayWhy(why, "no enabled account " + login);
            return {};
        }
        stored = account.Text(0);
    }
    Query expired(m_db, "DELETE FROM card_tokens WHERE expires <= ?1;");
    Query oldest(m_db, "DELETE FROM card_tokens WHERE login = ?1 AND token_hash NOT IN (SELECT token_hash "
                       "FROM card_tokens WHERE login = ?1 ORDER BY expires DESC LIMIT ?2);");
    Query insert(m_db, "INSERT INTO card_tokens (token_hash, login, expires) VALUES (?1, ?2, ?3);");
    if (expired.Bind(1, now).Step() != SQLITE_DONE ||
        oldest.Bind(1, stored).Bind(2, static_cast<int64_t>(kTokensPerAccount - 1)).Step() != SQLITE_DONE ||
        insert.Bind(1, hash).Bind(2, stored).Bind(3, now + lifetimeSeconds).Step() != SQLITE_DONE) {
        SayWhy(why, std::string("cannot keep the token: ") + sqlite3_errmsg(m_db));
        return {};
    }
    return token;
}

CheckResult AccountStore::CheckCardToken(const std::string& login, const std::string& token, int64_t now) {
    std::string stored;
    const CheckResult found = Stored_("login", login, stored);
    if (found != CheckResult::Ok)
        return found;
    if (!IsTokenText(token))
        return CheckResult::BadPassword;
    const std::string hash = TokenHash(token);
    std::lock_guard<std::mutex> hold(m_mutex);
    if (hash.empty() || !CardTokensReady_(nullptr))
        return CheckResult::StoreError;
    Query live(m_db, "SELECT 1 FROM card_tokens WHERE token_hash = ?1 AND login = ?2 AND expires > ?3;");
    const int rc = live.Bind(1, hash).Bind(2, stored).Bind(3, now).Step();
    if (rc == SQLITE_ROW)
        return CheckResult::Ok;
    return rc == SQLITE_DONE ? CheckResult::BadPassword : CheckResult::StoreError;
}

} // namespace orbsrv
