/*
 * Plays games against the computer from the deck choice through the handshake to a run of turns.
 * Window stands in for the game window and owns a test world, the agents and an orders driver for
 * the local side. Its Commence builds the game agent, so PlayTurn may only be called after a
 * set-up that succeeded. The first fixture works with an unconnected dispatcher, the second with a
 * connected one whose sent lines can be read.
 */
#include "kestrane/trainer/computer_game.h"

#include <gtest/gtest.h>

#include <ctime>
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/headless/orders_driver.h"
#include "kestrane/headless/seeded_world.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/services/turn_rules.h"
#include "kestrane/smessageservice/agents_testing.h"
#include "kestrane/smessageservice/chat_agent.h"
#include "kestrane/smessageservice/game_agent.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "orbhold/scoll/card_collection.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptcommservice/irc_socket_testing.h"
#include "pombrel/ptlog/log_testing.h"
#include "pombrel/ptmessageservice/dispatcher.h"
#include "pombrel/pttext/stringlist.h"

namespace {

// Negative, so it cannot be mixed up with a script entry of 0, which means a deck without a house.
constexpr int kCancel = -1;

// The deck dialog, scripted: each entry is the house of the deck chosen (0 a deck without one), or a cancel.
class ScriptedChooser : public IDeckFileChooser {
public:
    // One entry is taken from the front for each ChooseDeck call. An empty script answers as a
    // cancel, so a house loop that asks too often ends instead of running forever.
    std::deque<int> script;
    // Holds "name|title" for each call, cancelled ones included.
    std::vector<std::string> asked;
    // The computer's deck is never checked against the player's collection: it holds none of its cards.
    int ChooseOrOpenDeckFile(const std::string&, const CCardCollection&, CCardCollection&, int,
                             const std::string& title) override {
        // ADD_FAILURE marks the test failed but lets it run on, so the call still has to return
        // the cancel result.
        ADD_FAILURE() << "the computer's deck was checked against a collection: " << title;
        return 16;
    }
    int ChooseDeck(const std::string& name, CCardCollection& deck, const std::string& title) override {
        asked.push_back(name + "|" + title);
        if (script.empty())
            return 16;
        const int house = script.front();
        script.pop_front();
        if (house == kCancel)
            return 16;
        // House 0 is passed on as well: the call succeeds, and it is left to the caller to refuse
        // the deck.
        deck.SetHouse(house);
        return 0;
    }
};

// The game window of a game against the computer: the chat agent, and once the game commences the kernel
// with its game agent; the local side is played by the orders driver.
class Window : public IChatAgent, public IComputerGameWindow {
public:
    explicit Window(bool red) : m_red(red), m_world(red), m_driver(red ? 31 : 32) {
        // The kernel gets a pointer to m_rules, so the rules have to outlive it. They do because
        // m_rules is declared before m_world and is therefore destroyed after it.
        m_world.Kernel().SetArrivalRules(&m_rules);
        m_chat = std::make_unique<CMageChatAgent>(this);
    }
    // The agents go first, while the world and the rest of the window they were built on are still
    // whole.
    ~Window() override {
        m_gameAgent.reset();
        m_chat.reset();
    }

    // IComputerGameWindow
    bool IsLocalRed() override { return m_red; }
    CMageChatAgent& ChatAgent() override { return *m_chat; }
    IDeckFileChooser& DeckChooser() override { return chooser; }
    // IChatAgent
    void DisplayChat(const std::string&, const std::string&, int) override {}
    void ChatDisplayOp(int) override {}
    bool IsDeckEmpty() override { return false; }
    // The same house the tests pass to PrepareRedInit, so the local player shows as "me 7" in
    // either colour.
    int GetDeckHouse() override { return 7; }
    std::string GetLocalName() override { return "me"; }
    std::string GetRemoteName() override { return kComputerNick; }
    void SetPlayerInfo(int index, const std::string& name, int house) override {
        players.push_back(std::to_string(index) + " " + name + " " + std::to_string(house));
    }
    // Keeps only the id of the timer started last. It returns to 0 when that same id is stopped,
    // which is how a test sees that no wait is left running.
    void StartChatTimer(KernelTimerId id, int, KernelTimerProc) override { timer = id; }
    void StopChatTimer(KernelTimerId id) override {
        if (id == timer)
            timer = 0;
    }
    std::string GetGameName() override { return "me vs NullAI"; }
    // Reached from inside the set-up call once the handshake is complete. The game agent is made
    // before the start runs, so it is there from the first turn on.
    void Commence(uint32_t seed) override {
        commenced.push_back(seed);
        m_gameAgent = std::make_unique<CGameAgent>(m_world.Kernel());
        m_start = std::make_unique<CSeededGameStart>(m_world, 8);
        m_start->Commence(seed);
    }
    void ReturnToLobby() override { ++lobby; }
    int GetChallengeParam(int) override { return 0; }
    bool HandleChatCommand(const std::string&, int) override { return true; }
    void ChatAgentOp(int) override {}

