#include "servers/web/web_service.h"

#include <httplib.h>
#include <sys/socket.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/text_lines.h"
#include "platform/net/desktop_open.h"
#include "platform/net/http.h"
#include "servers/accounts/account_store.h"

namespace orbsrv {

namespace {

constexpr size_t kMaxDocumentBytes = 32u << 20;

bool ReadFile(const std::filesystem::path& path, std::string& text) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) ||
        std::filesystem::file_size(path, ec) > kMaxDocumentBytes)
        return false;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return static_cast<bool>(in);
}

std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

void Text(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "text/plain; charset=utf-8");
}

} // namespace

bool IsSafeDocumentPath(const std::string& path) {
    if (path.empty() || path.size() > 512)
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        for (char c : segment)
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '_' || c == '-'))
                return false;
        start = end + 1;
    }
    return true;
}

WebService::WebService(WebOptions options, std::ostream& log)
    : m_options(std::move(options)), m_log(log), m_server(std::make_unique<httplib::Server>()) {
    Routes_();
}

WebService::~WebService() = default;

bool WebService::Bind(const std::string& host, int port, std::string* why) {
    if (!m_options.accountsPath.empty()) {
        m_accounts = std::make_unique<AccountStore>();
        std::string reason;
        if (!m_accounts->Open(m_options.accountsPath, &reason)) {
            if (why)
                *why = "account store: " + reason;
            return false;
        }
    }
    if (!m_server->bind_to_port(host, port)) {
        if (why)
            *why = "cannot listen on " + host + ":" + std::to_string(port);
        return false;
    }
    return true;
}

void WebService::Run() {
    m_server->listen_after_bind();
}

void WebService::Stop() {
    m_server->stop();
}

void WebService::LogLine_(const std::string& text) {
    std::lock_guard<std::mutex> hold(m_logMutex);
    m_log << Stamp() << ' ' << text << std::endl;
}

std::string WebService::ConfigText(bool firewall, bool& found) const {
    std::string text;
    found = ReadFile(std::filesystem::path(m_options.root) / "config" / (firewall ? "servers.fw" : "servers"),
                     text);
    if (found || (m_options.www.empty() && m_options.lobby.empty()))
        return text;
    for (const std::string& w : m_options.www)
        text += "www:" + w + "\n";
    for (const std::string& l : m_options.lobby)
        text += "lobby:" + l + "\n";
    found = true;
    return text;
}

std::string WebService::LinkTarget(const std::string& name) const {
    std::ifstream in(std::filesystem::path(m_options.root) / "urls.txt");
    std::string line;
    while (plat::ReadLine(in, line)) {
        std::istringstream words(line);
        std::string key, target;
        if (!(words >> key >> target) || key[0] == '#')
            continue;
        if (key == name)
            return plat::IsWebAddress(target) ? target : std::string();
    }
    return {};
}

std::string WebService::CardAnswer(const std::string& kind, const std::string& player,
                                   const std::string& pass) {
    // One answer for every refusal, so that the site tells no one which logins exist.
    if (!m_accounts || m_accounts->CheckCardHash(player, pass) != CheckResult::Ok)
        return "!Unknown player or wrong password.\r\n";
    std::string text;
    if (kind == "coll") {
        text = "** collection\r\n";
        for (const auto& [card, count] : m_accounts->Collection(player))
            text += std::to_string(card) + "," + std::to_string(count) + "\r\n";
        return text + "**\r\n";
    }
    std::string authored;
    if (m_options.costsPath.empty() || !ReadFile(m_options.costsPath, authored))
        return "!No spell costs on this site.\r\n";
    text = "** costs\r\n";
    std::istringstream lines(authored);
    std::string line;
    while (plat::ReadLine(lines, line)) {
        line = line.substr(0, line.find('#'));
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (line.empty())
            continue;
        // A line the client would read as a marker or an error must not reach it.
        const size_t colon = line.find(':');
        if (colon == 0 || colon == std::string::npos ||
            line.find_first_not_of("0123456789", line[0] == '-' ? 1 : 0) != colon) {
            LogLine_("costs: skipped line: " + line);
            continue;
        }
        text += line + "\r\n";
    }
    return text + "**\r\n";
}

void WebService::Routes_() {
    httplib::Server& s = *m_server;
    // Address reuse only: with port sharing a second service on the same port would silently take half
    // of the requests.
    s.set_socket_options([](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    s.set_payload_max_length(64 * 1024);
    s.set_read_timeout(10, 0);
    s.set_keep_alive_max_count(20);

    s.Get(R"(/config/(servers|servers\.fw))", [this](const httplib::Request& req, httplib::Response& res) {
        bool found = false;
        const std::string text = ConfigText(req.matches[1] == "servers.fw", found);
        if (found)
            Text(res, 200, text);
        else
            Text(res, 404, "no configuration\n");
    });

    s.Get(R"(/config/([^/]+)/urls)", [this](const httplib::Request& req, httplib::Response& res) {
        if (req.matches[1] != m_options.product) {
            Text(res, 404, "unknown product\n");
            return;
        }
        // The link name is the query's item without a value ("urls?HelpLogin&login=bob").
        std::string target;
        for (const auto& [key, value] : req.params)
            if (value.empty() && target.empty())
                target = LinkTarget(key);
        if (target.empty()) {
            Text(res, 404, "unknown link\n");
            return;
        }
        res.set_redirect(target);
    });

    s.Get(R"(/config/([^/]+)/(coll|costs))", [this](const httplib::Request& req, httplib::Response& res) {
        if (req.matches[1] != m_options.product) {
            Text(res, 404, "unknown product\n");
            return;
        }
        Text(res, 200,
             CardAnswer(req.matches[2], req.get_param_value("player"), req.get_param_value("pass")));
    });

    s.Get(R"(/config/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string path = req.matches[1];
        if (!IsSafeDocumentPath(path)) {
            Text(res, 400, "bad path\n");
            return;
        }
        if (req.has_param("player")) {
            const std::string player = req.get_param_value("player");
            if (!m_accounts || m_accounts->Check(player, req.get_param_value("pass")) != CheckResult::Ok) {
                Text(res, 403, "refused\n");
                return;
            }
        }
        std::string text;
        if (!ReadFile(std::filesystem::path(m_options.root) / "config" / path, text)) {
            Text(res, 404, "not found\n");
            return;
        }
        Text(res, 200, text);
    });

    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty())
            res.set_content("error " + std::to_string(res.status) + "\n", "text/plain; charset=utf-8");
    });

    s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        LogLine_(req.remote_addr + " " + req.method + " " + plat::MaskUrlSecrets(req.target) + " " +
                 std::to_string(res.status));
    });
}

} // namespace orbsrv
