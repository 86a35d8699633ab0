/*
 * Exercises the HTTP client against small servers on loopback ports, each run by the test that
 * needs it. The ordinary and https servers come from httplib, while raw sockets play the ones that
 * misbehave: a port that stays silent and one that closes without an answer. Their constructors
 * return once the port can take connections, and the destructors of those with a thread stop and
 * join it. The tests cover results, retries, time-outs, limits, certificates, forms and the event
 * loop, then the two address helpers.
 */
#include "platform/net/http.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/loop/event_loop.h"
#include "platform/net/tls_testing.h"

namespace {

using namespace std::chrono_literals;

// An HTTP server on a loopback port, run on its own thread for one test.
class LocalServer {
public:
    LocalServer() {
        // Bound on the calling thread, so the port is known before the server thread starts and
        // Url can be used at once.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Waits until the server really runs; otherwise a short test could call stop before
        // listening had begun.
        while (!m_server.is_running())
            std::this_thread::sleep_for(1ms);
    }
    ~LocalServer() {
        // stop makes listen_after_bind return, which lets the join finish. Destroying a thread
        // that was not joined would end the program.
        m_server.stop();
        m_thread.join();
    }
    httplib::Server& Server() { return m_server; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

// An https server on a loopback port with the certificate and key given, on its own thread.
class LocalTlsServer {
public:
    explicit LocalTlsServer(const orbtest::TlsKeyPair& pair)
        : m_server(pair.certFile.c_str(), pair.keyFile.c_str()) {
        // The handler is set before the server starts, so even the first request finds it. A
        // refused client must never see this text.
        m_server.Get("/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secret document", "text/plain");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(1ms);
    }
    ~LocalTlsServer() {
        m_server.stop();
        m_thread.join();
    }
    int Port() const { return m_port; }

private:
    httplib::SSLServer m_server;
    int m_port = 0;
    std::thread m_thread;
};

// A port that accepts connections (the kernel completes them) and never says a word.
class SilentPort {
public:
    SilentPort() {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, so the kernel picks a free one, and getsockname below reads back
        // which.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_fd, 8);
        socklen_t len = sizeof addr;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
    }
    // No accept was ever called, so the listening socket is all there is to release.
    ~SilentPort() { ::close(m_fd); }
    int Port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

// A loopback port with nothing listening on it.
int ClosedPort() {
    SilentPort p;
    // The number is read before the destructor closes the socket, so the caller gets a port that
    // was free a moment ago.
    return p.Port();
}

// Short limits keep a failing test from hanging. Retries stay at their default of 0, so a test
// that wants more attempts sets them itself.
plat::HttpOptions Quick() {
    plat::HttpOptions o;
    o.userAgent = "Orbhold/1800";
    o.connectTimeoutMs = 2000;
    o.receiveTimeoutMs = 2000;
    return o;
}

TEST(Http, StatusBodyAndHeaders) {
    LocalServer server;
    std::string agent, cacheControl;
    server.Server().Get("/config/servers", [&](const httplib::Request& req, httplib::Response& res) {
        agent = req.get_header_value("User-Agent");
        cacheControl = req.get_header_value("Cache-Control");
        res.set_content("www:a\nlobby:b\n", "text/plain");
    });
    plat::HttpResult r = plat::HttpGet(server.Url("/config/servers?x=1"), Quick());
    EXPECT_TRUE(r.IsSuccess()) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "www:a\nlobby:b\n");
    EXPECT_EQ(agent, "Orbhold/1800");
    EXPECT_EQ(cacheControl, "no-cache");

    // A 404 is a full response: responded is true and there is no transfer error, yet IsSuccess
    // fails on the status.
    r = plat::HttpGet(server.Url("/nothing"), Quick());
    EXPECT_TRUE(r.responded);
    EXPECT_EQ(r.status, 404);
    EXPECT_FALSE(r.IsSuccess());
}

TEST(Http, RefusedConnectionIsRetried) {
    plat::HttpOptions o = Quick();
    // Two retries after the first attempt make the three expected below, since each connection is
    // refused.
    o.retries = 2;
    plat::HttpResult r = plat::HttpGet("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", o);
    EXPECT_FALSE(r.responded);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.attempts, 3);
}

// A port whose first connections read the request and close unanswered (a service that went down under
// it); the later ones answer "ok".
class ClosingPort {
public:
    explicit ClosingPort(int unanswered) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_fd, 8);
        socklen_t len = sizeof addr;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        // Serves one connection at a time. n counts them from 0, so with unanswered at 1 the first
        // is closed without a word and the second gets the reply.
        m_thread = std::thread([this, unanswered] {
            for (int n = 0;; ++n) {
                const int c = ::accept(m_fd, nullptr, nullptr);
                // accept fails once the destructor has shut the socket down, and that is how this
                // endless loop ends.
                if (c < 0)
                    return;
                std::string request;
                char buf[1024];
                // Reads up to the blank line that ends the headers, so the client has got its
                // request out before the connection closes. A read of 0 or less means the client
                // went away.
                while (request.find("\r\n\r\n") == std::string::npos) {
                    const ssize_t got = ::read(c, buf, sizeof buf);
                    if (got <= 0)
                        break;
                    request.append(buf, static_cast<size_t>(got));
                }
                if (n >= unanswered) {
                    const std::string answer =
                        "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
                    (void)!::write(c, answer.data(), answer.size());
                }
                ::close(c);
                ++m_connections;
            }
        });
    }
    // The shutdown wakes a thread blocked in accept, which closing the descriptor alone need not
    // do. The join comes last, after the loop has been made to end.
    ~ClosingPort() {
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        m_thread.join();
    }
    int Port() const { return m_port; }
    int Connections() const { return m_connections; }

private:
    int m_fd = -1;
    int m_port = 0;
    // Atomic because the server thread counts while the test's thread may read.
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};