    // One turn: the driver's orders for the local side, then the computer's (none) submitted for it.
    bool PlayTurn() {
        CMageDlg& kernel = m_world.Kernel();
        // Read before the driver plays, so the computer's orders carry the number of the turn the
        // local side is ordering for.
        const int turn = kernel.Turn().Number();
        m_driver.PlayTurn(kernel);
        CMsgGameOrders orders(1 - kernel.GetLocalPlayerIndex(), !kernel.LocalHasEdge(), turn);
        YDStringList list;
        orders.Write(list);
        list.SetType(kMsgGameOrders);
        const bool taken = m_gameAgent->SubmitAs(kComputerNick, list);
        // Runs the work that was posted while the orders were handed in, so the caller can check
        // the new turn number at once. The cast relies on the test program having installed a
        // ManualEventLoop.
        static_cast<plat::ManualEventLoop&>(plat::TheEventLoop()).DrainPosted();
        return taken;
    }
    CMageDlg& Kernel() { return m_world.Kernel(); }
    const COrdersDriver& Driver() const { return m_driver; }

    ScriptedChooser chooser;
    std::vector<std::string> players;
    std::vector<uint32_t> commenced;
    KernelTimerId timer = 0;
    int lobby = 0;

private:
    bool m_red;
    // Keep this above m_world: the order of these members sets the order in which they are
    // destroyed.
    CBoardTurnRules m_rules;
    CTestWorld m_world;
    COrdersDriver m_driver;
    std::unique_ptr<CMageChatAgent> m_chat;
    std::unique_ptr<CGameAgent> m_gameAgent;
    std::unique_ptr<CSeededGameStart> m_start;
};

// No network at all: the dispatcher is never connected.
class ComputerGameTest : public ::testing::Test {
protected:
    // The two scopes take references to m_reconn and m_presenter, so those members must stay
    // declared before their scopes.
    ComputerGameTest() : m_reconnScope(m_reconn), m_presenterScope(m_presenter) { RegisterLockstepCards(); }
    // The dispatcher is shared by the whole test program. The channel is emptied and posted work
    // is run here, so that neither reaches the next test.
    ~ComputerGameTest() override {
        PT::GetDispatcher()->SetChannel(std::string());
        static_cast<plat::ManualEventLoop&>(plat::TheEventLoop()).DrainPosted();
    }
    // The log lines of the chat agent that handled an init of the colour ("SMRI_" or "SMBI_").
    std::vector<std::string> InitsHandled(const std::string& tag, size_t from) {
        // The search starts at offset from, so a test that sets up several games in one log counts
        // only the lines of its current game.
        std::vector<std::string> out;
        std::istringstream text(m_log.Text().substr(from));
        for (std::string line; std::getline(text, line);)
            if (line.find("CHATAGENT: Got ") != std::string::npos && line.find(tag) != std::string::npos)
                out.push_back(line);
        return out;
    }

