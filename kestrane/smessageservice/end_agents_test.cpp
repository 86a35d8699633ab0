// The end of a game: the end-of-game agent's flows, the rule-violation notice and the reconnection wait.
#include <gtest/gtest.h>

#include <algorithm>

#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/headless/seeded_world.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/services/turn_rules.h"
#include "kestrane/smessageservice/agents_testing.h"
#include "kestrane/smessageservice/auth_err_agent.h"
#include "kestrane/smessageservice/game_agent.h"
#include "kestrane/smessageservice/reconn_dialog.h"
#include "kestrane/smessageservice/victory_agent.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "pombrel/ptmessageservice/reconn_agent.h"

namespace {

// One object plays the window, the chat display and the result view, so the agents under test get
// the same pointer for several roles and a test reads the outcome in one place.
class EndWindow : public IVictoryAgent, public IAuthErrAgent, public IChatDisplay, public IResultView {
public:
    // While this is true the agent holds back incoming messages. The agent can set it too, through
    // SetResultFlag, so the tests check that it is false again at the end.
    bool pondering = false;
    int lobby = 0;
    std::vector<std::string> pictures;
    std::vector<std::string> chat;
    std::string GetRemoteName() override { return "bob"; }
    bool IsResultPending() override { return pondering; }
    void SetResultFlag(bool on) override { pondering = on; }
    // The window posts its return once, however often it is asked.
    void ReturnToLobby() override { lobby = 1; }
    std::string PlayerLogin(bool local) override { return local ? "me" : "bob"; }
    void ChatDisplayOp(int) override {}
    void DisplayChat(const std::string& name, const std::string& text, int kind) override {
        chat.push_back(name + "|" + text + "|" + std::to_string(kind));
    }
    bool ShowResultPicture(const std::string& logName, const std::string& image, int, int,
                           const std::string& banner) override {
        // With no banner the entry ends in a space, so an unranked win reads "won victory " and a
        // ranked one "won victory RankedWin".
        pictures.push_back(logName + " " + image + " " + banner);
        return true;
    }
};

class Observer : public PT::IDispReconn {
public:
    std::vector<std::string> events;
    bool IsWaiting() override { return false; }
    void SetWaiting(bool) override {}
    void OnOpponentLost(const std::string& name, int seconds) override {
        events.push_back("lost " + name + " " + std::to_string(seconds));
    }
    void OnWaitExpired() override { events.push_back("expired"); }
    void OnOpponentBack() override { events.push_back("back"); }
    void OnOpponentRejoined() override { events.push_back("rejoined"); }
    void OnGameOver() override { events.push_back("over"); }
};

class EndAgentsTest : public orbtest::GameChannelTest {
protected:
    EndAgentsTest() : GameChannelTest("#gc6") {
        // A global pointer, set before the reconnection agent exists so that no loss or return it
        // reports can miss the observer.
        PT::SetDispReconn(&m_observer);
        m_reconnAgent = std::make_unique<PT::CReconnAgent>(*D());
    }
    ~EndAgentsTest() override {
        // Both agents go before the observer pointer is cleared, and m_observer itself lives until
        // after this body, so the pointer never outlasts its object.
        m_victory.reset();
        m_reconnAgent.reset();
        PT::SetDispReconn(nullptr);
    }
    // The options count on the call that creates the agent. Later calls return that same agent and
    // ignore their argument, which is why a test passes options first and then calls Victory()
    // plainly.
    CVictoryAgent& Victory(uint32_t options = 0) {
        if (!m_victory)
            m_victory = std::make_unique<CVictoryAgent>(&m_window, options, &m_window);
        return *m_victory;
    }
    // The types of the game messages this client sent, in order.
    std::vector<int> SentTypes() {
        // "PRIVMSG #gc6 :G_" is 16 characters long, so substr(16) starts at the type, and stoi
        // stops at the '_' after it: "G_42_" gives 42. Lines to other channels are skipped.
        std::vector<int> out;
        for (const std::string& line : SentLines())
            if (line.rfind("PRIVMSG #gc6 :G_", 0) == 0)
                out.push_back(std::stoi(line.substr(16)));
        return out;
    }

