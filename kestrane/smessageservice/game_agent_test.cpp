/*
 * Drives the agent with a kernel in a seeded test world and a test game channel. The fixture
 * starts a game; the tests then inject messages as another player, submit the local side's orders
 * through the kernel, and compare the turn number, the history and the count of messages sent.
 * Injected messages reach the agent at once, while the turn itself moves on in Drain, so the place
 * of each Drain matters.
 */
#include "kestrane/smessageservice/game_agent.h"

#include <gtest/gtest.h>

#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/headless/seeded_world.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/services/turn_rules.h"
#include "kestrane/smessageservice/agents_testing.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"

namespace {

class GameAgentTest : public orbtest::GameChannelTest {
protected:
    GameAgentTest() : GameChannelTest("#gc2") {
        RegisterLockstepCards();
        m_world.Kernel().SetArrivalRules(&m_rules);
        // Made before the game starts, so the kernel already has its game link when Commence runs.
        m_agent = std::make_unique<CGameAgent>(m_world.Kernel());
        m_start = std::make_unique<CSeededGameStart>(m_world, 4);
        m_start->Commence(77);
        Drain();
    }
    // The agent's destructor calls the kernel, so it has to go while m_world is alive; the start,
    // made last, goes first.
    ~GameAgentTest() override {
        m_start.reset();
        m_agent.reset();
    }
    // The opponent's (blue) orders of a turn, without any order.
    YDStringList Remote(int turn) {
        CMsgGameOrders orders(1, false, turn);
        YDStringList list;
        orders.Write(list);
        // The type selects the handler in the agent's table, so without it these would not arrive
        // as orders.
        list.SetType(kMsgGameOrders);
        return list;
    }

    CBoardTurnRules m_rules;
    CTestWorld m_world{true};
    std::unique_ptr<CGameAgent> m_agent;
    std::unique_ptr<CSeededGameStart> m_start;
};

TEST_F(GameAgentTest, RemoteOrdersFirstThenTheLocalOnesRunTheTurnOnce) {
    CMageDlg& kernel = m_world.Kernel();
    const int turn = kernel.Turn().Number();
    D()->Inject("bob", Remote(turn));
    Drain();
    // One side's orders are stored but do not run the turn.
    EXPECT_EQ(kernel.Turn().Number(), turn);
    EXPECT_TRUE(m_agent->History().HasOrders(turn, 0));
    EXPECT_FALSE(m_agent->History().IsComplete(turn));
    ASSERT_TRUE(kernel.Turn().SubmitOrders());
    EXPECT_EQ(Sent("GMSG #gc2 :"), 1);
    // Already complete before the Drain: SendToOpponent records the local orders as they are sent,
    // and the turn number follows afterwards.
    EXPECT_TRUE(m_agent->History().IsComplete(turn));
    Drain();
    EXPECT_EQ(kernel.Turn().Number(), turn + 1);
    // The same orders again change nothing: the history refuses them before the kernel sees them.
    D()->Inject("bob", Remote(turn));
    Drain();
    // The repeat names the finished turn while the kernel is one further on. It is still caught,
    // because the history looks at the turn in the message; zero bad orders shows the kernel never
    // received it.
    EXPECT_EQ(m_agent->Refused(), 1);
    EXPECT_EQ(kernel.Turn().CountBadOrders(), 0);
    // A second submission of the local side in the new turn sends nothing more than the first.
    ASSERT_TRUE(kernel.Turn().SubmitOrders());
    EXPECT_FALSE(kernel.Turn().SubmitOrders());
    // Three submissions, two messages: one for the first turn and one for the next.
    EXPECT_EQ(Sent("GMSG #gc2 :"), 2);
}

TEST_F(GameAgentTest, OrdersForTheComputersSideAreTakenOncePerTurn) {
    CMageDlg& kernel = m_world.Kernel();
    const int turn = kernel.Turn().Number();
    EXPECT_TRUE(m_agent->SubmitAs("NullAI", Remote(turn)));
    // No Drain is needed in between, since the first injection has already put the orders in the
    // history.
    EXPECT_FALSE(m_agent->SubmitAs("NullAI", Remote(turn)));
    EXPECT_NE(m_log.Text().find("**** GLITCH: CGA::SO(R, turn " + std::to_string(turn) +
                                "): Already received, ignoring duplicate"),
              std::string::npos);
    ASSERT_TRUE(kernel.Turn().SubmitOrders());
    Drain();
    EXPECT_EQ(kernel.Turn().Number(), turn + 1);
    // SubmitAs turned the repeat away itself, so OnOrders had nothing to refuse.
    EXPECT_EQ(m_agent->Refused(), 0);
}

TEST_F(GameAgentTest, TheClockAtOrdersWaitsUntilBothSidesSentIt) {
    const int turn = m_world.Kernel().Turn().Number();
    YDStringList remote;
    WriteAtMMsg(remote, SMsgGameAtM_(100, 9, turn));
    D()->Inject("bob", remote);
    EXPECT_TRUE(m_agent->IsWaitingForClock());
    // Without a nick this counts as the local side's clock, the one still outstanding after bob's.
    m_agent->SendClockAtM(90);
    EXPECT_FALSE(m_agent->IsWaitingForClock());
    EXPECT_TRUE(m_agent->History().Record(turn).BothClocksSeen());
    EXPECT_EQ(Sent("PRIVMSG #gc2 :G_24_"), 1) << WireText();
}

} // namespace
