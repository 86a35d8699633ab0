// The web service the client reads over HTTP: the configuration file at /config/servers (and
// /config/servers.fw), documents under /config/, and the redirects of the game's web links at
// /config/<product>/urls?<LinkName>&login=<login>, and the card site: a player's collection
// (/config/<product>/coll) and the spell costs (/config/<product>/costs). A request that names a player must
// carry that player's password; the account store checks it. Every request is logged with its secrets masked.
#pragma once

#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace orbsrv {

class AccountStore;

struct WebOptions {
    std::string root; // document root: config/..., urls.txt
    std::string product = "Orbhold";
    std::vector<std::string> www; // configuration lines served when root has no configuration file
    std::vector<std::string> lobby;
    std::string accountsPath; // empty: requests that name a player are refused
    // The authored spell costs, one line "id:first:second:house:rarity" per card; '#' begins a comment.
    std::string costsPath;
};

class WebService {
public:
    WebService(WebOptions options, std::ostream& log);
    ~WebService();
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    // Opens the account store and binds; false with the reason.
    bool Bind(const std::string& host, int port, std::string* why);
    // Serves until Stop (from another thread).
    void Run();
    void Stop();

    // The configuration text for a request of servers (or servers.fw): the file when root has one, else
    // the lines of the options; empty with found false when there is neither.
    std::string ConfigText(bool firewall, bool& found) const;
    // The answer to a card request ("coll" or "costs") with its query values: a card file, "**" lines
    // around the data lines, or a "!" line with the reason; CR LF line ends.
    std::string CardAnswer(const std::string& kind, const std::string& player, const std::string& pass);
    // The target of a link name from root/urls.txt (http and https only); empty when unknown.
    std::string LinkTarget(const std::string& name) const;

private:
    void Routes_();
    void LogLine_(const std::string& text);

    WebOptions m_options;
    std::ostream& m_log;
    std::mutex m_logMutex;
    std::unique_ptr<httplib::Server> m_server;
    std::unique_ptr<AccountStore> m_accounts;
};

// A relative document path made only of safe segments (letters, digits, '.', '_', '-'; no "." or "..").
bool IsSafeDocumentPath(const std::string& path);

} // namespace orbsrv