    EndWindow m_window;
    Observer m_observer;
    std::unique_ptr<PT::CReconnAgent> m_reconnAgent;
    std::unique_ptr<CVictoryAgent> m_victory;
};

TEST_F(EndAgentsTest, TheOpponentsConcessionMakesThisSideWinOnceAndLeave) {
    Victory(2);
    // Type 42 is a concession. This side answers by declaring its own win, type 40, and keeps the
    // two results apart as local and remote.
    D()->Inject("bob", YDStringList(42));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"GameConcede"});
    EXPECT_EQ(SentTypes(), std::vector<int>{40});
    EXPECT_EQ(Victory().LocalResult(), 40);
    EXPECT_EQ(Victory().RemoteResult(), 42);
    // A ranked game shows the banner with the picture.
    EXPECT_EQ(m_window.pictures, std::vector<std::string>{"won victory RankedWin"});
    EXPECT_EQ(m_window.lobby, 1);
    EXPECT_FALSE(m_window.pondering);
    // A later result changes nothing that shows.
    SendDefeatMsg();
    EXPECT_EQ(m_window.pictures.size(), 1u);
    // The stored result does follow the later message to 41; it is the picture and the return to
    // the lobby that belong to the first result.
    EXPECT_EQ(Victory().LocalResult(), 41);
}

TEST_F(EndAgentsTest, OwnConcessionLosesAndAnUnrankedGameHasNoBanner) {
    Victory(0);
    // The call sends 42 to the opponent and is also heard by the local agent, which shows the loss
    // without waiting for an answer.
    SendConcedeMsg();
    EXPECT_EQ(SentTypes(), std::vector<int>{42});
    EXPECT_EQ(m_window.pictures, std::vector<std::string>{"lost vanquished "});
    EXPECT_EQ(m_window.lobby, 1);
}

// The kernel finds the end on the board (or the player concedes or draws) and sends its result; the local
// agent hears it as the local player's own, shows the outcome and leaves, whether or not anyone answers.
TEST_F(EndAgentsTest, TheKernelsResultEndsTheGameOnThisSideAndGoesToTheOpponentOnce) {
    enum { kTurn, kConcede, kDraw };
    struct Case {
        const char* name;
        bool red;
        // Used as two bits, so 3 means that both keeps fall in the same turn, which is a draw.
        int keepsTaken; // 1 red's keep, 2 blue's
        int how;
        // Seen from the local player: 40 win, 41 defeat, 42 concession, 43 draw, 0 no end yet. The
        // same fallen keep therefore gives 41 to a local red and 40 to a local blue.
        int result;
        const char* picture;
        const char* box;
    } const cases[] = {
        {"red takes blue's keep", true, 2, kTurn, 40, "won victory ", nullptr},
        {"blue takes red's keep", true, 1, kTurn, 41, "lost vanquished ", nullptr},
        {"both keeps fall", true, 3, kTurn, 43, nullptr, "GameDrawn"},
        {"local blue takes red's keep", false, 1, kTurn, 40, "won victory ", nullptr},
        {"local blue loses its keep", false, 2, kTurn, 41, "lost vanquished ", nullptr},
        {"local blue, both keeps fall", false, 3, kTurn, 43, nullptr, "GameDrawn"},
        {"no keep falls", true, 0, kTurn, 0, nullptr, nullptr},
        {"the player concedes", true, 0, kConcede, 42, "lost vanquished ", nullptr},
        {"the clock runs out to a draw", false, 0, kDraw, 43, nullptr, "GameDrawn"},
    };
    // Turn orders travel as game messages too, so the list is narrowed to the four result types
    // before it is compared.
    const auto results = [this] {
        std::vector<int> out;
        for (const int type : SentTypes())
            if (type >= 40 && type <= 43)
                out.push_back(type);
        return out;
    };
    RegisterLockstepCards();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wire().lines.clear();
        // The presenter is not cleared between cases, so the boxes shown so far are counted and
        // skipped in the check further down.
        const size_t boxes = BoxTexts().size();
        // Declared before the world, which is given a pointer to it, so it is destroyed after the
        // world.
        CBoardTurnRules rules;
        CTestWorld world(c.red);
        world.Kernel().SetArrivalRules(&rules);
        EndWindow window;
        CVictoryAgent victory(&window, 0, &window);
        CGameAgent agent(world.Kernel());
        CMageDlg& kernel = world.Kernel();
        CSeededGameStart start(world, 0);
        start.Commence(77);
        Drain();
        // Bit 1 puts recruits of player 1 on red's keep at {8, 9}, bit 2 those of player 0 on
        // blue's keep at {3, 2}. The keeps are not taken yet: the rules find that out when the
        // turn is played.
        if (c.keepsTaken & 1)
            world.PlaceRecruits(1, {8, 9}, 2);
        if (c.keepsTaken & 2)
            world.PlaceRecruits(0, {3, 2}, 2);
        const auto playTurn = [&] {
            const int turn = kernel.Turn().Number();
            // The opponent's orders are made as the mirror of the local side: the other player
            // index, the opposite edge and the same turn number. They are injected first, so the
            // local submit completes the pair and the turn can be resolved.
            CMsgGameOrders orders(1 - kernel.GetLocalPlayerIndex(), !kernel.LocalHasEdge(), turn);
            YDStringList list;
            orders.Write(list);
            list.SetType(kMsgGameOrders);
            D()->Inject("bob", list);
            ASSERT_TRUE(kernel.Turn().SubmitOrders());
            Drain();
            // An assertion that fails in the lambda ends the lambda, not the test, so the checks
            // after the call still run.
            ASSERT_EQ(kernel.Turn().Number(), turn + 1);
        };
        if (c.how == kTurn)
            playTurn();
        else if (c.how == kConcede)
            kernel.Turn().ConcedeOrLeave();
        else
            kernel.Turn().DrawOrLeave();
        EXPECT_EQ(kernel.Turn().GetGameResult(), c.result);
        EXPECT_EQ(victory.LocalResult(), c.result);
        EXPECT_EQ(results(), c.result ? std::vector<int>{c.result} : std::vector<int>{});
        EXPECT_EQ(window.pictures,
                  c.picture ? std::vector<std::string>{c.picture} : std::vector<std::string>{});
        const std::vector<std::string> all = BoxTexts();
        const std::vector<std::string> shown(all.begin() + static_cast<std::ptrdiff_t>(boxes), all.end());
        EXPECT_EQ(shown, c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
        EXPECT_EQ(window.lobby, c.result ? 1 : 0);
        EXPECT_EQ(victory.GetState() & kVictoryEnded, c.result ? kVictoryEnded : 0u);
        if (c.how == kTurn) {
            // A keep that stays taken is not reported again.
            playTurn();
            // The wire was cleared at the start of the case, so this counts both turns together:
            // still one result after the second turn, or none where no keep fell.
            EXPECT_EQ(results().size(), c.result ? 1u : 0u);
        }
    }
}

