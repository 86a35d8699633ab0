// The account store's rows read back, as a changed or damaged SQLite file would give them: each input line
// "<table>|<value>|<value>..." puts one row into a table of a fresh store (every value as text, "\N" for
// NULL), whatever the columns' types. Then every reader runs over what the store holds: the accounts and
// their passwords, card hashes and tokens, collections, persons, and the referee's games, which a chat
// server's referee takes up again. Nothing may crash; a game the referee took up is one it can find.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "platform/core/file_testing.h"
#include "servers/accounts/account_store.h"
#include "servers/chat/chat_rules.h"

namespace {

// table: its columns, in the order a line gives their values.
struct STable {
    const char* name;
    const char* columns;
    int count;
};
const STable kTables[] = {
    {"accounts", "login, password_hash, disabled, created, card_hash", 5},
    {"collections", "login, card_id, count", 3},
    {"persons", "login, badge, stats, brag", 4},
    {"card_tokens", "token_hash, login, expires", 3},
    {"referee_games",
     "channel, red, blue, ready_sent, red_result, blue_result, decided, red_lost_at, blue_lost_at", 9},
    {"referee_counters", "server_id, game_number", 2},
};

// One prepared insert per table for an input's rows (preparing one for each row took a third of an input).
class CRowWriter {
public:
    explicit CRowWriter(sqlite3* db) : m_db(db) {}
    ~CRowWriter() {
        for (sqlite3_stmt* st : m_inserts)
            sqlite3_finalize(st);
    }
    CRowWriter(const CRowWriter&) = delete;
    CRowWriter& operator=(const CRowWriter&) = delete;

    void Put(const std::string& line) {
        std::vector<std::string> values;
        std::istringstream in(line);
        for (std::string v; std::getline(in, v, '|') && values.size() < 12;)
            values.push_back(v);
        if (values.empty())
            return;
        for (size_t n = 0; n < std::size(kTables); ++n) {
            const STable& t = kTables[n];
            if (values[0] != t.name)
                continue;
            sqlite3_stmt* st = Insert_(n);
            for (int i = 0; i < t.count; ++i) {
                const size_t at = static_cast<size_t>(i) + 1;
                if (at >= values.size() || values[at] == "\\N")
                    sqlite3_bind_null(st, i + 1);
                else
                    sqlite3_bind_text(st, i + 1, values[at].data(), static_cast<int>(values[at].size()),
                                      SQLITE_TRANSIENT);
            }
            sqlite3_step(st); // a row a constraint refuses is simply not there
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    }

private:
    sqlite3_stmt* Insert_(size_t n) {
        if (m_inserts[n])
            return m_inserts[n];
        const STable& t = kTables[n];
        std::string sql = std::string("INSERT OR REPLACE INTO ") + t.name + " (" + t.columns + ") VALUES (";
        for (int i = 0; i < t.count; ++i)
            sql += i ? ", ?" : "?";
        sql += ")";
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &m_inserts[n], nullptr) != SQLITE_OK)
            fuzz::Fail();
        return m_inserts[n];
    }

    sqlite3* m_db;
    sqlite3_stmt* m_inserts[std::size(kTables)] = {};
};

// The store every input starts from: made once (the schema, one account with its collection and token, the
// referee's tables), kept as the file's bytes, and written out again for each input. Making it anew took
// most of an input's time.
const std::string& FreshStore() {
    static const std::string* const bytes = [] {
        const std::string path = (fuzz::TempDir() / "fresh.db").string();
        {
            orbsrv::AccountStore store;
            store.SetHashCost(orbsrv::HashCost{1, 8, 1});
            if (!store.Open(path) || !store.Add("alice", "Secret-pw1"))
                fuzz::Fail();
            // The game tables are made on their first use.
            std::vector<orbsrv::RefereeGame> none;
            int64_t number = 0;
            store.ListGames(none);
            store.GameNumber("srv", number);
            (void)store.IssueCardToken("alice", 600, 1000);
        }
        // Closing the last connection folded the write-ahead log into the file.
        if (std::filesystem::exists(path + "-wal"))
            fuzz::Fail();
        auto* made = new std::string(orbtest::ReadFile(path));
        std::filesystem::remove(path);
        if (made->empty())
            fuzz::Fail();
        return made;
    }();
    return *bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    const std::string path = (fuzz::TempDir() / "store.db").string();
    for (const char* leftover : {"-wal", "-shm"})
        std::filesystem::remove(path + leftover);
    fuzz::WriteTempFile("store.db", FreshStore());
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        fuzz::Fail();
    // One transaction for all the rows: a row a constraint refuses fails alone, as it did on its own.
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    {
        CRowWriter rows(db);
        std::istringstream lines{std::string(fuzz::AsText(data, size))};
        int count = 0;
        for (std::string line; std::getline(lines, line) && count < 200; ++count)
            rows.Put(line);
    }
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    orbsrv::AccountStore store;
    store.SetHashCost(orbsrv::HashCost{1, 8, 1});
    if (!store.Open(path))
        return 0;
    for (const orbsrv::AccountInfo& account : store.List()) {
        (void)store.Check(account.login, "Secret-pw1");
        (void)store.CheckCardHash(account.login, "12345");
        (void)store.CheckCardToken(account.login, std::string(64, 'a'), 1000);
        (void)store.Collection(account.login);
        (void)store.Person(account.login);
        (void)store.StoredHash(account.login);
    }
    std::vector<orbsrv::RefereeGame> games;
    store.ListGames(games);
    orbsrv::chat::CReferee referee;
    for (const orbsrv::RefereeGame& kept : games) {
        orbsrv::chat::CReferee::SGame game;
        game.channel = kept.channel;
        for (int i = 0; i < 2; ++i) {
            game.players[i] = kept.players[i];
            game.results[i] = kept.results[i];
            game.lostAt[i] = static_cast<time_t>(kept.lostAt[i]);
        }
        game.readySent = kept.readySent;
        game.decided = kept.decided;
        if (referee.RestoreGame(game, 2000) && !referee.Find(game.channel))
            fuzz::Fail();
        orbsrv::RefereeGame found;
        bool there = false;
        store.FindGame(kept.channel, found, there);
    }
    (void)referee.OnTick(5000);
    int64_t number = 0;
    store.GameNumber("srv", number);
    return 0;
}
