// The chat connection on the wire: a capture of a real client's registration (the chat probe: the program's
// own socket, transport and login) through a forwarding proxy on loopback holds neither the password nor
// anything that the keys built into every client decipher into it; the same recovery run on the dialect's
// lines in the clear does find it. A server whose certificate does not check out gets no registration.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/process_testing.h"
#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptcommservice/irc_login.h"
#include "pombrel/ptcommservice/transport_settings.h"
#include "pombrel/ptmessageservice/chat_probe_testing.h"
#include "pombrel/ptmessageservice/chat_server_testing.h"

namespace {

using orbtest::ChatProbe;
using orbtest::ChatServerRun;

// A listening socket on a free loopback port; port stays 0 when none could be had.
int ListenOnLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd, 8) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
        port = ntohs(addr.sin_port);
    return fd;
}

// A loopback port that forwards every connection to the server's port and keeps each byte that passes, both
// ways, as a capture on the wire would.
class CaptureProxy {
public:
    explicit CaptureProxy(int serverPort) : m_serverPort(serverPort), m_listen(ListenOnLoopback(m_port)) {
        if (m_port != 0)
            m_thread = std::thread([this] { Run_(); });
    }
    ~CaptureProxy() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listen);
    }
    int Port() const { return m_port; }
    std::string Captured() {
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_toServer + m_toClient;
    }
    std::string ToServer() {
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_toServer;
    }

private:
    struct Pair {
        int client;
        int server;
    };
    void Run_() {
        std::vector<Pair> pairs;
        while (!m_stop) {
            std::vector<pollfd> polls = {{m_listen, POLLIN, 0}};
            for (const Pair& p : pairs) {
                polls.push_back({p.client, POLLIN, 0});
                polls.push_back({p.server, POLLIN, 0});
            }
            if (::poll(polls.data(), polls.size(), 50) <= 0)
                continue;
            const size_t polled = pairs.size(); // a pair accepted now is polled from the next round on
            if (polls[0].revents & POLLIN) {
                const int client = ::accept(m_listen, nullptr, nullptr);
                const int server = orbtest::ConnectLoopback(m_serverPort);
                if (client >= 0 && server >= 0)
                    pairs.push_back({client, server});
            }
            for (size_t i = 0; i < polled; ++i) {
                Pair& p = pairs[i];
                const bool open = Pass_(polls[1 + 2 * i], p.client, p.server, m_toServer) &&
                                  Pass_(polls[2 + 2 * i], p.server, p.client, m_toClient);
                if (!open) {
                    ::close(p.client);
                    ::close(p.server);
                    p.client = p.server = -1;
                }
            }
            std::erase_if(pairs, [](const Pair& p) { return p.client < 0; });
        }
        for (const Pair& p : pairs) {
            ::close(p.client);
            ::close(p.server);
        }
    }
    // Forwards what arrived on from; false when that side closed.
    bool Pass_(const pollfd& poll, int from, int to, std::string& kept) {
        if ((poll.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
            return true;
        char buffer[16384];
        const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        {
            std::lock_guard<std::mutex> hold(m_mutex);
            kept.append(buffer, static_cast<size_t>(n));
        }
        return ::send(to, buffer, static_cast<size_t>(n), MSG_NOSIGNAL) == n;
    }

    int m_serverPort;
    int m_port = 0; // before the socket, which sets it
    int m_listen = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::string m_toServer, m_toClient;
};

// Every text the bytes give up to someone who holds the keys built into every client and reads the dialect:
// each line's arguments deciphered with each built-in key and with each key text a PING yields (the server
// key deciphers it), then unconfounded.
std::set<std::string> Recovered(const std::string& bytes) {
    const PT::STransportSettings& keys = PT::GetTransportSettings();
    std::vector<std::string> lines,
        keyTexts = {keys.clientKey, keys.serverKey, keys.spareKeys[0], keys.spareKeys[1]};
    for (size_t start = 0; start < bytes.size();) {
        const size_t end = std::min(bytes.find('\n', start), bytes.size());
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::string> arguments;
    for (std::string line : lines) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        for (size_t blank = line.find(' '); blank != std::string::npos; blank = line.find(' ', blank + 1))
            arguments.push_back(line.substr(blank + 1 + (line.compare(blank + 1, 1, ":") == 0 ? 1 : 0)));
        const size_t ping = line.find("PING :");
        if (ping != std::string::npos) {
            std::string keyText = line.substr(ping + 6);
            PT::UnscrambleCString(keyText, keys.serverKey);
            keyTexts.push_back(keyText);
        }
    }
    std::set<std::string> out;
    for (const std::string& argument : arguments)
        for (const std::string& key : keyTexts) {
            std::string text = argument;
            PT::UnscrambleCString(text, key);
            out.insert(text);
            PT::UnconfoundCString(text);
            out.insert(text);
        }
    return out;
}

bool AnyHolds(const std::set<std::string>& texts, const std::string& secret) {
    for (const std::string& text : texts)
        if (text.find(secret) != std::string::npos)
            return true;
    return false;
}

// The recovery is able to find a password: on the registration's lines as the dialect writes them, without
// TLS around them, it does.
TEST(ChatTls, TheDialectAloneGivesThePasswordAway) {
    orbtest::CommEnv env;
    PT::CIrcLogin login;
    login.SetLogin(PT::SIrcLoginInfo{"alice", "alice", "red-pass-1", "probe"});
    const std::string nick = login.MakeNickLine();
    const std::string ping =
        orbtest::ServerChallengeFor(nick.substr(nick.find(" :") + 2), orbtest::Filler(56, 20));
    ASSERT_TRUE(login.AcceptChallenge(ping));
    const std::string plain = nick + "\r\nPING :" + ping + "\r\n" + login.MakePongLine() + "\r\n" +
                              login.MakePassLine() + "\r\n" + login.MakeUserLine() + "\r\n";
    EXPECT_EQ(plain.find("red-pass-1"), std::string::npos); // scrambled, so not in the bytes as such
    EXPECT_TRUE(AnyHolds(Recovered(plain), "red-pass-1"));
    EXPECT_FALSE(AnyHolds(Recovered(nick + "\r\nPING :" + ping + "\r\n"), "red-pass-1"));
}

// A loopback port that speaks no TLS: it takes connections and writes its greeting, if any, in the clear,
// then reads what comes and answers nothing more.
class PlainServer {
public:
    explicit PlainServer(std::string greeting)
        : m_greeting(std::move(greeting)), m_listen(ListenOnLoopback(m_port)) {
        if (m_port != 0)
            m_thread = std::thread([this] { Run_(); });
    }
    ~PlainServer() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listen);
    }
    int Port() const { return m_port; }

