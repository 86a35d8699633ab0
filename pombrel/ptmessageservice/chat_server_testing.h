// Test helpers: the chat server (InspIRCd 3 with our module) as a process of its own on a free loopback
// port, with a private configuration, module folder (the build's module in it), account store and logs in a
// folder of the test's that the daemon may enter, started as the `irc` user when the test runs as root (the
// daemon refuses root), and stopped by its own pid. Clients reach it over TLS (the GnuTLS module) with the
// test certificate for 127.0.0.1 (TestTls) or the one the options name; the test program's private settings,
// which the clients it starts read, trust the test authority. The test program gets the module's path as
// ORB_CHAT_MODULE and the account tool's as ORB_ACCOUNTS_TOOL.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/file_testing.h"
#include "platform/core/process_testing.h"
#include "platform/net/tls_testing.h"

// A suite that needs the chat server skips where it cannot run, but fails under CI, where
// scripts/install-deps put it there: a skipped network suite there would hide a broken set-up.
#define ORB_REQUIRE_CHAT_SERVER(why)                                                                         \
    do {                                                                                                     \
        if (const std::string orbWhy_ = (why); !orbWhy_.empty()) {                                           \
            if (std::getenv("CI") != nullptr)                                                                \
                FAIL() << orbWhy_;                                                                           \
            GTEST_SKIP() << orbWhy_;                                                                         \
        }                                                                                                    \
    } while (false)

namespace orbtest {

inline constexpr const char* kChatDaemon = "/usr/sbin/inspircd";
inline constexpr const char* kChatPackageModules = "/usr/lib/inspircd/modules";
// The operator's password in the tests' configurations.
inline constexpr const char* kChatOperPassword = "warden-test-secret";
// The network's secret for the players' cloaked hosts: every server of a network has the same.
inline constexpr const char* kChatCloakKey = "cloak-test-secret-of-thirty-characters-or-more";

class ChatServerRun {
public:
    struct Options {
        std::string name = "chat.orbhold.test";
        std::string sid = "1OT";
        int disconnectGrace = 2;
        std::vector<std::pair<std::string, std::string>> accounts;
        // Accounts whose password hashes have the store's full default cost (the others are cheap).
        std::vector<std::pair<std::string, std::string>> costlyAccounts;
        int costlyHashTime = 0; // the passes of their hashes: 0 the store's default, more for a slower check
        std::string motd = "- Welcome to~~the realms";
        bool acceptLinks = false; // listens for a link from the server linkPeer on LinkPort()
        int linkToPort = 0;       // links to the server linkPeer, which accepts links on this port
        std::string linkPeer;
        std::vector<std::string> moreLinkPeers; // further servers accepted on LinkPort() (a star's hub)
        bool linkTls = false;                   // the link speaks TLS (the server's certificate on both ends)
        std::string linkPassword = "linkpass";  // sent and expected on the link
        std::string accountStore;               // share another run's account store (linked servers)
        std::string realms;                     // the realm file's text (none: no realms)
        int challengeTimeout = 0;               // seconds; 0 keeps the server's default
        std::string orbholdSettings;            // further attributes of <orbhold ...>
        std::string operatorCommands = "WARDEN"; // what the operator may do (SQUIT: cut a link)
        struct Person {
            std::string login, badge, stats, brag;
        };
        std::vector<Person> persons;               // what the lobby shows of some of the accounts
        TlsKeyPair certificate = TestTls().server; // what the server shows its clients
        // Where clients may come from, and how many connections of one address the daemon takes: loads
        // spread their clients over loopback addresses (LoadAddress).
        std::string clientsFrom = "127.0.0.1";
        int connectionsPerAddress = 1000;
        int registrationTimeout = 60; // seconds a connection may take to register
        // Connections of one address the daemon takes (its connection ban counts them from the start) before
        // it bans the address for connectBanSeconds.
        int connectBanThreshold = 100000;
        int connectBanSeconds = 600;
    };

    // The loopback address a load's client comes from: clients spread over `count` addresses 127.0.0.2,
    // 127.0.0.3, ..., so that no address holds more of them than a real one would.
    static std::string LoadAddress(size_t client, size_t count) {
        return "127.0.0." + std::to_string(2 + client % count);
    }

    // Two servers linked on loopback: the hub accepts the link that the leaf makes to the hub's link port.
    static Options Hub() {
        Options hub;
        hub.name = "hub.orbhold.test";
        hub.sid = "1HB";
        hub.acceptLinks = true;
        hub.linkPeer = "leaf.orbhold.test";
        return hub;
    }
    static Options Leaf(int hubLinkPort) {
        Options leaf;
        leaf.name = "leaf.orbhold.test";
        leaf.sid = "2LF";
        leaf.linkToPort = hubLinkPort;
        leaf.linkPeer = "hub.orbhold.test";
        return leaf;
    }

