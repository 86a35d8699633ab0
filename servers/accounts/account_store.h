// The account store shared by the chat server and the web service: an SQLite file on one machine, a
// PostgreSQL database for a network of servers; one row per account, passwords kept only as salted
// argon2id hashes. The schema is in servers/accounts/README.md.
// Thread-safe: one connection, one lock. Files: account_store.cpp (accounts, collections, persons),
// card_tokens.cpp (the card site's tokens), referee_games.cpp (the chat server's games), store_backend.h and
// its two databases.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "servers/accounts/ranking.h"

namespace orbsrv {

class StoreBackend;
struct SqlResult;

// The cost of a new password hash (the stored hash records its own cost, so changing it affects only
// passwords set afterwards).
struct HashCost {
    uint32_t timeCost = 3;
    uint32_t memoryKiB = 65536;
    uint32_t lanes = 1;
};

// The constants of the card site's password hash: a small number the client sends in place of the password
// on card requests. They must match the client's settings ("Web" CardHashStart, CardHashModulus,
// CardHashAddend).
struct CardHash {
    uint32_t start = 17;
    uint32_t modulus = 9973;
    uint32_t addend = 31;
};
// Letter case does not count.
uint32_t CardHashOf(const std::string& password, const CardHash& constants);

enum class CheckResult { Ok, NoSuchLogin, BadPassword, Disabled, StoreError };

// What the lobby shows of a player: the badge, the statistics text "rating,won/lost/drawn/abandoned,
// numberA,percent,numberB,position/rankedCount,flags" and the brag.
struct PersonInfo {
    uint32_t badge = 0;
    std::string stats = "0,0/0/0/0,0,0,0,1/1,0";
    std::string brag;
    // The statistics' last field; 0 when unreadable.
    int32_t Flags() const;
};

struct AccountInfo {
    std::string login;
    bool disabled = false;
    std::string created; // UTC, "YYYY-MM-DDTHH:MM:SSZ"
};

// A note that an account's chat sessions must end: its password was set again ("password") or it was
// disabled ("disabled"). Serials grow with every note.
struct SessionEnd {
    int64_t serial = 0;
    std::string login;
    std::string reason;
};

// What the chat server's referee keeps of a game, so that a restarted server goes on with it.
struct RefereeGame {
    std::string channel;
    std::string players[2]; // red, blue
    bool readySent = false;
    int32_t results[2] = {0, 0}; // 0 none, else the result message's type
    bool decided = false;
    int64_t lostAt[2] = {0, 0}; // Unix seconds a player was lost, 0 when not
};

class AccountStore {
public:
    AccountStore();
    ~AccountStore();
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    // Opens the store, making its schema when new: an SQLite file's path, or a PostgreSQL connection string
    // ("postgresql://user@host/database?..."; a password in it is never repeated). False, with the reason,
    // when it cannot be used.
    bool Open(const std::string& where, std::string* why = nullptr);
    void SetHashCost(const HashCost& cost) { m_cost = cost; }
    // Used when a password is set: the store keeps the card hash beside the argon2 hash.
    void SetCardHash(const CardHash& constants) { m_cardHash = constants; }

    // A login: 1-30 characters, letters, digits, '_' and '-', beginning with a letter (it is a chat nick
    // and a file name part on the client).
    static bool IsValidLogin(const std::string& login);
    // A password the client can send: 1-26 characters with codes 33-126 (no blank).
    static bool IsValidPassword(const std::string& password);

    bool Add(const std::string& login, const std::string& password, std::string* why = nullptr);
    // Both note, in the same transaction, that the account's chat sessions end (SessionEndsAfter); enabling
    // an account notes nothing.
    bool SetPassword(const std::string& login, const std::string& password, std::string* why = nullptr);
    bool SetDisabled(const std::string& login, bool disabled, std::string* why = nullptr);
    // The chat servers' side of those notes: the serial of the newest (0 when none), and the notes after a
    // serial, oldest first, a bounded number at a time.
    bool LastSessionEnd(int64_t& out, std::string* why = nullptr);
    bool SessionEndsAfter(int64_t after, std::vector<SessionEnd>& out, std::string* why = nullptr);
    std::vector<AccountInfo> List();
    // Logins compare without regard to case, as chat nicks do.
    CheckResult Check(const std::string& login, const std::string& password);
    // A card request's "pass" value against the stored card hash (decimal digits only). An account whose
    // password was set before the store kept card hashes is refused until its password is set again.
    CheckResult CheckCardHash(const std::string& login, const std::string& value);

