#include "servers/web/web_service.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string_view>
#include <thread>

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
// A store that cannot be reached is no one's failure: told apart, and counted against no address.
const char* const kStoreDown = "the account store is unavailable, try again";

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

// A text decoded again and again, as a program behind the service might read it: "%2561" is "%61" once
// and "a" twice.
std::string DecodedFully(std::string text) {
    for (int round = 0; round < 8; ++round) {
        std::string next = DecodeQueryText(text);
        if (next == text)
            break;
        text = std::move(next);
    }
    return text;
}

// Whether a key names a secret however it is written: its letters alone ("pass[]", "pass%00" and "pa+ss"
// are "pass"), in any letter case, after every decoding.
bool NamesSecret(const std::string& key) {
    std::string letters;
    for (char c : DecodedFully(key)) {
        if (c >= 'A' && c <= 'Z')
            letters += static_cast<char>(c - 'A' + 'a');
        else if (c >= 'a' && c <= 'z')
            letters += c;
    }
    return letters == "pass" || letters == "password" || letters == "key";
}

bool IsQuerySeparator(char c) {
    return c == '&' || c == ';';
}

// Whether a query item holds a secret's value: its key (before its first '=') names a secret; or, for an
// item without '=', its text decoded fully is "key=value" with such a key ("pass%3Ds" is "pass=s").
bool HoldsSecret(const std::string& item) {
    const size_t eq = item.find('=');
    if (eq != std::string::npos)
        return NamesSecret(item.substr(0, eq));
    const std::string decoded = DecodedFully(item);
    const size_t decodedEq = decoded.find('=');
    return decodedEq != std::string::npos && NamesSecret(decoded.substr(0, decodedEq));
}

// Whether the request line was read as one: its method is a word of HTTP's. A line the parser could not
// read (a body taken for a request, say) has its text in the method and target, which are not logged.
bool IsKnownMethod(const std::string& method) {
    for (const char* known : {"GET", "HEAD", "POST", "PUT", "DELETE", "OPTIONS", "PATCH", "CONNECT", "TRACE"})
        if (method == known)
            return true;
    return false;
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

// Waits until the socket is ready for the events, or the deadline (steady milliseconds) passes.
bool WaitFor(int fd, short events, int64_t deadlineMs) {
    for (;;) {
        const int64_t left = deadlineMs - NowMs();
        if (left <= 0)
            return false;
        pollfd p{fd, events, 0};
        const int rc = ::poll(&p, 1, static_cast<int>(std::min<int64_t>(left, INT_MAX)));
        if (rc > 0)
            return true;
        if (rc < 0 && errno != EINTR)
            return false;
    }
}

// What an OpenSSL call that did not complete waits for; 0 when it failed.
short WantOf(SSL* ssl, int rc) {
    const int err = SSL_get_error(ssl, rc);
    return err == SSL_ERROR_WANT_READ ? POLLIN : err == SSL_ERROR_WANT_WRITE ? POLLOUT : 0;
}

std::string AddressText(const sockaddr_storage& address, int& port) {
    char text[INET6_ADDRSTRLEN] = "";
    port = 0;
    if (address.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
        port = ntohs(in.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof text);
        port = ntohs(in6.sin6_port);
    }
    return text;
}

std::string PeerOf(int fd, int& port) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return {};
    return AddressText(address, port);
}

// Whether an answer ends its connection: the parser's refusals leave the rest of what the connection brought
// unread or unknown, and a request after a 400 is never read.
bool EndsConnection(int status) {
    return status == 400 || status == 411 || status == 413 || status == 414 || status == 415 ||
           status == 416 || status == 417 || status == 431 || status >= 500;
}