private:
    void Run_() {
        std::vector<int> clients;
        while (!m_stop) {
            std::vector<pollfd> polls = {{m_listen, POLLIN, 0}};
            for (int c : clients)
                polls.push_back({c, POLLIN, 0});
            if (::poll(polls.data(), polls.size(), 50) <= 0)
                continue;
            for (size_t i = 1; i < polls.size(); ++i) {
                char buffer[4096];
                if ((polls[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 &&
                    ::recv(polls[i].fd, buffer, sizeof buffer, 0) <= 0) {
                    ::close(polls[i].fd);
                    std::erase(clients, polls[i].fd);
                }
            }
            if (polls[0].revents & POLLIN) {
                const int client = ::accept(m_listen, nullptr, nullptr);
                if (client < 0)
                    continue;
                if (!m_greeting.empty())
                    ::send(client, m_greeting.data(), m_greeting.size(), MSG_NOSIGNAL);
                clients.push_back(client);
            }
        }
        for (int c : clients)
            ::close(c);
    }

    std::string m_greeting;
    int m_port = 0; // before the socket, which sets it
    int m_listen = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A server that speaks no TLS on the chat port is refused with the same clear box whether it says
// something in the clear or never answers at all.
TEST(ChatTls, APlainServerGetsTheSameBoxWhetherItAnswersOrNot) {
    orbtest::SuiteDirWithPrivateSettings();
    for (const char* greeting : {":chat.example NOTICE * :*** Looking up your hostname\r\n", ""}) {
        SCOPED_TRACE(*greeting != '\0' ? "it answers" : "it never answers");
        PlainServer server(greeting);
        ASSERT_NE(server.Port(), 0);
        ChatProbe client;
        ASSERT_TRUE(client.Started());
        client.Send("connect " + std::to_string(server.Port()) + " alice red-pass-1");
        const std::string box = client.Expect("box ", 40000);
        const std::string start =
            "box Could not connect securely to the chat server 127.0.0.1:" + std::to_string(server.Port()) +
            ": ";
        EXPECT_EQ(box.substr(0, start.size()), start) << box;
        ASSERT_GE(box.size(), 23u);
        EXPECT_EQ(box.substr(box.size() - 23), ". No password was sent.") << box;
        EXPECT_EQ(client.Expect("connect ", 5000), "connect 1 ");
    }
}

class ChatTlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        orbtest::SuiteDirWithPrivateSettings();
        std::string why;
        if (!ChatServerRun::Available(&why))
            ORB_REQUIRE_CHAT_SERVER(why);
    }
    static std::unique_ptr<ChatServerRun> Server(const orbtest::TlsKeyPair& certificate) {
        ChatServerRun::Options options;
        options.accounts = {{"alice", "red-pass-1"}};
        options.certificate = certificate;
        auto server = std::make_unique<ChatServerRun>(options);
        EXPECT_TRUE(server->Start()) << server->Output();
        return server;
    }
};