TEST(Http, ARequestClosedUnansweredIsSentAgain) {
    struct Case {
        int unanswered, retries;
        bool success;
        int attempts;
    };
    // With one closed connection and one retry the second attempt succeeds. Two closed connections
    // use up both attempts, and without retries the first failure is final.
    for (const Case& c : {Case{1, 1, true, 2}, Case{2, 1, false, 2}, Case{1, 0, false, 1}}) {
        SCOPED_TRACE("unanswered " + std::to_string(c.unanswered) + ", retries " + std::to_string(c.retries));
        // A new port for each case, because the count of unanswered connections starts with the
        // object.
        ClosingPort port(c.unanswered);
        plat::HttpOptions o = Quick();
        o.retries = c.retries;
        const std::string url = "http://127.0.0.1:" + std::to_string(port.Port()) + "/config/servers";
        const plat::HttpResult get = plat::HttpGet(url, o);
        EXPECT_EQ(get.IsSuccess(), c.success) << get.error;
        EXPECT_EQ(get.attempts, c.attempts);
        if (c.success) {
            EXPECT_EQ(get.body, "ok");
        }
    }
    // The same through HttpPost: the first connection closes unanswered, the second replies, so
    // two attempts are counted.
    ClosingPort port(1);
    plat::HttpOptions o = Quick();
    o.retries = 1;
    const plat::HttpResult post =
        plat::HttpPost("http://127.0.0.1:" + std::to_string(port.Port()) + "/token", "login=red", o);
    EXPECT_TRUE(post.IsSuccess()) << post.error;
    EXPECT_EQ(post.attempts, 2);
}