// A request's head (its line and its header lines, up to the blank line), taken a byte at a time as the
// parser reads it. It refuses a head whose framing a proxy in front could read otherwise than the parser
// does: a line ended by LF or CR alone, a folded line, a header name with a blank or another byte names do
// not have, a control byte in a value, more than one Content-Length or one that is not digits alone, any
// Transfer-Encoding (forms come with their length), a body without its length on a request that has one,
// or a length on one that has none; and a head over 64 KiB.
class HeadCheck {
public:
    void Begin() { *this = HeadCheck(); }
    // The next byte read; false when the head is refused.
    bool Take(char c) {
        if (m_state == State::Body)
            return true;
        if (!m_why.empty())
            return false;
        if (++m_bytes > kMostHeadBytes)
            return Refuse_("a head of more than 64 KiB");
        if (m_cr) {
            m_cr = false;
            return c == '\n' ? Line_() : Refuse_("a CR alone");
        }
        if (c == '\r') {
            m_cr = true;
            return true;
        }
        if (c == '\n')
            return Refuse_("a line ended without its CR");
        if (m_state == State::Line) {
            if (c == ' ')
                m_methodDone = true;
            else if (!m_methodDone)
                m_method += c;
        } else {
            m_line += c;
        }
        return true;
    }
    bool Refused() const { return !m_why.empty(); }
    const std::string& Why() const { return m_why; }

private:
    static constexpr size_t kMostHeadBytes = 64 * 1024;
    enum class State { Line, Headers, Body };

