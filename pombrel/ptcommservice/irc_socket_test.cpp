#include "pombrel/ptcommservice/irc_socket.h"

#include <gtest/gtest.h>

#include "platform/loop/presenter.h"
#include "pombrel/ptcommservice/irc_socket_testing.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

using orbtest::FakeWire;
using orbtest::RecordingReconn;
using orbtest::RecordingSink;

// Counts the renewal requests and the ended sessions posted to the main window.
class MainWindow : public plat::MessageTarget {
public:
    int renewals = 0;
    int ended = 0;
    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM, plat::LPARAM) override {
        renewals += msg == PT::kMsgRenewConnection ? 1 : 0;
        ended += msg == PT::kMsgSessionEnded ? 1 : 0;
        return 0;
    }
};

class IrcSocketTest : public ::testing::Test {
protected:
    IrcSocketTest() : m_reconnScope(m_reconn) {
        plat::TheEventLoop().SetMainTarget(&m_main);
        m_presenter.Clear();
    }
    ~IrcSocketTest() override {
        plat::TheEventLoop().SetMainTarget(nullptr);
        static_cast<plat::ManualEventLoop&>(plat::TheEventLoop()).DrainPosted();
    }
    FakeWire& Wire() { return m_sockets.Wire(); }
    // A socket of the test's (released at the end) registered on the fake wire.
    PT::CIrcSource* Registered(int32_t mode = 0) {
        orbtest::ServeRegistration(Wire());
        PT::CIrcSource* socket = Make(mode);
        EXPECT_EQ(socket->ConnectAndLogIn(PT::CInfoServer("127.0.0.1", 6667), orbtest::TestLogin()), 0);
        return socket;
    }
    PT::CIrcSource* Make(int32_t mode = 0) {
        m_socket.reset(new PT::CIrcSource(mode, &m_sink));
        return m_socket.get();
    }
    void Drain() { static_cast<plat::ManualEventLoop&>(plat::TheEventLoop()).DrainPosted(); }

    orbtest::CommEnv m_env;
    orbtest::LogCapture m_log;
    orbtest::FakeSocketScope m_sockets;
    RecordingReconn m_reconn;
    orbtest::ReconnScope m_reconnScope;
    MainWindow m_main;
    plat::ScriptedPresenter m_presenter;
    plat::PresenterScope m_presenterScope{m_presenter};
    RecordingSink m_sink;
    struct Releaser {
        void operator()(PT::CIrcSource* s) const { s->Release(); }
    };
    std::unique_ptr<PT::CIrcSource, Releaser> m_socket;
};

