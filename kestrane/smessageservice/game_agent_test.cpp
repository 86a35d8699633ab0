#include "kestrane/smessageservice/game_agent.h"

#include <gtest/gtest.h>

#include "kestrane/lockstep/lockstep_cards.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/services/turn_rules.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptcommservice/irc_socket_testing.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

class GameAgentTest : public ::testing::Test {
protected:
    GameAgentTest() : m_reconnScope(m_reconn), m_presenterScope(m_presenter) {
        RegisterLockstepCards();
        orbtest::ServeRegistration(Wire());
        EXPECT_EQ(D()->Connect(PT::CInfoServer("127.0.0.1", 6667), orbtest::TestLogin("me")), 0);
        D()->SetGamePeer("bob");
        EXPECT_TRUE(D()->Join("#gc2"));
        m_world.Kernel().SetArrivalRules(&m_rules);
        SetUpLockstepWorld(m_world, 77, 4);
        m_agent = std::make_unique<CGameAgent>(m_world.Kernel());
        m_world.Kernel().StartFirstTurn();
        Drain();
    }
    ~GameAgentTest() override {
        m_agent.reset();
        D()->Close();
        D()->SetGamePeer(std::string());
        Drain();
    }
    PT::IDispatcher* D() { return PT::GetDispatcher(); }
    orbtest::FakeWire& Wire() { return m_sockets.Wire(); }
    void Drain() { static_cast<plat::ManualEventLoop&>(plat::TheEventLoop()).DrainPosted(); }
    // The opponent's (blue) orders of a turn, without any order.
    YDStringList Remote(int turn) {
        CMsgGameOrders orders(1, false, turn);
        YDStringList list;
        orders.Write(list);
        list.SetType(kMsgGameOrders);
        return list;
    }
    std::string WireText() {
        std::string text;
        for (const std::string& line : Wire().lines)
            text += line + "\n";
        return text;
    }
    int Sent(const std::string& start) {
        int n = 0;
        for (std::string line : Wire().lines) {
            // Urgent messages carry the marker ahead of the piece.
            if (const size_t at = line.find(":URGENT "); at != std::string::npos)
                line.erase(at + 1, 7);
            n += line.rfind(start, 0) == 0 ? 1 : 0;
        }
        return n;
    }

    orbtest::CommEnv m_env;
    orbtest::LogCapture m_log;
    orbtest::FakeSocketScope m_sockets;
    orbtest::RecordingReconn m_reconn;
    orbtest::ReconnScope m_reconnScope;
    plat::ScriptedPresenter m_presenter;
    plat::PresenterScope m_presenterScope;
    CBoardTurnRules m_rules;
    CTestWorld m_world{true};
    std::unique_ptr<CGameAgent> m_agent;
};

TEST_F(GameAgentTest, RemoteOrdersFirstThenTheLocalOnesRunTheTurnOnce) {
    CMageDlg& kernel = m_world.Kernel();
    const int turn = kernel.GetTurn();
    D()->Inject("bob", Remote(turn));
    Drain();
    EXPECT_EQ(kernel.GetTurn(), turn);
    EXPECT_TRUE(m_agent->History().HasOrders(turn, 0));
    EXPECT_FALSE(m_agent->History().IsComplete(turn));
    ASSERT_TRUE(kernel.SubmitOrders());
    EXPECT_EQ(Sent("GMSG #gc2 :"), 1);
    EXPECT_TRUE(m_agent->History().IsComplete(turn));
    Drain();
    EXPECT_EQ(kernel.GetTurn(), turn + 1);
    // The same orders again change nothing: the history refuses them before the kernel sees them.
    D()->Inject("bob", Remote(turn));
    Drain();
    EXPECT_EQ(m_agent->Refused(), 1);
    EXPECT_EQ(kernel.CountBadOrders(), 0);
    // A second submission of the local side in the new turn sends nothing more than the first.
    ASSERT_TRUE(kernel.SubmitOrders());
    EXPECT_FALSE(kernel.SubmitOrders());
    EXPECT_EQ(Sent("GMSG #gc2 :"), 2);
}

TEST_F(GameAgentTest, TheClockAtOrdersWaitsUntilBothSidesSentIt) {
    const int turn = m_world.Kernel().GetTurn();
    YDStringList remote;
    WriteAtMMsg(remote, SMsgGameAtM_(100, 9, turn));
    D()->Inject("bob", remote);
    EXPECT_TRUE(m_agent->IsWaitingForClock());
    m_agent->SendClockAtM(90);
    EXPECT_FALSE(m_agent->IsWaitingForClock());
    EXPECT_TRUE(m_agent->History().Record(turn).BothClocksSeen());
    EXPECT_EQ(Sent("PRIVMSG #gc2 :G_24_"), 1) << WireText();
}

} // namespace