    // Whether the daemon can run here; why not otherwise.
    static bool Available(std::string* why) {
        if (::access(kChatDaemon, X_OK) != 0) {
            *why = "the chat daemon (package inspircd) is not installed: scripts/install-deps installs it";
            return false;
        }
        if (!std::filesystem::exists(ORB_CHAT_MODULE)) {
            *why = "the chat server module was not built (package inspircd-dev is missing)";
            return false;
        }
        if (::geteuid() == 0 && ::getpwnam("irc") == nullptr) {
            *why = "running as root, and there is no user `irc` to run the daemon as";
            return false;
        }
        if (::access((std::string(kChatPackageModules) + "/m_ssl_gnutls.so").c_str(), R_OK) != 0) {
            *why = "the chat daemon has no TLS module (m_ssl_gnutls.so of the package inspircd)";
            return false;
        }
        if (!TestTls().error.empty()) {
            *why = "no test certificates: " + TestTls().error;
            return false;
        }
        return true;
    }

    explicit ChatServerRun(Options options) : m_options(std::move(options)) {
        TrustTestAuthority(SuiteDirWithPrivateSettings() / "config");
        m_port = PickFreePort();
        m_linkPort = m_options.acceptLinks ? PickFreePort() : 0;
        Prepare_();
    }
    ~ChatServerRun() { Stop(); }
    ChatServerRun(const ChatServerRun&) = delete;
    ChatServerRun& operator=(const ChatServerRun&) = delete;