TEST_F(IrcSocketTest, RegistrationRepliesDecideTheStateAndTheText) {
    struct Case {
        const char* name;
        const char* reply; // the server's answer to USER
        int result;
        int32_t state;
        const char* text;
    };
    const Case cases[] = {
        {"welcome", ":srv 001 me :Welcome\n", 0, PT::CIrcSocket::kOnline, ""},
        {"bad password", ":srv 464 me :no\n", 1, PT::CIrcSocket::kBadPassword,
         "Incorrect password. Please check your spelling and try again. Note: Your password is "
         "case-sensitive."},
        {"no such login", ":srv 468 me :no\n", 1, PT::CIrcSocket::kBadPassword,
         "Your login doesn't exist on this server. Please check your spelling and try again."},
        {"nick in use", ":srv 433 * me :in use\n", 1, PT::CIrcSocket::kFailed,
         "Login `me` is already in use. Please wait a couple of minutes, then try again."},
        {"bad nick", ":srv 432 me :bad\n", 1, PT::CIrcSocket::kFailed, "me is an invalid user name."},
        {"realm full", ":srv 471 me #r :full\n", 1, PT::CIrcSocket::kFailed, "Error: Realm is full!"},
        {"too many realms", ":srv 405 me #r :many\n", 1, PT::CIrcSocket::kFailed, "Error: Too many realms!"},
        {"no answer", "", 1, PT::CIrcSocket::kRegistering,
         "No answer from the server. Please try again later."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orbtest::ServeRegistration(Wire(), c.reply);
        PT::CIrcSource* socket = Make();
        EXPECT_EQ(socket->ConnectAndLogIn(PT::CInfoServer("127.0.0.1", 6667), orbtest::TestLogin()),
                  c.result);
        EXPECT_EQ(socket->GetState(), c.state);
        EXPECT_EQ(socket->GetErrorText(), c.text);
        if (c.result == 0) {
            EXPECT_EQ(Wire().lines.size(), 4u); // NICK, PONG, PASS, USER
            EXPECT_EQ(Wire().lines[2].substr(0, 6), "PASS :");
        }
    }
    // The password never reaches the log.
    EXPECT_EQ(m_log.Text().find("Secret-pw1"), std::string::npos);
    EXPECT_NE(m_log.Text().find(":ptcomm IrcSend :PASS\r\n"), std::string::npos);
}

TEST_F(IrcSocketTest, AServerThatDoesNotProveItselfIsIncompatible) {
    Wire().onLine = [](FakeWire& w, const std::string& line) {
        if (line.compare(0, 5, "NICK ") == 0)
            w.Deliver("PING :" + std::string(96, 'k') + "\n");
    };
    PT::CIrcSource* socket = Make();
    EXPECT_EQ(socket->ConnectAndLogIn(PT::CInfoServer("127.0.0.1", 6667), orbtest::TestLogin()), 1);
    EXPECT_EQ(socket->GetErrorText(),
              "Your client is incompatible with this server. Please download an updated version.");
    EXPECT_EQ(Wire().lines.size(), 1u); // no PONG, PASS or USER
}

TEST_F(IrcSocketTest, ConnectionFailuresSayWhetherToTryTheNextServer) {
    const struct {
        int code;
        int result;
    } cases[] = {{plat::kWsaEConnRefused, 3},
                 {plat::kWsaETimedOut, 3},
                 {plat::kWsaHostNotFound, 3},
                 {plat::kWsaEConnReset, 1}};
    for (const auto& c : cases) {
        Wire().connectResult = c.code;
        PT::CIrcSource* socket = Make();
        EXPECT_EQ(socket->Connect(PT::CInfoServer("nowhere", 6667)), c.result) << c.code;
        EXPECT_EQ(socket->GetState(), PT::CIrcSocket::kFailed);
    }
}

// The connection is TLS with the settings' authorities; a plain one only when the settings ask for it and the
// server is on this machine.
TEST_F(IrcSocketTest, TheConnectionIsEncryptedUnlessPlainIsAskedForOnLoopback) {
    const struct {
        const char* name;
        int32_t tlsSetting; // -1: not set
        const char* host;
        bool tls;
    } cases[] = {
        {"default", -1, "chat.example", true},
        {"default on loopback", -1, "127.0.0.1", true},
        {"plain asked for on loopback", 0, "127.0.0.1", false},
        {"plain asked for elsewhere", 0, "chat.example", true},
    };
    m_env.SetTransport("TlsCaFile", "/srv/authorities.pem");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SRegistry transport(std::string(), "Transport", SRegistry::kCreate);
        if (c.tlsSetting < 0)
            transport.DeleteValue("Tls");
        else
            transport.SetDword("Tls", c.tlsSetting);
        PT::CIrcSource* socket = Make();
        EXPECT_EQ(socket->Connect(PT::CInfoServer(c.host, 6697)), 0);
        EXPECT_EQ(Wire().tls.on, c.tls);
        EXPECT_EQ(Wire().tls.caFile, "/srv/authorities.pem");
    }
}

