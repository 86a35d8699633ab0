/*
 * Keeps login accounts, their card collections and a record of badge, statistics and brag in
 * SQLite or PostgreSQL. Open picks the backend from the target text and brings its schema up to
 * date; without an open store, Run_ refuses queries with a reason. Public calls check their input,
 * take m_mutex and hand SQL with numbered parameters to Run_, while helpers such as Known_ and
 * UpdateOne_ expect the mutex to be held already. A password is stored in two forms written
 * together: an Argon2id text for Check and a small number for CheckCardHash.
 */
#include "servers/accounts/account_store.h"

#include <argon2.h>
#include <sys/random.h>

#include <cstdlib>
#include <cstring>

#include "servers/accounts/store_backend.h"

namespace orbsrv {

namespace {

// Must equal the number of steps in both arrays below, since the current version is the index of
// the next step: step 0 leads from version 0 to 1, step 2 from 2 to 3. A step's last statement
// records its new version, so tables and version commit together. A schema change appends a step
// to both arrays and raises this number.
constexpr int kSchemaVersion = 3;
// Sizes for newly made hashes. The encoded text carries its own salt and hash, so hashes stored
// earlier still verify after a change here.
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;

// Each step takes the file from the version before it to its own.
const char* const kSqliteSteps[] = {
    R"sql(
CREATE TABLE accounts (
    login         TEXT    NOT NULL PRIMARY KEY COLLATE NOCASE,
    password_hash TEXT    NOT NULL,
    disabled      INTEGER NOT NULL DEFAULT 0,
    created       TEXT    NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);
PRAGMA user_version = 1;
)sql",
    R"sql(
ALTER TABLE accounts ADD COLUMN card_hash INTEGER;
CREATE TABLE collections (
    login   TEXT    NOT NULL COLLATE NOCASE REFERENCES accounts (login) ON DELETE CASCADE,
    card_id INTEGER NOT NULL,
    count   INTEGER NOT NULL CHECK (count > 0),
    PRIMARY KEY (login, card_id)
);
PRAGMA user_version = 2;
)sql",
    R"sql(
CREATE TABLE persons (
    login TEXT    NOT NULL PRIMARY KEY COLLATE NOCASE REFERENCES accounts (login) ON DELETE CASCADE,
    badge INTEGER NOT NULL DEFAULT 0,
    stats TEXT    NOT NULL,
    brag  TEXT    NOT NULL DEFAULT ''
);
PRAGMA user_version = 3;
)sql",
};

// The same steps in PostgreSQL: logins compare as chat nicks do through a collation that ignores case,
// numbers are 64 bits as SQLite's, and the version is kept in a table of its own.
const char* const kPostgresSteps[] = {
    R"sql(
CREATE COLLATION IF NOT EXISTS nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false);
CREATE TABLE accounts (
    login         TEXT    COLLATE nocase NOT NULL PRIMARY KEY,
    password_hash TEXT    NOT NULL,
    disabled      BIGINT  NOT NULL DEFAULT 0,
    created       TEXT    NOT NULL DEFAULT (to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS"Z"'))
);
CREATE TABLE store_schema (version INTEGER NOT NULL);
INSERT INTO store_schema (version) VALUES (1);
)sql",
    R"sql(
ALTER TABLE accounts ADD COLUMN card_hash BIGINT;
CREATE TABLE collections (
    login   TEXT    COLLATE nocase NOT NULL REFERENCES accounts (login) ON DELETE CASCADE,
    card_id BIGINT  NOT NULL,
    count   BIGINT  NOT NULL CHECK (count > 0),
    PRIMARY KEY (login, card_id)
);
UPDATE store_schema SET version = 2;
)sql",
    R"sql(
CREATE TABLE persons (
    login TEXT    COLLATE nocase NOT NULL PRIMARY KEY REFERENCES accounts (login) ON DELETE CASCADE,
    badge BIGINT  NOT NULL DEFAULT 0,
    stats TEXT    NOT NULL,
    brag  TEXT    NOT NULL DEFAULT ''
);
UPDATE store_schema SET version = 3;
)sql",
};

