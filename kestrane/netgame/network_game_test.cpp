// The opponent may commence and send its first turn messages before this side has commenced: they must
// reach the turn agent once it exists, in the order they came, and no more of them than the bound are kept.
#include "kestrane/netgame/network_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/smessageservice/agents_testing.h"
#include "kestrane/smessageservice/reconn_dialog.h"
#include "kestrane/smessageservice/victory_agent.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/magedlg_start.h"
#include "pombrel/ptlog/log_testing.h"
#include "pombrel/ptmessageservice/gmsg_manager.h"
#include "pombrel/ptmessageservice/reconn_agent.h"
#include "pombrel/pttext/stringlist.h"

namespace {

class RecordingHost : public INetworkGameHost {
public:
    void OnGameEvent(const std::string& line) override { events.push_back(line); }
    void OnCommenced(CMageDlg&) override { events.push_back("commenced"); }
    void OnReconnDialog(CDispReconnDlg&) override {}
    void OnReturnToLobby() override { events.push_back("lobby"); }

    std::vector<std::string> Gmsgs() const {
        std::vector<std::string> out;
        for (const std::string& line : events)
            if (line.rfind("gmsg ", 0) == 0)
                out.push_back(line);
        return out;
    }
    std::vector<std::string> events;
};

class EarlyTurnMessagesTest : public orbtest::GameChannelTest {
protected:
    EarlyTurnMessagesTest() : GameChannelTest("#gc7") {}

    static MV::SServerPlayData Launch() {
        MV::SServerPlayData launch;
        launch.m_localName = "me";
        launch.m_opponentName = "bob";
        launch.m_channel = "#gc7";
        launch.m_localIsRed = true;
        return launch;
    }
    static YDStringList Message(int type, uint32_t seq) {
        YDStringList list;
        if (type == kMsgChecksum)
            WriteChecksumMsg(list, SMsgGameSum_{0, "remote sum"});
        else
            WriteAtLMsg(list, SMsgGameAtL_(30, 8, 1));
        list.SetType(type);
        list.SetHeaderNumbers(static_cast<int32_t>(seq), 0);
        return list;
    }

