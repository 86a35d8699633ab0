#include "pombrel/ptmessageservice/dispatcher.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "platform/loop/event_loop.h"
#include "pombrel/ptcommservice/irc_socket_testing.h"
#include "pombrel/ptlog/log_testing.h"
#include "pombrel/ptmessageservice/gmsg_types.h"
#include "pombrel/ptmessageservice/reconn_agent.h"
#include "pombrel/pttext/escaper.h"

namespace {

// A game message's entry is keyed by a name of the table of game messages; a bare number does not compile.
static_assert(std::is_constructible_v<PT::SDispRegGmsg, EnumMsgType, PT::DispHandler>);
static_assert(!std::is_constructible_v<PT::SDispRegGmsg, int, PT::DispHandler>);

using orbtest::FakeWire;

// An agent that records what reaches it.
class RecordingAgent : public PT::JDispAgent {
public:
    std::vector<std::string> seen;
    std::function<void(const YDStringList&, int)> onGmsg;

    void OnGmsg(const YDStringList& m, int side) {
        std::string text = "gmsg " + std::to_string(m.GetType()) + " " + std::to_string(side);
        for (const std::string& line : m)
            text += " " + line;
        seen.push_back(text);
        if (onGmsg)
            onGmsg(m, side);
    }
    void OnIrc(const PT::CIrcMessage& m) {
        seen.push_back("irc " + m.GetCommand() + " " + m.GetSenderNick());
    }
    void OnPriv(const PT::CIrcPrivMsg& m) { seen.push_back("priv " + m.GetVerb() + " " + m.GetSenderNick()); }

    void InvokeIrc(PT::DispHandler h, const PT::CIrcMessage& m) override {
        (this->*PT::DispHandlerAs<void (RecordingAgent::*)(const PT::CIrcMessage&)>(h))(m);
    }
    void InvokePriv(PT::DispHandler h, const PT::CIrcPrivMsg& m) override {
        (this->*PT::DispHandlerAs<void (RecordingAgent::*)(const PT::CIrcPrivMsg&)>(h))(m);
    }
    void InvokeGmsg(PT::DispHandler h, const YDStringList& m, int side) override {
        (this->*PT::DispHandlerAs<void (RecordingAgent::*)(const YDStringList&, int)>(h))(m, side);
    }
};

using GmsgHandler = void (RecordingAgent::*)(const YDStringList&, int);
using IrcHandler = void (RecordingAgent::*)(const PT::CIrcMessage&);
using PrivHandler = void (RecordingAgent::*)(const PT::CIrcPrivMsg&);

// The game's observer: records and holds pieces while it waits.
class RecordingDispReconn : public PT::IDispReconn {
public:
    bool waiting = false;
    std::vector<std::string> events;
    bool IsWaiting() override { return waiting; }
    void SetWaiting(bool w) override { waiting = w; }
    void OnOpponentLost(const std::string& name, int seconds) override {
        events.push_back("lost " + name + " " + std::to_string(seconds));
        waiting = true;
    }
    void OnWaitExpired() override { events.push_back("expired"); }
    void OnOpponentBack() override { events.push_back("back"); }
    void OnOpponentRejoined() override { events.push_back("rejoined"); }
    void OnGameOver() override { events.push_back("over"); }
};

class DispatcherTest : public ::testing::Test {
protected:
    DispatcherTest() : m_reconnScope(m_reconn) {
        PT::SetDispReconn(&m_dispReconn);
        orbtest::ServeRegistration(Wire());
        EXPECT_EQ(D()->Connect(PT::CInfoServer("127.0.0.1", 6667), orbtest::TestLogin("me")), 0);
        D()->SetGamePeer("bob");
        for (int type : {4, 20, 22, 30, 80, 7, 11, 42})
            D()->RegisterGmsg(type, &m_agent, PT::ToDispHandler<GmsgHandler>(&RecordingAgent::OnGmsg));
        for (const char* command : {"JOIN", "KILL", "NOTICE"})
            D()->RegisterNick(command, &m_agent, PT::ToDispHandler<IrcHandler>(&RecordingAgent::OnIrc));
        for (const char* verb : {"PLAY", "SAY"})
            D()->RegisterPriv(verb, &m_agent, PT::ToDispHandler<PrivHandler>(&RecordingAgent::OnPriv));
        EXPECT_TRUE(D()->Join("#gc1"));
    }
    ~DispatcherTest() override {
        D()->Close();
        for (int type : {4, 20, 22, 30, 80, 7, 11, 42})
            D()->UnregisterGmsg(type, &m_agent);
        for (const char* command : {"JOIN", "KILL", "NOTICE"})
            D()->UnregisterNick(command, &m_agent);
        for (const char* verb : {"PLAY", "SAY"})
            D()->UnregisterPriv(verb, &m_agent);
        D()->SetGamePeer(std::string());
        PT::SetDispReconn(nullptr);
        Drain();
    }
    PT::IDispatcher* D() { return PT::GetDispatcher(); }
    FakeWire& Wire() { return m_sockets.Wire(); }
    void Drain() { static_cast<plat::ManualEventLoop&>(plat::TheEventLoop()).DrainPosted(); }
    void Receive(const std::string& line) {
        Wire().Deliver(line + "\n");
        Drain();
    }
    YDStringList List(int32_t type, std::initializer_list<std::string> lines, bool scramble = false) {
        YDStringList list(type);
        list.SetTransportFlag(scramble ? 1 : 0);
        for (const std::string& line : lines)
            list << line;
        return list;
    }