TEST_F(EndAgentsTest, DrawOffersAreAnsweredByThePlayerUnlessTheGameIsDecided) {
    struct Case {
        const char* name;
        bool decidedFirst;
        int answer;
        std::vector<int> sent;
        int lobby;
    };
    // Type 50 offers a draw, 51 accepts and 52 refuses. Accepting sends 51 and then this side's
    // own result 43 and leaves; refusing sends 52 and the game goes on. Once the server's 60 has
    // decided the game the box still appears, but even a yes sends nothing.
    const Case cases[] = {
        {"accepted", false, plat::IDYES, {51, 43}, 1},
        {"refused", false, plat::IDNO, {52}, 0},
        {"after the server's 60", true, plat::IDYES, {}, 0},
    };
    for (const Case& c : cases) {
        m_victory.reset();
        m_window = EndWindow();
        Wire().lines.clear();
        m_presenter.Clear();
        Victory();
        if (c.decidedFirst)
            D()->Inject("Warden", YDStringList(60));
        // The answer has to be queued before the offer comes in, because the box is opened and
        // answered while the message is handled.
        m_presenter.Script({c.answer});
        D()->Inject("bob", YDStringList(50));
        EXPECT_EQ(SentTypes(), c.sent) << c.name;
        EXPECT_EQ(m_window.lobby, c.lobby) << c.name;
        ASSERT_FALSE(m_presenter.Boxes().empty()) << c.name;
        EXPECT_EQ(m_presenter.Boxes()[0].text, "GameOfferDraw") << c.name;
        if (c.answer == plat::IDYES && !c.decidedFirst) {
            EXPECT_EQ(BoxTexts().back(), "GameDrawn");
        }
    }
}