    RecordingHost m_host;
};

TEST_F(EarlyTurnMessagesTest, MessagesBeforeTheCommencementReachTheTurnAgentInOrder) {
    const struct {
        std::vector<int> types;
    } cases[] = {
        {{kMsgChecksum, 23}},
        {{23, kMsgChecksum, 23}},
        {{}},
    };
    for (const auto& c : cases) {
        m_host.events.clear();
        CNetworkGame game(m_host, Launch(), kDrivenWorld, 5);
        uint32_t seq = 0;
        for (int type : c.types)
            D()->DispatchGmsg(Message(type, ++seq), 0);
        EXPECT_EQ(game.EarlyMessages(), c.types.size());
        EXPECT_TRUE(m_host.Gmsgs().empty());
        game.Commence(77);
        EXPECT_EQ(game.EarlyMessages(), 0u);
        std::vector<std::string> want;
        seq = 0;
        for (int type : c.types)
            want.push_back("gmsg " + std::to_string(type) + " " + std::to_string(++seq));
        EXPECT_EQ(m_host.Gmsgs(), want);
        // Handed on before the host hears of the commencement, as if they had come just after it.
        if (!want.empty()) {
            const auto at = std::find(m_host.events.begin(), m_host.events.end(), "commenced");
            ASSERT_NE(at, m_host.events.end());
            EXPECT_EQ(*(at - 1), want.back());
        }
        // Later messages go straight to the turn agent.
        D()->DispatchGmsg(Message(23, 99), 0);
        EXPECT_EQ(m_host.Gmsgs().back(), "gmsg 23 99");
        EXPECT_EQ(game.EarlyMessages(), 0u);
        Drain();
    }
}

TEST_F(EarlyTurnMessagesTest, APeerThatFloodsBeforeTheCommencementIsBounded) {
    CNetworkGame game(m_host, Launch(), kDrivenWorld, 5);
    const size_t sent = CNetworkGame::kMaxEarlyMessages + 6;
    for (size_t i = 1; i <= sent; ++i)
        D()->DispatchGmsg(Message(23, static_cast<uint32_t>(i)), 0);
    EXPECT_EQ(game.EarlyMessages(), CNetworkGame::kMaxEarlyMessages);
    game.Commence(77);
    const auto gmsgs = m_host.Gmsgs();
    ASSERT_EQ(gmsgs.size(), CNetworkGame::kMaxEarlyMessages);
    // The first ones are kept, the surplus dropped.
    EXPECT_EQ(gmsgs.front(), "gmsg 23 1");
    EXPECT_EQ(gmsgs.back(), "gmsg 23 " + std::to_string(CNetworkGame::kMaxEarlyMessages));
    Drain();
}

using NetworkGameReconnTest = EarlyTurnMessagesTest;

// The opponent's loss reaches the game's wait dialog through the dispatcher's own reconnection agent; the
// game takes none of the dispatcher's keys a second time.
TEST_F(NetworkGameReconnTest, TheOpponentLostOpensTheWaitDialogOnce) {
    orbtest::LogCapture log;
    CNetworkGame game(m_host, Launch(), kDrivenWorld, 5);
    PT::InjectOpponentLost("bob", 30);
    Drain();
    EXPECT_EQ(std::count_if(m_host.events.begin(), m_host.events.end(),
                            [](const std::string& e) { return e.rfind("dialog ", 0) == 0; }),
              1);
    EXPECT_EQ(log.Text().find("registered twice"), std::string::npos) << log.Text();
}

// A server going down parts the opponent just before our own connection breaks: a wait for the opponent
// would run inside the renewal of our connection and hold it up, so none opens or goes on while it is down.
TEST_F(NetworkGameReconnTest, NoWaitForTheOpponentRunsWhileOurOwnConnectionIsDown) {
    const auto dialogs = [this] {
        return std::count_if(m_host.events.begin(), m_host.events.end(),
                             [](const std::string& e) { return e.rfind("dialog ", 0) == 0; });
    };
    CNetworkGame game(m_host, Launch(), kDrivenWorld, 5);
    CDispReconnDlg& wait = game.ReconnDialog();
    // Gone before the wait opens: it does not.
    Receive("ERROR :Closing link: (me@127.0.0.1) [Server shutting down]");
    Wire().PeerClose();
    Drain();
    ASSERT_FALSE(D()->IsConnected());
    PT::InjectOpponentLost("bob", 30);
    Drain();
    EXPECT_EQ(dialogs(), 0);
    EXPECT_FALSE(wait.IsOpen());
    EXPECT_NE(
        std::find(m_host.events.begin(), m_host.events.end(), "no wait: the connection is being renewed"),
        m_host.events.end());

    // Connected again, the opponent lost: the wait opens and counts down while the connection is up.
    D()->Close();
    orbtest::ServeRegistration(Wire());
    ASSERT_EQ(D()->Connect(PT::CInfoServer("127.0.0.1", 6667), orbtest::TestLogin("me")), 0);
    ASSERT_TRUE(D()->Join("#gc7"));
    PT::InjectOpponentLost("bob", 30);
    Drain();
    EXPECT_EQ(dialogs(), 1);
    ASSERT_TRUE(wait.IsOpen());
    Loop().AdvanceTime(1000);
    Drain();
    EXPECT_TRUE(wait.IsOpen());
    EXPECT_EQ(wait.SecondsLeft(), 29);
    // Gone while the wait runs: it closes at its next second and never runs out.
    Receive("ERROR :Closing link: (me@127.0.0.1) [Server shutting down]");
    Wire().PeerClose();
    Drain();
    ASSERT_FALSE(D()->IsConnected());
    Loop().AdvanceTime(1000);
    Drain();
    EXPECT_FALSE(wait.IsOpen());
    Loop().AdvanceTime(40000);
    Drain();
    EXPECT_EQ(wait.Buttons()[0], "") << "the wait ran out";
}

// Both players lost the server at once and came back: this side never saw the opponent go, yet the note
// of his return names him.
TEST_F(NetworkGameReconnTest, AReturnWithoutASeenLossNamesTheOpponent) {
    CNetworkGame game(m_host, Launch(), kDrivenWorld, 5);
    YDStringList back(kMsgReconnected);
    back.SetHeaderNumbers(1, 0);
    D()->DispatchGmsg(back, 0);
    Drain();
    EXPECT_NE(std::find(m_host.events.begin(), m_host.events.end(), "chat 3 bob has reconnected.|"),
              m_host.events.end());
}

using NetworkGameStartTest = EarlyTurnMessagesTest;

// Either kind of world begins once, through the game's one start, from the agreed seed.
TEST_F(NetworkGameStartTest, EitherWorldBeginsOnceThroughTheGamesStart) {
    const SRealGameSetUp real;
    const struct {
        const char* name;
        const SRealGameSetUp* world;
    } cases[] = {{"driven", kDrivenWorld}, {"real", &real}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CNetworkGame game(m_host, Launch(), c.world, 5);
        EXPECT_EQ(game.IsRealGame(), c.world != kDrivenWorld);
        const uint64_t begun = CGameStart::GamesBegunInProcess();
        game.Commence(4242);
        EXPECT_EQ(CGameStart::GamesBegunInProcess() - begun, 1u);
        EXPECT_EQ(game.GameStart().GamesBegun(), 1);
        EXPECT_EQ(game.GameStart().Seed(), 4242u);
        EXPECT_EQ(game.Kernel().Turn().Number(), 1);
        Drain();
    }
}

// The result picture as the game's end shows it.
class CRecordingResultView final : public IResultView {
public:
    bool ShowResultPicture(const std::string&, const std::string& image, int, int,
                           const std::string& banner) override {
        shown.push_back(image + "|" + banner);
        return true;
    }
    std::vector<std::string> shown;
};

class CNoComputer final : public IComputerAgentSeam {
public:
    bool SetUpComputerOpponent(const std::string&, const std::string&, const std::string&) override {
        return false;
    }
};

using NetworkGameEndTest = EarlyTurnMessagesTest;

// The challenge's game kind reaches the end of the game: only a ranked game between two clients shows the
// ranked banner over its result picture.
TEST_F(NetworkGameEndTest, OnlyARankedGameShowsTheRankedBanner) {
    struct SCase {
        const char* name;
        bool ranked;
        bool computer;
        void (*send)();
        const char* shown;
    };
    const SCase cases[] = {
        {"ranked win", true, false, &SendVictoryMsg, "victory|RankedWin"},
        {"ranked concession", true, false, &SendConcedeMsg, "vanquished|RankedLoss"},
        {"unranked win", false, false, &SendVictoryMsg, "victory|"},
        {"unranked defeat", false, false, &SendDefeatMsg, "vanquished|"},
        {"against the computer", true, true, &SendVictoryMsg, "victory|"},
    };
    CNoComputer computer;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingResultView view;
        SRealGameSetUp setUp;
        setUp.ranked = c.ranked;
        setUp.computer = c.computer ? &computer : nullptr;
        CNetworkGame game(m_host, Launch(), &setUp, 1, &view);
        c.send();
        Drain();
        EXPECT_EQ(view.shown, std::vector<std::string>{c.shown});
    }
}

