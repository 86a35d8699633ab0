#include "servers/web/web_service.h"

#include <httplib.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/text_lines.h"
#include "platform/net/desktop_open.h"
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

// A document as its name says: the help pages are HTML, the rest plain text.
void Document(httplib::Response& res, const std::string& path, const std::string& body) {
    const bool html =
        path.size() > 4 && (path.compare(path.size() - 4, 4, ".htm") == 0 ||
                            (path.size() > 5 && path.compare(path.size() - 5, 5, ".html") == 0));
    res.status = 200;
    res.set_content(body, html ? "text/html; charset=utf-8" : "text/plain; charset=utf-8");
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One answer for every refusal, so that the site tells no one which logins exist.
const char* const kRefused = "!Unknown player or wrong password.\r\n";

std::string OpenSslError() {
    const unsigned long code = ERR_get_error();
    if (code == 0)
        return "unknown error";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A query key decoded as the server's parser decodes it: %XX, %uXXXX and '+' for a blank.
std::string DecodeQueryText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 5 < text.size() && (text[i + 1] == 'u' || text[i + 1] == 'U')) {
            unsigned code = 0;
            bool hex = true;
            for (size_t k = 2; k < 6 && hex; ++k) {
                hex = HexValue(text[i + k]) >= 0;
                code = code * 16 + static_cast<unsigned>(hex ? HexValue(text[i + k]) : 0);
            }
            if (hex) {
                AppendUtf8(out, code);
                i += 5;
                continue;
            }
        }
        if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
            continue;
        }
        out += c == '+' ? ' ' : c;
    }
    return out;
}

bool IsSecretKey(const std::string& decoded) {
    std::string lower;
    for (char c : decoded)
        lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return lower == "pass" || lower == "password" || lower == "key";
}

// Bytes a log line shows as they are; the rest as %XX.
std::string Printable(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c > 32 && c < 127) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace

std::string LoggedTarget(const std::string& target) {
    const size_t query = target.find('?');
    if (query == std::string::npos)
        return Printable(target);
    // The query is split as the server splits it: at every '&', and only there.
    std::string out = Printable(target.substr(0, query + 1));
    size_t pos = query + 1;
    for (;;) {
        size_t end = target.find('&', pos);
        if (end == std::string::npos)
            end = target.size();
        const std::string item = target.substr(pos, end - pos);
        const size_t eq = item.find('=');
        if (eq != std::string::npos && IsSecretKey(DecodeQueryText(item.substr(0, eq))))
            out += Printable(item.substr(0, eq)) + "=***";
        else
            out += Printable(item);
        if (end == target.size())
            return out;
        out += '&';
        pos = end + 1;
    }
}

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
    : m_options(std::move(options)), m_log(log), m_brake(m_options.brake) {
    if (!m_options.certFile.empty() && !m_options.keyFile.empty()) {
        m_server = std::make_unique<httplib::SSLServer>([this](SSL_CTX& context) {
            ERR_clear_error();
            if (SSL_CTX_set_min_proto_version(&context, TLS1_2_VERSION) == 1 &&
                SSL_CTX_use_certificate_chain_file(&context, m_options.certFile.c_str()) == 1 &&
                SSL_CTX_use_PrivateKey_file(&context, m_options.keyFile.c_str(), SSL_FILETYPE_PEM) == 1 &&
                SSL_CTX_check_private_key(&context) == 1)
                return true;
            m_tlsWhy = OpenSslError();
            return false;
        });
    } else {
        // Never bound: Bind refuses a service without a certificate.
        m_server = std::make_unique<httplib::Server>();
    }
    Routes_();
}

WebService::~WebService() = default;