// A server that says nothing until long after the client's time-out is given up at the time-out: a client
// that waited on would read its late answer.
TEST(Http, SilentServerTimesOut) {
    // Declared before the server so that they are destroyed after it: the handler may still be
    // using them until the server's destructor has joined its thread.
    std::mutex answering;
    std::condition_variable released;
    bool done = false;
    LocalServer server;
    server.Server().Get("/", [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock<std::mutex> lock(answering);
        // Ten seconds is far beyond the client's limit, so the late answer cannot be taken for a
        // timely one. The predicate guards against waking without a reason.
        released.wait_for(lock, 10s, [&] { return done; });
        res.set_content("late", "text/plain");
    });
    plat::HttpOptions o = Quick();
    // Before the first byte both limits add up, so the client gives up after about 400 ms; the
    // check below asks only for the 200 ms it must at least have waited.
    o.connectTimeoutMs = 200;
    o.receiveTimeoutMs = 200;
    // One retry is allowed so that a count of 1 proves it was not used.
    o.retries = 1;
    const auto start = std::chrono::steady_clock::now();
    plat::HttpResult r = plat::HttpGet(server.Url("/"), o);
    const auto took = std::chrono::steady_clock::now() - start;
    {
        std::lock_guard<std::mutex> lock(answering);
        // Set under the lock, so the handler cannot miss it between testing done and falling
        // asleep. Without this release the server's destructor would wait for the handler's full
        // ten seconds.
        done = true;
    }
    released.notify_all();
    EXPECT_FALSE(r.responded);
    EXPECT_EQ(r.body, "");
    EXPECT_EQ(r.attempts, 1); // the connection was made: a silent server is not retried
    EXPECT_EQ(r.error, "no data within the receive time-out");
    EXPECT_GE(took, 200ms);
}

TEST(Http, BodyIsBounded) {
    LocalServer server;
    server.Server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(100000, 'x'), "text/plain");
    });
    plat::HttpOptions o = Quick();
    o.maxBodyBytes = 1000;
    plat::HttpResult r = plat::HttpGet(server.Url("/big"), o);
    // The status line arrived, but the transfer was aborted when a block would have passed 1000
    // bytes, so the body holds at most that much and the result is not a success.
    EXPECT_FALSE(r.complete);
    EXPECT_FALSE(r.IsSuccess());
    EXPECT_LE(r.body.size(), 1000u);
}

// An https server must show a certificate of the trusted authority for the host asked for; anything else is
// refused before a byte of the document comes, with the reason in the error.
TEST(Http, HttpsChecksTheServersCertificate) {
    const orbtest::TestCertificates& tls = orbtest::TestTls();
    // Stops here with the reason if the certificates could not be made, since each case below
    // depends on them.
    ASSERT_EQ(tls.error, "");
    // The first two rows are served, so the one server certificate must be valid for the address
    // and for the name. The refused rows each change either the server's certificate or the
    // client's authority file. A missing authority file also refuses: the client does not fall
    // back on the system's authorities.
    const struct {
        const char* name;
        const orbtest::TlsKeyPair* server;
        const char* host;
        std::string caFile;
        const char* why; // in the error when refused; null: served
    } cases[] = {
        {"trusted, by address", &tls.server, "127.0.0.1", tls.caFile, nullptr},
        {"trusted, by name", &tls.server, "localhost", tls.caFile, nullptr},
        {"self-signed", &tls.selfSigned, "127.0.0.1", tls.caFile, "certificate"},
        {"issued for another name", &tls.otherName, "127.0.0.1", tls.caFile, "name"},
        {"another authority", &tls.otherAuthority, "127.0.0.1", tls.caFile, "certificate"},
        {"the client trusts another authority", &tls.server, "127.0.0.1", tls.otherCaFile, "certificate"},
        {"no authority file", &tls.server, "127.0.0.1", tls.caFile + ".missing", "certificate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts its own server, as the certificate is fixed when the server is built.
        LocalTlsServer server(*c.server);
        plat::HttpOptions o = Quick();
        o.caFile = c.caFile;
        const std::string url = std::string("https://") + c.host + ":" + std::to_string(server.Port()) + "/";
        const plat::HttpResult r = plat::HttpGet(url, o);
        if (c.why == nullptr) {
            EXPECT_TRUE(r.IsSuccess()) << r.error;
            EXPECT_EQ(r.body, "secret document");
        } else {
            // No status at all shows that the refusal came during the TLS handshake, before any
            // HTTP was exchanged.
            EXPECT_FALSE(r.responded);
            EXPECT_EQ(r.body, "");
            EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
        }
    }
}

// A form goes as the body of a POST, never in the address.
TEST(Http, PostSendsTheForm) {
    LocalServer server;
    std::string target, type, password;
    server.Server().Post("/token", [&](const httplib::Request& req, httplib::Response& res) {
        // The target is the address as requested, query included, so comparing it with the bare
        // path proves that the form did not travel there.
        target = req.target;
        type = req.get_header_value("Content-Type");
        password = req.get_param_value("password");
        res.set_content("ok", "text/plain");
    });
    const plat::HttpResult r =
        plat::HttpPost(server.Url("/token"), "player=bob&password=" + plat::PercentEncode("a&b c"), Quick());
    EXPECT_TRUE(r.IsSuccess()) << r.error;
    EXPECT_EQ(r.body, "ok");
    EXPECT_EQ(target, "/token");
    EXPECT_EQ(type, "application/x-www-form-urlencoded");
    EXPECT_EQ(password, "a&b c");
}

TEST(Http, OnlyWebSchemes) {
    // libcurl is limited to http and https, so it refuses the scheme itself and no file is read.
    plat::HttpResult r = plat::HttpGet("file:///etc/passwd", Quick());
    EXPECT_FALSE(r.IsSuccess());
    EXPECT_TRUE(r.body.empty());
}

// A message posted before a slow request is handled while the request waits.
TEST(Http, EventLoopRunsDuringTheWait) {
    struct Target : plat::MessageTarget {
        // Atomic because the handler sets it on the test's thread, inside HttpGet, while the
        // server's thread polls it.
        std::atomic<bool>* ran;
        plat::LRESULT HandleMessage(plat::MsgId, plat::WPARAM, plat::LPARAM) override {
            *ran = true;
            return 0;
        }
    };
    std::atomic<bool> ran{false};
    Target target;
    target.ran = &ran;
    LocalServer server;
    server.Server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        // Polls for at most 200 * 10 ms, about two seconds. The client waits up to four for the
        // first byte, so a loop that did not run shows up as "blocked" and not as a time-out.
        for (int i = 0; i < 200 && !ran; ++i)
            std::this_thread::sleep_for(10ms);
        res.set_content(ran ? "pumped" : "blocked", "text/plain");
    });
    plat::ManualEventLoop loop;
    plat::EventLoopScope scope(loop);
    // The test itself never runs the loop, so the message can be handled only by the pumping
    // inside HttpGet.
    loop.Post(&target, plat::WM_USER);
    plat::HttpResult r = plat::HttpGet(server.Url("/slow"), Quick());
    EXPECT_EQ(r.body, "pumped");
}

