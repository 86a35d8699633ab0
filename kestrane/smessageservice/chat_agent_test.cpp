#include "kestrane/smessageservice/chat_agent.h"

#include <gtest/gtest.h>

#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/smessageservice/agents_testing.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptdata/registry.h"

namespace {

// The game window as the chat agent sees it: records what it is told.
class Window : public IChatAgent {
public:
    bool red = true;
    std::string local = "me";
    std::string remote = "bob";
    std::vector<std::string> chat;
    std::vector<std::string> players;
    // One entry per Commence call, so comparing with a one-element list proves both the seed and
    // that the game did not start twice.
    std::vector<uint32_t> commenced;
    std::vector<std::string> added; // the "#add" commands that reached the window: prefix and count
    int lobby = 0;
    int left = 0;
    // Zero means that no wait is running. StopChatTimer clears it just for the id that was
    // started, so stopping some other timer would leave it set.
    KernelTimerId timer = 0;
    KernelTimerProc proc = nullptr;
    int timerSeconds = 0;

    void DisplayChat(const std::string& name, const std::string& text, int kind) override {
        // Joined with '|' so that one string compare covers the whole line. A notice of the agent
        // itself comes with its words in the name and an empty text, as in "Starting game||3".
        chat.push_back(name + "|" + text + "|" + std::to_string(kind));
    }
    void ChatDisplayOp(int) override {}
    bool IsLocalRed() override { return red; }
    bool IsDeckEmpty() override { return false; }
    int GetDeckHouse() override { return 7; }
    std::string GetLocalName() override { return local; }
    std::string GetRemoteName() override { return remote; }
    void SetPlayerInfo(int index, const std::string& name, int house) override {
        players.push_back(std::to_string(index) + " " + name + " " + std::to_string(house));
    }
    void StartChatTimer(KernelTimerId id, int seconds, KernelTimerProc p) override {
        timer = id;
        proc = p;
        timerSeconds = seconds;
    }
    void StopChatTimer(KernelTimerId id) override {
        if (id == timer)
            timer = 0;
    }
    // The CR LF matters: it ends an IRC line, so sent raw it would turn QUIT into a command of its
    // own. The timeout test expects each of the two characters to come out as '?'.
    std::string GetGameName() override { return "me vs bob\r\nQUIT"; }
    void Commence(uint32_t seed) override { commenced.push_back(seed); }
    void ReturnToLobby() override { ++lobby; }
    int GetChallengeParam(int) override { return 0; }
    bool HandleChatCommand(const std::string& prefix, int count) override {
        added.push_back(prefix + " " + std::to_string(count));
        return true;
    }
    void ChatAgentOp(int) override { ++left; }
    void FireTimer() {
        // A fatal assertion returns from this helper alone: with no timer running proc is not
        // called, and the calling test still goes on to its own checks.
        ASSERT_NE(timer, 0u);
        proc(timer);
    }
};

class ChatAgentTest : public orbtest::GameChannelTest {
protected:
    // The agent holds a pointer to m_window and works with the base fixture's dispatcher, so it
    // has to go while both still exist.
    ~ChatAgentTest() override { m_agent.reset(); }
    // Made on the first call and kept until m_agent.reset(). A test therefore sets the window's
    // side and names first, and a loop over cases resets the agent so that each case starts from a
    // fresh state.
    CMageChatAgent& Agent() {
        if (!m_agent)
            m_agent = std::make_unique<CMageChatAgent>(&m_window);
        return *m_agent;
    }
    // The opponent's init as its client writes it.
    YDStringList RedInit(const std::string& name, int32_t sumDelta = 0, int32_t versionDelta = 0) {
        SMsgRedInit_ init(name, 4);
        // The deltas are added to what the constructor filled in. Zero keeps the init compatible
        // with this side; a nonzero sumDelta gives a spell cost mismatch and a nonzero
        // versionDelta a version mismatch.
        init.SetSum(init.GetSum() + sumDelta);
        init.SetVersion(init.GetVersion() + versionDelta);
        YDStringList list;
        WriteRedInit(list, init);
        return list;
    }
    YDStringList BlueInit(const std::string& name, uint32_t seed) {
        SMsgBlueInit_ init(name, 8);
        // Red has no seed of its own and commences with this one. Zero counts as no seed, and
        // TakeLoggedInits refuses such an init.
        init.m_seed = seed;
        YDStringList list;
        WriteBlueInit(list, init);
        return list;
    }