    // Starts the daemon; the first start takes another free port when the one picked was taken meanwhile
    // (tests run side by side). A restart keeps the port.
    bool Start() {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (Start_())
                return m_started = true;
            if (m_started)
                return false;
            m_port = PickFreePort();
            if (m_options.acceptLinks)
                m_linkPort = PickFreePort();
            WriteFile(ConfigPath(), Config_());
        }
        return false;
    }

private:
    bool Start_() {
        Stop();
        // What an earlier run of this server wrote is not this run's.
        const size_t since = ReadFile(m_dir / "daemon.out").size();
        const size_t logSince = ReadFile(m_dir / "logs/ircd.log").size();
        m_pid = ::fork();
        if (m_pid == 0) {
            const int out = ::open((m_dir / "daemon.out").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (out >= 0) {
                ::dup2(out, 1);
                ::dup2(out, 2);
            }
            if (::geteuid() == 0) {
                const passwd* irc = ::getpwnam("irc");
                if (irc == nullptr || ::setgroups(0, nullptr) != 0 || ::setgid(irc->pw_gid) != 0 ||
                    ::setuid(irc->pw_uid) != 0)
                    ::_exit(126);
            }
            const std::string config = "--config=" + ConfigPath();
            ::execl(kChatDaemon, kChatDaemon, config.c_str(), "--nofork", "--nopid",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (m_pid < 0)
            return false;
        return WaitForPort_(since, logSince);
    }

public:
    // SIGTERM (or SIGKILL when `hard`), then reaps; only this process, by its pid. The wait status of its
    // end, -1 when none ran.
    int Stop(bool hard = false) {
        if (m_pid <= 0)
            return -1;
        ::kill(m_pid, hard ? SIGKILL : SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int status = 0;
        while (::waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_pid = 0;
        return status;
    }

    bool IsRunning() const { return m_pid > 0 && ::kill(m_pid, 0) == 0; }
    pid_t Pid() const { return m_pid; }
    int Port() const { return m_port; }
    int LinkPort() const { return m_linkPort; }
    const std::string& Name() const { return m_options.name; }
    std::string ConfigPath() const { return m_dir / "inspircd.conf"; }
    std::string AccountStore() const { return m_store; }
    // The authority the server's certificate chains to, for clients that name it themselves.
    static std::string CaFile() { return TestTls().caFile; }
    std::string Output() const { return ReadFile(m_dir / "daemon.out") + ReadFile(m_dir / "logs/ircd.log"); }
    const TempDir& Dir() const { return m_dir; }

private:
    bool WaitForPort_(size_t since, size_t logSince) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = 0;
                return false;
            }
            // The daemon takes connections before its modules have read their configuration, and ends when
            // one cannot: it has started once it says so. It runs on without a port it could not listen
            // on, and a run beside this one may hold that port: then its clients would reach that server.
            if (CanConnect(m_port) &&
                ReadFile(m_dir / "daemon.out").find("InspIRCd is now running as", since) !=
                    std::string::npos) {
                if (ReadFile(m_dir / "logs/ircd.log").find("Failed to listen on", logSince) ==
                    std::string::npos)
                    return true;
                Stop();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    void Prepare_() {
        namespace fs = std::filesystem;
        const std::string dir = m_dir.Path();
        for (const char* sub : {"modules", "data", "logs", "run"})
            fs::create_directories(m_dir / sub);
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(kChatPackageModules, ec))
            fs::create_symlink(entry.path(), fs::path(m_dir / "modules") / entry.path().filename(), ec);
        // The build's module in the server's own folder (a link to the same file where the filesystem takes
        // one, else a copy): the daemon, run as `irc`, may not enter the build.
        fs::create_hard_link(ORB_CHAT_MODULE, m_dir / "modules/m_orbhold.so", ec);
        if (ec)
            fs::copy_file(ORB_CHAT_MODULE, m_dir / "modules/m_orbhold.so",
                          fs::copy_options::overwrite_existing, ec);
        // Copies the daemon (run as `irc`) can read; the key for its eyes only.
        fs::create_directories(m_dir / "tls");
        fs::copy_file(m_options.certificate.certFile, m_dir / "tls/server.pem",
                      fs::copy_options::overwrite_existing, ec);
        fs::copy_file(m_options.certificate.keyFile, m_dir / "tls/server.key",
                      fs::copy_options::overwrite_existing, ec);
        fs::permissions(m_dir / "tls/server.key", fs::perms::owner_read | fs::perms::owner_write, ec);
        m_store = m_options.accountStore.empty() ? m_dir / "data/accounts.db" : m_options.accountStore;
        for (const auto& [login, password] : m_options.accounts)
            RunTool(ORB_ACCOUNTS_TOOL,
                    {"--db", m_store, "--hash-time", "1", "--hash-memory", "1024", "add", login},
                    password + "\n");
        for (const auto& [login, password] : m_options.costlyAccounts) {
            std::vector<std::string> args = {"--db", m_store, "add", login};
            if (m_options.costlyHashTime > 0)
                args.insert(args.begin() + 2, {"--hash-time", std::to_string(m_options.costlyHashTime)});
            RunTool(ORB_ACCOUNTS_TOOL, args, password + "\n");
        }
        for (const auto& p : m_options.persons) {
            std::vector<std::string> args = {"--db", m_store, "person", p.login, p.badge, p.stats};
            if (!p.brag.empty())
                args.push_back(p.brag);
            RunTool(ORB_ACCOUNTS_TOOL, args);
        }
        if (!m_options.realms.empty())
            WriteFile(m_dir / "realms.txt", m_options.realms);
        WriteFile(m_dir / "motd.txt", m_options.motd + "\n");
        WriteFile(ConfigPath(), Config_());
        // The daemon runs as `irc`: it must read the configuration and write its logs and the store.
        if (::geteuid() == 0) {
            const passwd* irc = ::getpwnam("irc");
            if (irc != nullptr) {
                ::chmod(dir.c_str(), 0755);
                for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
                    if (::lchown(entry.path().c_str(), irc->pw_uid, irc->pw_gid) != 0)
                        break;
                if (::chown(dir.c_str(), irc->pw_uid, irc->pw_gid) != 0)
                    return;
                const fs::path storeDir = fs::path(m_store).parent_path();
                ::chown(storeDir.c_str(), irc->pw_uid, irc->pw_gid);
                for (const auto& entry : fs::directory_iterator(storeDir, ec))
                    ::chown(entry.path().c_str(), irc->pw_uid, irc->pw_gid);
            }
        }
    }

    std::string Config_() const {
        const std::string d = m_dir.Path();
        std::string c;
        c += "<server name=\"" + m_options.name +
             "\" description=\"Orbhold test\" network=\"Orbhold\" id=\"" + m_options.sid + "\">\n";
        c += "<admin name=\"test\" nick=\"test\" email=\"test@localhost\">\n";
        c += "<path moduledir=\"" + d + "/modules\" datadir=\"" + d + "/data\" logdir=\"" + d +
             "/logs\" runtimedir=\"" + d + "/run\">\n";
        c += "<module name=\"ssl_gnutls\">\n";
        c += "<sslprofile name=\"Clients\" provider=\"gnutls\" certfile=\"" + d +
             "/tls/server.pem\" keyfile=\"" + d +
             "/tls/server.key\" dhfile=\"\" requestclientcert=\"no\" "
             "priority=\"NORMAL:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2\">\n";
        c += "<bind address=\"127.0.0.1\" port=\"" + std::to_string(m_port) +
             "\" type=\"clients\" sslprofile=\"Clients\">\n";
        const std::string perAddress = std::to_string(m_options.connectionsPerAddress);
        c += "<connect name=\"main\" allow=\"" + m_options.clientsFrom + "\" timeout=\"" +
             std::to_string(m_options.registrationTimeout) +
             "\" pingfreq=\"120\" threshold=\"1000\" "
             "commandrate=\"100000\" fakelag=\"no\" resolvehostnames=\"no\" localmax=\"" +
             perAddress + "\" globalmax=\"" + perAddress +
             "\" "
             "sendq=\"1048576\" recvq=\"65536\" maxchans=\"50\" modes=\"+x\">\n";
        c += "<options defaultmodes=\"nt\" modesinlist=\"no\" prefixquit=\"\">\n";
        // An address that connects too often is banned for a while (the daemon's connection ban).
        c += "<module name=\"connectban\">\n<connectban threshold=\"" +
             std::to_string(m_options.connectBanThreshold) + "\" banduration=\"" +
             std::to_string(m_options.connectBanSeconds) +
             "\" ipv4cidr=\"32\" ipv6cidr=\"128\" bootwait=\"0\">\n";
        // Players see each other's hosts cloaked (user mode x from the connect class), operators the address.
        c += "<module name=\"md5\">\n<module name=\"cloaking\">\n<module name=\"conn_umodes\">\n";
        c += "<cloak mode=\"full\" key=\"" + std::string(kChatCloakKey) + "\" prefix=\"\" suffix=\".IP\">\n";
        // A chat line of 256 characters, each escaped, is longer than the usual 512 bytes.
        c += "<limits maxnick=\"30\" maxline=\"1024\">\n";
        c += "<files motd=\"" + d + "/motd.txt\">\n";
        // Every line written at once: tests read the log while the server runs.
        c +=
            "<log method=\"file\" type=\"* -USERINPUT -USEROUTPUT\" level=\"default\" flush=\"1\" target=\"" +
            d + "/logs/ircd.log\">\n";
        c += "<module name=\"permchannels\">\n";
        c += "<permchannels channel=\"#Orbhold\" modes=\"t\" topic=\"The product channel\">\n";
        c += "<permchannels channel=\"#LaunchErr\" modes=\"t\" topic=\"Launch errors\">\n";
        c += "<class name=\"WardenClass\" commands=\"" + m_options.operatorCommands +
             "\" privs=\"users/auspex\">\n";
        c += "<type name=\"Warden\" classes=\"WardenClass\">\n";
        c += "<oper name=\"warden\" password=\"" + std::string(kChatOperPassword) +
             "\" host=\"*@127.0.0.1\" type=\"Warden\">\n";
        c += "<module name=\"orbhold\">\n";
        c += "<orbhold accounts=\"" + m_store + "\" disconnectgrace=\"" +
             std::to_string(m_options.disconnectGrace) + "\"";
        if (!m_options.realms.empty())
            c += " realms=\"" + d + "/realms.txt\"";
        if (m_options.challengeTimeout > 0)
            c += " challengetimeout=\"" + std::to_string(m_options.challengeTimeout) + "\"";
        if (!m_options.orbholdSettings.empty())
            c += " " + m_options.orbholdSettings;
        c += ">\n";
        if (m_options.acceptLinks || m_options.linkToPort != 0)
            c += "<module name=\"spanningtree\">\n";
        const std::string linkTls = m_options.linkTls ? " sslprofile=\"Servers\"" : "";
        if (m_options.linkTls)
            c += "<sslprofile name=\"Servers\" provider=\"gnutls\" certfile=\"" + d +
                 "/tls/server.pem\" keyfile=\"" + d +
                 "/tls/server.key\" dhfile=\"\" requestclientcert=\"yes\" "
                 "priority=\"NORMAL:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2\">\n";
        if (m_options.acceptLinks)
            c += "<bind address=\"127.0.0.1\" port=\"" + std::to_string(m_linkPort) + "\" type=\"servers\"" +
                 linkTls + ">\n";
        if (m_options.acceptLinks || m_options.linkToPort != 0) {
            const int port = m_options.linkToPort != 0 ? m_options.linkToPort : 7000;
            std::vector<std::string> peers = {m_options.linkPeer};
            if (m_options.acceptLinks)
                peers.insert(peers.end(), m_options.moreLinkPeers.begin(), m_options.moreLinkPeers.end());
            for (const std::string& peer : peers)
                c += "<link name=\"" + peer + "\" ipaddr=\"127.0.0.1\" port=\"" + std::to_string(port) +
                     "\" allowmask=\"127.0.0.1/32\" sendpass=\"" + m_options.linkPassword + "\" recvpass=\"" +
                     m_options.linkPassword + "\"" + linkTls + ">\n";
        }
        if (m_options.linkToPort != 0)
            c += "<autoconnect period=\"1s\" server=\"" + m_options.linkPeer + "\">\n";
        return c;
    }

    Options m_options;
    // As root the daemon runs as `irc`, who must reach its folder.
    TempDir m_dir{::geteuid() == 0 ? TempBaseOthersMayEnter() : TempBase()};
    std::string m_store;
    int m_port = 0;
    int m_linkPort = 0;
    pid_t m_pid = 0;
    bool m_started = false;
};

} // namespace orbtest