TEST(Http, PercentEncode) {
    EXPECT_EQ(plat::PercentEncode("Az09-._~"), "Az09-._~");
    EXPECT_EQ(plat::PercentEncode("a b&c=d"), "a%20b%26c%3Dd");
    // The percent sign is encoded too, or a server would read "%s/" as the start of an escape. The
    // accented letter is two bytes in UTF-8, and each becomes its own escape.
    EXPECT_EQ(plat::PercentEncode("p%s/\xC3\xA9"), "p%25s%2F%C3%A9");
    EXPECT_EQ(plat::PercentEncode(""), "");
}

TEST(Http, MaskUrlSecrets) {
    // Besides the plain keys, the rows cover near misses that must stay readable: a longer word
    // that begins with a secret key, a broken escape, a key with an extra zero byte, and an item
    // with no '='. An empty value is still masked, and masked keys keep their original spelling.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"http://h/config/x?player=bob&pass=s3cret&key=k", "http://h/config/x?player=bob&pass=***&key=***"},
        {"http://h/x?PASS=a%26b&realm=r", "http://h/x?PASS=***&realm=r"},
        {"http://h/x?passage=1&pass=", "http://h/x?passage=1&pass=***"},
        {"http://h/x?pass=a#frag", "http://h/x?pass=***#frag"},
        // Encoded keys are the same keys to a server.
        {"http://h/x?p%61ss=s&P%41SSWORD=t&%6bey=u&player=bob",
         "http://h/x?p%61ss=***&P%41SSWORD=***&%6bey=***&player=bob"},
        {"http://h/x?pa%73%73=s", "http://h/x?pa%73%73=***"},
        {"http://h/x?pa%7=s&pass%00=t", "http://h/x?pa%7=s&pass%00=t"},
        {"http://h/urls?HelpLogin&login=bob", "http://h/urls?HelpLogin&login=bob"},
        {"http://h/nothing", "http://h/nothing"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::MaskUrlSecrets(c.in), c.out) << c.in;
}

} // namespace
