// The account store's tests run against each database: an SQLite file in a temporary folder, or a fresh
// database on the tests' own PostgreSQL server (one per test program, started on first use in a temporary
// folder, reachable only through a Unix socket there, stopped by its pid when the program ends).
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/file_testing.h"
#include "servers/accounts/store_backend.h"

extern char** environ;

// A PostgreSQL case skips where the server is not installed, but fails under CI, where scripts/install-deps
// put it there: a skipped suite there would hide a broken set-up. A server that is installed but does not
// start fails everywhere.
#define ORB_REQUIRE_STORE(target)                                                                            \
    do {                                                                                                     \
        std::string orbWhy_;                                                                                 \
        bool orbMissing_ = false;                                                                            \
        if (!(target).Ready(&orbWhy_, &orbMissing_)) {                                                       \
            if (orbMissing_ && std::getenv("CI") == nullptr)                                                 \
                GTEST_SKIP() << orbWhy_;                                                                     \
            FAIL() << orbWhy_;                                                                               \
        }                                                                                                    \
    } while (false)

namespace orbtest {

enum class StoreKind { Sqlite, Postgres };

inline std::string StoreKindName(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

namespace storedetail {

inline std::string Tail(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    return all.size() > 1500 ? all.substr(all.size() - 1500) : all;
}

// The folder's path inside a connection string.
inline std::string Encoded(const std::string& text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kDigits[c >> 4];
            out += kDigits[c & 15];
        }
    }
    return out;
}

// The folder of initdb and postgres: on the path, else the newest of Debian's versioned folders.
inline std::string PostgresBinaries() {
    namespace fs = std::filesystem;
    const auto both = [](const fs::path& dir) {
        return ::access((dir / "initdb").c_str(), X_OK) == 0 &&
               ::access((dir / "postgres").c_str(), X_OK) == 0;
    };
    if (const char* path = std::getenv("PATH")) {
        std::stringstream dirs(path);
        for (std::string dir; std::getline(dirs, dir, ':');)
            if (!dir.empty() && both(dir))
                return dir;
    }
    std::string best;
    int bestVersion = -1;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const int version = std::atoi(entry.path().filename().c_str());
        if (version > bestVersion && both(entry.path() / "bin")) {
            bestVersion = version;
            best = entry.path() / "bin";
        }
    }
    return best;
}

inline std::string FindOnPath(const std::string& name) {
    if (const char* path = std::getenv("PATH")) {
        std::stringstream dirs(path);
        for (std::string dir; std::getline(dirs, dir, ':');)
            if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0)
                return dir + "/" + name;
    }
    return {};
}

class PrivatePostgres {
public:
    static constexpr const char* kUser = "orbhold";
    // The system user the server runs as when the tests run as root.
    static constexpr const char* kServerUser = "postgres";
    pid_t Pid() const { return m_pid; }

    static PrivatePostgres& Get() {
        static PrivatePostgres server;
        return server;
    }
    PrivatePostgres(const PrivatePostgres&) = delete;
    PrivatePostgres& operator=(const PrivatePostgres&) = delete;