bool WebService::Bind(const std::string& host, int port, std::string* why) {
    if (m_options.certFile.empty() || m_options.keyFile.empty()) {
        if (why)
            *why = "the service speaks HTTPS only: name its certificate and key (--cert, --key)";
        return false;
    }
    if (!m_server->is_valid()) {
        if (why)
            *why = "cannot use the certificate " + m_options.certFile + " with the key " + m_options.keyFile +
                   ": " + m_tlsWhy;
        return false;
    }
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
        if (key != name)
            continue;
        // A page of this site is named by its path: the redirect keeps the address and the scheme the
        // client came by, whatever port the service runs on.
        if (target.size() > 8 && target.compare(0, 8, "/config/") == 0) {
            const size_t fragment = target.find('#');
            return IsSafeDocumentPath(
                       target.substr(8, fragment == std::string::npos ? fragment : fragment - 8))
                       ? target
                       : std::string();
        }
        return plat::IsWebAddress(target) ? target : std::string();
    }
    return {};
}

std::string WebService::Braked_(const std::string& address) {
    const int64_t waitMs = m_brake.WaitMs(address, NowMs());
    if (waitMs == 0)
        return {};
    return "!Too many failed attempts from your address. Try again in " +
           std::to_string((waitMs + 999) / 1000) + " seconds.\r\n";
}

void WebService::Count_(const std::string& address, bool good) {
    if (good)
        m_brake.Succeeded(address);
    else
        m_brake.Failed(address, NowMs());
}

std::string WebService::TokenAnswer(const std::string& player, const std::string& password,
                                    const std::string& address) {
    if (!m_accounts)
        return kRefused;
    if (std::string braked = Braked_(address); !braked.empty())
        return braked;
    const bool good = m_accounts->Check(player, password) == CheckResult::Ok;
    Count_(address, good);
    if (!good)
        return kRefused;
    std::string why;
    const std::string token =
        m_accounts->IssueCardToken(player, m_options.tokenSeconds, std::time(nullptr), &why);
    if (token.empty()) {
        LogLine_("token: none issued: " + why);
        return "!The card site cannot issue a token now.\r\n";
    }
    return "** token\r\n" + token + " " + std::to_string(m_options.tokenSeconds) + "\r\n**\r\n";
}

std::string WebService::CardAnswer(const std::string& kind, const std::string& player,
                                   const std::string& pass, const std::string& address) {
    if (!m_accounts)
        return kRefused;
    if (std::string braked = Braked_(address); !braked.empty())
        return braked;
    const bool good = m_accounts->CheckCardToken(player, pass, std::time(nullptr)) == CheckResult::Ok;
    Count_(address, good);
    if (!good)
        return kRefused;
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
             CardAnswer(req.matches[2], req.get_param_value("player"), req.get_param_value("pass"),
                        req.remote_addr));
    });

    // The password comes in the form, never in the address (which proxies and logs may keep).
    s.Post(R"(/config/([^/]+)/token)", [this](const httplib::Request& req, httplib::Response& res) {
        if (req.matches[1] != m_options.product) {
            Text(res, 404, "unknown product\n");
            return;
        }
        if (req.target.find('?') != std::string::npos) {
            Text(res, 400, "the form goes in the body\n");
            return;
        }
        Text(res, 200,
             TokenAnswer(req.get_param_value("player"), req.get_param_value("password"), req.remote_addr));
    });

    s.Get(R"(/config/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string path = req.matches[1];
        if (!IsSafeDocumentPath(path)) {
            Text(res, 400, "bad path\n");
            return;
        }
        if (req.has_param("player")) {
            if (!Braked_(req.remote_addr).empty()) {
                Text(res, 429, "too many failed attempts\n");
                return;
            }
            const std::string player = req.get_param_value("player");
            const bool good =
                m_accounts && m_accounts->Check(player, req.get_param_value("pass")) == CheckResult::Ok;
            Count_(req.remote_addr, good);
            if (!good) {
                Text(res, 403, "refused\n");
                return;
            }
        }
        std::string text;
        if (!ReadFile(std::filesystem::path(m_options.root) / "config" / path, text)) {
            Text(res, 404, "not found\n");
            return;
        }
        Document(res, path, text);
    });

    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty())
            res.set_content("error " + std::to_string(res.status) + "\n", "text/plain; charset=utf-8");
    });

    s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        LogLine_(req.remote_addr + " " + req.method + " " + LoggedTarget(req.target) + " " +
                 std::to_string(res.status));
    });
}

} // namespace orbsrv