// What the lobby listens to in the chat, as the game's chat agent does too.
class LobbyListener : public PT::JDispAgent {
public:
    static constexpr const char* kCommands[] = {"JOIN", "PART", "QUIT", "NOTICE", "KILL"};
    static constexpr int kNumerics[] = {1, 353, 473};

    LobbyListener() {
        for (const char* command : kCommands)
            taken += PT::GetDispatcher()->RegisterNick(command, this, PT::ToDispHandler(&LobbyListener::On));
        for (int numeric : kNumerics)
            taken += PT::GetDispatcher()->RegisterServ(numeric, this, PT::ToDispHandler(&LobbyListener::On));
    }
    ~LobbyListener() override {
        for (const char* command : kCommands)
            PT::GetDispatcher()->UnregisterNick(command, this);
        for (int numeric : kNumerics)
            PT::GetDispatcher()->UnregisterServ(numeric, this);
    }
    void InvokeIrc(PT::DispHandler handler, const PT::CIrcMessage& message) override {
        (this->*PT::DispHandlerAs<void (LobbyListener::*)(const PT::CIrcMessage&)>(handler))(message);
    }
    void On(const PT::CIrcMessage& message) { heard.push_back(message.GetCommand()); }

    int taken = 0;
    std::vector<std::string> heard;
};

// The lobby begins listening before the finished game's screen is released: the game has let go of the
// chat by then, and its going takes nothing from the lobby (which would not see players come and go).
TEST_F(NetworkGameEndTest, AFinishedGameLeavesTheChatToTheLobby) {
    orbtest::LogCapture log;
    std::optional<CNetworkGame> game(std::in_place, m_host, Launch(), kDrivenWorld, 5);
    game->StopListening();
    LobbyListener lobby;
    game.reset();
    Receive(":carol!c@h JOIN #Arena");
    Receive(":srv 353 me = #Arena :me carol");
    Receive(":carol!c@h PART #Arena");
    EXPECT_EQ(lobby.taken, 8);
    EXPECT_EQ(lobby.heard, (std::vector<std::string>{"JOIN", "353", "PART"}));
    EXPECT_EQ(log.Text().find("ASSERT"), std::string::npos) << log.Text();
}

} // namespace