    orbtest::CommEnv m_env;
    orbtest::LogCapture m_log;
    orbtest::RecordingReconn m_reconn;
    orbtest::ReconnScope m_reconnScope;
    plat::ScriptedPresenter m_presenter;
    plat::PresenterScope m_presenterScope;
};

TEST_F(ComputerGameTest, TheComputersHouseIsAskedForUntilADeckHasOne) {
    struct Case {
        std::deque<int> script;
        int house;
        size_t asked;
        size_t boxes;
    };
    // Each row gives the script, the expected house, the number of questions and the number of
    // boxes. In the second, two decks without a house cost two boxes and the third answer gives
    // 12. In the third, the cancel ends the loop at once and the 3 is never taken.
    const Case cases[] = {
        {{5}, 5, 1, 0},
        {{0, 0, 12}, 12, 3, 2},
        {{kCancel, 3}, 0, 1, 0},
        {{0, kCancel}, 0, 2, 1},
    };
    for (const Case& c : cases) {
        Window window(true);
        window.chooser.script = c.script;
        // The presenter belongs to the fixture and keeps the boxes of earlier cases, so each case
        // is judged by the difference.
        const size_t before = m_presenter.Boxes().size();
        EXPECT_EQ(ChooseComputerHouse(window, "decks"), c.house);
        ASSERT_EQ(window.chooser.asked.size(), c.asked);
        EXPECT_EQ(window.chooser.asked[0], "decks|Choose the AI's House");
        ASSERT_EQ(m_presenter.Boxes().size() - before, c.boxes);
        if (c.boxes > 0) {
            EXPECT_EQ(m_presenter.Boxes().back().text,
                      "Selected deck has no house!  Choose a different deck.");
        }
    }
}

TEST_F(ComputerGameTest, CancellingTheDeckChoiceStartsNothing) {
    Window window(true);
    window.chooser.script = {kCancel};
    window.ChatAgent().PrepareRedInit("me", 7);
    CComputerAgent agent(window, "decks");
    EXPECT_FALSE(agent.SetUpComputerOpponent("me", kComputerNick, kComputerChannel));
    // Still 0 although the red init was prepared: the set-up returned before it told the chat
    // agent about a join.
    EXPECT_EQ(window.ChatAgent().GetState(), 0u);
    EXPECT_TRUE(window.players.empty());
    EXPECT_TRUE(window.commenced.empty());
    EXPECT_TRUE(PT::GetDispatcher()->GetChannel().empty());
}

TEST_F(ComputerGameTest, EitherLocalColourCommencesWithOneInitOfEachAndTheBlueSeed) {
    for (const bool red : {true, false}) {
        SCOPED_TRACE(red ? "local red" : "local blue");
        // Both colours write to one log; the mark cuts off what the red round wrote before the
        // blue one.
        const size_t mark = m_log.Text().size();
        Window window(red);
        window.chooser.script = {9};
        // The game start's red step prepares a red local player's init before the set-up step.
        if (red)
            window.ChatAgent().PrepareRedInit("me", 7);
        CComputerAgent agent(window, "decks");
        // The blue seed is expected to come from the clock. Taking the time before and after the
        // call gives bounds that hold even if a second passes in between.
        const auto before = static_cast<uint32_t>(std::time(nullptr));
        ASSERT_TRUE(agent.SetUpComputerOpponent("me", kComputerNick, kComputerChannel));
        const auto after = static_cast<uint32_t>(std::time(nullptr));

        EXPECT_FALSE(PT::GetDispatcher()->IsConnected());
        EXPECT_EQ(PT::GetDispatcher()->GetChannel(), kComputerChannel);
        EXPECT_EQ(window.ChatAgent().StateText(), "RIP-");
        EXPECT_EQ(window.timer, 0u) << "the handshake's wait must not outlive the set-up";
        ASSERT_EQ(InitsHandled("SMRI_", mark).size(), 1u) << m_log.Text();
        const std::vector<std::string> blue = InitsHandled("SMBI_", mark);
        ASSERT_EQ(blue.size(), 1u) << m_log.Text();
        // The number begins 6 characters after the last "seed: ", which is the length of that
        // text, and stoul stops at the first character that is no digit.
        const uint32_t seed = static_cast<uint32_t>(std::stoul(blue[0].substr(blue[0].rfind("seed: ") + 6)));
        EXPECT_GE(seed, before);
        EXPECT_LE(seed, after);
        // Comparing the whole vector also proves that the game commenced exactly once.
        ASSERT_EQ(window.commenced, std::vector<uint32_t>{seed});
        EXPECT_EQ(window.ChatAgent().GetSeed(), seed);
        // The computer plays the other colour with the house chosen for it.
        const std::vector<std::string> players = red ? std::vector<std::string>{"0 me 7", "1 NullAI 9"}
                                                     : std::vector<std::string>{"0 NullAI 9", "1 me 7"};
        // Index 0 is the red player, so the local player comes first when red and second when
        // blue.
        EXPECT_EQ(window.players, players);
    }
}

TEST_F(ComputerGameTest, TheDriverPlaysTheLocalSideForAFixedRunOfTurnsWithoutABadOrder) {
    for (const bool red : {true, false}) {
        SCOPED_TRACE(red ? "local red" : "local blue");
        Window window(red);
        window.chooser.script = {9};
        if (red)
            window.ChatAgent().PrepareRedInit("me", 7);
        CComputerAgent agent(window, "decks");
        ASSERT_TRUE(agent.SetUpComputerOpponent("me", kComputerNick, kComputerChannel));
        ASSERT_EQ(window.commenced.size(), 1u);
        CMageDlg& kernel = window.Kernel();
        const int first = kernel.Turn().Number();
        // Long enough to need many turns to close in a row; the loop stops at the first one that
        // does not.
        constexpr int kTurns = 12;
        for (int i = 0; i < kTurns; ++i) {
            ASSERT_TRUE(window.PlayTurn()) << "turn " << kernel.Turn().Number();
            // The number must go up by exactly one per round: with first at 1, it is 2 after the
            // first round and 13 after the twelfth.
            ASSERT_EQ(kernel.Turn().Number(), first + i + 1) << m_log.Text();
        }
        EXPECT_EQ(kernel.Turn().CountBadOrders(), 0);
        // Without this, a driver that gave no orders at all would also pass the check for bad
        // orders.
        EXPECT_GT(window.Driver().MovesSoFar() + window.Driver().CastsSoFar(), 0);
        EXPECT_EQ(window.lobby, 0);
        for (const auto& box : m_presenter.Boxes())
            EXPECT_EQ(box.text.find("Synchronization"), std::string::npos) << box.text;
    }
}

} // namespace

