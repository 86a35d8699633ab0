#include "servers/accounts/account_store.h"

#include <argon2.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orbsrv {

namespace {

constexpr int kSchemaVersion = 3;
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;

// Each step takes the file from the version before it to its own.
const char* const kSteps[] = {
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

} // namespace

// One prepared statement, finalised on the way out.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return m_stmt != nullptr; }
    Statement& Bind(int i, const std::string& text) {
        sqlite3_bind_text(m_stmt, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, int value) {
        sqlite3_bind_int(m_stmt, i, value);
        return *this;
    }
    Statement& Bind(int i, uint32_t value) {
        sqlite3_bind_int64(m_stmt, i, value);
        return *this;
    }

    int Step() { return sqlite3_step(m_stmt); }
    std::string Text(int column) const {
        const unsigned char* t = sqlite3_column_text(m_stmt, column);
        return t ? reinterpret_cast<const char*>(t) : std::string();
    }
    int Int(int column) const { return sqlite3_column_int(m_stmt, column); }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

namespace {

void Say(std::string* why, const std::string& text) {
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

} // namespace

AccountStore::~AccountStore() {
    if (m_db)
        sqlite3_close(m_db);
}

bool AccountStore::Open(const std::string& path, std::string* why) {
    std::lock_guard<std::mutex> hold(m_mutex);
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    GuardFile(path);
    if (sqlite3_open_v2(path.c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        Say(why, std::string("cannot open ") + path + ": " + (m_db ? sqlite3_errmsg(m_db) : "out of memory"));
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    // The chat server, the web service and the admin tool share the file.
    sqlite3_busy_timeout(m_db, 5000);
    return Exec_("PRAGMA journal_mode = WAL;", why) && Migrate_(why);
}

bool AccountStore::Migrate_(std::string* why) {
    int version = -1;
    {
        Statement query(m_db, "PRAGMA user_version;");
        if (query.Ok() && query.Step() == SQLITE_ROW)
            version = query.Int(0);
    }
    if (version < 0 || version > kSchemaVersion) {
        Say(why, "the file is not an account store of schema version " + std::to_string(kSchemaVersion));
        return false;
    }
    for (; version < kSchemaVersion; ++version) {
        if (!Exec_("BEGIN IMMEDIATE;", why))
            return false;
        // Another program may have upgraded the file meanwhile.
        Statement again(m_db, "PRAGMA user_version;");
        const int now = again.Ok() && again.Step() == SQLITE_ROW ? again.Int(0) : -1;
        if (now == version && !Exec_(kSteps[version], why)) {
            Exec_("ROLLBACK;", nullptr);
            return false;
        }
        if (!Exec_("COMMIT;", why))
            return false;
    }
    return true;
}

uint32_t CardHashOf(const std::string& password, const CardHash& constants) {
    const uint64_t modulus = constants.modulus ? constants.modulus : 1;
    uint64_t value = constants.start;
    for (char c : password) {
        const uint64_t lower = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        value = (lower * value) % modulus + constants.addend;
    }
    return static_cast<uint32_t>(value);
}

bool AccountStore::Exec_(const char* sql, std::string* why) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    Say(why, error ? error : "SQL error");
    sqlite3_free(error);
    return false;
}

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

std::string AccountStore::Hash_(const std::string& password, std::string* why) const {
    if (!IsValidPassword(password)) {
        Say(why, "not a valid password (1-26 characters, codes 33-126)");
        return {};
    }
    unsigned char salt[kSaltBytes];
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
    Statement insert(m_db, "INSERT INTO accounts (login, password_hash, card_hash) VALUES (?1, ?2, ?3);");
    if (!insert.Ok() ||
        insert.Bind(1, login).Bind(2, hash).Bind(3, CardHashOf(password, m_cardHash)).Step() != SQLITE_DONE) {
        Say(why, "cannot add " + login + ": " + sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

bool AccountStore::SetPassword(const std::string& login, const std::string& password, std::string* why) {
    const std::string hash = Hash_(password, why);
    if (hash.empty())
        return false;
    std::lock_guard<std::mutex> hold(m_mutex);
    Statement update(m_db, "UPDATE accounts SET password_hash = ?2, card_hash = ?3 WHERE login = ?1;");
    update.Bind(2, hash).Bind(3, CardHashOf(password, m_cardHash));
    return UpdateOne_(update, login, why);
}

bool AccountStore::SetDisabled(const std::string& login, bool disabled, std::string* why) {
    std::lock_guard<std::mutex> hold(m_mutex);
    Statement update(m_db, "UPDATE accounts SET disabled = ?2 WHERE login = ?1;");
    update.Bind(2, disabled ? 1 : 0);
    return UpdateOne_(update, login, why);
}

bool AccountStore::UpdateOne_(Statement& update, const std::string& login, std::string* why) {
    if (!update.Ok() || update.Bind(1, login).Step() != SQLITE_DONE) {
        Say(why, std::string("cannot update: ") + sqlite3_errmsg(m_db));
        return false;
    }
    if (sqlite3_changes(m_db) == 0) {
        Say(why, "no account " + login);
        return false;
    }
    return true;
}

std::vector<AccountInfo> AccountStore::List() {
    std::lock_guard<std::mutex> hold(m_mutex);
    std::vector<AccountInfo> out;
    Statement select(m_db, "SELECT login, disabled, created FROM accounts ORDER BY login COLLATE NOCASE;");
    while (select.Ok() && select.Step() == SQLITE_ROW)
        out.push_back({select.Text(0), select.Int(1) != 0, select.Text(2)});
    return out;
}

CheckResult AccountStore::Stored_(const char* column, const std::string& login, std::string& secret) {
    std::lock_guard<std::mutex> hold(m_mutex);
    if (!m_db)
        return CheckResult::StoreError;
    Statement select(
        m_db, (std::string("SELECT ") + column + ", disabled FROM accounts WHERE login = ?1;").c_str());
    if (!select.Ok())
        return CheckResult::StoreError;
    const int rc = select.Bind(1, login).Step();
    if (rc == SQLITE_DONE)
        return CheckResult::NoSuchLogin;
    if (rc != SQLITE_ROW)
        return CheckResult::StoreError;
    secret = select.Text(0);
    return select.Int(1) != 0 ? CheckResult::Disabled : CheckResult::Ok;
}

CheckResult AccountStore::Check(const std::string& login, const std::string& password) {
    std::string hash;
    const CheckResult found = Stored_("password_hash", login, hash);
    if (found != CheckResult::Ok)
        return found;
    if (!IsValidPassword(password))
        return CheckResult::BadPassword;
    const int rc = argon2id_verify(hash.c_str(), password.data(), password.size());
    return rc == ARGON2_OK ? CheckResult::Ok : CheckResult::BadPassword;
}

CheckResult AccountStore::CheckCardHash(const std::string& login, const std::string& value) {
    std::string stored; // empty when the password was set before the store kept card hashes
    const CheckResult found = Stored_("card_hash", login, stored);
    if (found != CheckResult::Ok)
        return found;
    const auto isNumber = [](const std::string& text) {
        return !text.empty() && text.size() <= 10 &&
               text.find_first_not_of("0123456789") == std::string::npos;
    };
    return isNumber(value) && isNumber(stored) && std::stoull(value) == std::stoull(stored)
               ? CheckResult::Ok
               : CheckResult::BadPassword;
}

bool AccountStore::SetCardCount(const std::string& login, int cardId, int count, std::string* why) {
    return SetCardCounts(login, {{cardId, count}}, why);
}

bool AccountStore::SetCardCounts(const std::string& login, const std::vector<std::pair<int, int>>& counts,
                                 std::string* why) {
    for (const auto& [cardId, count] : counts) {
        if (count < 0) {
            Say(why, "a count is never negative");
            return false;
        }
    }
    std::lock_guard<std::mutex> hold(m_mutex);
    {
        Statement known(m_db, "SELECT 1 FROM accounts WHERE login = ?1;");
        if (!known.Ok() || known.Bind(1, login).Step() != SQLITE_ROW) {
            Say(why, "no account " + login);
            return false;
        }
    }
    // One commit for the lot: a commit waits for the disk, and the sample collections hold a few hundred
    // cards.
    if (!Exec_("BEGIN IMMEDIATE;", why))
        return false;
    for (const auto& [cardId, count] : counts) {
        Statement change(m_db, count == 0
                                   ? "DELETE FROM collections WHERE login = ?1 AND card_id = ?2;"
                                   : "INSERT INTO collections (login, card_id, count) VALUES (?1, ?2, ?3) "
                                     "ON CONFLICT (login, card_id) DO UPDATE SET count = excluded.count;");
        change.Bind(1, login).Bind(2, cardId);
        if (count > 0)
            change.Bind(3, count);
        if (!change.Ok() || change.Step() != SQLITE_DONE) {
            Say(why, std::string("cannot update: ") + sqlite3_errmsg(m_db));
            Exec_("ROLLBACK;", nullptr);
            return false;
        }
    }
    if (!Exec_("COMMIT;", why)) {
        Exec_("ROLLBACK;", nullptr);
        return false;
    }
    return true;
}

std::vector<std::pair<int, int>> AccountStore::Collection(const std::string& login) {
    std::lock_guard<std::mutex> hold(m_mutex);
    std::vector<std::pair<int, int>> out;
    Statement select(m_db, "SELECT card_id, count FROM collections WHERE login = ?1 ORDER BY card_id;");
    select.Bind(1, login);
    while (select.Ok() && select.Step() == SQLITE_ROW)
        out.emplace_back(select.Int(0), select.Int(1));
    return out;
}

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

bool AccountStore::IsValidStats(const std::string& stats) {
    // rating , c / c / c / c , a , p , b , pos / count , flags: each field digits, the rating with one '.'.
    static const char kSeparators[] = ",///,,,,/,";
    size_t field = 0, digits = 0;
    bool point = false;
    for (char c : stats) {
        if (c >= '0' && c <= '9') {
            if (++digits > 9)
                return false;
        } else if (c == '.' && field == 0 && !point && digits > 0) {
            point = true;
            digits = 0;
        } else if (field < sizeof kSeparators - 1 && c == kSeparators[field] && digits > 0) {
            ++field;
            digits = 0;
        } else {
            return false;
        }
    }
    return field == sizeof kSeparators - 1 && digits > 0;
}

bool AccountStore::IsValidBrag(const std::string& brag) {
    if (brag.size() > 60)
        return false;
    for (char c : brag)
        if (c < 32 || c > 126)
            return false;
    return true;
}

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
    {
        Statement known(m_db, "SELECT 1 FROM accounts WHERE login = ?1;");
        if (!known.Ok() || known.Bind(1, login).Step() != SQLITE_ROW) {
            Say(why, "no account " + login);
            return false;
        }
    }
    Statement change(m_db,
                     "INSERT INTO persons (login, badge, stats, brag) VALUES (?1, ?2, ?3, ?4) "
                     "ON CONFLICT (login) DO UPDATE SET badge = excluded.badge, stats = excluded.stats, "
                     "brag = excluded.brag;");
    if (!change.Ok() ||
        change.Bind(1, login).Bind(2, person.badge).Bind(3, person.stats).Bind(4, person.brag).Step() !=
            SQLITE_DONE) {
        Say(why, std::string("cannot update: ") + sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

PersonInfo AccountStore::Person(const std::string& login) {
    std::lock_guard<std::mutex> hold(m_mutex);
    PersonInfo out;
    if (!m_db)
        return out;
    Statement select(m_db, "SELECT badge, stats, brag FROM persons WHERE login = ?1;");
    if (select.Ok() && select.Bind(1, login).Step() == SQLITE_ROW) {
        PersonInfo stored;
        stored.badge = static_cast<uint32_t>(select.Int(0));
        stored.stats = select.Text(1);
        stored.brag = select.Text(2);
        // A row written by hand that the client could not read is left out.
        if (IsValidStats(stored.stats) && IsValidBrag(stored.brag))
            out = stored;
    }
    return out;
}

std::string AccountStore::StoredHash(const std::string& login) {
    std::lock_guard<std::mutex> hold(m_mutex);
    Statement select(m_db, "SELECT password_hash FROM accounts WHERE login = ?1;");
    if (select.Ok() && select.Bind(1, login).Step() == SQLITE_ROW)
        return select.Text(0);
    return {};
}

} // namespace orbsrv