// The reason is optional: List and Collection, for example, pass null.
void Say(std::string* why, const std::string& text) {
    if (why)
        *why = text;
}

// Result columns arrive as text; one without a leading number, such as an empty one, gives 0.
int Number(const std::string& text) {
    return static_cast<int>(std::strtoll(text.c_str(), nullptr, 10));
}

} // namespace

bool IsPostgresTarget(const std::string& where) {
    return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}

std::unique_ptr<StoreBackend> OpenStoreBackend(const std::string& where, std::string* why) {
    return IsPostgresTarget(where) ? OpenPostgresBackend(where, why) : OpenSqliteBackend(where, why);
}

AccountStore::AccountStore() = default;
AccountStore::~AccountStore() = default;

bool AccountStore::Open(const std::string& where, std::string* why) {
    std::lock_guard<std::mutex> hold(m_mutex);
    // The old backend goes before the new one opens, and both flags are reset with it so that they
    // do not carry over to another store. If opening or migrating fails, m_db stays null.
    m_db.reset();
    m_cardTokensReady = false;
    m_refereeGamesReady = false;
    m_db = OpenStoreBackend(where, why);
    if (m_db && Migrate_(why))
        return true;
    m_db.reset();
    return false;
}

// Brings the store up to kSchemaVersion with one transaction for each step. A store at version 1
// runs steps 1 and 2; one already at 3 runs none. The caller holds m_mutex.
bool AccountStore::Migrate_(std::string* why) {
    const bool postgres = m_db->Dialect() == SqlDialect::Postgres;
    int version = m_db->SchemaVersion(why);
    // A version above kSchemaVersion is refused too, as there are no steps leading back.
    if (version < 0 || version > kSchemaVersion) {
        Say(why, "the store is not an account store of schema version " + std::to_string(kSchemaVersion));
        return false;
    }
    for (; version < kSchemaVersion; ++version) {
        if (!m_db->Begin(true, why))
            return false;
        // Another program may have upgraded the store meanwhile.
        const int now = m_db->SchemaVersion(why);
        // The version is read again inside the transaction. If it has moved past this step, the
        // script is skipped, because creating the same tables twice would fail, and the loop goes
        // on with the next number.
        if (now < 0 ||
            (now == version && !m_db->Script((postgres ? kPostgresSteps : kSqliteSteps)[version], why))) {
            m_db->Rollback();
            return false;
        }
        if (!m_db->Commit(why))
            return false;
    }
    return true;
}

// The caller holds m_mutex. The test for an open store sits here so that queries need not repeat
// it. Values travel as parameters, the first being ?1, and are not pasted into the SQL.
bool AccountStore::Run_(const char* sql, const std::vector<SqlParam>& params, SqlResult* out,
                        std::string* why) {
    if (!m_db) {
        Say(why, "the store is not open");
        return false;
    }
    return m_db->Run(sql, params, out, why);
}

// Each character is multiplied into the running value, reduced, and the addend added after the
// reduction, so a result can reach or exceed the modulus. With start 1, modulus 100 and addend 7,
// "Ab" gives 97 * 1 % 100 + 7 = 104, then 98 * 104 % 100 + 7 = 99.
uint32_t CardHashOf(const std::string& password, const CardHash& constants) {
    // A modulus of 0 would divide by zero; with 1 in its place a non-empty password hashes to the
    // addend.
    const uint64_t modulus = constants.modulus ? constants.modulus : 1;
    uint64_t value = constants.start;
    for (char c : password) {
        // Folds A-Z, so passwords that differ only in letter case share a value. The unsigned cast
        // keeps a byte above 127 from turning into a huge 64-bit number.
        const uint64_t lower = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        value = (lower * value) % modulus + constants.addend;
    }
    return static_cast<uint32_t>(value);
}

