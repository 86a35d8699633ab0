// The transport against the real chat server over TLS on loopback: registration, framing, delivery while a
// box pumps, game messages of two clients, the reconnection exchange, the sender checks, the referee, renewal
// after the server went away, and two linked servers. Each client is a process of its own (the dispatcher is
// one per process); one server serves each suite.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "platform/core/process_testing.h"
#include "platform/net/tls_wire_testing.h"
#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptmessageservice/chat_probe_testing.h"
#include "pombrel/ptmessageservice/chat_server_testing.h"

namespace {

using orbtest::ChatProbe;
using orbtest::ChatServerRun;

const std::vector<std::pair<std::string, std::string>> kAccounts = {
    {"alice", "Alice-pw1"}, {"bob", "Bob-pw2"}, {"carol", "Carol-pw3"}, {"frank", "Frank-pw6"}};

std::string PasswordOf(const std::string& nick) {
    for (const auto& [login, password] : kAccounts)
        if (login == nick)
            return password;
    return "no-such-password";
}

// Where a report stands among the reports, or -1.
long IndexOf(const std::vector<std::string>& lines, const std::string& prefix) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].compare(0, prefix.size(), prefix) == 0)
            return static_cast<long>(i);
    return -1;
}

// The daemon must run on CI; elsewhere a machine without it skips these tests.
std::string Unavailable(ChatServerRun* server, const std::string& why) {
    if (!why.empty())
        return why;
    if (server == nullptr || !server->Start())
        return "the chat server did not start:\n" + (server != nullptr ? server->Output() : std::string());
    return std::string();
}

// A suite's server with the test accounts; why it could not run otherwise.
std::string StartSuiteServer(ChatServerRun*& server) {
    orbtest::SuiteDirWithPrivateSettings();
    std::string why;
    if (ChatServerRun::Available(&why)) {
        ChatServerRun::Options options;
        options.accounts = kAccounts;
        server = new ChatServerRun(options);
    }
    return Unavailable(server, why);
}

class ChatServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_why = StartSuiteServer(s_server); }
    static void TearDownTestSuite() {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override { ORB_REQUIRE_CHAT_SERVER(s_why); }

    // A client logged in as the account, with short waits.
    std::unique_ptr<ChatProbe> Login(const std::string& nick, int port = 0) {
        auto probe = std::make_unique<ChatProbe>();
        EXPECT_TRUE(probe->Started());
        probe->Send("set retry 200");
        probe->Send("connect " + std::to_string(port != 0 ? port : s_server->Port()) + " " + nick + " " +
                    PasswordOf(nick));
        EXPECT_EQ(probe->Expect("connect "), "connect 0 ") << nick;
        return probe;
    }
    // The operator: frank, after OPER.
    std::unique_ptr<ChatProbe> Operator(int port = 0) {
        auto probe = Login("frank", port);
        probe->Send(std::string("raw OPER warden ") + orbtest::kChatOperPassword);
        probe->Drain();
        return probe;
    }
    // Joins the game channel; on linked servers the game may reach the player's server a little later.
    void Join(ChatProbe& player, const std::string& nick, const std::string& channel) {
        for (int attempt = 0; attempt < 25; ++attempt) {
            player.Send("join " + channel);
            const std::string answer =
                player.ExpectAny({"command JOIN " + nick + " " + channel, "numeric 473"}, 3000);
            if (answer.compare(0, 12, "command JOIN") == 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        ADD_FAILURE() << nick << " could not join " << channel;
    }
    struct SPlayers {
        std::unique_ptr<ChatProbe> alice;
        std::unique_ptr<ChatProbe> bob;
    };
    // alice and bob logged in and in a game of theirs, as StartGame leaves them.
    SPlayers Game(ChatProbe& op, const std::string& channel) {
        SPlayers players{Login("alice"), Login("bob")};
        StartGame(op, *players.alice, *players.bob, channel);
        return players;
    }
    // Two players in a game channel that the referee knows, each taking only the other's game messages;
    // both have seen the referee's "ready".
    void StartGame(ChatProbe& op, ChatProbe& red, ChatProbe& blue, const std::string& channel) {
        op.Send("raw WARDEN GAME " + channel + " alice bob");
        op.Drain();
        red.Send("peer bob");
        blue.Send("peer alice");
        Join(red, "alice", channel);
        Join(blue, "bob", channel);
        EXPECT_FALSE(red.Expect("gmsg 30 0").empty());
        EXPECT_FALSE(blue.Expect("gmsg 30 0").empty());
    }

    static ChatServerRun* s_server;
    static std::string s_why;
};

ChatServerRun* ChatServerTest::s_server = nullptr;
std::string ChatServerTest::s_why;

TEST_F(ChatServerTest, RegistrationAnswersAsTheAccountStoreSays) {
    struct Case {
        const char* name;
        const char* nick;
        const char* password;
        bool refuseNick; // the operator makes the server answer 433 once
        const char* result;
        const char* box;
    };
    const Case cases[] = {
        {"account and password", "alice", "Alice-pw1", false, "connect 0 ", "box  Welcome to\r"},
        {"wrong password", "alice", "Alice-pw9", false, "connect 1 ", "box Incorrect password."},
        {"unknown login", "zed", "Zed-pw1", false, "connect 1 ",
         "box Your login doesn't exist on this server."},
        {"nick refused", "bob", "Bob-pw2", true, "connect 1 ", "box Login `bob` is already in use."},
    };
    auto op = Operator();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.refuseNick) {
            op->Send(std::string("raw WARDEN REFUSE ") + c.nick + " 433");
            op->Drain();
        }
        ChatProbe probe;
        probe.Send(std::string("connect ") + std::to_string(s_server->Port()) + " " + c.nick + " " +
                   c.password);
        EXPECT_EQ(probe.Expect("connect "), c.result);
        EXPECT_EQ(IndexOf(probe.Lines(), c.box) >= 0, true) << c.box;
    }
}