TEST_F(EndAgentsTest, AcceptanceAndRefusalFromTheOpponent) {
    Victory();
    // A refusal is just told to the player: nothing is sent and the game goes on, so the
    // acceptance after it can still end the game.
    D()->Inject("bob", YDStringList(52));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"GameDeclineDraw"});
    EXPECT_TRUE(SentTypes().empty());
    D()->Inject("bob", YDStringList(51));
    // The side that made the offer sends its result alone; the 51 belongs to the side that
    // accepts.
    EXPECT_EQ(SentTypes(), std::vector<int>{43});
    EXPECT_EQ(BoxTexts().back(), "GameDrawn");
    EXPECT_EQ(m_window.lobby, 1);
}

TEST_F(EndAgentsTest, MessagesWaitWhileABoxIsOpen) {
    Victory();
    // Stands for a box that is already open. The concession must neither open a second one on top
    // nor be lost.
    m_window.pondering = true;
    D()->Inject("bob", YDStringList(42));
    EXPECT_TRUE(m_presenter.Boxes().empty());
    EXPECT_TRUE(SentTypes().empty());
    m_window.pondering = false;
    // By the time this next message has been dealt with, the held concession has had its full
    // effect: its box and the answering 40.
    D()->Inject("Warden", YDStringList(60));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"GameConcede"});
    EXPECT_EQ(SentTypes(), std::vector<int>{40});
}

TEST_F(EndAgentsTest, TheServersVerdictsAndTheOpponentLeaving) {
    Victory();
    // The game is still undecided, so the opponent's leaving is reported as a loss of connection
    // with a wait of 30 seconds.
    Victory().OnOpponentLeft();
    EXPECT_EQ(m_observer.events, std::vector<std::string>{"lost bob 30"});
    D()->Inject("Warden", YDStringList(70));
    EXPECT_TRUE(Victory().GetState() & kVictoryDecided);
    // Decided: leaving starts no wait.
    Victory().OnOpponentLeft();
    EXPECT_EQ(m_observer.events.size(), 1u);
    D()->Inject("Warden", YDStringList(61));
    // The first box belongs to the server's 70 and the second to its 61, so being decided does not
    // silence a later verdict.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"GameDisconnect", "GameDisagree"}));
    EXPECT_EQ(m_window.lobby, 1);
}

TEST_F(EndAgentsTest, RuleViolationNamesTheOffenderWithTheRightArticleAndEnds) {
    struct Case {
        const char* line;
        const char* text;
    };
    // The digit names the offender, 1 for the local player and 0 for the opponent, and the card
    // follows the '*'. "Arrow" and "ice Wall" both get "an", so the vowel test ignores case. A
    // line without '*' leaves the card name empty and falls back to "a".
    const Case cases[] = {
        {"1*Arrow", "Cheating Violation: me has played an unowned Arrow! This game will now exit."},
        {"0*ice Wall", "Cheating Violation: bob has played an unowned ice Wall! This game will now exit."},
        {"0*Bolt", "Cheating Violation: bob has played a unowned Bolt! This game will now exit."},
        {"0", "Cheating Violation: bob has played a unowned ! This game will now exit."},
    };
    struct Main : plat::MessageTarget {
        int closed = 0;
        plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM, plat::LPARAM) override {
            closed += msg == plat::WM_CLOSE ? 1 : 0;
            return 0;
        }
    } main;
    Loop().SetMainTarget(&main);
    CAuthErrAgent agent(&m_window);
    for (const Case& c : cases) {
        m_presenter.Clear();
        YDStringList list(80);
        list << c.line;
        D()->Inject("Warden", list);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.text}) << c.line;
    }
    // The request to close is posted, not sent, so nothing is counted until the loop is drained;
    // then the four violations give four WM_CLOSE messages.
    Loop().DrainPosted();
    // The target is a local object, so the loop has to let go of it before the test returns.
    Loop().SetMainTarget(nullptr);
    EXPECT_EQ(main.closed, 4);
}