    static bool IsNameByte(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    }
    bool Refuse_(const char* why) {
        m_why = why;
        return false;
    }
    bool Line_() {
        if (m_state == State::Line) {
            m_state = State::Headers;
            return true;
        }
        if (m_line.empty())
            return End_();
        if (m_line[0] == ' ' || m_line[0] == '\t')
            return Refuse_("a folded header line");
        const size_t colon = m_line.find(':');
        if (colon == 0 || colon == std::string::npos)
            return Refuse_("a header line without its name");
        std::string name;
        for (char c : m_line.substr(0, colon)) {
            if (!IsNameByte(c))
                return Refuse_("a header name with a byte names have not");
            name += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
        const size_t first = m_line.find_first_not_of(" \t", colon + 1);
        const std::string value = first == std::string::npos
                                      ? std::string()
                                      : m_line.substr(first, m_line.find_last_not_of(" \t") + 1 - first);
        for (char c : value)
            if ((static_cast<unsigned char>(c) < 32 && c != '\t') || c == 127)
                return Refuse_("a control byte in a header");
        m_line.clear();
        if (name == "transfer-encoding")
            return Refuse_("a Transfer-Encoding");
        if (name != "content-length")
            return true;
        if (++m_lengths > 1)
            return Refuse_("more than one Content-Length");
        if (value.empty() || value.size() > 15 || value.find_first_not_of("0123456789") != std::string::npos)
            return Refuse_("a Content-Length that is not a number");
        m_length = std::stoull(value);
        return true;
    }
    bool End_() {
        m_state = State::Body;
        // The methods whose body the parser reads; it reads no other's.
        const bool hasBody = m_method == "POST" || m_method == "PUT" || m_method == "PATCH" ||
                             m_method == "DELETE" || m_method == "PRI";
        if (hasBody && m_lengths == 0)
            return Refuse_("a body without its length");
        if (!hasBody && m_length > 0)
            return Refuse_("a body on a request that has none");
        return true;
    }

    State m_state = State::Line;
    size_t m_bytes = 0;
    bool m_cr = false;
    std::string m_method;
    bool m_methodDone = false;
    std::string m_line;
    int m_lengths = 0;
    uint64_t m_length = 0;
    std::string m_why;
};

// The two ends of one connection: TLS on a socket, or (for the tests and the fuzzer) bytes in memory.
class Ends {
public:
    virtual ~Ends() = default;
    // Whether bytes are there to read by the deadline (steady milliseconds); false at the end or on an error.
    virtual bool Readable(int64_t deadlineMs) = 0;
    // Bytes read (at most size), 0 at the end of the connection, -1 when it broke or the deadline passed.
    virtual ssize_t Read(char* ptr, size_t size, int64_t deadlineMs) = 0;
    // Whether bytes may be written by the deadline.
    virtual bool Writable(int64_t deadlineMs) = 0;
    // Bytes written, -1 when nothing went for writeMs.
    virtual ssize_t Write(const char* ptr, size_t size, int64_t writeMs) = 0;
    virtual std::string Peer(int& port) const = 0;
    virtual std::string Local(int& port) const = 0;
    virtual int Socket() const { return -1; }
};

class TlsEnds final : public Ends {
public:
    TlsEnds(SSL* ssl, int fd) : m_ssl(ssl), m_fd(fd) {}
    bool Readable(int64_t deadlineMs) override {
        return SSL_pending(m_ssl) > 0 || WaitFor(m_fd, POLLIN, deadlineMs);
    }
    ssize_t Read(char* ptr, size_t size, int64_t deadlineMs) override {
        for (;;) {
            ERR_clear_error();
            const int n = SSL_read(m_ssl, ptr, static_cast<int>(std::min<size_t>(size, INT_MAX)));
            if (n > 0)
                return n;
            if (SSL_get_error(m_ssl, n) == SSL_ERROR_ZERO_RETURN)
                return 0;
            const short want = WantOf(m_ssl, n);
            if (want == 0 || !WaitFor(m_fd, want, deadlineMs))
                return -1;
        }
    }
    bool Writable(int64_t deadlineMs) override { return WaitFor(m_fd, POLLOUT, deadlineMs); }
    ssize_t Write(const char* ptr, size_t size, int64_t writeMs) override {
        for (;;) {
            ERR_clear_error();
            const int n = SSL_write(m_ssl, ptr, static_cast<int>(std::min<size_t>(size, INT_MAX)));
            if (n > 0)
                return n;
            const short want = WantOf(m_ssl, n);
            if (want == 0 || !WaitFor(m_fd, want, NowMs() + writeMs))
                return -1;
        }
    }
    std::string Peer(int& port) const override { return PeerOf(m_fd, port); }
    std::string Local(int& port) const override {
        sockaddr_storage address{};
        socklen_t size = sizeof address;
        port = 0;
        if (::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return {};
        return AddressText(address, port);
    }
    int Socket() const override { return m_fd; }

private:
    SSL* m_ssl;
    int m_fd;
};

class MemoryEnds final : public Ends {
public:
    MemoryEnds(std::string_view in, std::string address) : m_in(in), m_address(std::move(address)) {}
    bool Readable(int64_t) override { return m_at < m_in.size(); }
    ssize_t Read(char* ptr, size_t size, int64_t) override {
        const size_t n = std::min(size, m_in.size() - m_at);
        std::memcpy(ptr, m_in.data() + m_at, n);
        m_at += n;
        return static_cast<ssize_t>(n);
    }
    bool Writable(int64_t) override { return true; }
    ssize_t Write(const char* ptr, size_t size, int64_t) override {
        m_out.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    std::string Peer(int& port) const override {
        port = 50000;
        return m_address;
    }
    std::string Local(int& port) const override {
        port = 443;
        return "127.0.0.1";
    }
    const std::string& Out() const { return m_out; }

private:
    std::string_view m_in;
    size_t m_at = 0;
    std::string m_address;
    std::string m_out;
};

// One connection as the request parser reads it: every read ends by the request's deadline, every write
// that makes no progress for writeMs fails; each request's head goes through its check, and the status of
// each answer is kept.
class GuardedStream final : public httplib::Stream {
public:
    GuardedStream(Ends& ends, int64_t writeMs) : m_ends(ends), m_writeMs(writeMs) {}
    // A new request, to be read by the deadline.
    void Begin(int64_t readDeadlineMs) {
        m_readDeadline = readDeadlineMs;
        m_head.Begin();
        m_status = 0;
    }
    const HeadCheck& Head() const { return m_head; }
    // The status of the request's answer; 0 before it is written.
    int Status() const { return m_status; }