// A server of the test's own on a loopback port: it serves one connection with the script, over TLS with the
// test certificate, as the real server does.
class ScriptedServer {
public:
    using Link = orbtest::TlsServerEnd;
    explicit ScriptedServer(std::function<void(Link&)> script) : m_script(std::move(script)) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr = orbtest::detail::Loopback(0);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        ::listen(m_listen, 1);
        m_thread = std::thread([this] {
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                return;
            {
                Link link;
                if (link.Accept(fd))
                    m_script(link);
                while (!m_stop)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ::close(fd);
        });
    }
    ~ScriptedServer() {
        m_stop = true;
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        m_thread.join();
    }
    int Port() const { return m_port; }

    // The next line from the client (without its line feed); empty at the end.
    static std::string ReadLine(Link& link) {
        std::string line;
        char c = 0;
        while (link.Read(&c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    static void Write(Link& link, const std::string& text) { link.Write(text); }

private:
    std::function<void(Link&)> m_script;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Another run may take the port a server picked before the server listens on it: the daemon then runs on
// without it, and its clients would log in to the other run's server. The server starts on another port.
TEST_F(ChatServerTest, AServerWhosePickedPortAnotherHoldsStartsOnAPortOfItsOwn) {
    ChatServerRun::Options options;
    options.accounts = {{"dave", "Dave-pw4"}};
    ChatServerRun server(options);
    const int picked = server.Port();
    const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(holder, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(picked));
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(holder, 4), 0);
    ASSERT_TRUE(server.Start()) << server.Output();
    EXPECT_NE(server.Port(), picked);
    ::close(holder);
    ChatProbe dave;
    ASSERT_TRUE(dave.Started());
    dave.Send("connect " + std::to_string(server.Port()) + " dave Dave-pw4");
    EXPECT_EQ(dave.Expect("connect "), "connect 0 ");
}

TEST_F(ChatServerTest, ARegistrationThatTheServerDoesNotProveFailsAfterTheWait) {
    struct Case {
        const char* name;
        const char* ping; // what the server answers NICK with (nothing when null)
        const char* box;
    };
    const Case cases[] = {
        {"incompatible challenge", "PING :dUmmYcHaLLeNgE\n",
         "box Your client is incompatible with this server. Please download an updated version."},
        {"no answer", nullptr, "box No answer from the server."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server([&c](ScriptedServer::Link& fd) {
            ScriptedServer::ReadLine(fd);
            if (c.ping != nullptr)
                ScriptedServer::Write(fd, c.ping);
        });
        ChatProbe probe;
        probe.Send("set regwait 700");
        probe.Send("connect " + std::to_string(server.Port()) + " alice Alice-pw1");
        EXPECT_EQ(probe.Expect("connect "), "connect 1 ");
        EXPECT_GE(IndexOf(probe.Lines(), c.box), 0);
    }
}

TEST_F(ChatServerTest, LinesAreCutAtLineFeedsWhateverTheReadsAre) {
    orbtest::CommEnv env;
    const std::string longLine(6000, 'q');
    ScriptedServer server([&longLine](ScriptedServer::Link& fd) {
        const std::string nick = ScriptedServer::ReadLine(fd);
        const std::string sent = nick.substr(nick.find(" :") + 2);
        ScriptedServer::Write(fd,
                              "PING :" + orbtest::ServerChallengeFor(sent, orbtest::Filler(56, 20)) + "\n");
        while (ScriptedServer::ReadLine(fd).compare(0, 5, "USER ") != 0) {
        }
        ScriptedServer::Write(fd, ":srv 001 alice :Welcome\r\n");
        // One line in two reads; a line ended by CR LF; a line longer than a read.
        ScriptedServer::Write(fd, ":carol!c@h PRIVMSG alice :G_7_2__!0.0*0*0__split");
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        ScriptedServer::Write(fd, "_line_\n:carol!c@h PRIVMSG alice :G_8_1__!0.0*0*0__crlf_\r\n");
        ScriptedServer::Write(fd, ":carol!c@h PRIVMSG alice :G_11_1__!0.0*0*0__" + longLine + "_\n");
    });
    ChatProbe probe;
    // Game pieces are taken only from the game's opponent.
    probe.Send("peer carol");
    probe.Send("connect " + std::to_string(server.Port()) + " alice Alice-pw1");
    EXPECT_EQ(probe.Expect("connect "), "connect 0 ");
    EXPECT_EQ(probe.Expect("gmsg 7 "), "gmsg 7 0 0 split|line");
    EXPECT_EQ(probe.Expect("gmsg 8 "), "gmsg 8 0 0 crlf");
    EXPECT_EQ(probe.Expect("gmsg 11 "), "gmsg 11 0 0 " + longLine);
}

TEST_F(ChatServerTest, LinesWaitWhileABoxIsOpenButUrgentOnesOvertake) {
    auto op = Operator();
    auto [alice, bob] = Game(*op, "#gc20");
    bob->Send("box 20 3000");
    alice->Send("post 20 0 0 first");
    ASSERT_FALSE(bob->Expect("box-open").empty());
    alice->Send("post 21 0 0 second");
    alice->Drain();
    op->Send("raw WARDEN NOTICE bob :take-note");
    op->Drain();
    ASSERT_FALSE(bob->Expect("gmsg 21 ").empty());
    const std::vector<std::string>& lines = bob->Lines();
    const long open = IndexOf(lines, "box-open");
    const long notice = IndexOf(lines, "command NOTICE Warden take-note");
    const long closed = IndexOf(lines, "box-closed");
    const long second = IndexOf(lines, "gmsg 21 0 2 second");
    EXPECT_LT(open, notice) << ::testing::PrintToString(lines);
    EXPECT_LT(notice, closed);
    EXPECT_LT(closed, second);
}

TEST_F(ChatServerTest, AHandlerThatReleasesTheConnectionStopsDelivery) {
    auto op = Operator();
    auto [alice, bob] = Game(*op, "#gc21");
    bob->Send("release 20");
    alice->Send("seq 20 1 3 0");
    EXPECT_EQ(bob->Expect("gmsg 20 "), "gmsg 20 0 1 n1");
    EXPECT_FALSE(bob->Expect("released").empty());
    bob->Send("wait 500");
    const std::vector<std::string> after = bob->Drain();
    EXPECT_EQ(IndexOf(after, "gmsg"), -1);
    bob->Send("state");
    EXPECT_EQ(bob->Expect("state "), "state none");
}

TEST_F(ChatServerTest, GameMessagesOfAnySizeArriveWholeAndEncipheredForEachClient) {
    auto op = Operator();
    auto alice = Login("alice");
    auto bob = Login("bob");
    ASSERT_TRUE(alice->WaitFor("key ") && bob->WaitFor("key "));
    const std::string aliceKey = alice->LinesWith("key ").at(0);
    const std::string bobKey = bob->LinesWith("key ").at(0);
    EXPECT_NE(aliceKey, bobKey);
    StartGame(*op, *alice, *bob, "#gc30");
    std::string longLine;
    for (int i = 0; i < 1500; ++i)
        longLine += static_cast<char>('a' + i % 26);
    alice->Send("post 20 0 1");
    alice->Send("post 22 0 1 a bc");
    alice->Send("long 20 1500 1");
    alice->Send("post 7 0 0 x");
    EXPECT_EQ(bob->Expect("gmsg 20 "), "gmsg 20 0 1 ");
    EXPECT_EQ(bob->Expect("gmsg 22 "), "gmsg 22 0 2 a|bc");
    // The long line took more than one piece, so the message took more numbers than it has lines.
    const std::string big = bob->Expect("gmsg 20 ");
    EXPECT_NE(big.find(" start|" + longLine + "|end"), std::string::npos);
    EXPECT_GT(std::stoi(big.substr(std::string("gmsg 20 0 ").size())), 5);
    EXPECT_EQ(bob->Expect("gmsg 7 ").substr(0, 9), "gmsg 7 0 ");
    // The sender handled its own mode-1 message locally, as the local player's.
    alice->Send("post 23 1 1 own");
    EXPECT_EQ(alice->Expect("gmsg 23 "), "gmsg 23 -1 0 own");
    EXPECT_FALSE(bob->Expect("gmsg 23 0").empty());
}

TEST_F(ChatServerTest, ADroppedClientGetsEveryPieceItMissedExactlyOnceInOrder) {
    auto op = Operator();
    auto [alice, bob] = Game(*op, "#gc40");
    alice->Send("seq 21 1 10 1");
    ASSERT_EQ(bob->Expect("gmsg 21 0 10 "), "gmsg 21 0 10 n10");
    op->Send("raw WARDEN DROP alice");
    ASSERT_FALSE(bob->Expect("opponent-lost alice 30").empty());
    // Both go on: alice's pieces go into a dead connection, bob's are held while he waits.
    alice->Send("seq 21 11 20 1");
    bob->Send("seq 21 101 110 1");
    ASSERT_TRUE(alice->WaitFor("renewed 0", 20000));
    ASSERT_TRUE(alice->WaitFor("rejoined"));
    ASSERT_TRUE(bob->WaitFor("opponent-back"));
    ASSERT_EQ(bob->Expect("gmsg 21 0 20 ", 15000), "gmsg 21 0 20 n20");
    ASSERT_FALSE(alice->Expect("gmsg 21 0 10 n110", 15000).empty());
    alice->Drain();
    bob->Drain();
    auto received = [](const ChatProbe& probe) {
        std::vector<std::string> texts;
        for (const std::string& line : probe.LinesWith("gmsg 21 0 "))
            texts.push_back(line.substr(line.rfind(' ') + 1));
        return texts;
    };
    std::vector<std::string> toBob, toAlice;
    for (int i = 1; i <= 20; ++i)
        toBob.push_back("n" + std::to_string(i));
    for (int i = 101; i <= 110; ++i)
        toAlice.push_back("n" + std::to_string(i));
    EXPECT_EQ(received(*bob), toBob);
    EXPECT_EQ(received(*alice), toAlice);
    EXPECT_EQ(alice->LinesWith("renew-request").size(), 1u);
    EXPECT_EQ(alice->LinesWith("waiting ").back(), "waiting 0");
    EXPECT_EQ(bob->LinesWith("waiting ").back(), "waiting 0");
}

TEST_F(ChatServerTest, TheServerRefusesWhatOnlyItOrTheOpponentMaySend) {
    auto op = Operator();
    auto [alice, bob] = Game(*op, "#gc50");
    auto carol = Login("carol");
    // Nobody but the players joins a game channel.
    carol->Send("join #gc50");
    EXPECT_FALSE(carol->Expect("numeric 473").empty());
    struct Case {
        const char* name;
        ChatProbe* from;
        std::string command;
    };
    const Case cases[] = {
        {"game message from outside the channel", carol.get(), "raw PRIVMSG #gc50 :G_20_1__!0.0*1*0__x_"},
        {"ready from a player", alice.get(), "post 30 0 0"},
        {"result settled from a player", alice.get(), "post 60 0 1"},
        {"rule violation from a player", alice.get(), "post 80 0 0 1*Dragon"},
        {"disconnection from a player", alice.get(), "post 70 0 0"},
        {"server verb from a player", carol.get(), "priv bob PLAY gc99"},
        {"notice from a player", carol.get(), "raw NOTICE bob :you are killed"},
        {"kill verb from a player", carol.get(), "priv bob KILL bob"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.from->Send(c.command);
        EXPECT_FALSE(c.from->Expect("numeric 404").empty());
    }
    carol->Send("priv bob SAY marker");
    ASSERT_FALSE(bob->Expect("priv carol SAY marker").empty());
    for (const char* forbidden : {"gmsg 20", "gmsg 30", "gmsg 60", "gmsg 70", "gmsg 80", "priv carol PLAY",
                                  "command NOTICE carol", "priv carol KILL"})
        EXPECT_EQ(IndexOf(bob->Lines(), forbidden) > IndexOf(bob->Lines(), "gmsg 30 0 0"), false)
            << forbidden;
}

TEST_F(ChatServerTest, TheRefereeSettlesDisputesAndReportsAbsentPlayers) {
    auto op = Operator();
    {
        auto [alice, bob] = Game(*op, "#gc60");
        alice->Send("post 42 1 0");
        bob->Send("post 40 1 0");
        EXPECT_FALSE(alice->Expect("gmsg 60 0").empty());
        EXPECT_FALSE(bob->Expect("gmsg 60 0").empty());
    }
    {
        auto [alice, bob] = Game(*op, "#gc61");
        alice->Send("post 40 1 0");
        bob->Send("post 40 1 0");
        EXPECT_FALSE(alice->Expect("gmsg 61 0").empty());
        EXPECT_FALSE(bob->Expect("gmsg 61 0").empty());
        op->Send("raw WARDEN SEND #gc61 80 1*Amber+Dragon");
        EXPECT_EQ(bob->Expect("gmsg 80 "), "gmsg 80 0 0 1*Amber+Dragon");
    }
    {
        auto [alice, bob] = Game(*op, "#gc62");
        alice->Send("close");
        EXPECT_FALSE(bob->Expect("opponent-lost alice").empty());
        // The grace of this server is two seconds.
        EXPECT_FALSE(bob->Expect("gmsg 70 0", 6000).empty());
    }
}

TEST_F(ChatServerTest, GarbageFloodsAndHalfLinesHurtNobodyElse) {
    auto alice = Login("alice");
    auto bob = Login("bob");
    const std::vector<std::string> attacks = {
        std::string("\x00\x01\xff\xfe garbage\r\n", 14),
        "NICK alice\r\n",                                // no challenge
        "NICK alice :" + std::string(300, '#') + "\r\n", // a challenge that is not one
        "NICK Warden2 :abcdefghijklmnopqrstuvwxyzabcdefghijklmn\r\n",
        "GMSG #gc1 :before registration\r\nPASS :x\r\nPONG :y\r\nWARDEN GAME #gc1 a b\r\n",
        std::string(20000, 'x') + "\r\n", // a line far beyond the limit
        "PRIVMSG bob :half a li",         // and gone in the middle of it
    };
    for (const std::string& attack : attacks) {
        orbtest::TlsWire wire;
        ASSERT_TRUE(wire.Connect(s_server->Port())) << wire.Error();
        for (int i = 0; i < 50; ++i)
            if (!wire.Send(attack, 2000))
                break;
    }
    // And bytes that are not TLS at all.
    for (const std::string& attack : attacks) {
        const int fd = orbtest::ConnectLoopback(s_server->Port());
        ASSERT_GE(fd, 0);
        for (int i = 0; i < 50; ++i)
            if (::send(fd, attack.data(), attack.size(), MSG_NOSIGNAL) < 0)
                break;
        ::close(fd);
    }
    // A registered player who floods with nonsense and enciphered garbage.
    alice->Send("raw GMSG bob :" + std::string(400, '~'));
    for (int i = 0; i < 200; ++i)
        alice->Send("raw PRIVMSG bob :G_20_999999999__!0.0*1*0__x");
    alice->Send("priv bob SAY still-here");
    EXPECT_TRUE(bob->WaitFor("priv alice SAY still-here"));
    EXPECT_TRUE(s_server->IsRunning());
    auto carol = Login("carol");
    carol->Send("priv bob SAY after");
    EXPECT_TRUE(bob->WaitFor("priv carol SAY after"));
}

// Renewal needs the server to go away and come back: a server of its own.
class ChatRenewalTest : public ChatServerTest {
protected:
    static void SetUpTestSuite() { s_ownWhy = StartSuiteServer(s_own); }
    static void TearDownTestSuite() {
        delete s_own;
        s_own = nullptr;
    }
    void SetUp() override { ORB_REQUIRE_CHAT_SERVER(s_ownWhy); }
    static ChatServerRun* s_own;
    static std::string s_ownWhy;
};

ChatServerRun* ChatRenewalTest::s_own = nullptr;
std::string ChatRenewalTest::s_ownWhy;

TEST_F(ChatRenewalTest, ALostServerIsRenewedOnceAndQuitEndsForGood) {
    auto alice = Login("alice", s_own->Port());
    auto bob = Login("bob", s_own->Port());
    bob->Send("quit");
    EXPECT_EQ(bob->Expect("quit "), "quit 1");
    s_own->Stop(true);
    ASSERT_FALSE(alice->Expect("renew-request").empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_TRUE(s_own->Start());
    EXPECT_EQ(alice->Expect("renewed ", 20000), "renewed 0");
    EXPECT_TRUE(alice->WaitFor("welcome"));
    alice->Send("state");
    EXPECT_EQ(alice->Expect("state "), "state online");
    bob->Send("wait 300");
    bob->Drain();
    EXPECT_EQ(alice->LinesWith("renew-request").size(), 1u);
    EXPECT_TRUE(bob->LinesWith("renew-request").empty());
}

TEST_F(ChatRenewalTest, TwoLinkedServersCarryGameMessagesAndChat) {
    ChatServerRun::Options hubOptions = ChatServerRun::Hub();
    hubOptions.accounts = kAccounts;
    ChatServerRun hub(hubOptions);
    ASSERT_TRUE(hub.Start()) << hub.Output();
    ChatServerRun::Options leafOptions = ChatServerRun::Leaf(hub.LinkPort());
    leafOptions.accounts = kAccounts;
    ChatServerRun leaf(leafOptions);
    ASSERT_TRUE(leaf.Start()) << leaf.Output();
    auto op = Operator(hub.Port());
    auto alice = Login("alice", hub.Port());
    auto bob = Login("bob", leaf.Port());
    // The link is up once a chat line crosses it.
    for (int i = 0; i < 50 && IndexOf(bob->Lines(), "priv alice SAY hello") < 0; ++i) {
        alice->Send("priv bob SAY hello");
        bob->Expect("priv alice SAY hello", 200);
    }
    ASSERT_GE(IndexOf(bob->Lines(), "priv alice SAY hello"), 0) << leaf.Output();
    StartGame(*op, *alice, *bob, "#gc70");
    alice->Send("post 20 0 1 across the+link");
    EXPECT_EQ(bob->Expect("gmsg 20 "), "gmsg 20 0 1 across|the+link");
}

} // namespace