// One to 30 characters, a letter first, then letters, digits, '_' or '-': "a-1" passes, "1a" does
// not. The ranges are spelled out so that the locale has no say.
bool AccountStore::IsValidLogin(const std::string& login) {
    if (login.empty() || login.size() > 30)
        return false;
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!letter(login[0]))
        return false;
    for (char c : login)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_' && c != '-')
            return false;
    return true;
}

bool AccountStore::IsValidPassword(const std::string& password) {
    if (password.empty() || password.size() > 26)
        return false;
    // The client's confounder ends a text at its first blank, so a blank could never be sent.
    for (char c : password)
        if (c <= 32 || c > 126)
            return false;
    return true;
}

// Returns the encoded Argon2id text, or an empty string with the reason in why. It does not touch
// the database, so callers run this slow step before taking m_mutex.
std::string AccountStore::Hash_(const std::string& password, std::string* why) const {
    if (!IsValidPassword(password)) {
        Say(why, "not a valid password (1-26 characters, codes 33-126)");
        return {};
    }
    unsigned char salt[kSaltBytes];
    // A short read counts as a failure as well, since the rest of the salt would be uninitialised.
    if (getrandom(salt, sizeof salt, 0) != static_cast<ssize_t>(sizeof salt)) {
        Say(why, "no random bytes for the salt");
        return {};
    }
    const size_t length =
        argon2_encodedlen(m_cost.timeCost, m_cost.memoryKiB, m_cost.lanes, kSaltBytes, kHashBytes, Argon2_id);
    std::string encoded(length, '\0');
    const int rc =
        argon2id_hash_encoded(m_cost.timeCost, m_cost.memoryKiB, m_cost.lanes, password.data(),
                              password.size(), salt, sizeof salt, kHashBytes, encoded.data(), length);
    if (rc != ARGON2_OK) {
        Say(why, std::string("argon2: ") + argon2_error_message(rc));
        return {};
    }
    // The length from argon2_encodedlen includes the terminating NUL; cutting at strlen keeps it
    // out of the stored text.
    encoded.resize(std::strlen(encoded.c_str()));
    return encoded;
}

bool AccountStore::Add(const std::string& login, const std::string& password, std::string* why) {
    if (!IsValidLogin(login)) {
        Say(why, "not a valid login");
        return false;
    }
    const std::string hash = Hash_(password, why);
    if (hash.empty())
        return false;
    std::lock_guard<std::mutex> hold(m_mutex);
    std::string reason;
    // The login is the primary key and compares without letter case, so adding "Bob" when "bob"
    // exists fails here and the database's reason is passed on. Both password forms go in with one
    // statement.
    if (!Run_("INSERT INTO accounts (login, password_hash, card_hash) VALUES (?1, ?2, ?3);",
              {login, hash, int64_t{CardHashOf(password, m_cardHash)}}, nullptr, &reason)) {
        Say(why, "cannot add " + login + ": " + reason);
        return false;
    }
    return true;
}

bool AccountStore::SetPassword(const std::string& login, const std::string& password, std::string* why) {
    const std::string hash = Hash_(password, why);
    if (hash.empty())
        return false;
    std::lock_guard<std::mutex> hold(m_mutex);
    // Both forms change in one statement, so Check and CheckCardHash cannot end up accepting
    // different passwords.
    return ChangeEndingSessions_("UPDATE accounts SET password_hash = ?2, card_hash = ?3 WHERE login = ?1;",
                                 {hash, int64_t{CardHashOf(password, m_cardHash)}}, login, "password", why);
}

// Disabling goes through ChangeEndingSessions_, as a new password does; enabling is a plain update
// of one row.
bool AccountStore::SetDisabled(const std::string& login, bool disabled, std::string* why) {
    std::lock_guard<std::mutex> hold(m_mutex);
    if (disabled)
        return ChangeEndingSessions_("UPDATE accounts SET disabled = 1 WHERE login = ?1;", {}, login,
                                     "disabled", why);
    return UpdateOne_("UPDATE accounts SET disabled = 0 WHERE login = ?1;", {}, login, why);
}