namespace {

// Connected after all: the computer's channel is taken without a JOIN, our red init goes out once and the
// computer's messages not at all.
class ConnectedComputerGameTest : public orbtest::GameChannelTest {
protected:
    ConnectedComputerGameTest() : GameChannelTest(std::string(), kComputerNick) { RegisterLockstepCards(); }
};

TEST_F(ConnectedComputerGameTest, TheRedInitIsSentAndHandledOnceAndNoJoinGoesOut) {
    Window window(true);
    window.chooser.script = {4};
    window.ChatAgent().PrepareRedInit("me", 7);
    // Lines already sent while the fixture connected are counted here and skipped below.
    const size_t before = Wire().lines.size();
    CComputerAgent agent(window, "decks");
    ASSERT_TRUE(agent.SetUpComputerOpponent("me", kComputerNick, kComputerChannel));
    EXPECT_EQ(window.ChatAgent().StateText(), "RIP-");
    ASSERT_EQ(window.commenced.size(), 1u);
    const std::vector<std::string> all = SentLines();
    const std::vector<std::string> sent(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    std::string text;
    int redInits = 0;
    for (const std::string& line : sent) {
        text += line + "\n";
        // rfind with position 0 can only match at the start of the line, so a JOIN further inside
        // a line does not count.
        EXPECT_NE(line.rfind("JOIN", 0), 0u) << line;
        redInits += line.find(" #ai :G_7_") != std::string::npos ? 1 : 0;
        // What is injected for the computer never reaches the wire.
        EXPECT_EQ(line.find(":G_8_"), std::string::npos) << line;
        EXPECT_EQ(line.find(":G_30_"), std::string::npos) << line;
    }
    // One and not merely some: a second copy would mean the injected messages had made the agent
    // send its init again.
    EXPECT_EQ(redInits, 1) << text;
    EXPECT_EQ(window.players, (std::vector<std::string>{"0 me 7", "1 NullAI 4"}));
}

} // namespace