    Window m_window;
    std::unique_ptr<CMageChatAgent> m_agent;
};

TEST_F(ChatAgentTest, RedSendsItsInitOnceAndCommencesWithTheBlueSeed) {
    Agent().PrepareRedInit("me", 7);
    ASSERT_TRUE(Agent().JoinGameChannel("#gc7"));
    EXPECT_EQ(Agent().StateText(), "---J");
    // The wait runs from the join.
    EXPECT_EQ(m_window.timerSeconds, 120);
    // 353 is the IRC names reply. It shows bob already in the channel, with '@' as his operator
    // mark and not part of his name, so the red init goes out at once.
    Receive(":srv 353 me = #gc7 :me @bob");
    EXPECT_EQ(Sent("PRIVMSG #gc7 :G_7_"), 1);
    EXPECT_EQ(Agent().StateText(), "--PJ");
    // The same opponent is now announced a second way. The count must stay at 1, because P already
    // records that the init was sent.
    Receive(":bob!b@h JOIN #gc7");
    EXPECT_EQ(Sent("PRIVMSG #gc7 :G_7_"), 1);
    D()->Inject("Warden", YDStringList(30));
    EXPECT_EQ(Agent().StateText(), "R-PJ");
    D()->Inject("bob", BlueInit("bob", 4242));
    EXPECT_EQ(Agent().StateText(), "RIP-");
    EXPECT_EQ(m_window.commenced, std::vector<uint32_t>{4242});
    EXPECT_EQ(m_window.timer, 0u);
    EXPECT_EQ(m_window.players, (std::vector<std::string>{"0 me 7", "1 bob 8"}));
}

TEST_F(ChatAgentTest, BlueAnswersTheRedInitAndCommencesWhenReadyCameFirst) {
    m_window.red = false;
    m_window.remote = "alice";
    D()->SetGamePeer("alice");
    Agent().PrepareScry("me", "Dragon Fire");
    ASSERT_TRUE(Agent().JoinGameChannel("#gc8"));
    D()->Inject("Warden", YDStringList(30));
    EXPECT_EQ(Agent().StateText(), "R--J");
    // Ready alone makes the prepared scry go out as type 11, to #Orbhold and not to the game
    // channel, while the handshake is still open.
    EXPECT_EQ(Sent("PRIVMSG #Orbhold :G_11_"), 1);
    // Blue speaks second: the red init makes it send its own init (type 8), and since R is already
    // set the game starts in the same step.
    D()->Inject("alice", RedInit("alice"));
    EXPECT_EQ(Sent("PRIVMSG #gc8 :G_8_"), 1);
    EXPECT_EQ(Agent().StateText(), "RIP-");
    ASSERT_EQ(m_window.commenced.size(), 1u);
    // The blue agent picks this seed itself, so the test can't name a number; it checks that the
    // window got the agent's own seed and that it is not zero.
    EXPECT_EQ(m_window.commenced[0], Agent().GetSeed());
    EXPECT_NE(Agent().GetSeed(), 0u);
    EXPECT_EQ(m_window.chat.front(), "Starting game||3");
}

// The server says "ready" again to a player who comes back into the running game: the game has begun and
// does not begin a second time.
TEST_F(ChatAgentTest, AReadyThatComesAgainInARunningGameChangesNothing) {
    Agent().PrepareRedInit("me", 7);
    Agent().PrepareScry("me", "Dragon Fire");
    ASSERT_TRUE(Agent().JoinGameChannel("#gc11"));
    Receive(":srv 353 me = #gc11 :me bob");
    D()->Inject("bob", BlueInit("bob", 515));
    // The inits are settled before this point, so here it is ready that starts the game, the
    // reverse of the order in the two tests above.
    D()->Inject("Warden", YDStringList(30));
    ASSERT_EQ(m_window.commenced, std::vector<uint32_t>{515});
    // Chat and scry count are taken after the start, so the second ready is measured against what
    // the first one really produced.
    const auto chat = m_window.chat;
    const int scry = Sent("PRIVMSG #Orbhold :G_11_");
    D()->Inject("Warden", YDStringList(30));
    EXPECT_EQ(m_window.commenced, std::vector<uint32_t>{515});
    EXPECT_EQ(m_window.chat, chat) << "no second \"Starting game\"";
    EXPECT_EQ(Sent("PRIVMSG #Orbhold :G_11_"), scry);
    EXPECT_EQ(Agent().StateText(), "RIP-");
}

// The opponent leaves the running game's channel and comes into it again while this side's connection
// held (the link between two servers came back): he is told this side's mark (993), once. The handshake's
// JOIN, a JOIN without a leave before it, and another player's coming and going tell nothing.
TEST_F(ChatAgentTest, TheOpponentBackInTheRunningGamesChannelIsToldTheMarkOnce) {
    Agent().PrepareRedInit("me", 7);
    ASSERT_TRUE(Agent().JoinGameChannel("#gc12"));
    Receive(":bob!b@h JOIN #gc12");
    D()->Inject("Warden", YDStringList(30));
    D()->Inject("bob", BlueInit("bob", 77));
    ASSERT_EQ(m_window.commenced, std::vector<uint32_t>{77});
    const char* resumed = "PRIVMSG #gc12 :G_993_";
    // The numbers are running totals after each line, not changes. Carol leaves both at 0; bob's
    // QUIT makes left 1, and his JOIN after it makes resumed 1 although the name comes back as
    // "Bob", so case is ignored. The repeated JOIN adds nothing, and the PART and JOIN at the end
    // bring both to 2.
    const struct {
        const char* line;
        int left;
        int resumed;
    } steps[] = {
        {":bob!b@h JOIN #gc12", 0, 0},   {":carol!c@h QUIT :hub.orbhold.test leaf.orbhold.test", 0, 0},
        {":carol!c@h JOIN #gc12", 0, 0}, {":bob!b@h QUIT :hub.orbhold.test leaf.orbhold.test", 1, 0},
        {":Bob!b@h JOIN #gc12", 1, 1},   {":bob!b@h JOIN #gc12", 1, 1},
        {":bob!b@h PART #gc12", 2, 1},   {":bob!b@h JOIN #gc12", 2, 2},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line);
        Receive(step.line);
        EXPECT_EQ(m_window.left, step.left);
        EXPECT_EQ(Sent(resumed), step.resumed);
    }
}