    bool Ready(std::string* why, bool* missing) const {
        if (m_admin)
            return true;
        *why = m_why;
        *missing = m_missing;
        return false;
    }
    const std::string& Password() const { return m_password; }
    // Programs of other users (a chat server run as `irc`) may reach the socket; they still need the
    // password.
    bool OpenSocketToOthers() const { return !m_dir.empty() && ::chmod(m_dir.c_str(), 0711) == 0; }
    // The password comes from a pass file, so that the string can be shown.
    std::string Uri(const std::string& database) const {
        return "postgresql:///" + database + "?host=" + Encoded(m_dir) + "&user=" + kUser +
               "&passfile=" + Encoded(m_dir + "/pgpass");
    }
    std::string UriWithPassword(const std::string& database, const std::string& password) const {
        return "postgresql://" + std::string(kUser) + ":" + Encoded(password) + "@" + Encoded(m_dir) + "/" +
               database;
    }
    // A new, empty database (our own name, never an input's).
    bool Create(const std::string& database, std::string* why) {
        return Admin_(("CREATE DATABASE " + database + ";").c_str(), why);
    }
    void Drop(const std::string& database) {
        Admin_(("DROP DATABASE " + database + " WITH (FORCE);").c_str(), nullptr);
    }
    // A database that cannot be reached: its sessions end and new ones are refused; or reached again.
    bool SetReachable(const std::string& database, bool reachable, std::string* why) {
        if (!Admin_(
                ("ALTER DATABASE " + database + " ALLOW_CONNECTIONS " + (reachable ? "true" : "false") + ";")
                    .c_str(),
                why))
            return false;
        return reachable ||
               Admin_(("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + database +
                       "';")
                          .c_str(),
                      why);
    }

private:
    PrivatePostgres() { Start_(); }
    ~PrivatePostgres() {
        if (m_admin)
            PQfinish(m_admin);
        if (m_pid > 0) {
            ::kill(m_pid, SIGINT); // a fast shutdown: its sessions end at once
            int status = 0;
            bool gone = false;
            for (int i = 0; i < 400 && !gone; ++i) {
                gone = ::waitpid(m_pid, &status, WNOHANG) == m_pid;
                if (!gone)
                    std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
            if (!gone) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &status, 0);
            }
        }
        std::error_code ec;
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir, ec);
    }

    bool Admin_(const char* sql, std::string* why) {
        PGresult* result = PQexec(m_admin, sql);
        const bool ok =
            PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
        if (!ok && why)
            *why = PQresultErrorMessage(result);
        PQclear(result);
        return ok;
    }

    // Runs one of the server's programs as the unprivileged user when we are root (they refuse root), its
    // output in the log; the pid, or -1.
    pid_t Spawn_(const std::vector<std::string>& command, const std::string& log) {
        std::vector<std::string> all;
        if (::geteuid() == 0)
            all = {m_setpriv, "--reuid=" + std::to_string(m_uid), "--regid=" + std::to_string(m_gid),
                   "--clear-groups", "--"};
        all.insert(all.end(), command.begin(), command.end());
        std::vector<char*> argv;
        for (std::string& arg : all)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        // Our own folder may be closed to that user.
        posix_spawn_file_actions_addchdir_np(&actions, m_dir.c_str());
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    void Start_() {
        const std::string bin = PostgresBinaries();
        if (bin.empty()) {
            m_missing = true;
            m_why = "the PostgreSQL server (initdb, postgres) is not installed: Debian package postgresql, "
                    "scripts/install-deps";
            return;
        }
        if (::geteuid() == 0) {
            // The user of its own that Debian's package makes: not a user that other programs share.
            m_setpriv = FindOnPath("setpriv");
            const passwd* own = ::getpwnam(kServerUser);
            if (m_setpriv.empty() || !own) {
                m_why = std::string("as root the PostgreSQL server runs as its own user ") + kServerUser +
                        " (package postgresql), through setpriv: one is missing";
                return;
            }
            m_uid = own->pw_uid;
            m_gid = own->pw_gid;
        }
        // The server's user must enter its folder.
        std::string tmpl = (::geteuid() == 0 ? TempBaseOthersMayEnter() : TempBase()) + "/orbpg-XXXXXX";
        if (!::mkdtemp(tmpl.data())) {
            m_why = "no temporary folder for the PostgreSQL server";
            return;
        }
        m_dir = tmpl;
        unsigned char bytes[16];
        if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
            m_why = "no random bytes for the server's password";
            return;
        }
        for (unsigned char b : bytes)
            m_password += "0123456789abcdef"[b >> 4], m_password += "0123456789abcdef"[b & 15];
        const std::string passwordFile = m_dir + "/password";
        const std::string log = m_dir + "/server.log";
        {
            std::ofstream out(passwordFile);
            out << m_password << "\n";
            std::ofstream pass(m_dir + "/pgpass");
            pass << "*:*:*:" << kUser << ":" << m_password << "\n";
        }
        ::chmod((m_dir + "/pgpass").c_str(), 0600); // libpq ignores a pass file others may read
        ::chmod(passwordFile.c_str(), 0600);
        // The log is opened before the user changes: it stays ours.
        if (::geteuid() == 0 &&
            (::chown(m_dir.c_str(), m_uid, m_gid) != 0 || ::chown(passwordFile.c_str(), m_uid, m_gid) != 0)) {
            m_why = std::string("cannot give the server's folder to ") + kServerUser;
            return;
        }
        int status = -1;
        const pid_t initdb =
            Spawn_({bin + "/initdb", "-D", m_dir + "/data", "-U", kUser, "-A", "scram-sha-256",
                    "--pwfile=" + passwordFile, "-E", "UTF8", "--locale=C", "--no-sync"},
                   log);
        if (initdb < 0 || ::waitpid(initdb, &status, 0) != initdb || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            m_why = "initdb failed:\n" + Tail(log);
            return;
        }
        std::filesystem::remove(passwordFile);
        // No TCP port: the socket in the folder is the only way in. Durability does not matter here.
        m_pid = Spawn_({bin + "/postgres", "-D", m_dir + "/data", "-k", m_dir, "-h", "", "-c", "fsync=off",
                        "-c", "full_page_writes=off", "-c", "synchronous_commit=off"},
                       log);
        if (m_pid < 0) {
            m_why = "cannot start " + bin + "/postgres";
            return;
        }
        const std::string admin = Uri("postgres");
        for (int i = 0; i < 1200; ++i) {
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                m_why = "the PostgreSQL server stopped at its start:\n" + Tail(log);
                return;
            }
            if (PQping(admin.c_str()) == PQPING_OK)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        m_admin = PQconnectdb(admin.c_str());
        if (PQstatus(m_admin) != CONNECTION_OK) {
            m_why = std::string("cannot reach the tests' PostgreSQL server: ") + PQerrorMessage(m_admin) +
                    "\n" + Tail(log);
            PQfinish(m_admin);
            m_admin = nullptr;
        }
    }

    std::string m_dir;
    std::string m_password;
    std::string m_setpriv;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    pid_t m_pid = -1;
    PGconn* m_admin = nullptr;
    bool m_missing = false;
    std::string m_why;
};

} // namespace storedetail