bool AccountStore::UpdateOne_(const char* sql, std::vector<SqlParam> params, const std::string& login,
                              std::string* why) {
    // The login becomes ?1, so the values a caller passes start at ?2 in its SQL.
    params.insert(params.begin(), login);
    SqlResult result;
    std::string reason;
    if (!Run_(sql, params, &result, &reason)) {
        Say(why, "cannot update: " + reason);
        return false;
    }
    // An UPDATE that matches no row still succeeds as a statement, so the changed count is what
    // reveals an unknown login.
    if (result.changed == 0) {
        Say(why, "no account " + login);
        return false;
    }
    return true;
}

// Lets writers name an unknown login in their reason before they change anything. The caller holds
// m_mutex.
bool AccountStore::Known_(const std::string& login, std::string* why) {
    SqlResult found;
    if (Run_("SELECT 1 FROM accounts WHERE login = ?1;", {login}, &found, why) && !found.rows.empty())
        return true;
    Say(why, "no account " + login);
    return false;
}

std::vector<AccountInfo> AccountStore::List() {
    std::lock_guard<std::mutex> hold(m_mutex);
    std::vector<AccountInfo> out;
    // By the login's letters in lower case, byte by byte, on both databases.
    SqlResult rows;
    // m_db is tested because the store may be closed; Run_ then fails and the list comes back
    // empty.
    const bool postgres = m_db && m_db->Dialect() == SqlDialect::Postgres;
    Run_(postgres ? "SELECT login, disabled, created FROM accounts ORDER BY lower(login) COLLATE \"C\";"
                  : "SELECT login, disabled, created FROM accounts ORDER BY login COLLATE NOCASE;",
         {}, &rows, nullptr);
    for (const auto& row : rows.rows)
        out.push_back({row[0], Number(row[1]) != 0, row[2]});
    return out;
}

// Fetches one column of the account together with its disabled flag, for both kinds of check. It
// takes m_mutex itself and releases it on return, so Check verifies the password without holding
// up other callers.
CheckResult AccountStore::Stored_(const char* column, const std::string& login, std::string& secret) {
    // Only a login's own characters reach a database: each reads some texts its own way (PostgreSQL ends
    // a text at a NUL byte), and both must refuse the same logins.
    if (!IsValidLogin(login))
        return CheckResult::NoSuchLogin;
    std::lock_guard<std::mutex> hold(m_mutex);
    SqlResult found;
    // column is one of the store's own names, never a caller's text.
    if (!Run_((std::string("SELECT ") + column + ", disabled FROM accounts WHERE login = ?1;").c_str(),
              {login}, &found, nullptr))
        return CheckResult::StoreError;
    if (found.rows.empty())
        return CheckResult::NoSuchLogin;
    // The secret is filled in for a disabled account as well; callers go by the result and use it
    // only on Ok.
    secret = found.rows[0][0];
    return Number(found.rows[0][1]) != 0 ? CheckResult::Disabled : CheckResult::Ok;
}

CheckResult AccountStore::Check(const std::string& login, const std::string& password) {
    std::string hash;
    const CheckResult found = Stored_("password_hash", login, hash);
    if (found != CheckResult::Ok)
        return found;
    // Such a password could not have been stored, so the costly verification is skipped.
    if (!IsValidPassword(password))
        return CheckResult::BadPassword;
    // The stored text carries its own cost settings and salt, so a later change of m_cost does not
    // affect it. An error from the library counts as a wrong password.
    const int rc = argon2id_verify(hash.c_str(), password.data(), password.size());
    return rc == ARGON2_OK ? CheckResult::Ok : CheckResult::BadPassword;
}