// A server whose certificate does not check out is not tried again nor given anything: the player is told.
TEST_F(IrcSocketTest, AnUntrustedServerIsRefusedBeforeAnythingIsSent) {
    orbtest::ServeRegistration(Wire());
    Wire().connectResult = plat::kTlsRefused;
    Wire().tlsError = "The certificate is self-signed, and untrusted";
    PT::CIrcSource* socket = Make();
    EXPECT_EQ(socket->ConnectAndLogIn(PT::CInfoServer("127.0.0.1", 6697), orbtest::TestLogin()), 1);
    EXPECT_EQ(socket->GetState(), PT::CIrcSocket::kFailed);
    EXPECT_EQ(socket->GetErrorText(), "Could not connect securely to the chat server 127.0.0.1:6697: The "
                                      "certificate is self-signed, and untrusted. No password was sent.");
    EXPECT_TRUE(Wire().lines.empty());
}

TEST_F(IrcSocketTest, RefusalsWhileOnlineGoToTheRequesterAndKeepTheConnection) {
    PT::CIrcSource* socket = Registered();
    Wire().Deliver(":srv 471 me #realm :full\nPING :xyz\n");
    Drain();
    EXPECT_EQ(socket->GetState(), PT::CIrcSocket::kOnline);
    EXPECT_EQ(socket->GetErrorText(), "Error: Realm is full!");
    ASSERT_EQ(m_sink.lines.size(), 1u);
    EXPECT_EQ(m_sink.lines[0], ":srv 471 me #realm :full");
    EXPECT_EQ(Wire().LastLine(), "PONG :xyz");
}

TEST_F(IrcSocketTest, ErrorFromTheServerBreaksTheConnectionAndAsksForRenewalOnce) {
    PT::CIrcSource* socket = Registered();
    Wire().Deliver("ERROR :Closing link\n");
    Drain();
    Wire().PeerClose(plat::kWsaEConnReset);
    Drain();
    EXPECT_EQ(socket->GetState(), PT::CIrcSocket::kBroken);
    EXPECT_EQ(m_reconn.Count("server error Parse_Bad_"), 1u);
    EXPECT_EQ(m_main.renewals, 1);
    EXPECT_EQ(m_main.ended, 0);
    EXPECT_EQ(m_reconn.GetPending(), socket);
    m_reconn.Cancel();
}

// The server ends the session because the account logged in again elsewhere: the player is told once, the
// connection is not renewed (the two clients would replace each other), and the main window hears that the
// session ended, so that the screen showing it lets it go. Any other error is renewed and ends nothing.
TEST_F(IrcSocketTest, ASessionReplacedByANewLoginIsToldNotRenewedAndEnded) {
    PT::CIrcSource* socket = Registered();
    Wire().Deliver("ERROR :Closing link: (alice@127.0.0.1) [Session replaced by a new login]\n");
    Drain();
    Wire().PeerClose(plat::kWsaEConnReset);
    Drain();
    EXPECT_EQ(socket->GetState(), PT::CIrcSocket::kBroken);
    ASSERT_EQ(m_presenter.Boxes().size(), 1u);
    EXPECT_EQ(m_presenter.Boxes()[0].text, PT::kSessionReplacedText);
    EXPECT_EQ(m_main.renewals, 0);
    EXPECT_EQ(m_reconn.GetPending(), nullptr);
    EXPECT_EQ(m_main.ended, 1);
}

TEST_F(IrcSocketTest, NoRenewalBeforeTheWelcomeOrAfterQuit) {
    // The server closes the connection during the registration: the attempt fails at once.
    orbtest::ServeRegistration(Wire(), "", [](FakeWire& w, const std::string& line) {
        if (line.compare(0, 5, "USER ") == 0)
            w.PeerClose();
    });
    PT::CIrcSource* socket = Make();
    PT::CIrcSocket::SetRegistrationWaitMs(-1); // a wait that only the close can end
    EXPECT_EQ(socket->ConnectAndLogIn(PT::CInfoServer("127.0.0.1", 6667), orbtest::TestLogin()), 1);
    PT::CIrcSocket::SetRegistrationWaitMs(PT::CIrcSocket::kRegistrationWaitMs);
    EXPECT_EQ(socket->GetState(), PT::CIrcSocket::kFailed);
    Drain();
    EXPECT_EQ(m_main.renewals, 0);

    socket = Registered();
    EXPECT_TRUE(socket->Quit());
    EXPECT_EQ(Wire().LastLine(), "QUIT");
    Wire().PeerClose();
    Drain();
    EXPECT_EQ(m_main.renewals, 0);
    EXPECT_EQ(m_reconn.GetPending(), nullptr);
}

