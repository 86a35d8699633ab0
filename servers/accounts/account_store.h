// The account store shared by the chat server and the web service: one SQLite file, one row per account,
// passwords kept only as salted argon2id hashes. The schema is in servers/accounts/README.md.
// Thread-safe: one connection, one lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace orbsrv {

class Statement;

// The cost of a new password hash (the stored hash records its own cost, so changing it affects only
// passwords set afterwards).
struct HashCost {
    uint32_t timeCost = 3;
    uint32_t memoryKiB = 65536;
    uint32_t lanes = 1;
};

enum class CheckResult { Ok, NoSuchLogin, BadPassword, Disabled, StoreError };

struct AccountInfo {
    std::string login;
    bool disabled = false;
    std::string created; // UTC, "YYYY-MM-DDTHH:MM:SSZ"
};

class AccountStore {
public:
    AccountStore() = default;
    ~AccountStore();
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    // Opens the file, creating it and its schema when new. False, with the reason, when it cannot be used.
    bool Open(const std::string& path, std::string* why = nullptr);
    void SetHashCost(const HashCost& cost) { m_cost = cost; }

    // A login: 1-30 characters, letters, digits, '_' and '-', beginning with a letter (it is a chat nick
    // and a file name part on the client).
    static bool IsValidLogin(const std::string& login);
    // A password the client can send: 1-26 characters with codes 33-126 (no blank).
    static bool IsValidPassword(const std::string& password);

    bool Add(const std::string& login, const std::string& password, std::string* why = nullptr);
    bool SetPassword(const std::string& login, const std::string& password, std::string* why = nullptr);
    bool SetDisabled(const std::string& login, bool disabled, std::string* why = nullptr);
    std::vector<AccountInfo> List();
    // Logins compare without regard to case, as chat nicks do.
    CheckResult Check(const std::string& login, const std::string& password);

    // The stored hash of an account (empty when none): for tests and diagnostics.
    std::string StoredHash(const std::string& login);

private:
    bool Exec_(const char* sql, std::string* why);
    // Runs an UPDATE of one account (?1 the login); false when it failed or no account has that login.
    bool UpdateOne_(Statement& update, const std::string& login, std::string* why);
    std::string Hash_(const std::string& password, std::string* why) const;

    sqlite3* m_db = nullptr;
    HashCost m_cost;
    std::mutex m_mutex;
};

} // namespace orbsrv