    bool is_readable() const override { return m_ends.Readable(m_readDeadline); }
    bool is_writable() const override { return m_ends.Writable(NowMs() + m_writeMs); }
    ssize_t read(char* ptr, size_t size) override {
        const ssize_t n = m_ends.Read(ptr, size, m_readDeadline);
        for (ssize_t i = 0; i < n; ++i)
            if (!m_head.Take(ptr[i]))
                return -1;
        return n;
    }
    ssize_t write(const char* ptr, size_t size) override {
        // An answer begins with its status line; an interim answer (100) is not the answer.
        if (m_status == 0 && size >= 12 && std::string_view(ptr, 9) == "HTTP/1.1 ") {
            const int status = std::atoi(std::string(ptr + 9, 3).c_str());
            m_status = status >= 200 ? status : 0;
        }
        return m_ends.Write(ptr, size, m_writeMs);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { ip = m_ends.Peer(port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { ip = m_ends.Local(port); }
    socket_t socket() const override { return m_ends.Socket(); }

private:
    Ends& m_ends;
    int64_t m_writeMs;
    int64_t m_readDeadline = 0;
    HeadCheck m_head;
    int m_status = 0;
};

} // namespace

ConnectionShares::ConnectionShares(const ConnectionLimits& limits) : m_limits(limits) {}

void ConnectionShares::Refill_(Refusals& refusals, int64_t nowMs) const {
    const int64_t full = m_limits.refusalBurst * m_limits.refusalRefillMs;
    refusals.creditMs = std::min(full, refusals.creditMs + std::max<int64_t>(0, nowMs - refusals.atMs));
    refusals.atMs = std::max(refusals.atMs, nowMs);
}

bool ConnectionShares::Admit(const std::string& address, int64_t nowMs) {
    std::lock_guard<std::mutex> hold(m_mutex);
    if (auto refused = m_refusals.find(address); refused != m_refusals.end()) {
        Refill_(refused->second, nowMs);
        if (refused->second.creditMs < m_limits.refusalRefillMs)
            return false;
    }
    const auto it = m_held.find(address);
    const int held = it != m_held.end() ? it->second : 0;
    if (held >= m_limits.perAddress || (held > 0 && m_active + m_limits.reserve >= m_limits.workers))
        return false;
    ++m_held[address];
    ++m_active;
    return true;
}

void ConnectionShares::Leave(const std::string& address) {
    std::lock_guard<std::mutex> hold(m_mutex);
    --m_active;
    if (--m_held[address] <= 0)
        m_held.erase(address);
}

void ConnectionShares::Refused(const std::string& address, int64_t nowMs) {
    std::lock_guard<std::mutex> hold(m_mutex);
    auto it = m_refusals.find(address);
    if (it == m_refusals.end()) {
        // Room: the addresses that have their whole credit again go first, then the quietest.
        const int64_t full = m_limits.refusalBurst * m_limits.refusalRefillMs;
        if (m_refusals.size() >= m_limits.maxRefusing) {
            for (auto r = m_refusals.begin(); r != m_refusals.end();) {
                Refill_(r->second, nowMs);
                r = r->second.creditMs >= full ? m_refusals.erase(r) : std::next(r);
            }
        }
        while (!m_refusals.empty() && m_refusals.size() >= m_limits.maxRefusing)
            m_refusals.erase(
                std::min_element(m_refusals.begin(), m_refusals.end(),
                                 [](const auto& a, const auto& b) { return a.second.atMs < b.second.atMs; }));
        if (m_limits.maxRefusing == 0)
            return;
        it = m_refusals.emplace(address, Refusals{full, nowMs}).first;
    }
    Refill_(it->second, nowMs);
    it->second.creditMs = std::max<int64_t>(0, it->second.creditMs - m_limits.refusalRefillMs);
}

int ConnectionShares::Active() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_active;
}

namespace {

// The HTTPS server with every wait of a connection bounded and a share of the workers per address
// (ConnectionLimits). The library hands each accepted connection to a worker; this server decides there,
// before the handshake, whether the address may have it.
class GuardedServer final : public httplib::SSLServer {
public:
    GuardedServer(const std::function<bool(SSL_CTX&)>& setup, const ConnectionLimits& limits,
                  std::function<void(const std::string&)> log)
        : httplib::SSLServer(setup), m_limits(limits), m_shares(limits), m_log(std::move(log)) {
        const size_t workers = static_cast<size_t>(std::max(2, limits.workers));
        new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    }

    // The library listens with a short queue: a burst of connections would have the system drop others'
    // first packets, which come again only a second later.
    void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
    // Serves on a socket that already listens (its keeper's, which outlives this process).
    void AdoptSocket(int fd) { svr_sock_ = fd; }

    void Refused(const std::string& address) { m_shares.Refused(address, NowMs()); }