    orbtest::CommEnv m_env;
    orbtest::LogCapture m_log;
    orbtest::FakeSocketScope m_sockets;
    orbtest::RecordingReconn m_reconn;
    orbtest::ReconnScope m_reconnScope;
    RecordingDispReconn m_dispReconn;
    RecordingAgent m_agent;
};

TEST_F(DispatcherTest, APostInModeOneIsHandledLocallyOnceAfterItWasSent) {
    m_agent.onGmsg = [this](const YDStringList&, int) {
        EXPECT_EQ(Wire().LastLine(), "PRIVMSG #gc1 :G_20_2__!0.0*1*0__a_bc_");
    };
    EXPECT_TRUE(D()->PostGmsg(List(20, {"a", "bc"}), 1));
    EXPECT_TRUE(D()->PostGmsg(List(20, {"d"}), 0));
    EXPECT_EQ(m_agent.seen, std::vector<std::string>{"gmsg 20 -1 a bc"});
    EXPECT_EQ(Wire().LastLine(), "PRIVMSG #gc1 :G_20_1__!0.0*2*0__d_");
}

TEST_F(DispatcherTest, TheGameTakesGameMessagesOnlyFromThePeerAndTheRefereesOnlyFromTheServer) {
    struct Case {
        const char* name;
        const char* line;
        const char* seen; // empty: refused
    };
    const Case cases[] = {
        {"the peer", ":bob!b@h PRIVMSG #gc1 :G_20_1__!0.0*1*0__x_", "gmsg 20 0 x"},
        {"the own nick", ":me!m@h PRIVMSG #gc1 :G_22_1__!0.0*1*0__y_", "gmsg 22 -1 y"},
        {"a third player", ":carol!c@h PRIVMSG #gc1 :G_20_1__!0.0*9*0__z_", ""},
        {"ready from the peer", ":bob!b@h PRIVMSG #gc1 :G_30_0__!0.0*1*0__", ""},
        {"rule violation from the peer", ":bob!b@h PRIVMSG #gc1 :G_80_1__!0.0*2*0__1*Dragon_", ""},
        {"ready from the referee", ":Warden!Warden@srv PRIVMSG #gc1 :G_30_0__!0.0*0*0__", "gmsg 30 0"},
        // The referee is its source on the server that welcomed us ("srv"), not a nick a player could take.
        {"a verdict from a player named as the referee",
         ":Warden!carol@127.0.0.1 PRIVMSG me :URGENT\tG_80_1__!0.0*0*0__0*Arrow_", ""},
        {"a verdict from another server's referee",
         ":Warden!Warden@other.srv PRIVMSG #gc1 :G_80_0__!0.0*0*0__", ""},
        {"a verdict from an operator's nick", ":WardenX!WardenX@srv PRIVMSG #gc1 :G_80_0__!0.0*0*0__", ""},
        {"a verdict whose type follows a blank", ":Warden!carol@h PRIVMSG me :G 1_80_1__!0.0*0*0__x_", ""},
        {"a third player's init to our nick", ":carol!c@h PRIVMSG me :G_7_1__!0.0*0*0__hi_", ""},
        {"a third player's concession", ":carol!c@h PRIVMSG #gc1 :G_42_1__!0.0*1*0__x_", ""},
        {"a third player's concession to our nick", ":carol!c@h PRIVMSG me :G_42_1__!0.0*1*0__x_", ""},
        {"a third player's return to our nick", ":carol!c@h PRIVMSG me :G_992_0__!0.0*0*0__", ""},
        {"a third player's scry in the product channel", ":carol!c@h PRIVMSG #Orbhold :G_11_1__!0.0*0*0__x_",
         ""},
        {"the peer's scry in the product channel", ":bob!b@h PRIVMSG #Orbhold :G_11_1__!0.0*0*0__x_",
         "gmsg 11 0 x"},
        {"a server verb from a player", ":carol!c@h PRIVMSG me :PLAY_gc9", ""},
        {"a server verb from the server", ":Warden!Warden@srv PRIVMSG me :PLAY_gc9", "priv PLAY Warden"},
        {"a server verb after a tab", ":Warden!carol@h PRIVMSG me :URGENT\tPLAY_gc9", ""},
        {"a kill from a player", ":carol!c@h KILL me :bye", ""},
        {"a notice from a player", ":carol!c@h NOTICE me :hello", ""},
        {"a notice from the server", ":Warden!Warden@srv NOTICE me :hello", "irc NOTICE Warden"},
        {"a notice from a player named as the referee", ":Warden!Warden@127.0.0.1 NOTICE me :hello", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_agent.seen.clear();
        Receive(c.line);
        if (*c.seen == '\0')
            EXPECT_TRUE(m_agent.seen.empty()) << m_agent.seen.front();
        else
            EXPECT_EQ(m_agent.seen, std::vector<std::string>{c.seen});
    }
    // Nor did a third player's return reach the reconnection exchange.
    EXPECT_TRUE(m_dispReconn.events.empty()) << m_dispReconn.events.front();
    // A third player's piece did not raise the mark that acknowledges the peer's pieces.
    EXPECT_EQ(static_cast<PT::CIrcDispatcher*>(D())->GetManager().GetMark(), 1u);
}

TEST_F(DispatcherTest, ScrambledFieldsArriveWithEveryByte) {
    const std::string name = "me@home#1";
    const std::string text = "10:30 & 50% $ \xc3\xa9t\xc3\xa9 #add";
    const CTextEscaper& escaper = GetMessageEscaper();
    EXPECT_TRUE(D()->PostGmsg(List(4, {escaper.Escape(name) + "*" + escaper.Escape(text), "0"}, true), 0));
    const std::string sent = Wire().LastLine();
    ASSERT_EQ(sent.substr(0, 10), "GMSG #gc1 ");
    // The same line back from the peer, enciphered with the same key text.
    Receive(":bob!b@h " + sent);
    ASSERT_EQ(m_agent.seen.size(), 1u);
    const std::string line = m_agent.seen[0].substr(std::string("gmsg 4 0 ").size());
    const size_t star = line.find('*');
    EXPECT_EQ(escaper.Unescape(line.substr(0, star)), name);
    EXPECT_EQ(escaper.Unescape(line.substr(star + 1, line.find(' ') - star - 1)), text);
}

// Relayed by the server, a piece gains the sender's prefix: a nick of up to 30 characters, a user name of up
// to 10 and a host of up to 64. It must still fit in 510 characters, whatever the target.
TEST_F(DispatcherTest, PiecesFitTheRelayedLineForTheirOwnTarget) {
    const std::string longLine(2000, 'w');
    for (const std::string target : {"#gc1", "#Orbhold", "#LaunchErr", "someone-with-a-long-nick-name"}) {
        SCOPED_TRACE(target);
        const size_t before = Wire().lines.size();
        EXPECT_TRUE(D()->PostGmsgTo(List(11, {"name", longLine, "end"}), target, 0));
        ASSERT_GT(Wire().lines.size(), before + 3);
        for (size_t i = before; i < Wire().lines.size(); ++i)
            EXPECT_LE(1 + 30 + 1 + 10 + 1 + 64 + 1 + Wire().lines[i].size(), 510u) << Wire().lines[i];
    }
}

TEST_F(DispatcherTest, InjectedMessagesAreJournalledAsReceivedAndTravelNowhere) {
    const size_t sentBefore = Wire().lines.size();
    D()->Inject("Warden", List(22, {"-1", "abc"}));
    D()->Inject("Warden", List(0, {"JOIN :#gc1", "ignored"}));
    EXPECT_EQ(Wire().lines.size(), sentBefore);
    EXPECT_EQ(m_agent.seen, (std::vector<std::string>{"gmsg 22 0 -1 abc", "irc JOIN Warden"}));
    EXPECT_NE(m_log.Text().find(":ptcomm IrcParse ::Warden PRIVMSG #gc1 :G_22_2__"), std::string::npos);
}

TEST_F(DispatcherTest, AKeyBelongsToOneAgentAndOnlyItsOwnerRemovesIt) {
    RecordingAgent second;
    const auto handler = PT::ToDispHandler<GmsgHandler>(&RecordingAgent::OnGmsg);
    EXPECT_FALSE(D()->RegisterGmsg(20, &second, handler));
    EXPECT_FALSE(D()->UnregisterGmsg(20, &second));
    Receive(":bob!b@h PRIVMSG #gc1 :G_20_0__!0.0*1*0__");
    EXPECT_EQ(m_agent.seen, std::vector<std::string>{"gmsg 20 0"});
    EXPECT_TRUE(second.seen.empty());
}

TEST_F(DispatcherTest, JoinNamesTheChannelOnceAndRefusesALineBreak) {
    EXPECT_TRUE(D()->Join("gc5"));
    EXPECT_EQ(Wire().LastLine(), "JOIN #gc5");
    EXPECT_EQ(D()->GetChannel(), "#gc5");
    EXPECT_TRUE(D()->Join("#gc6"));
    EXPECT_EQ(Wire().LastLine(), "JOIN #gc6");
    EXPECT_FALSE(D()->Join("#gc7\r\nQUIT"));
    EXPECT_EQ(D()->GetChannel(), "#gc6");
}

TEST_F(DispatcherTest, WithoutAConnectionPiecesAreOnlyJournalled) {
    D()->Close();
    EXPECT_TRUE(D()->PostGmsgTo(List(20, {"x"}), "#gc1", 0));
    EXPECT_NE(m_log.Text().find(":ptcomm IrcSend :PRIVMSG #gc1 :G_20_1__"), std::string::npos);
    EXPECT_EQ(D()->GetKeyText(), nullptr);
    EXPECT_FALSE(D()->IsConnected());
}

TEST_F(DispatcherTest, TheReconnectionExchangeHoldsAndResendsExactlyTheMissingPieces) {
    // 990 for a name with the message's separators in it.
    PT::InjectOpponentLost("b*o_b", 30);
    EXPECT_EQ(m_dispReconn.events, std::vector<std::string>{"lost b*o_b 30"});
    // While waiting, in-game pieces are kept, not sent; others go out.
    const size_t before = Wire().lines.size();
    D()->PostGmsg(List(20, {"one"}), 0);
    D()->PostGmsg(List(20, {"two"}), 0);
    D()->PostGmsg(List(7, {"init"}), 0);
    EXPECT_EQ(Wire().lines.size(), before + 1);
    // The peer is back and has seen nothing of ours: 992 with ack 0.
    Receive(":bob!b@h PRIVMSG #gc1 :G_992_0__!0.0*0*0__");
    EXPECT_EQ(m_dispReconn.events.back(), "back");
    EXPECT_FALSE(m_dispReconn.waiting);
    const std::vector<std::string> tail(Wire().lines.end() - 3, Wire().lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"PRIVMSG #gc1 :G_20_1__!0.0*1*0__one_",
                                              "PRIVMSG #gc1 :G_20_1__!0.0*2*0__two_",
                                              "PRIVMSG #gc1 :G_993_0__!0.0*2*0__"}));
    // Our own 992: we wait until the peer's 993, which says it has our piece 1 only.
    PT::PostReconnected();
    EXPECT_TRUE(m_dispReconn.waiting);
    EXPECT_EQ(Wire().LastLine(), "PRIVMSG #gc1 :G_992_0__!0.0*2*0__");
    Receive(":bob!b@h PRIVMSG #gc1 :G_993_0__!0.0*0*1__");
    EXPECT_FALSE(m_dispReconn.waiting);
    EXPECT_EQ(Wire().lines[Wire().lines.size() - 2], "PRIVMSG #gc1 :G_20_1__!0.0*2*0__two_");
    EXPECT_EQ(Wire().LastLine(), "PRIVMSG #gc1 :G_994_0__!0.0*2*0__");
    // Resending past the counter sends nothing.
    EXPECT_EQ(static_cast<PT::CIrcDispatcher*>(D())->Resend(100), 0);
}