CheckResult AccountStore::CheckCardHash(const std::string& login, const std::string& value) {
    std::string stored; // empty when the password was set before the store kept card hashes
    const CheckResult found = Stored_("card_hash", login, stored);
    if (found != CheckResult::Ok)
        return found;
    // At most ten digits, so stoull cannot overflow and throw. Comparing as numbers lets "007"
    // match "7", and an empty stored value matches nothing.
    const auto isNumber = [](const std::string& text) {
        return !text.empty() && text.size() <= 10 &&
               text.find_first_not_of("0123456789") == std::string::npos;
    };
    return isNumber(value) && isNumber(stored) && std::stoull(value) == std::stoull(stored)
               ? CheckResult::Ok
               : CheckResult::BadPassword;
}

bool AccountStore::SetCardCount(const std::string& login, int cardId, int count, std::string* why) {
    // Takes no lock here: SetCardCounts locks m_mutex, and a std::mutex must not be locked twice
    // by one thread.
    return SetCardCounts(login, {{cardId, count}}, why);
}

// Sets the given counts and leaves the login's other cards alone. Either the whole list is stored
// or none of it; if a card appears twice, the later count wins.
bool AccountStore::SetCardCounts(const std::string& login, const std::vector<std::pair<int, int>>& counts,
                                 std::string* why) {
    // The list is checked in full before the transaction starts, so a bad count costs no rollback.
    for (const auto& [cardId, count] : counts) {
        if (count < 0) {
            Say(why, "a count is never negative");
            return false;
        }
    }
    std::lock_guard<std::mutex> hold(m_mutex);
    // Deleting cards of an unknown login would succeed without changing a row, so the login is
    // looked up first. This also returns early on a closed store, before m_db is used directly
    // below.
    if (!Known_(login, why))
        return false;
    // One commit for the lot: a commit waits for the disk, and the sample collections hold a few hundred
    // cards.
    if (!m_db->Begin(false, why))
        return false;
    for (const auto& [cardId, count] : counts) {
        std::string reason;
        // A count of 0 is kept as a missing row, since the table accepts only counts above 0.
        const bool done = count == 0
                              ? Run_("DELETE FROM collections WHERE login = ?1 AND card_id = ?2;",
                                     {login, int64_t{cardId}}, nullptr, &reason)
                              : Run_("INSERT INTO collections (login, card_id, count) VALUES (?1, ?2, ?3) "
                                     "ON CONFLICT (login, card_id) DO UPDATE SET count = excluded.count;",
                                     {login, int64_t{cardId}, int64_t{count}}, nullptr, &reason);
        if (!done) {
            Say(why, "cannot update: " + reason);
            m_db->Rollback();
            return false;
        }
    }
    return m_db->Commit(why);
}

// Pairs of card id and count, by ascending id; an unknown login gives an empty list, like one
// without cards.
std::vector<std::pair<int, int>> AccountStore::Collection(const std::string& login) {
    std::lock_guard<std::mutex> hold(m_mutex);
    std::vector<std::pair<int, int>> out;
    SqlResult rows;
    Run_("SELECT card_id, count FROM collections WHERE login = ?1 ORDER BY card_id;", {login}, &rows,
         nullptr);
    for (const auto& row : rows.rows)
        out.emplace_back(Number(row[0]), Number(row[1]));
    return out;
}

// Reads the number after the last comma: "...,8/9,3" gives 3. The comma plus at most nine digits
// is accepted, so the value stays within 999999999 and fits 32 bits; anything else gives 0.
int32_t PersonInfo::Flags() const {
    const size_t comma = stats.rfind(',');
    if (comma == std::string::npos || comma + 1 >= stats.size() || stats.size() - comma > 10)
        return 0;
    int32_t flags = 0;
    for (size_t i = comma + 1; i < stats.size(); ++i) {
        if (stats[i] < '0' || stats[i] > '9')
            return 0;
        flags = flags * 10 + (stats[i] - '0');
    }
    return flags;
}