    // What the service writes back to the bytes of one connection from the address, without TLS.
    std::string Answer(std::string_view bytes, const std::string& address) {
        MemoryEnds ends(bytes, address);
        ServeRequests_(ends, nullptr, false);
        return ends.Out();
    }

private:
    bool process_and_close_socket(socket_t sock) override {
        int port = 0;
        const std::string address = PeerOf(sock, port);
        bool ok = false;
        if (!address.empty() && m_shares.Admit(address, NowMs())) {
            ok = Serve_(sock);
            m_shares.Leave(address);
        }
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return ok;
    }

    bool Stopping_() const { return svr_sock_ == INVALID_SOCKET; }

    bool Serve_(int sock) {
        ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
        SSL* ssl = SSL_new(ssl_context());
        if (ssl == nullptr)
            return false;
        SSL_set_fd(ssl, sock);
        const int64_t handshakeEnd = NowMs() + m_limits.handshakeMs;
        bool ok = false;
        for (;;) {
            ERR_clear_error();
            const int rc = SSL_accept(ssl);
            if (rc == 1) {
                ok = true;
                break;
            }
            const short want = WantOf(ssl, rc);
            if (want == 0 || !WaitFor(sock, want, handshakeEnd))
                break;
        }
        if (ok) {
            TlsEnds ends(ssl, sock);
            ok = ServeRequests_(ends, ssl, true);
            if (ok)
                SSL_shutdown(ssl);
        }
        SSL_free(ssl);
        return ok;
    }

    // The requests of one connection until it ends, is quiet too long, or brings what ends it.
    bool ServeRequests_(Ends& ends, SSL* ssl, bool watchStop) {
        GuardedStream stream(ends, m_limits.writeMs);
        int64_t nextBy = NowMs() + m_limits.requestMs;
        bool ok = true;
        for (size_t count = keep_alive_max_count_; count > 0; --count) {
            // The quiet before a request: in short steps, so that a stopping server does not wait.
            bool due = ends.Readable(NowMs());
            while (!due && watchStop && !Stopping_() && NowMs() < nextBy)
                due = ends.Readable(std::min(nextBy, NowMs() + 200));
            if (!due || (watchStop && Stopping_()))
                break;
            stream.Begin(NowMs() + m_limits.requestMs);
            bool closed = false;
            ok = process_request(stream, count == 1, closed, [ssl](httplib::Request& req) { req.ssl = ssl; });
            if (stream.Head().Refused()) {
                int port = 0;
                m_log(ends.Peer(port) + " request refused: " + stream.Head().Why());
                // A request line refused before the parser could answer it: answered here.
                static const char kRefusal[] =
                    "HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
                if (stream.Status() == 0)
                    ok = ends.Write(kRefusal, sizeof kRefusal - 1, m_limits.writeMs) > 0;
            }
            if (!ok || closed || stream.Head().Refused() || EndsConnection(stream.Status()))
                break;
            nextBy = NowMs() + m_limits.keepAliveMs;
        }
        return ok;
    }