TEST_F(ChatTlsTest, ACaptureOfTheRegistrationHoldsNoPassword) {
    auto server = Server(orbtest::TestTls().server);
    CaptureProxy proxy(server->Port());
    ASSERT_NE(proxy.Port(), 0);
    {
        ChatProbe client;
        ASSERT_TRUE(client.Started());
        client.Send("connect " + std::to_string(proxy.Port()) + " alice red-pass-1");
        ASSERT_EQ(client.Expect("connect ", 20000), "connect 0 ");
        // Past the registration: the client talks on, and the server answers.
        client.Send("join #Orbhold");
        EXPECT_EQ(client.Expect("joined ", 10000), "joined 1");
    }
    const std::string captured = proxy.Captured();
    ASSERT_GT(proxy.ToServer().size(), 200u);
    EXPECT_EQ(proxy.ToServer()[0], '\x16'); // a TLS handshake record opens the connection
    for (const char* clear : {"red-pass-1", "NICK alice", "PASS :", "PONG :", "USER alice"})
        EXPECT_EQ(captured.find(clear), std::string::npos) << clear;
    EXPECT_FALSE(AnyHolds(Recovered(captured), "red-pass-1"));
}

// A server whose certificate is self-signed, names another host or comes from an authority the client does
// not trust is refused before the registration, and the player is told why.
TEST_F(ChatTlsTest, AnUntrustedServerGetsNoRegistration) {
    const orbtest::TestCertificates& tls = orbtest::TestTls();
    const struct {
        const char* name;
        const orbtest::TlsKeyPair* certificate;
        const char* why; // in the reason
    } cases[] = {
        {"self-signed", &tls.selfSigned, "self-signed"},
        {"another host's", &tls.otherName, "host name"},
        {"an untrusted authority's", &tls.otherAuthority, "certificate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto server = Server(*c.certificate);
        CaptureProxy proxy(server->Port());
        ChatProbe client;
        ASSERT_TRUE(client.Started());
        client.Send("connect " + std::to_string(proxy.Port()) + " alice red-pass-1");
        const std::string box = client.Expect("box ", 20000);
        const std::string start =
            "box Could not connect securely to the chat server 127.0.0.1:" + std::to_string(proxy.Port()) +
            ": ";
        EXPECT_EQ(box.substr(0, start.size()), start) << box;
        EXPECT_NE(box.find(c.why, start.size()), std::string::npos) << box;
        EXPECT_EQ(box.substr(box.size() - 23), ". No password was sent.") << box;
        EXPECT_EQ(client.Expect("connect ", 5000), "connect 1 ");
        EXPECT_FALSE(AnyHolds(Recovered(proxy.Captured()), "red-pass-1"));
        // The handshake never finished: nothing of the dialect went out.
        EXPECT_LT(proxy.ToServer().size(), 2000u);
    }
}

} // namespace