// Walks the text once, with field counting the separators passed so far. Ten separators make
// eleven fields, as in "1500.5,1/2/3/4,5,6,7,8/9,3".
bool AccountStore::IsValidStats(const std::string& stats) {
    // rating , c / c / c / c , a , p , b , pos / count , flags: each field digits, the rating with one '.'.
    static const char kSeparators[] = ",///,,,,/,";
    size_t field = 0, digits = 0;
    bool point = false;
    for (char c : stats) {
        if (c >= '0' && c <= '9') {
            // At most nine digits in a row, so a field fits an int. The count restarts at the
            // point, which gives the rating nine on either side of it.
            if (++digits > 9)
                return false;
        } else if (c == '.' && field == 0 && !point && digits > 0) {
            point = true;
            // Restarting the count also demands a digit after the point: "1500.," is refused.
            digits = 0;
        } else if (field < sizeof kSeparators - 1 && c == kSeparators[field] && digits > 0) {
            ++field;
            digits = 0;
        } else {
            return false;
        }
    }
    // sizeof counts the literal's NUL, hence the - 1. The digits test refuses a text that stops
    // right after its last comma.
    return field == sizeof kSeparators - 1 && digits > 0;
}

// May be empty and may contain blanks, unlike a password.
bool AccountStore::IsValidBrag(const std::string& brag) {
    if (brag.size() > 60)
        return false;
    for (char c : brag)
        if (c < 32 || c > 126)
            return false;
    return true;
}

// Writes the whole record: an existing row has its badge, statistics and brag replaced together.
// Both texts pass the same checks that Person applies on reading, so what is stored here can be
// read back.
bool AccountStore::SetPerson(const std::string& login, const PersonInfo& person, std::string* why) {
    if (!IsValidStats(person.stats)) {
        Say(why, "not a statistics text: " + person.stats);
        return false;
    }
    if (!IsValidBrag(person.brag)) {
        Say(why, "not a brag (at most 60 characters, codes 32-126)");
        return false;
    }
    std::lock_guard<std::mutex> hold(m_mutex);
    if (!Known_(login, why))
        return false;
    std::string reason;
    if (!Run_("INSERT INTO persons (login, badge, stats, brag) VALUES (?1, ?2, ?3, ?4) "
              "ON CONFLICT (login) DO UPDATE SET badge = excluded.badge, stats = excluded.stats, "
              "brag = excluded.brag;",
              {login, int64_t{person.badge}, person.stats, person.brag}, nullptr, &reason)) {
        Say(why, "cannot update: " + reason);
        return false;
    }
    return true;
}

// Gives a default PersonInfo when there is no row, the query fails or the stored texts do not pass
// the checks.
PersonInfo AccountStore::Person(const std::string& login) {
    std::lock_guard<std::mutex> hold(m_mutex);
    PersonInfo out;
    SqlResult rows;
    if (Run_("SELECT badge, stats, brag FROM persons WHERE login = ?1;", {login}, &rows, nullptr) &&
        !rows.rows.empty()) {
        PersonInfo stored;
        // Read through a 64-bit conversion instead of Number, whose int could not hold a badge
        // with its top bit set, such as 4294967295.
        stored.badge = static_cast<uint32_t>(std::strtoull(rows.rows[0][0].c_str(), nullptr, 10));
        stored.stats = rows.rows[0][1];
        stored.brag = rows.rows[0][2];
        // A row written by hand that the client could not read is left out.
        if (IsValidStats(stored.stats) && IsValidBrag(stored.brag))
            out = stored;
    }
    return out;
}

// Empty for an unknown login or a failed query. Unlike Stored_, it does not look at the disabled
// flag.
std::string AccountStore::StoredHash(const std::string& login) {
    std::lock_guard<std::mutex> hold(m_mutex);
    SqlResult rows;
    if (Run_("SELECT password_hash FROM accounts WHERE login = ?1;", {login}, &rows, nullptr) &&
        !rows.rows.empty())
        return rows.rows[0][0];
    return {};
}

} // namespace orbsrv