// We come back after a lost connection: our 992 tells the peer we have its piece 1. Before the peer learned
// that we had gone, it sent pieces 3 and 4, which reach us in the channel we rejoined; 2 was lost. The
// peer then sends again everything after 1. Each of its messages is handled once.
TEST_F(DispatcherTest, PiecesThatReachedAReturningClientBeforeTheirResendAreHandledOnce) {
    Receive(":bob!b@h PRIVMSG #gc1 :G_20_1__!0.0*1*0__t1_");
    PT::PostReconnected();
    EXPECT_EQ(Wire().LastLine(), "PRIVMSG #gc1 :G_992_0__!0.0*0*1__");
    const char* const pieces[] = {"URGENT G_22_1__!0.0*3*0__c2_", "G_20_1__!0.0*4*0__t2_", // the first copies
                                  "G_20_1__!0.0*2*0__lost_",      "URGENT G_22_1__!0.0*3*0__c2_",
                                  "G_20_1__!0.0*4*0__t2_",        "G_993_0__!0.0*4*0__"};
    for (const char* piece : pieces)
        Receive(std::string(":bob!b@h PRIVMSG #gc1 :") + piece);
    EXPECT_EQ(m_agent.seen,
              (std::vector<std::string>{"gmsg 20 0 t1", "gmsg 22 0 c2", "gmsg 20 0 t2", "gmsg 20 0 lost"}));
    EXPECT_FALSE(m_dispReconn.waiting);
    EXPECT_EQ(static_cast<PT::CIrcDispatcher*>(D())->GetManager().GetMark(), 4u);
    EXPECT_NE(m_log.Text().find("Dropped a piece that came again from bob"), std::string::npos);
}