// A client taken up again after it stopped: the inits of its log stand for the handshake; it sends no init
// of its own, and "ready" begins the game with the logged seed.
TEST_F(ChatAgentTest, TheLoggedInitsStandForTheHandshakeAndReadyBeginsTheGame) {
    const struct {
        const char* name;
        bool red;
    } sides[] = {{"red", true}, {"blue", false}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.name);
        // Dropped before the window is replaced, so that nothing the old agent does as it ends can
        // land in the new record.
        m_agent.reset();
        m_window = Window();
        m_window.red = side.red;
        Wire().lines.clear();
        const std::string red = side.red ? "me" : "bob";
        const std::string blue = side.red ? "bob" : "me";
        // The first argument is the red init whichever side this player has, so the names change
        // places between the two passes while the houses stay 4 and 8.
        ASSERT_TRUE(Agent().TakeLoggedInits(RedInit(red), BlueInit(blue, 31)));
        EXPECT_EQ(m_window.players, (std::vector<std::string>{"0 " + red + " 4", "1 " + blue + " 8"}));
        EXPECT_EQ(Agent().StateText(), "-IP-");
        ASSERT_TRUE(Agent().JoinGameChannel("#gc12"));
        EXPECT_EQ(m_window.timerSeconds, 120) << "a server that never says ready must not hold the player";
        Receive(":srv 353 me = #gc12 :me bob");
        Receive(":bob!b@h JOIN #gc12");
        // Counts can't be negative, so a sum of 0 shows that neither init went out and that no
        // GMSG did either.
        EXPECT_EQ(Sent("PRIVMSG #gc12 :G_7_") + Sent("PRIVMSG #gc12 :G_8_") + Sent("GMSG #gc12 :"), 0);
        EXPECT_TRUE(m_window.commenced.empty());
        D()->Inject("Warden", YDStringList(30));
        EXPECT_EQ(m_window.commenced, std::vector<uint32_t>{31});
        EXPECT_EQ(m_window.timer, 0u);
    }
}