TEST_F(IrcSocketTest, LinesAreWholeWhateverTheReadsAre) {
    Registered();
    Wire().readLimit = 3;
    Wire().Deliver(":a!a@h PRIVMSG me :one\r\n:a!a@h PRIVMSG me :t");
    Drain();
    Wire().Deliver("wo\n");
    Drain();
    Wire().readLimit = 0;
    const std::string longText(6000, 'q');
    Wire().Deliver(":a!a@h PRIVMSG me :" + longText + "\n");
    Drain();
    ASSERT_EQ(m_sink.lines.size(), 3u);
    EXPECT_EQ(m_sink.lines[0], ":a!a@h PRIVMSG me :one");
    EXPECT_EQ(m_sink.lines[1], ":a!a@h PRIVMSG me :two");
    EXPECT_EQ(m_sink.lines[2], ":a!a@h PRIVMSG me :" + longText);
}

// While a handler shows a box, the box's loop handles the socket's notifications: in a game (mode 0) only
// urgent lines reach the owner inside it, in the lobby (mode 1) every line does, in arrival order.
TEST_F(IrcSocketTest, LinesWaitForAHandlersBoxUnlessUrgentOrInTheLobby) {
    const struct {
        int32_t mode;
        std::vector<std::string> expected;
    } cases[] = {
        {0, {"first", "note [box]", "second"}},
        {1, {"first", "note [box]", "second [box]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        m_sink.lines.clear();
        Registered(c.mode);
        bool inBox = false;
        std::vector<std::string> seen;
        m_sink.onLine = [&inBox, &seen](const PT::CIrcMessage& m) {
            seen.push_back(m.GetTrailing().GetText() + (inBox ? " [box]" : ""));
            if (m.GetTrailing().GetText() == "first")
                plat::ThePresenter().AppBox("a box", plat::MB_OK);
        };
        m_presenter.OnShow([this, &inBox](const plat::ScriptedPresenter::Box&) {
            inBox = true;
            Wire().Deliver(":a!a@h PRIVMSG me :second\n:Warden!w@h NOTICE me :note\nPING :k\n");
            Drain();
            EXPECT_EQ(Wire().LastLine(), "PONG :k"); // answered at once
            inBox = false;
        });
        Wire().Deliver(":a!a@h PRIVMSG me :first\n");
        Drain();
        EXPECT_EQ(seen, c.expected);
        m_sink.onLine = nullptr;
    }
}

// A socket that tells when it is gone.
class CountedSource : public PT::CIrcSource {
public:
    CountedSource(RecordingSink* sink, bool* gone) : PT::CIrcSource(0, sink), m_gone(gone) {}
    ~CountedSource() override { *m_gone = true; }

private:
    bool* m_gone;
};

TEST_F(IrcSocketTest, AHandlerThatReleasesTheSocketEndsDeliveryAndTheSocketGoesAfterwards) {
    bool gone = false;
    orbtest::ServeRegistration(Wire());
    auto* socket = new CountedSource(&m_sink, &gone);
    ASSERT_EQ(socket->ConnectAndLogIn(PT::CInfoServer("127.0.0.1", 6667), orbtest::TestLogin()), 0);
    m_sink.onLine = [socket, &gone](const PT::CIrcMessage&) {
        socket->Release();
        EXPECT_FALSE(gone); // still held by the receive that runs
    };
    Wire().Deliver(":a!a@h PRIVMSG me :one\n:a!a@h PRIVMSG me :two\n");
    Drain();
    EXPECT_TRUE(gone);
    EXPECT_EQ(m_sink.lines.size(), 1u);
}

TEST_F(IrcSocketTest, SendingNeedsAnOpenConnectionAndAHalfSentLineBreaksIt) {
    PT::CIrcSource* closed = Make();
    EXPECT_FALSE(closed->SendLine("LIST"));
    EXPECT_EQ(m_reconn.Count("send error 0"), 1u);

    PT::CIrcSource* socket = Registered();
    EXPECT_TRUE(socket->SendLine("LIST"));
    EXPECT_EQ(Wire().sentText.substr(Wire().sentText.size() - 5), "LIST\n");
    Wire().sendLimit = 3;
    EXPECT_FALSE(socket->SendLine("JOIN #realm"));
    EXPECT_EQ(socket->GetState(), PT::CIrcSocket::kBroken);
    Drain();
    EXPECT_EQ(m_main.renewals, 1);
    m_reconn.Cancel();
}

TEST_F(IrcSocketTest, TheRenewalTriesUntilTheServerIsBackThenTellsTheOwner) {
    PT::CIrcSource* socket = Registered();
    Wire().PeerClose();
    Drain();
    ASSERT_EQ(m_reconn.GetPending(), socket);
    Wire().connectResult = plat::kWsaEConnRefused;
    int attempts = 0;
    Wire().onLine = nullptr;
    orbtest::ServeRegistration(Wire(), ":srv 001 me :Welcome\n");
    // The server comes back after three refused attempts.
    const int before = Wire().connects;
    struct Back : plat::MessageTarget {
        FakeWire* wire;
        plat::LRESULT HandleMessage(plat::MsgId, plat::WPARAM, plat::LPARAM) override { return 0; }
    } timerOwner;
    plat::TheEventLoop().SetTimer(&timerOwner, 1, 2500,
                                  [this, &attempts](plat::MessageTarget*, plat::TimerId) {
                                      Wire().connectResult = 0;
                                      ++attempts;
                                  });
    EXPECT_EQ(m_reconn.Reconnect(), 0);
    plat::TheEventLoop().KillTimer(&timerOwner, 1);
    EXPECT_EQ(attempts, 1);
    EXPECT_GE(Wire().connects - before, 3);
    EXPECT_EQ(socket->GetState(), PT::CIrcSocket::kOnline);
    EXPECT_EQ(m_sink.reconnects, 1);
    EXPECT_EQ(m_reconn.GetPending(), nullptr);
    EXPECT_EQ(m_reconn.Reconnect(), 1); // nothing pending
}

TEST_F(IrcSocketTest, MessageOfTheDayIsCollectedAndShownOnceARun) {
    PT::ResetMotdCountForTest();
    orbtest::ServeRegistration(Wire(),
                               ":srv 001 me :Welcome\n:srv 375 me :motd\n:srv 372 me :- Welcome\n"
                               ":srv 372 me :- to the realms  \n:srv 372 me :- A~~B\n:srv 376 me :end\n");
    PT::CIrcSource* socket = Make();
    ASSERT_EQ(socket->ConnectAndLogIn(PT::CInfoServer("127.0.0.1", 6667), orbtest::TestLogin()), 0);
    Drain();
    ASSERT_EQ(m_presenter.Boxes().size(), 1u);
    EXPECT_EQ(m_presenter.Boxes()[0].text, " Welcome to the realms A\r\nB");
    socket = Make();
    ASSERT_EQ(socket->ConnectAndLogIn(PT::CInfoServer("127.0.0.1", 6667), orbtest::TestLogin()), 0);
    Drain();
    EXPECT_EQ(m_presenter.Boxes().size(), 1u); // the option's default: the first of the run only
    // A new message starts afresh, not after the last one.
    EXPECT_EQ(socket->GetMotd().GetText(), " Welcome to the realms A~~B");
}

} // namespace