// An in-game piece that does not go out now (held back while we wait for the peer, or its line could not be
// sent) goes with the next resend; the journal records it unscrambled where the game sent it. A piece that
// went out is journalled once, as sent; one that is not kept is not journalled as sent.
TEST_F(DispatcherTest, KeptPiecesThatDidNotGoOutAreJournalledWhereTheGameSentThem) {
    const struct {
        const char* name;
        bool waiting;
        int sendError;
        int type;
        bool scrambled;
        int journalled; // IrcSend records of the piece
        bool onWire;
    } cases[] = {
        {"sent", false, 0, 20, false, 1, true},
        {"held back while waiting", true, 0, 20, false, 1, false},
        {"held back, scrambled", true, 0, 20, true, 1, false},
        {"the line failed", false, plat::kWsaENotConn, 20, false, 1, false},
        {"the line failed, scrambled", false, plat::kWsaENotConn, 22, true, 1, false},
        {"not kept and failed", false, plat::kWsaENotConn, 7, false, 0, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_dispReconn.waiting = c.waiting;
        Wire().sendError = c.sendError;
        const std::string text = "piece" + std::to_string(++n);
        const size_t before = Wire().lines.size();
        EXPECT_EQ(D()->PostGmsg(List(c.type, {text}, c.scrambled), 0), c.onWire || c.waiting);
        Wire().sendError = 0;
        m_dispReconn.waiting = false;
        EXPECT_EQ(Wire().lines.size(), before + (c.onWire ? 1 : 0));
        int journalled = 0;
        for (const std::string& body : m_log.Bodies())
            if (body.rfind(":ptcomm IrcSend :", 0) == 0 && body.find(text) != std::string::npos)
                ++journalled;
        EXPECT_EQ(journalled, c.journalled);
        if (!c.onWire && c.journalled > 0) {
            EXPECT_NE(
                m_log.Text().find(":ptcomm IrcSend :PRIVMSG #gc1 :G_" + std::to_string(c.type) + "_1__"),
                std::string::npos);
        }
    }
}

} // namespace