    ConnectionLimits m_limits;
    ConnectionShares m_shares;
    std::function<void(const std::string&)> m_log;
};

} // namespace

std::string LoggedTarget(const std::string& target) {
    const size_t query = target.find('?');
    if (query == std::string::npos)
        return Printable(target);
    // Split where the service splits ('&') and where other readers do (';'); an item that holds a secret
    // in any reading keeps its key, or nothing when its key is itself encoded with the value.
    std::string out = Printable(target.substr(0, query + 1));
    size_t pos = query + 1;
    for (;;) {
        size_t end = pos;
        while (end < target.size() && !IsQuerySeparator(target[end]))
            ++end;
        const std::string item = target.substr(pos, end - pos);
        const size_t eq = item.find('=');
        if (!HoldsSecret(item))
            out += Printable(item);
        else if (eq != std::string::npos)
            out += Printable(item.substr(0, eq)) + "=***";
        else
            out += "***";
        if (end == target.size())
            return out;
        out += target[end];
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
    : m_options(std::move(options)), m_log(log), m_brake(m_options.brake), m_checks(m_options.checks) {
    if (!m_options.certFile.empty() && !m_options.keyFile.empty()) {
        m_server = std::make_unique<GuardedServer>(
            [this](SSL_CTX& context) {
                ERR_clear_error();
                if (SSL_CTX_set_min_proto_version(&context, TLS1_2_VERSION) == 1 &&
                    SSL_CTX_use_certificate_chain_file(&context, m_options.certFile.c_str()) == 1 &&
                    SSL_CTX_use_PrivateKey_file(&context, m_options.keyFile.c_str(), SSL_FILETYPE_PEM) == 1 &&
                    SSL_CTX_check_private_key(&context) == 1)
                    return true;
                m_tlsWhy = OpenSslError();
                return false;
            },
            m_options.connections, [this](const std::string& line) { LogLine_(line); });
    } else {
        // Never bound: Bind refuses a service without a certificate.
        m_server = std::make_unique<httplib::Server>();
    }
    Routes_();
}

WebService::~WebService() = default;

bool WebService::Bind(const std::string& host, int port, std::string* why) {
    if (!Open(why))
        return false;
    if (!m_server->bind_to_port(host, port)) {
        if (why)
            *why = "cannot listen on " + host + ":" + std::to_string(port);
        return false;
    }
    if (auto* guarded = dynamic_cast<GuardedServer*>(m_server.get()))
        guarded->WidenBacklog();
    return true;
}

bool WebService::Adopt(int listeningSocket, std::string* why) {
    if (!Open(why))
        return false;
    auto* guarded = dynamic_cast<GuardedServer*>(m_server.get());
    if (guarded == nullptr || listeningSocket < 0) {
        if (why)
            *why = "no listening socket";
        return false;
    }
    guarded->AdoptSocket(listeningSocket);
    return true;
}

bool WebService::Open(std::string* why) {
    if (m_opened)
        return true;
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
    m_opened = true;
    return true;
}

std::string WebService::Answer(const std::string& bytes, const std::string& address) {
    auto* guarded = dynamic_cast<GuardedServer*>(m_server.get());
    return m_opened && guarded != nullptr ? guarded->Answer(bytes, address) : std::string();
}

size_t WebService::BytesHeld() {
    return m_checks.BytesHeld() + m_brake.BytesHeld();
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

std::string WebService::Braked_(const std::string& address, const std::string& player) {
    FailureBrake::Reason reason = FailureBrake::Reason::None;
    const int64_t waitMs = m_brake.WaitMs(address, player, NowMs(), &reason);
    if (waitMs == 0)
        return {};
    const std::string seconds = std::to_string((waitMs + 999) / 1000);
    if (reason == FailureBrake::Reason::Player)
        return "!Too many password checks from your address or for this player. Try again in " + seconds +
               " seconds.\r\n";
    return "!Too many failed attempts from your address. Try again in " + seconds + " seconds.\r\n";
}

void WebService::Count_(const std::string& address, const std::string& player, bool good) {
    if (good)
        m_brake.Succeeded(address, player, NowMs());
    else
        m_brake.Failed(address, player, NowMs());
}

void WebService::StoreAnswered_(CheckResult result) {
    const bool down = result == CheckResult::StoreError;
    if (m_storeDown.exchange(down) != down)
        LogLine_(down ? std::string("account store: ") + kStoreDown : "account store: available again");
}

void WebService::Unchecked_(const std::string& address) {
    if (auto* guarded = dynamic_cast<GuardedServer*>(m_server.get()))
        guarded->Refused(address);
}

void WebService::LogCheck_(const std::string& address, const std::string& player, const std::string& how) {
    LogLine_(address + " check " + player + " " + how);
}

CheckResult WebService::CheckPassword_(const std::string& player, const std::string& password,
                                       const std::string& address, std::string& refused) {
    if (!m_accounts)
        return CheckResult::NoSuchLogin;
    // A login the store could never hold names no one: refused before anything keeps its text.
    if (!AccountStore::IsValidLogin(player)) {
        if (std::string braked = Braked_(address, {}); !braked.empty()) {
            refused = braked;
            Unchecked_(address);
            return CheckResult::StoreError;
        }
        Count_(address, {}, false);
        return CheckResult::NoSuchLogin;
    }
    if (std::string braked = Braked_(address, player); !braked.empty()) {
        LogCheck_(address, player, "refused: failures");
        refused = braked;
        Unchecked_(address);
        return CheckResult::StoreError;
    }
    // Nor can a password the store could never hold be right; no check is needed to know it.
    if (!AccountStore::IsValidPassword(password)) {
        Count_(address, player, false);
        return CheckResult::BadPassword;
    }
    const CheckGate::Lane lane = m_brake.Doubtful(address, NowMs()) ? CheckGate::Lane::Doubtful
                                 : m_brake.Known(address, player)   ? CheckGate::Lane::Known
                                                                    : CheckGate::Lane::Other;
    const CheckGate::Pass pass = m_checks.Enter(address, player, NowMs(), lane);
    // A stranger's check refused before it ran leaves his address doubtful all the same: a guesser whose
    // guesses are refused is no better trusted with his own account's checks.
    if (pass.refusal() != CheckGate::Refusal::None && lane != CheckGate::Lane::Known)
        m_brake.Refused(address, player, NowMs());
    if (pass.refusal() == CheckGate::Refusal::TooMany) {
        LogCheck_(address, player, "refused: too many");
        refused = "!Too many password checks from your address or for this player. Try again in " +
                  std::to_string((pass.waitMs() + 999) / 1000) + " seconds.\r\n";
        Unchecked_(address);
        return CheckResult::StoreError;
    }
    if (pass.refusal() == CheckGate::Refusal::Busy) {
        LogCheck_(address, player, "refused: busy");
        refused = "!The site is busy checking other passwords. Try again in a minute.\r\n";
        Unchecked_(address);
        return CheckResult::StoreError;
    }
    // Failures counted while it waited (its own address's, others' for the player) may shut it out now.
    if (pass.waited()) {
        if (std::string braked = Braked_(address, player); !braked.empty()) {
            LogCheck_(address, player, "refused: failures");
            refused = braked;
            Unchecked_(address);
            return CheckResult::StoreError;
        }
    }
    const CheckResult result = m_accounts->Check(player, password);
    StoreAnswered_(result);
    if (result == CheckResult::StoreError) {
        LogCheck_(address, player, "store unavailable");
        refused = std::string("!") + kStoreDown + "\r\n";
        return result;
    }
    LogCheck_(address, player,
              std::string(result == CheckResult::Ok ? "right" : "wrong") +
                  (pass.waited() ? " after waiting" : ""));
    Count_(address, player, result == CheckResult::Ok);
    return result;
}

std::string WebService::TokenAnswer(const std::string& player, const std::string& password,
                                    const std::string& address) {
    if (!m_accounts)
        return kRefused;
    std::string refused;
    const CheckResult checked = CheckPassword_(player, password, address, refused);
    if (!refused.empty())
        return refused;
    if (checked != CheckResult::Ok)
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
    // A login the store could never hold is no one's: only the address's failure is kept of it.
    const std::string who = AccountStore::IsValidLogin(player) ? player : std::string();
    if (std::string braked = Braked_(address, who); !braked.empty()) {
        Unchecked_(address);
        return braked;
    }
    if (who.empty()) {
        Count_(address, {}, false);
        return kRefused;
    }
    const CheckResult checked = m_accounts->CheckCardToken(player, pass, std::time(nullptr));
    StoreAnswered_(checked);
    if (checked == CheckResult::StoreError)
        return std::string("!") + kStoreDown + "\r\n";
    Count_(address, player, checked == CheckResult::Ok);
    if (checked != CheckResult::Ok)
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
            std::string refused;
            const CheckResult checked = CheckPassword_(req.get_param_value("player"),
                                                       req.get_param_value("pass"), req.remote_addr, refused);
            if (!refused.empty()) {
                Text(res, refused.find(kStoreDown) != std::string::npos ? 503 : 429, refused.substr(1));
                return;
            }
            if (checked != CheckResult::Ok) {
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

    // An answer after which the connection is not read on says so.
    s.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
        if (!EndsConnection(res.status))
            return;
        res.headers.erase("Keep-Alive");
        res.headers.erase("Connection");
        res.set_header("Connection", "close");
    });

    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty())
            res.set_content("error " + std::to_string(res.status) + "\n", "text/plain; charset=utf-8");
    });

    s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        if (!IsKnownMethod(req.method))
            LogLine_(req.remote_addr + " - (unreadable request) " + std::to_string(res.status));
        else
            LogLine_(req.remote_addr + " " + req.method + " " + LoggedTarget(req.target) + " " +
                     std::to_string(res.status));
    });
}

} // namespace orbsrv
