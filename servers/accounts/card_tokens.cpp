#include <argon2.h>
#include <sys/random.h>

#include "servers/accounts/account_store.h"
#include "servers/accounts/store_backend.h"

namespace orbsrv {

namespace {

constexpr size_t kTokenBytes = 32;
// Live tokens an account keeps; issuing another drops the oldest.
constexpr int kTokensPerAccount = 8;

// The table lives beside the versioned schema: a store without it gets it on first use.
const char* const kSqliteTokenTable = R"sql(
CREATE TABLE IF NOT EXISTS card_tokens (
    token_hash TEXT    NOT NULL PRIMARY KEY,
    login      TEXT    NOT NULL COLLATE NOCASE,
    expires    INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS card_tokens_login ON card_tokens (login, expires);
)sql";
const char* const kPostgresTokenTable = R"sql(
CREATE TABLE IF NOT EXISTS card_tokens (
    token_hash TEXT    NOT NULL PRIMARY KEY,
    login      TEXT    COLLATE nocase NOT NULL,
    expires    BIGINT  NOT NULL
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
    // Under the schema's lock: two servers making the table at once would collide on PostgreSQL.
    if (!m_db->Begin(true, why))
        return false;
    if (!m_db->Script(m_db->Dialect() == SqlDialect::Postgres ? kPostgresTokenTable : kSqliteTokenTable,
                      why)) {
        m_db->Rollback();
        return false;
    }
    m_cardTokensReady = m_db->Commit(why);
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
    if (!IsValidLogin(login)) {
        SayWhy(why, "not a valid login");
        return {};
    }
    std::lock_guard<std::mutex> hold(m_mutex);
    if (hash.empty() || !CardTokensReady_(why))
        return {};
    SqlResult account;
    if (!Run_("SELECT login FROM accounts WHERE login = ?1 AND disabled = 0;", {login}, &account, why))
        return {};
    if (account.rows.empty()) {
        SayWhy(why, "no enabled account " + login);
        return {};
    }
    const std::string stored = account.rows[0][0];
    std::string reason;
    // The three at once: an account never holds more than its few tokens, whoever else issues one.
    if (!m_db->Begin(false, why))
        return {};
    if (!Run_("DELETE FROM card_tokens WHERE expires <= ?1;", {now}, nullptr, &reason) ||
        !Run_("DELETE FROM card_tokens WHERE login = ?1 AND token_hash NOT IN (SELECT token_hash "
              "FROM card_tokens WHERE login = ?1 ORDER BY expires DESC LIMIT ?2);",
              {stored, int64_t{kTokensPerAccount - 1}}, nullptr, &reason) ||
        !Run_("INSERT INTO card_tokens (token_hash, login, expires) VALUES (?1, ?2, ?3);",
              {hash, stored, now + lifetimeSeconds}, nullptr, &reason)) {
        m_db->Rollback();
        SayWhy(why, "cannot keep the token: " + reason);
        return {};
    }
    if (!m_db->Commit(why))
        return {};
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
    SqlResult live;
    if (!Run_("SELECT 1 FROM card_tokens WHERE token_hash = ?1 AND login = ?2 AND expires > ?3;",
              {hash, stored, now}, &live, nullptr))
        return CheckResult::StoreError;
    return live.rows.empty() ? CheckResult::BadPassword : CheckResult::Ok;
}

} // namespace orbsrv