TEST_F(ChatAgentTest, LoggedInitsThatCannotBeginTheGameAreRefused) {
    // A well-formed blue init that is passed in the red place below: the two are told apart by
    // their content, not by position alone.
    YDStringList redAsBlue = BlueInit("bob", 5);
    SMsgRedInit_ badHouse("me", 4096);
    YDStringList badRed;
    WriteRedInit(badRed, badHouse);
    const struct {
        const char* name;
        YDStringList red;
        YDStringList blue;
    } cases[] = {
        {"no seed", RedInit("me"), BlueInit("bob", 0)},
        {"a house outside the table", badRed, BlueInit("bob", 5)},
        {"the blue init twice", redAsBlue, BlueInit("bob", 5)},
        {"nothing logged", YDStringList(), YDStringList()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_agent.reset();
        m_window = Window();
        // A refusal must leave nothing half taken. Even where one of the two inits is good, no
        // player is shown, no seed is kept and the state stays empty, so a normal handshake can
        // still follow.
        EXPECT_FALSE(Agent().TakeLoggedInits(c.red, c.blue));
        EXPECT_EQ(Agent().StateText(), "----");
        EXPECT_TRUE(m_window.players.empty());
        EXPECT_EQ(Agent().GetSeed(), 0u);
    }
}

// After a restart the server knows the game no longer and refuses its channel (473): the player is told
// and the game ends; a refusal of another channel is not the game's.
TEST_F(ChatAgentTest, ARefusedGameChannelEndsTheGameWithABox) {
    class Waiting : public PT::IDispReconn {
    public:
        bool waiting = false;
        bool IsWaiting() override { return waiting; }
        void SetWaiting(bool on) override { waiting = on; }
        void OnOpponentLost(const std::string&, int) override {}
        void OnWaitExpired() override {}
        void OnOpponentBack() override {}
        void OnOpponentRejoined() override {}
        void OnGameOver() override {}
    } observer;
    PT::SetDispReconn(&observer);
    ASSERT_TRUE(Agent().JoinGameChannel("#gc13"));
    // The connection came back: the agent joins again and waits for the opponent's answer.
    static_cast<PT::CIrcDispatcher*>(D())->OnReconnected();
    // One JOIN comes from JoinGameChannel and at least one more from the reconnection.
    EXPECT_GE(Sent("JOIN #gc13"), 2);
    EXPECT_TRUE(observer.waiting);
    // 473 is the IRC reply for an invite-only channel. It names the channel refused, and the agent
    // has to compare that name before it ends anything.
    Receive(":srv 473 me #other :Cannot join channel (+i)");
    EXPECT_TRUE(m_presenter.Boxes().empty());
    EXPECT_EQ(m_window.lobby, 0);
    // IRC channel names ignore case, so "#GC13" is the game's own channel and this refusal counts.
    Receive(":srv 473 me #GC13 :Cannot join channel (+i)");
    ASSERT_EQ(m_presenter.Boxes().size(), 1u);
    // With no text found for the key the box shows the key itself, so the check holds whether or
    // not the message texts are loaded.
    EXPECT_EQ(m_presenter.Boxes()[0].text, GetMessageText("GameChannelGone").empty()
                                               ? std::string("GameChannelGone")
                                               : GetMessageText("GameChannelGone"));
    EXPECT_EQ(m_window.lobby, 1);
    EXPECT_FALSE(observer.waiting) << "nothing may stay held for a channel that is gone";
    EXPECT_EQ(m_window.timer, 0u);
    // The refusal of a second attempt tells the player nothing new.
    Receive(":srv 473 me #gc13 :Cannot join channel (+i)");
    EXPECT_EQ(m_presenter.Boxes().size(), 1u);
    EXPECT_EQ(m_window.lobby, 1);
    // The observer is a local object, so the global pointer to it is taken back before it goes out
    // of scope.
    PT::SetDispReconn(nullptr);
}

TEST_F(ChatAgentTest, AMismatchShowsTheBoxAndGoesBackToTheLobby) {
    struct Case {
        const char* name;
        int32_t sumDelta;
        int32_t versionDelta;
        const char* title;
        const char* firstLine;
        const char* lastLineStart;
    };
    // Each case spoils one value and leaves the other equal, so the title shows which check
    // failed. In the version case alice's version is one higher than ours, so the closing line
    // addresses "me", the side that is behind.
    const Case cases[] = {
        {"spell costs", 5, 0, "Spell costs Incompatibility Error",
         "me's spell costs are not compatible with alice's spell costs.", "Please "},
        {"version", 0, 1, "Version Incompatibility Error",
         "me's version is not compatible with alice's version.", "me, please "},
    };
    for (const Case& c : cases) {
        m_presenter.Clear();
        m_window = Window();
        m_window.red = false;
        m_window.remote = "alice";
        m_agent.reset();
        D()->SetGamePeer("alice");
        ASSERT_TRUE(Agent().JoinGameChannel("#gc9"));
        D()->Inject("alice", RedInit("alice", c.sumDelta, c.versionDelta));
        ASSERT_EQ(m_presenter.Boxes().size(), 1u) << c.name;
        const auto& box = m_presenter.Boxes()[0];
        EXPECT_EQ(box.caption, c.title);
        EXPECT_EQ(box.text.substr(0, box.text.find("\r\n")), c.firstLine);
        // Takes what follows the last line break. rfind with position 0 can match at the very
        // start only, so a result of 0 means that the line begins with the expected words.
        EXPECT_EQ(box.text.substr(box.text.rfind("\r\n") + 2).rfind(c.lastLineStart, 0), 0u) << box.text;
        EXPECT_EQ(m_window.lobby, 1) << c.name;
        EXPECT_TRUE(m_window.commenced.empty());
        EXPECT_TRUE(Agent().GetState() & kChatMismatch);
        // After a mismatch the opponent's leaving changes nothing.
        Receive(":alice!a@h PART #gc9");
        EXPECT_EQ(m_window.left, 0);
    }
}

TEST_F(ChatAgentTest, TheHandshakeTimeoutIsReportedToTheErrorChannel) {
    ASSERT_TRUE(Agent().JoinGameChannel("#gc3"));
    // Calls the stored procedure directly instead of waiting out the 120 seconds. Only the join
    // has happened by then, hence ---J in the report.
    m_window.FireTimer();
    EXPECT_EQ(Wire().LastLine(),
              "PRIVMSG #LaunchErr : Game start failure: me vs bob??QUIT, ChatAgent state: ---J");
    EXPECT_EQ(m_presenter.Boxes().size(), 1u);
    EXPECT_EQ(m_window.lobby, 1);
}

TEST_F(ChatAgentTest, ABlueInitWithoutTheRedInitIsNotTakenOnTrust) {
    // No red init held: the opponent's blue init must not mark the handshake inited.
    ASSERT_TRUE(Agent().JoinGameChannel("#gc4"));
    D()->Inject("Warden", YDStringList(30));
    // PrepareRedInit was not called, so there is nothing to hold this init against. The ready
    // before it still counts, which leaves R and J without I.
    D()->Inject("bob", BlueInit("bob", 99));
    EXPECT_EQ(Agent().StateText(), "R--J");
    EXPECT_TRUE(m_window.commenced.empty());
}

TEST_F(ChatAgentTest, AnInitWithAHouseOutsideTheTableIsRefused) {
    m_window.red = false;
    m_window.remote = "alice";
    D()->SetGamePeer("alice");
    ASSERT_TRUE(Agent().JoinGameChannel("#gc10"));
    SMsgRedInit_ init("alice", 4096);
    YDStringList list;
    WriteRedInit(list, init);
    D()->Inject("alice", list);
    EXPECT_EQ(Agent().StateText(), "---J");
    // Refusing means no answer either: a blue init sent back here would let alice start a game
    // that this side has not accepted.
    EXPECT_EQ(Sent("PRIVMSG #gc10 :G_8_") + Sent("GMSG #gc10 :"), 0);
    EXPECT_TRUE(m_window.players.empty());
}

TEST_F(ChatAgentTest, ChatLinesAreRelayedButCommandsStayHere) {
    ASSERT_TRUE(Agent().JoinGameChannel("#gc5"));
    const int before = Sent("PRIVMSG #gc5 :G_4_");
    Agent().SendChat("me", "hello there", 1);
    EXPECT_EQ(Sent("PRIVMSG #gc5 :G_4_"), before + 1);
    // Neither a command nor a blank line may add to the count, so it stays at before + 1.
    Agent().SendChat("me", "#add +2 Dragon", 1);
    Agent().SendChat("me", " ", 1);
    EXPECT_EQ(Sent("PRIVMSG #gc5 :G_4_"), before + 1);
    // In a game against another client "#add" is refused.
    EXPECT_NE(std::find(m_window.chat.begin(), m_window.chat.end(), "Permission denied.||3"),
              m_window.chat.end());
    YDStringList relayed;
    WriteRelayedCommand(relayed, SMsgRelay_{"bob", "hi", 1});
    D()->Inject("bob", relayed);
    EXPECT_EQ(m_window.chat.back(), "bob|hi|1");
    // Shown as the lobby shows a chat line: an emote joins the speaker.
    YDStringList emote;
    WriteRelayedCommand(emote, SMsgRelay_{"bob", "/e waves", 1});
    D()->Inject("bob", emote);
    EXPECT_EQ(m_window.chat.back(), "bob waves||1");
    // QUIT names no channel, so the agent goes by the nickname: bob's leaving counts, while
    // carol's PART from this very channel does not.
    Receive(":bob!b@h QUIT :gone");
    EXPECT_EQ(m_window.left, 1);
    Receive(":carol!c@h PART #gc5");
    EXPECT_EQ(m_window.left, 1);
}

// "#add" runs only outside a game against another client, and only with the developer switch on.
TEST_F(ChatAgentTest, AddingCardsNeedsTheDeveloperSwitchAndNoOtherClient) {
    struct Case {
        const char* name;
        bool againstClient;
        int addCards; // the "AddCards" switch of "Config"
        bool added;
    };
    const Case cases[] = {
        {"against the computer, switch off", false, 0, false},
        {"against the computer, switch on", false, 1, true},
        {"against a client, switch on", true, 1, false},
        {"against a client, switch off", true, 0, false},
    };
    ASSERT_TRUE(Agent().JoinGameChannel("#gc6"));
    const int relayed = Sent("PRIVMSG #gc6 :G_4_");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One agent serves the four cases, so a changed switch has to take effect on the next
        // command without a new agent.
        SRegistry(std::string(), GetConfigSection(), SRegistry::kCreate).SetDword("AddCards", c.addCards);
        Agent().SetAgainstClient(c.againstClient);
        m_window.chat.clear();
        m_window.added.clear();
        Agent().SendChat("me", "#add +2 Dragon", 1);
        // "#add +2 Dragon" reaches the window taken apart, as the prefix "Dragon" and the count 2.
        EXPECT_EQ(m_window.added,
                  c.added ? std::vector<std::string>{"Dragon 2"} : std::vector<std::string>{});
        EXPECT_EQ(m_window.chat,
                  c.added ? std::vector<std::string>{} : std::vector<std::string>{"Permission denied.||3"});
    }
    EXPECT_EQ(Sent("PRIVMSG #gc6 :G_4_"), relayed) << "a command never goes to the opponent";
}

} // namespace