// One test's store: where AccountStore::Open finds it, and a way around the store to look at its tables.
class StoreTarget {
public:
    explicit StoreTarget(StoreKind kind) : m_kind(kind) {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/orbacct-XXXXXX";
        if (::mkdtemp(tmpl.data()))
            m_dir = tmpl;
    }
    ~StoreTarget() {
        m_direct.reset();
        if (!m_database.empty())
            storedetail::PrivatePostgres::Get().Drop(m_database);
        std::error_code ec;
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir, ec);
    }
    StoreTarget(const StoreTarget&) = delete;
    StoreTarget& operator=(const StoreTarget&) = delete;

    // Makes the store's empty database; false, with the reason, when it cannot (missing: PostgreSQL is not
    // installed).
    bool Ready(std::string* why, bool* missing) {
        if (m_dir.empty()) {
            *why = "no temporary folder";
            return false;
        }
        if (m_kind == StoreKind::Sqlite)
            return true;
        auto& server = storedetail::PrivatePostgres::Get();
        if (!server.Ready(why, missing))
            return false;
        static int made = 0;
        const std::string name = "store_" + std::to_string(++made);
        if (!server.Create(name, why))
            return false;
        m_database = name;
        return true;
    }

    StoreKind Kind() const { return m_kind; }
    // A folder of the test's own, for other files.
    const std::string& Folder() const { return m_dir; }
    // What AccountStore::Open takes.
    std::string Where() const {
        return m_kind == StoreKind::Sqlite ? m_dir + "/accounts.db"
                                           : storedetail::PrivatePostgres::Get().Uri(m_database);
    }
    std::string WhereWithPassword(const std::string& password) const {
        return storedetail::PrivatePostgres::Get().UriWithPassword(m_database, password);
    }
    bool OpenSocketToOthers() const { return storedetail::PrivatePostgres::Get().OpenSocketToOthers(); }
    // PostgreSQL only: the server's process.
    pid_t ServerPid() const { return storedetail::PrivatePostgres::Get().Pid(); }
    // PostgreSQL only: the store's database refuses every session, or takes them again.
    bool SetReachable(bool reachable, std::string* why = nullptr) {
        return storedetail::PrivatePostgres::Get().SetReachable(m_database, reachable, why);
    }
    // The right password of the PostgreSQL server's user.
    std::string Password() const { return storedetail::PrivatePostgres::Get().Password(); }
    // A store that cannot be opened.
    std::string Unusable() const {
        return m_kind == StoreKind::Sqlite ? m_dir : storedetail::PrivatePostgres::Get().Uri("no_such_store");
    }
    // A statement run around the store, on a connection of its own; false when it fails.
    bool Direct(const char* sql, orbsrv::SqlResult* out = nullptr) {
        if (!m_direct)
            m_direct = orbsrv::OpenStoreBackend(Where(), nullptr);
        return m_direct && m_direct->Run(sql, {}, out, nullptr);
    }

private:
    StoreKind m_kind;
    std::string m_dir;
    std::string m_database;
    std::unique_ptr<orbsrv::StoreBackend> m_direct;
};

} // namespace orbtest
