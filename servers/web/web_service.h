// The web service the client reads over HTTPS: the configuration file at /config/servers (and
// /config/servers.fw), documents under /config/, and the redirects of the game's web links at
// /config/<product>/urls?<LinkName>&login=<login>, and the card site: a player's collection
// (/config/<product>/coll) and the spell costs (/config/<product>/costs), whose "pass" is a token the site
// issues in exchange for the password (a form POSTed to /config/<product>/token). A document request that
// names a player must carry that player's password. The account store checks passwords and tokens; failed
// ones slow their address down (FailureBrake). Every request is logged, its query decoded before the
// secrets are masked.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "servers/web/check_gate.h"
#include "servers/web/failure_brake.h"

namespace httplib {
class Server;
}

namespace orbsrv {

class AccountStore;
enum class CheckResult;

// What one client may hold of the service. Each connection has a worker of its own for as long as it
// lasts, so a connection's every wait is bounded (the handshake, a request from its first byte to its last,
// the quiet between requests) and one address holds only a few workers at once, never the last ones: the
// last `reserve` workers go only to addresses that hold none.
struct ConnectionLimits {
    int workers = 32;
    int perAddress = 8;
    int reserve = 4;
    int64_t handshakeMs = 3000;
    int64_t requestMs = 5000;   // the request line, the headers and the body
    int64_t keepAliveMs = 5000; // between two requests of a connection
    int64_t writeMs = 5000;     // a write that makes no progress for this long ends the connection
    // An address whose secrets were refused unchecked (shut out, over its share, the site busy) this many
    // times in a row is let connect again once each refusalRefillMs; the connections between are closed
    // before their handshake. At most maxRefusing such addresses are kept.
    int refusalBurst = 8;
    int64_t refusalRefillMs = 500;
    size_t maxRefusing = 65536;
};

// Which connections get a worker (ConnectionLimits): one address holds at most perAddress at once, the last
// `reserve` workers go only to addresses that hold none, and an address told again and again that its
// secrets wait is not answered a handshake each time it comes back at once. Thread-safe.
class ConnectionShares {
public:
    explicit ConnectionShares(const ConnectionLimits& limits);
    // Whether the address may have a worker for one more connection; each admitted one is left once.
    bool Admit(const std::string& address, int64_t nowMs);
    void Leave(const std::string& address);
    // A request of the address whose secret was refused unchecked.
    void Refused(const std::string& address, int64_t nowMs);
    int Active();

private:
    struct Refusals {
        int64_t creditMs = 0; // connections still let through, in refills
        int64_t atMs = 0;
    };
    // The address's credit refilled up to now.
    void Refill_(Refusals& refusals, int64_t nowMs) const;

    ConnectionLimits m_limits;
    std::mutex m_mutex;
    std::map<std::string, int> m_held; // connections per address
    int m_active = 0;
    std::map<std::string, Refusals> m_refusals;
};

struct WebOptions {
    std::string root; // document root: config/..., urls.txt
    std::string product = "Orbhold";
    std::vector<std::string> www; // configuration lines served when root has no configuration file
    std::vector<std::string> lobby;
    std::string accountsPath; // empty: requests that name a player are refused
    // The authored spell costs, one line "id:first:second:house:rarity" per card; '#' begins a comment.
    std::string costsPath;
    // The server's certificate (with its chain) and key, PEM: HTTPS only.
    std::string certFile;
    std::string keyFile;
    int64_t tokenSeconds = 3600; // how long a card-site token lives
    BrakeSettings brake;
    CheckGateSettings checks;
    ConnectionLimits connections;
};

class WebService {
public:
    WebService(WebOptions options, std::ostream& log);
    ~WebService();
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    // Loads the certificate and opens the account store; false with the reason. Bind and Adopt do it.
    bool Open(std::string* why);
    // Opens and binds; false with the reason.
    bool Bind(const std::string& host, int port, std::string* why);
    // The same on a socket that listens already (made by the process that keeps the service up).
    bool Adopt(int listeningSocket, std::string* why);
    // Serves until Stop (from another thread).
    void Run();
    void Stop();

    // The configuration text for a request of servers (or servers.fw): the file when root has one, else
    // the lines of the options; empty with found false when there is neither.
    std::string ConfigText(bool firewall, bool& found) const;
    // The answer to a card request ("coll" or "costs") from the address with its query values: a card
    // file, "**" lines around the data lines, or a "!" line with the reason; CR LF line ends.
    std::string CardAnswer(const std::string& kind, const std::string& player, const std::string& pass,
                           const std::string& address);
    // The answer to a token request: "** token", "<token> <seconds>", "**", or a "!" line.
    std::string TokenAnswer(const std::string& player, const std::string& password,
                            const std::string& address);
    // The target of a link name from root/urls.txt (http and https only); empty when unknown.
    std::string LinkTarget(const std::string& name) const;

    // What the service writes back to the bytes of one connection from the address, read as they come
    // inside TLS (for the tests and the fuzzer: no TLS here); empty until the service is opened.
    std::string Answer(const std::string& bytes, const std::string& address);
    // The bytes the records of password checks and failures hold (CheckGate, FailureBrake).
    size_t BytesHeld();

private:
    void Routes_();
    void LogLine_(const std::string& text);
    // The refusal while the address is shut out from the player's secrets; empty when it may try.
    std::string Braked_(const std::string& address, const std::string& player);
    void Count_(const std::string& address, const std::string& player, bool good);
    // The password's check with the brake's and the gate's leave: Ok, BadPassword or NoSuchLogin, or the
    // refusal's text (a "!" line) in `refused` when the brake, the gate or the store refused it.
    CheckResult CheckPassword_(const std::string& player, const std::string& password,
                               const std::string& address, std::string& refused);
    void LogCheck_(const std::string& address, const std::string& player, const std::string& how);
    // The address's secret was refused unchecked: told to the connections' shares.
    void Unchecked_(const std::string& address);
    // Logs once when the store stops answering, and once when it answers again.
    void StoreAnswered_(CheckResult result);

    WebOptions m_options;
    std::ostream& m_log;
    std::mutex m_logMutex;
    std::string m_tlsWhy; // why the certificate or key could not be used
    std::unique_ptr<httplib::Server> m_server;
    std::unique_ptr<AccountStore> m_accounts;
    FailureBrake m_brake;
    CheckGate m_checks;
    std::atomic<bool> m_storeDown{false};
    bool m_opened = false;
};

// A relative document path made only of safe segments (letters, digits, '.', '_', '-'; no "." or "..").
bool IsSafeDocumentPath(const std::string& path);
// A request target as the log shows it: the query split at '&' and ';', every item whose key names a secret
// in any reading (decoded again and again; its letters, in any case, are pass, password or key) has its
// value replaced by "***" (the whole item when its key is encoded with the value, "pass%3D..."); bytes
// outside 33-126 are percent-encoded so that a line stays one line.
std::string LoggedTarget(const std::string& target);

} // namespace orbsrv