// The opponent came back into the channel while our connection held: his return is told then, with our
// mark (993) sent; a Reconnected of his that follows (his own connection was renewed) resends and answers
// but tells his return no second time. After his next loss a Reconnected tells it again.
TEST_F(EndAgentsTest, AReturnSeenInTheChannelIsToldOnce) {
    struct Parent : plat::MessageTarget {
        int returns = 0;
        plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM, plat::LPARAM) override {
            returns += msg == kMsgOpponentReconnected;
            return 0;
        }
    } window;
    CDispReconnDlg dialog(&m_window, &window);
    // The real dialog takes the observer's place for this test, so what the dispatcher side
    // reports about the opponent drives its waiting state.
    PT::SetDispReconn(&dialog);
    const auto resumed = [this] {
        const std::vector<int> types = SentTypes();
        return std::count(types.begin(), types.end(), static_cast<int>(kMsgResumed));
    };
    PT::InjectOpponentLost("bob", 30);
    PT::OnOpponentRejoined();
    Loop().DrainPosted();
    EXPECT_EQ(window.returns, 1);
    EXPECT_EQ(resumed(), 1);
    EXPECT_TRUE(dialog.IsWaiting()) << "held until he tells his mark";
    // His Reconnected ends the wait and gets a second 993, but the parent window was told of the
    // return before, so its count stays at 1.
    D()->Inject("bob", YDStringList(kMsgReconnected));
    Loop().DrainPosted();
    EXPECT_EQ(window.returns, 1);
    EXPECT_EQ(resumed(), 2);
    EXPECT_FALSE(dialog.IsWaiting());
    // A new loss makes the next return news again. This time no sighting in the channel comes
    // first, so Reconnected alone raises the count to 2.
    PT::InjectOpponentLost("bob", 30);
    D()->Inject("bob", YDStringList(kMsgReconnected));
    Loop().DrainPosted();
    EXPECT_EQ(window.returns, 2);
    // Put back before the dialog is destroyed; the fixture's destructor then clears the pointer.
    PT::SetDispReconn(&m_observer);
}

TEST_F(EndAgentsTest, TheReconnectionWaitCountsDownThenOffersTheThreeEnds) {
    plat::MessageTarget* parent = nullptr;
    struct Parent : plat::MessageTarget {
        std::vector<uint32_t> seen;
        plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM, plat::LPARAM) override {
            seen.push_back(msg);
            return 0;
        }
    } window;
    parent = &window;
    CDispReconnDlg dialog(&m_window, parent);
    PT::SetDispReconn(&dialog);
    PT::InjectOpponentLost("bob", 30);
    Loop().DrainPosted();
    EXPECT_TRUE(dialog.IsWaiting());
    EXPECT_EQ(dialog.Text(),
              "bob has lost connection!\r\nYou must wait for 00:30.\r\nThen you may claim a win or "
              "draw.\r\nOr, you may concede now.");
    // The window is asked once to show the dialog; the dialog does not open itself.
    EXPECT_EQ(window.seen, std::vector<uint32_t>{kMsgShowReconnDialog});
    // Button 2 concedes and is offered from the start. Buttons 0 and 1, for the win and the draw,
    // stay without a label until the wait has run out.
    EXPECT_EQ(dialog.Buttons()[2], "Concede");
    EXPECT_EQ(dialog.Buttons()[0], "");
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.CountdownText(), "Waiting for bob: 00:30");
    // Time is moved by hand: 29 of the 30 seconds leave 00:01, and one second more ends the wait
    // and brings the other two buttons.
    Loop().AdvanceTime(29000);
    EXPECT_EQ(dialog.CountdownText(), "Waiting for bob: 00:01");
    Loop().AdvanceTime(1000);
    Loop().DrainPosted();
    EXPECT_EQ(dialog.Buttons()[0], "I Win!");
    EXPECT_EQ(dialog.Buttons()[1], "We Draw");
    // The first 27 characters are compared, which is enough to tell this text from the one shown
    // during the wait.
    EXPECT_EQ(dialog.Text().substr(0, 27), "bob did not reconnect in ti");
    // The opponent coming back after the wait still closes the dialog with a note.
    dialog.OnReconnected();
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(m_window.chat.back(), "bob has reconnected.||3");
    // "Concede" sends a defeat (held while the wait lasts, handled here at once).
    Victory();
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.OnButton(2));
    // Button 2 arrives as a defeat, 41, and not as the 42 that SendConcedeMsg gives. The victory
    // agent has to exist before the press to take it in.
    EXPECT_EQ(Victory().LocalResult(), 41);
    dialog.OnGameOver();
    EXPECT_EQ(m_window.chat.back(), "Game over, man!||3");
    PT::SetDispReconn(&m_observer);
}

TEST(ReconnDialogText, MinutesAndSeconds) {
    EXPECT_EQ(MinutesSeconds(30), "00:30");
    EXPECT_EQ(MinutesSeconds(0), "00:00");
    // 125 seconds are 2 full minutes and 5 seconds, and both parts are padded to two digits.
    EXPECT_EQ(MinutesSeconds(125), "02:05");
}

} // namespace