    // The card site's secret: a random token (64 hexadecimal digits) for an account whose password the
    // caller has checked, live for lifetimeSeconds from now (Unix seconds). The store keeps only its hash
    // and at most a few live tokens per account. Empty, with the reason, when none could be made.
    std::string IssueCardToken(const std::string& login, int64_t lifetimeSeconds, int64_t now,
                               std::string* why = nullptr);
    // A card request's "pass" value: Ok for a token issued to this (enabled) account and live at now.
    CheckResult CheckCardToken(const std::string& login, const std::string& token, int64_t now);

    // A player's collection: card id and count, ascending by id. Count 0 removes the card.
    bool SetCardCount(const std::string& login, int cardId, int count, std::string* why = nullptr);
    // Several cards of one collection (card id, count) in one transaction: all are set or none.
    bool SetCardCounts(const std::string& login, const std::vector<std::pair<int, int>>& counts,
                       std::string* why = nullptr);
    std::vector<std::pair<int, int>> Collection(const std::string& login);

    // The statistics text: digits, one '.' in the rating, and the separators of the form above.
    static bool IsValidStats(const std::string& stats);
    // A brag: at most 60 characters with codes 32-126.
    static bool IsValidBrag(const std::string& brag);
    bool SetPerson(const std::string& login, const PersonInfo& person, std::string* why = nullptr);
    // The defaults when the account has none.
    PersonInfo Person(const std::string& login);

    // A ranked game the chat server's referee saw decided, on its two players' statistics (ranking.h):
    // their counts and ratings, then every rated player's place, in one transaction. A player without a
    // person row gets one (badge 0, no brag). The two statistics texts as written come back in *texts.
    bool RecordRankedResult(const std::string& first, const std::string& second, RankedOutcome outcome,
                            std::string texts[2] = nullptr, std::string* why = nullptr);

    // The chat server's games, by channel (letter case does not count): a game saved again replaces the
    // one kept. Find gives found false when the store holds no such game; every call is false, with the
    // reason, when the store cannot be read or written.
    bool SaveGame(const RefereeGame& game, std::string* why = nullptr);
    bool ForgetGame(const std::string& channel, std::string* why = nullptr);
    bool FindGame(const std::string& channel, RefereeGame& out, bool& found, std::string* why = nullptr);
    bool ListGames(std::vector<RefereeGame>& out, std::string* why = nullptr);
    // The number of the last game a chat server (by its server id) made, so that a restarted one names no
    // new channel as an old one; 0 when none. A number lower than the one kept does not replace it.
    bool SaveGameNumber(const std::string& serverId, int64_t number, std::string* why = nullptr);
    bool GameNumber(const std::string& serverId, int64_t& out, std::string* why = nullptr);

    // The stored hash of an account (empty when none): for tests and diagnostics.
    std::string StoredHash(const std::string& login);

private:
    // One statement on the open store, parameters ?1, ?2, ...; under the lock.
    bool Run_(const char* sql, const std::vector<std::variant<std::string, int64_t>>& params, SqlResult* out,
              std::string* why);
    // Runs an UPDATE of one account (?1 the login); false when it failed or no account has that login.
    bool UpdateOne_(const char* sql, std::vector<std::variant<std::string, int64_t>> params,
                    const std::string& login, std::string* why);
    // Whether the account exists; under the lock.
    bool Known_(const std::string& login, std::string* why);
    std::string Hash_(const std::string& password, std::string* why) const;

    std::unique_ptr<StoreBackend> m_db;
    bool Migrate_(std::string* why);
    // The stored value of a column of the account and whether it may log in: Ok, NoSuchLogin, Disabled or
    // StoreError.
    CheckResult Stored_(const char* column, const std::string& login, std::string& secret);

    // Makes the token table when the store has none yet; under the lock.
    bool CardTokensReady_(std::string* why);
    // Makes the tables of the referee's games when the store has none yet; under the lock.
    bool RefereeGamesReady_(std::string* why);
    // The notes of ended sessions (session_ends.cpp): the table made on first use; a note written; an
    // account's change and its note in one transaction. Under the lock.
    bool SessionEndsReady_(std::string* why);
    bool NoteSessionEnd_(const std::string& login, const std::string& reason, std::string* why);
    bool ChangeEndingSessions_(const char* sql, std::vector<std::variant<std::string, int64_t>> params,
                               const std::string& login, const std::string& reason, std::string* why);

    HashCost m_cost;
    CardHash m_cardHash;
    std::mutex m_mutex;
    bool m_cardTokensReady = false;
    bool m_refereeGamesReady = false;
    bool m_sessionEndsReady = false;
};

} // namespace orbsrv
