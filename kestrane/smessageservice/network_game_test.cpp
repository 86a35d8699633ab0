// Two client processes play through the real chat server (started on loopback by the suite): the handshake,
// the turns with equal digests on both sides, the ends of a game, a dropped player's return, and the
// handshake's timeout. The clients are the headless client program; the operator is a chat test client.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "orbhold/scard/card_manager.h"
#include "orbhold/scard/costs_request.h"
#include "platform/core/file_testing.h"
#include "platform/core/process_testing.h"
#include "pombrel/ptmessageservice/chat_game_testing.h"

#if defined(ORB_HEADLESS_CLIENT) && defined(ORB_CHAT_PROBE)

namespace {

using orbtest::ChatProbe;
using orbtest::ChatServerRun;

const std::vector<std::pair<std::string, std::string>> kAccounts = {
    {"alice", "Alice-pw1"}, {"bob", "Bob-pw2"}, {"carol", "Carol-pw3"}, {"frank", "Frank-pw6"}};

std::string PasswordOf(const std::string& nick) {
    for (const auto& [login, password] : kAccounts)
        if (login == nick)
            return password;
    return "none";
}

// The headless client of alice (red) or bob (blue) for the game in the channel, on the server at the port;
// its home and log folders under the folder.
std::unique_ptr<ChatProbe> LaunchClient(const std::string& folder, int port, const std::string& channel,
                                        const std::string& nick, std::vector<std::string> extra) {
    const bool red = nick == "alice";
    const std::string opponent = red ? "bob" : "alice";
    std::vector<std::string> args = {"--launch",
                                     nick + " " + opponent + " 127.0.0.1 " + std::to_string(port) + " " +
                                         channel + (red ? " 1" : " 0"),
                                     "--password",
                                     PasswordOf(nick),
                                     "--home",
                                     folder + "/" + nick,
                                     "--driver-seed",
                                     red ? "11" : "12",
                                     "--ca-file",
                                     ChatServerRun::CaFile()};
    args.insert(args.end(), extra.begin(), extra.end());
    auto client = std::make_unique<ChatProbe>(ORB_HEADLESS_CLIENT, folder + "/" + nick + "-log", args);
    EXPECT_TRUE(client->Started()) << nick;
    EXPECT_EQ(client->Expect("connect "), "connect 0") << nick;
    return client;
}

std::string TranscriptOf(const ChatProbe& client) {
    std::string text;
    for (const std::string& line : client.Lines())
        text += line + "\n";
    return text;
}

bool HasLine(const ChatProbe& client, const std::string& part) {
    for (const std::string& line : client.Lines())
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

// The per-turn digests a client printed, by turn.
std::map<std::string, std::string> DigestsOf(const ChatProbe& client) {
    std::map<std::string, std::string> out;
    for (const std::string& line : client.LinesWith("turn ")) {
        const size_t blank = line.find(' ', 5);
        out[line.substr(5, blank - 5)] = line.substr(blank + 1);
    }
    return out;
}

// The turns both clients printed have the same digest.
void ExpectSameDigests(const std::map<std::string, std::string>& one,
                       const std::map<std::string, std::string>& other) {
    for (const auto& [turn, digest] : one) {
        if (other.count(turn)) {
            EXPECT_EQ(digest, other.at(turn)) << "turn " << turn;
        }
    }
}

// Every in-game message of the opponent came once, those sent again included: its sequence numbers have no
// gap and no double (urgent ones may overtake others).
void ExpectEachMessageOnce(const ChatProbe& client) {
    const std::vector<std::string> seen = client.LinesWith("gmsg ");
    ASSERT_FALSE(seen.empty()) << TranscriptOf(client);
    std::vector<unsigned long> numbers;
    for (const std::string& line : seen)
        numbers.push_back(std::stoul(line.substr(line.rfind(' ') + 1)));
    std::sort(numbers.begin(), numbers.end());
    for (size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], numbers[0] + i) << TranscriptOf(client);
}

class NetworkGameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        orbtest::SuiteDirWithPrivateSettings();
        ChatServerRun::Options options;
        options.accounts = kAccounts;
        options.disconnectGrace = 60;
        s_server = orbtest::StartChatServer(std::move(options), &s_why);
    }
    static void TearDownTestSuite() { s_server.reset(); }
    void SetUp() override {
        ORB_REQUIRE_CHAT_SERVER(s_why);
        ASSERT_NE(s_server, nullptr);
        m_op = std::make_unique<ChatProbe>();
        ASSERT_TRUE(orbtest::ConnectWarden(*m_op, s_server->Port(), "frank", PasswordOf("frank")));
    }

    // The referee's game in the channel, red alice against blue bob.
    std::string OpenGame() {
        const std::string channel = "#gc" + std::to_string(++s_games);
        m_op->Send("raw WARDEN GAME " + channel + " alice bob");
        m_op->Drain();
        return channel;
    }
    std::unique_ptr<ChatProbe> Client(const std::string& nick, const std::string& channel,
                                      std::vector<std::string> extra = {}) {
        return LaunchClient(m_dir.Path(), s_server->Port(), channel, nick, std::move(extra));
    }
    // Both clients through the handshake; the seed both commenced with.
    std::string Handshake(ChatProbe& red, ChatProbe& blue) {
        const std::string redSeed = red.Expect("commence ", 20000);
        const std::string blueSeed = blue.Expect("commence ", 20000);
        EXPECT_FALSE(redSeed.empty()) << TranscriptOf(red);
        EXPECT_EQ(redSeed, blueSeed) << TranscriptOf(blue);
        EXPECT_TRUE(red.WaitFor("state RIP-", 1000));
        EXPECT_TRUE(blue.WaitFor("state RIP-", 1000));
        return redSeed;
    }

    static std::unique_ptr<ChatServerRun> s_server;
    static std::string s_why;
    static int s_games;
    orbtest::TempDir m_dir;
    std::unique_ptr<ChatProbe> m_op;
};

std::unique_ptr<ChatServerRun> NetworkGameTest::s_server;
std::string NetworkGameTest::s_why;
int NetworkGameTest::s_games = 100;

TEST_F(NetworkGameTest, ALongGameKeepsEqualDigestsAndAConcessionEndsItOnBothSides) {
    const std::string channel = OpenGame();
    auto alice = Client("alice", channel, {"--turns", "12", "--end", "concede"});
    auto bob = Client("bob", channel, {"--turns", "20"});
    Handshake(*alice, *bob);
    ASSERT_FALSE(alice->Expect("lobby", 60000).empty()) << TranscriptOf(*alice) << TranscriptOf(*bob);
    ASSERT_FALSE(bob->Expect("lobby", 20000).empty()) << TranscriptOf(*alice) << TranscriptOf(*bob);
    const auto red = DigestsOf(*alice);
    const auto blue = DigestsOf(*bob);
    // The winner may leave before its last turn has run.
    EXPECT_GE(red.size(), 12u);
    EXPECT_GE(blue.size(), 11u);
    ExpectSameDigests(red, blue);
    // The winner was told, and no client reported a game out of step.
    EXPECT_TRUE(HasLine(*bob, "box |GameConcede")) << TranscriptOf(*bob);
    EXPECT_FALSE(HasLine(*alice, "Synchronization")) << TranscriptOf(*alice);
    EXPECT_FALSE(HasLine(*bob, "Synchronization")) << TranscriptOf(*bob);
}

TEST_F(NetworkGameTest, AnAcceptedDrawIsShownOnBothSidesARefusedOneOnlyToTheOfferer) {
    {
        const std::string channel = OpenGame();
        auto alice = Client("alice", channel, {"--turns", "2", "--end", "draw"});
        // The first answer closes the message of the day.
        auto bob = Client("bob", channel, {"--turns", "2", "--answers", "1,6,1"});
        Handshake(*alice, *bob);
        EXPECT_FALSE(alice->Expect("lobby", 30000).empty()) << TranscriptOf(*alice);
        EXPECT_FALSE(bob->Expect("lobby", 10000).empty()) << TranscriptOf(*bob);
    }
    {
        const std::string channel = OpenGame();
        auto alice = Client("alice", channel, {"--turns", "2", "--end", "draw"});
        auto bob = Client("bob", channel, {"--turns", "2", "--answers", "1,7"});
        Handshake(*alice, *bob);
        ASSERT_TRUE(alice->WaitFor("done 2", 30000)) << TranscriptOf(*alice);
        // The refusal reaches the offerer as a box; neither side leaves the game.
        EXPECT_TRUE(alice->WaitFor("box |GameDeclineDraw", 10000)) << TranscriptOf(*alice);
        EXPECT_FALSE(HasLine(*alice, "lobby"));
        EXPECT_FALSE(HasLine(*bob, "lobby"));
    }
}

// Red marches on blue's keep: when a keep falls each client's own result ends the game on its side, and
// the two results answer each other.
TEST_F(NetworkGameTest, AKeepTakenOnTheBoardEndsTheGameOnBothSidesWithAnsweringResults) {
    const std::string channel = OpenGame();
    auto alice = Client("alice", channel, {"--turns", "300", "--attack", "1"});
    auto bob = Client("bob", channel, {"--turns", "300"});
    Handshake(*alice, *bob);
    const std::string redResult = alice->Expect("result ", 240000);
    const std::string blueResult = bob->Expect("result ", 30000);
    ASSERT_FALSE(redResult.empty()) << TranscriptOf(*alice);
    ASSERT_FALSE(blueResult.empty()) << TranscriptOf(*bob);
    EXPECT_FALSE(alice->Expect("lobby", 10000).empty()) << TranscriptOf(*alice);
    EXPECT_FALSE(bob->Expect("lobby", 10000).empty()) << TranscriptOf(*bob);
    const std::pair<std::string, std::string> results(redResult, blueResult);
    const std::pair<std::string, std::string> answering[] = {
        {"result 40", "result 41"}, {"result 41", "result 40"}, {"result 43", "result 43"}};
    EXPECT_NE(std::find(std::begin(answering), std::end(answering), results), std::end(answering))
        << redResult << " against " << blueResult;
    EXPECT_FALSE(HasLine(*alice, "done ")) << "the game ended on the board, before the turns ran out";
    const auto red = DigestsOf(*alice);
    const auto blue = DigestsOf(*bob);
    // No group starts within reach of a keep it could take, so the game outlasts its first turn and the
    // digests printed agree turn by turn.
    EXPECT_FALSE(red.empty()) << TranscriptOf(*alice) << TranscriptOf(*bob);
    ExpectSameDigests(red, blue);
    for (const ChatProbe* client : {alice.get(), bob.get()}) {
        EXPECT_FALSE(HasLine(*client, "Synchronization")) << TranscriptOf(*client);
        EXPECT_FALSE(HasLine(*client, "GameConcede")) << TranscriptOf(*client);
    }
}

TEST_F(NetworkGameTest, TheRefereesVerdictsEndTheGame) {
    {
        const std::string channel = OpenGame();
        auto alice = Client("alice", channel, {"--turns", "50"});
        auto bob = Client("bob", channel, {"--turns", "50"});
        Handshake(*alice, *bob);
        m_op->Send("raw WARDEN SEND " + channel + " 61");
        EXPECT_FALSE(alice->Expect("lobby", 10000).empty()) << TranscriptOf(*alice);
        EXPECT_FALSE(bob->Expect("lobby", 10000).empty()) << TranscriptOf(*bob);
    }
    {
        const std::string channel = OpenGame();
        auto alice = Client("alice", channel, {"--turns", "50"});
        auto bob = Client("bob", channel, {"--turns", "50"});
        Handshake(*alice, *bob);
        m_op->Send("raw WARDEN SEND " + channel + " 80 0*Arrow");
        EXPECT_FALSE(alice->Expect("closed", 10000).empty()) << TranscriptOf(*alice);
        EXPECT_TRUE(HasLine(*alice, "Cheating Violation: bob has played an unowned Arrow"))
            << TranscriptOf(*alice);
        // The flag names the opponent of each receiver.
        EXPECT_FALSE(bob->Expect("closed", 10000).empty()) << TranscriptOf(*bob);
        EXPECT_TRUE(HasLine(*bob, "Cheating Violation: alice has played an unowned Arrow"))
            << TranscriptOf(*bob);
    }
}

TEST_F(NetworkGameTest, ADroppedPlayerReturnsAndTheGameGoesOnInStep) {
    const std::string channel = OpenGame();
    auto alice = Client("alice", channel, {"--turns", "10", "--end", "concede"});
    auto bob = Client("bob", channel, {"--turns", "30"});
    Handshake(*alice, *bob);
    ASSERT_TRUE(bob->WaitFor("turn 2 ", 30000)) << TranscriptOf(*bob);
    m_op->Send("raw WARDEN DROP bob");
    EXPECT_FALSE(alice->Expect("dialog bob has lost connection! / You must wait for 00:30.", 20000).empty())
        << TranscriptOf(*alice);
    EXPECT_FALSE(bob->Expect("renewed 0", 20000).empty()) << TranscriptOf(*bob);
    EXPECT_FALSE(alice->Expect("chat 3 bob has reconnected.", 20000).empty()) << TranscriptOf(*alice);
    ASSERT_FALSE(alice->Expect("lobby", 60000).empty()) << TranscriptOf(*alice) << TranscriptOf(*bob);
    ASSERT_FALSE(bob->Expect("lobby", 20000).empty()) << TranscriptOf(*alice) << TranscriptOf(*bob);
    // The server's "ready" to the player who came back found its game running: it began once.
    EXPECT_EQ(bob->LinesWith("commence ").size(), 1u) << TranscriptOf(*bob);
    EXPECT_EQ(bob->LinesWith("chat 3 Starting game").size(), 1u) << TranscriptOf(*bob);
    const auto red = DigestsOf(*alice);
    const auto blue = DigestsOf(*bob);
    EXPECT_GE(red.size(), 10u);
    for (const ChatProbe* client : {alice.get(), bob.get()})
        ExpectEachMessageOnce(*client);
    ExpectSameDigests(red, blue);
}

// A client killed in the middle of a game and started again for it takes the game up from its log: the
// referee tells it the game is ready, it carries the logged turns out again, each side sends what the
// other missed, and the game goes on in step to its end; the opponent's wait closes when it is back. The
// client is killed twice: the second time it takes the game up from the log of the client started again.
TEST_F(NetworkGameTest, AKilledClientStartedAgainTakesUpItsGameAndItGoesOnInStep) {
    const std::string channel = OpenGame();
    // Bob's client logs (only into a folder that exists): the one started again finds the game there.
    std::filesystem::create_directories(m_dir.Path() + "/bob-log");
    auto alice = Client("alice", channel, {"--turns", "18", "--end", "concede"});
    auto bob = Client("bob", channel, {"--turns", "60"});
    const std::string seed = Handshake(*alice, *bob);
    std::map<std::string, std::string> blue;
    // Killed once its client has printed these turns.
    for (const char* killedAfter : {"turn 4 ", "turn 9 "}) {
        SCOPED_TRACE(killedAfter);
        ASSERT_TRUE(bob->WaitFor(killedAfter, 40000)) << TranscriptOf(*bob);
        bob->Kill();
        const auto printed = DigestsOf(*bob);
        blue.insert(printed.begin(), printed.end());
        // Started again at once: the server may not have noticed the killed connection yet (it may learn of
        // it only when the new one logs in), so the opponent's wait opens and closes around the return.
        bob = Client("bob", channel, {"--turns", "60", "--resume", "1"});
        EXPECT_FALSE(alice->Expect("dialog bob has lost connection!", 20000).empty()) << TranscriptOf(*alice);
        const std::string from = bob->Expect("resume from ");
        EXPECT_NE(from.find(m_dir.Path() + "/bob-log/"), std::string::npos) << from;
        EXPECT_EQ(bob->Expect("commence ", 20000), seed) << TranscriptOf(*bob);
        ASSERT_FALSE(bob->Expect("resumed ", 30000).empty()) << TranscriptOf(*bob);
        EXPECT_FALSE(alice->Expect("chat 3 bob has reconnected.", 20000).empty()) << TranscriptOf(*alice);
    }
    ASSERT_FALSE(alice->Expect("lobby", 120000).empty()) << TranscriptOf(*alice) << TranscriptOf(*bob);
    ASSERT_FALSE(bob->Expect("lobby", 20000).empty()) << TranscriptOf(*alice) << TranscriptOf(*bob);
    EXPECT_TRUE(HasLine(*bob, "result 40")) << TranscriptOf(*bob);
    EXPECT_TRUE(HasLine(*bob, "box |GameConcede")) << TranscriptOf(*bob);
    const auto red = DigestsOf(*alice);
    const auto last = DigestsOf(*bob);
    EXPECT_GE(red.size(), 18u);
    // The client started last played on for several turns, each in step with the opponent's.
    EXPECT_GE(last.size(), 5u) << TranscriptOf(*bob);
    blue.insert(last.begin(), last.end());
    // Of alice's 18 turns, each kill may take the turn bob was carrying out before he printed it (the one
    // started again carries it out from the log, unprinted), and the probe, which looks at the turn between
    // frames, may pass over a turn on a loaded machine: what is printed must still cover most of the game.
    EXPECT_GE(blue.size(), 15u);
    ExpectSameDigests(blue, red);
    for (const ChatProbe* client : {alice.get(), bob.get()}) {
        EXPECT_FALSE(HasLine(*client, "Synchronization")) << TranscriptOf(*client);
        EXPECT_FALSE(HasLine(*client, "GameTimedOut")) << TranscriptOf(*client);
    }
}

// A client started again for a game it cannot take up says so and goes back: no log of the game, or a log
// of a game that ended.
TEST_F(NetworkGameTest, AClientStartedAgainForAGameItCannotTakeUpSaysSo) {
    const std::string ended = OpenGame();
    std::filesystem::create_directories(m_dir.Path() + "/bob-log");
    {
        auto alice = Client("alice", ended, {"--turns", "2", "--end", "concede"});
        auto bob = Client("bob", ended, {"--turns", "20"});
        Handshake(*alice, *bob);
        ASSERT_FALSE(alice->Expect("lobby", 30000).empty()) << TranscriptOf(*alice);
        ASSERT_FALSE(bob->Expect("lobby", 20000).empty()) << TranscriptOf(*bob);
    }
    const struct {
        const char* name;
        std::string channel;
        const char* why;
    } cases[] = {
        {"no log of the game", OpenGame(), "resume refused: the log holds no game"},
        {"the game ended", ended, "resume refused: the game is over"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bob = Client("bob", c.channel, {"--resume", "1"});
        EXPECT_FALSE(bob->Expect("lobby", 10000).empty()) << TranscriptOf(*bob);
        EXPECT_TRUE(HasLine(*bob, c.why)) << TranscriptOf(*bob);
        EXPECT_TRUE(HasLine(*bob, "box |GameCantResume")) << TranscriptOf(*bob);
        EXPECT_FALSE(HasLine(*bob, "commence")) << TranscriptOf(*bob);
    }
}

// A hostile opponent sends broken game messages once its turn 2 began, then plays on. Each is refused with
// the report other broken orders get, and the game ends on the victim's side without a result, with one
// report that says so; its log names why. None leaves the victim waiting for ever. Orders that part the
// two clients' ways are reported as a desync the first time, as any is, and end the game when it lasts.
TEST_F(NetworkGameTest, AHostileOpponentsBrokenMessagesEndTheGameWithOneReport) {
    const struct {
        const char* kind;
        const char* why;
        size_t reports; // at most this many boxes of the out-of-sync report, the last one ending the game
    } cases[] = {
        {"lines", "Unfinished message 4 followed by another", 1},
        {"seq", "Piece number 4000000000 far ahead", 1},
        {"long", "Unfinished message 4 followed by another", 1},
        {"unfinished", "Unfinished message 4 followed by another", 1},
        {"orders", "Broken orders: ", 1},
        // The first turn apart may be reported; then the game ends, by the broken orders that follow or by
        // the lasting desync, whichever comes first.
        {"desync", "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string channel = OpenGame();
        const std::string logs = m_dir.Path() + "/alice-log";
        std::filesystem::remove_all(logs);
        std::filesystem::create_directories(logs);
        auto alice = Client("alice", channel, {"--turns", "40"});
        auto bob = Client("bob", channel, {"--turns", "40", "--hostile", c.kind});
        Handshake(*alice, *bob);
        ASSERT_FALSE(bob->Expect(std::string("hostile ") + c.kind, 30000).empty()) << TranscriptOf(*bob);
        EXPECT_EQ(alice->Expect("result ", 30000), "result 0") << TranscriptOf(*alice);
        ASSERT_FALSE(alice->Expect("exit ", 10000).empty()) << TranscriptOf(*alice);
        const std::vector<std::string> boxes = alice->LinesWith("box Game Synchronization Error|");
        ASSERT_FALSE(boxes.empty()) << TranscriptOf(*alice);
        EXPECT_LE(boxes.size(), c.reports) << TranscriptOf(*alice);
        EXPECT_NE(boxes.back().find(c.why), std::string::npos) << boxes.back();
        for (const std::string& box : boxes)
            EXPECT_EQ(box.find("The game ends.") != std::string::npos, &box == &boxes.back()) << box;
        std::string log;
        for (const auto& entry : std::filesystem::directory_iterator(logs))
            log += orbtest::ReadFile(entry.path().string());
        EXPECT_NE(log.find("NETGAME: the game ends out of step: "), std::string::npos) << log.substr(0, 2000);
    }
}

// The opponent's client offers a draw twenty times at once: the player is asked once, and once refused
// the game goes on.
TEST_F(NetworkGameTest, TwentyDrawOffersAtOnceAskThePlayerOnce) {
    const std::string channel = OpenGame();
    // The first answer closes the message of the day; the offer is refused.
    auto alice = Client("alice", channel, {"--turns", "8", "--answers", "1,7"});
    auto bob = Client("bob", channel, {"--turns", "8"});
    Handshake(*alice, *bob);
    ASSERT_TRUE(bob->WaitFor("turn 1 ", 30000)) << TranscriptOf(*bob);
    for (int i = 0; i < 20; ++i)
        bob->Send("offer-draw");
    ASSERT_TRUE(alice->WaitFor("done 8", 60000)) << TranscriptOf(*alice);
    ASSERT_TRUE(bob->WaitFor("done 8", 30000)) << TranscriptOf(*bob);
    EXPECT_EQ(alice->LinesWith("box |GameOfferDraw").size(), 1u) << TranscriptOf(*alice);
    EXPECT_EQ(bob->LinesWith("box |GameDeclineDraw").size(), 1u) << TranscriptOf(*bob);
    EXPECT_FALSE(HasLine(*alice, "lobby")) << TranscriptOf(*alice);
    EXPECT_FALSE(HasLine(*bob, "lobby")) << TranscriptOf(*bob);
}

// The account logs in a second time: the server ends the first session, whose client tells its player why
// and does not renew it (two renewing clients would replace each other without end); the new session stays.
TEST_F(NetworkGameTest, AReplacedSessionIsToldWhyAndNotRenewed) {
    const std::string channel = OpenGame();
    auto alice = Client("alice", channel, {"--turns", "5"});
    ASSERT_TRUE(alice->WaitFor("state ", 10000)) << TranscriptOf(*alice);
    ChatProbe second;
    ASSERT_TRUE(second.Started());
    second.Send("connect " + std::to_string(s_server->Port()) + " alice " + PasswordOf("alice"));
    ASSERT_EQ(second.Expect("connect "), "connect 0 ");
    EXPECT_FALSE(alice->Expect("box |Your account logged in again from another place", 10000).empty())
        << TranscriptOf(*alice);
    EXPECT_TRUE(alice->Expect("renewing", 5000).empty()) << TranscriptOf(*alice);
    second.Send("priv frank SAY still");
    EXPECT_FALSE(m_op->Expect("priv alice SAY still", 5000).empty());
}

TEST_F(NetworkGameTest, WhenTheWaitRunsOutThePlayerMayConcede) {
    const std::string channel = OpenGame();
    auto alice = Client("alice", channel, {"--turns", "50", "--wait-seconds", "2", "--expired", "concede"});
    auto bob = Client("bob", channel, {"--turns", "50"});
    Handshake(*alice, *bob);
    ASSERT_TRUE(alice->WaitFor("turn 1 ", 30000)) << TranscriptOf(*alice);
    bob.reset();
    EXPECT_FALSE(alice->Expect("dialog bob has lost connection! / You must wait for 00:02.", 20000).empty())
        << TranscriptOf(*alice);
    EXPECT_FALSE(alice->Expect("dialog bob did not reconnect in time.", 20000).empty())
        << TranscriptOf(*alice);
    EXPECT_FALSE(alice->Expect("lobby", 10000).empty()) << TranscriptOf(*alice);
}

TEST_F(NetworkGameTest, AHandshakeWithoutAnOpponentTimesOut) {
    const std::string channel = OpenGame();
    auto alice = Client("alice", channel, {"--handshake-seconds", "1"});
    EXPECT_FALSE(alice->Expect("lobby", 10000).empty()) << TranscriptOf(*alice);
    EXPECT_TRUE(HasLine(*alice, "box |GameTimedOut")) << TranscriptOf(*alice);
    EXPECT_FALSE(HasLine(*alice, "commence"));
    // The server received the report of the failed start, with the game and the handshake's state.
    const std::string report = "launch error from alice: Game start failure: alice bob 127.0.0.1 " +
                               std::to_string(s_server->Port()) + " " + channel + " 1, ChatAgent state: ---J";
    bool seen = false;
    for (int i = 0; i < 100 && !seen; ++i) {
        seen = s_server->Output().find(report) != std::string::npos;
        if (!seen)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(seen) << report << "\n" << s_server->Output();
}

// The spell-cost sum of a cost table, as a client computes it.
int CostSum(const std::string& path) {
    CCardManager cards;
    cards.SetCostsRequestFactory([path] { return std::make_unique<CCachedCostsRequest>(path); });
    return cards.LoadSpellCosts(std::string(), std::string(), 0) ? cards.GetSpellCostChecksum() : -1;
}

// Two clients with different spell-cost tables: each shows the incompatibility box, naming itself first,
// and both go back to the lobby without commencing.
TEST_F(NetworkGameTest, DifferentSpellCostsStopTheHandshakeOnBothSides) {
    const std::string redCosts = m_dir.Path() + "/red.nsc";
    const std::string blueCosts = m_dir.Path() + "/blue.nsc";
    orbtest::WriteFile(redCosts, "12:2:1:1:2\r\n");
    orbtest::WriteFile(blueCosts, "12:2:1:1:2\r\n20:2:1:1:2\r\n");
    const int redSum = CostSum(redCosts);
    const int blueSum = CostSum(blueCosts);
    ASSERT_EQ(redSum, 15012);
    // Same width, so that neither value is padded.
    ASSERT_EQ(std::to_string(blueSum).size(), 5u) << blueSum;
    const std::string channel = OpenGame();
    auto alice = Client("alice", channel, {"--costs", redCosts});
    auto bob = Client("bob", channel, {"--costs", blueCosts});
    ASSERT_FALSE(alice->Expect("lobby", 20000).empty()) << TranscriptOf(*alice);
    ASSERT_FALSE(bob->Expect("lobby", 20000).empty()) << TranscriptOf(*bob);
    const struct {
        ChatProbe* client;
        std::string box;
    } sides[] = {
        {alice.get(),
         "box Spell costs Incompatibility Error|alice's spell costs are not compatible with bob's "
         "spell costs. / " +
             std::to_string(redSum) + ": alice's spell costs. / " + std::to_string(blueSum) +
             ": bob's spell costs. / Please"},
        {bob.get(), "box Spell costs Incompatibility Error|bob's spell costs are not compatible with alice's "
                    "spell costs. / " +
                        std::to_string(blueSum) + ": bob's spell costs. / " + std::to_string(redSum) +
                        ": alice's spell costs. / Please"},
    };
    for (const auto& side : sides) {
        const std::vector<std::string> boxes = side.client->LinesWith("box Spell costs");
        ASSERT_EQ(boxes.size(), 1u) << TranscriptOf(*side.client);
        EXPECT_EQ(boxes[0].compare(0, side.box.size(), side.box), 0) << boxes[0] << "\n" << side.box;
        EXPECT_FALSE(HasLine(*side.client, "commence")) << TranscriptOf(*side.client);
        EXPECT_FALSE(HasLine(*side.client, "GameTimedOut")) << TranscriptOf(*side.client);
    }
}

TEST_F(NetworkGameTest, DifferentVersionsStopTheHandshakeOnBothSides) {
    // The lower version is the one asked to update, whichever side it plays.
    const struct {
        const char* redVersion;
        const char* blueVersion;
        const char* updater;
    } cases[] = {
        {"1700", "1800", "alice"},
        {"1900", "1800", "bob"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.redVersion) + " against " + c.blueVersion);
        const std::string channel = OpenGame();
        auto alice = Client("alice", channel, {"--announce-version", c.redVersion});
        auto bob = Client("bob", channel, {"--announce-version", c.blueVersion});
        ASSERT_FALSE(alice->Expect("lobby", 20000).empty()) << TranscriptOf(*alice);
        ASSERT_FALSE(bob->Expect("lobby", 20000).empty()) << TranscriptOf(*bob);
        const std::string please = std::string(" / ") + c.updater + ", please";
        const struct {
            ChatProbe* client;
            std::string box;
        } sides[] = {
            {alice.get(),
             std::string("box Version Incompatibility Error|alice's version is not compatible with "
                         "bob's version. / ") +
                 c.redVersion + ": alice's version. / " + c.blueVersion + ": bob's version." + please},
            {bob.get(), std::string("box Version Incompatibility Error|bob's version is not compatible with "
                                    "alice's version. / ") +
                            c.blueVersion + ": bob's version. / " + c.redVersion + ": alice's version." +
                            please},
        };
        for (const auto& side : sides) {
            const std::vector<std::string> boxes = side.client->LinesWith("box Version");
            ASSERT_EQ(boxes.size(), 1u) << TranscriptOf(*side.client);
            EXPECT_EQ(boxes[0].compare(0, side.box.size(), side.box), 0) << boxes[0] << "\n" << side.box;
            EXPECT_FALSE(HasLine(*side.client, "box Spell costs")) << TranscriptOf(*side.client);
            EXPECT_FALSE(HasLine(*side.client, "commence")) << TranscriptOf(*side.client);
            EXPECT_FALSE(HasLine(*side.client, "GameTimedOut")) << TranscriptOf(*side.client);
        }
    }
}

// The chat server stops in the middle of a game between two client processes and starts again: a server of
// its own for each test, the game opened by the operator.
class RestartedChatServerTest : public ::testing::Test {
protected:
    static constexpr const char* kChannel = "#gc7";

    void SetUp() override {
        orbtest::SuiteDirWithPrivateSettings();
        std::string why;
        ChatServerRun::Options options;
        options.accounts = kAccounts;
        options.disconnectGrace = 60;
        m_server = orbtest::StartChatServer(std::move(options), &why);
        ORB_REQUIRE_CHAT_SERVER(why);
        ASSERT_NE(m_server, nullptr);
        ChatProbe op;
        ASSERT_TRUE(orbtest::ConnectWarden(op, m_server->Port(), "frank", PasswordOf("frank")));
        op.Send(std::string("raw WARDEN GAME ") + kChannel + " alice bob");
        op.Drain();
    }

    std::unique_ptr<ChatProbe> Client(const std::string& nick, std::vector<std::string> extra) {
        return LaunchClient(m_dir.Path(), m_server->Port(), kChannel, nick, std::move(extra));
    }

    // The games the server left in its account store, as the admin tool lists them.
    std::string KeptGames() const {
        return orbtest::RunTool(ORB_ACCOUNTS_TOOL, {"--db", m_server->AccountStore(), "games"}).output;
    }

    std::unique_ptr<ChatServerRun> m_server;
    orbtest::TempDir m_dir;
};

// The server comes back without the game (its store lost it while it was down): both clients renew their
// connections, are refused the game channel, tell their players so and leave the game without a result.
TEST_F(RestartedChatServerTest, BothPlayersAreToldTheGameIsGoneAndLeaveIt) {
    auto alice = Client("alice", {"--turns", "200"});
    auto bob = Client("bob", {"--turns", "200"});
    ASSERT_FALSE(alice->Expect("commence ", 20000).empty()) << TranscriptOf(*alice);
    ASSERT_FALSE(bob->Expect("commence ", 20000).empty()) << TranscriptOf(*bob);
    ASSERT_TRUE(alice->WaitFor("turn 2 ", 30000)) << TranscriptOf(*alice);
    m_server->Stop();
    // It kept the game: forgotten, the game is gone because the store no longer has it.
    ASSERT_EQ(KeptGames().rfind(std::string(kChannel) + "\talice\tbob\t1\t", 0), 0u) << KeptGames();
    ASSERT_EQ(orbtest::RunTool(ORB_ACCOUNTS_TOOL, {"--db", m_server->AccountStore(), "forget-game", kChannel})
                  .exitCode,
              0);
    ASSERT_EQ(KeptGames(), "");
    ASSERT_TRUE(m_server->Start()) << m_server->Output();
    for (ChatProbe* player : {alice.get(), bob.get()}) {
        SCOPED_TRACE(player == alice.get() ? "alice" : "bob");
        EXPECT_FALSE(player->Expect("renewed 0", 30000).empty()) << TranscriptOf(*player);
        EXPECT_FALSE(player->Expect("box |GameChannelGone", 20000).empty()) << TranscriptOf(*player);
        EXPECT_EQ(player->Expect("result ", 10000), "result 0") << TranscriptOf(*player);
        EXPECT_FALSE(player->Expect("lobby", 10000).empty()) << TranscriptOf(*player);
        EXPECT_FALSE(HasLine(*player, "Synchronization")) << TranscriptOf(*player);
    }
}

// The server is killed in the middle of the game and started again: it takes the game up from its store,
// both clients renew their connections and come back to it, each sends what the other missed, and the game
// goes on in step, without a message lost or doubled, to the same end on both sides.
TEST_F(RestartedChatServerTest, AGameGoesOnInStepAfterTheServerIsKilledAndStartedAgain) {
    auto alice = Client("alice", {"--turns", "12", "--end", "concede"});
    auto bob = Client("bob", {"--turns", "40"});
    const std::string seed = alice->Expect("commence ", 20000);
    ASSERT_FALSE(seed.empty()) << TranscriptOf(*alice);
    ASSERT_EQ(bob->Expect("commence ", 20000), seed) << TranscriptOf(*bob);
    ASSERT_TRUE(bob->WaitFor("turn 3 ", 30000)) << TranscriptOf(*bob);
    m_server->Stop(true);
    ASSERT_TRUE(m_server->Start()) << m_server->Output();
    for (ChatProbe* player : {alice.get(), bob.get()}) {
        SCOPED_TRACE(player == alice.get() ? "alice" : "bob");
        EXPECT_FALSE(player->Expect("renewed 0", 30000).empty()) << TranscriptOf(*player);
    }
    EXPECT_NE(m_server->Output().find("games taken up from the account store: 1"), std::string::npos)
        << m_server->Output();
    ASSERT_FALSE(alice->Expect("lobby", 120000).empty()) << TranscriptOf(*alice) << TranscriptOf(*bob);
    ASSERT_FALSE(bob->Expect("lobby", 20000).empty()) << TranscriptOf(*alice) << TranscriptOf(*bob);
    // The same end on both sides: red conceded, blue won.
    EXPECT_TRUE(HasLine(*alice, "result 42")) << TranscriptOf(*alice);
    EXPECT_TRUE(HasLine(*bob, "result 40")) << TranscriptOf(*bob);
    EXPECT_TRUE(HasLine(*bob, "box |GameConcede")) << TranscriptOf(*bob);
    const auto red = DigestsOf(*alice);
    const auto blue = DigestsOf(*bob);
    EXPECT_GE(red.size(), 12u);
    EXPECT_GE(blue.size(), 11u);
    ExpectSameDigests(red, blue);
    for (const ChatProbe* client : {alice.get(), bob.get()}) {
        SCOPED_TRACE(client == alice.get() ? "alice" : "bob");
        // The game began once, and every turn message of the opponent came once.
        EXPECT_EQ(client->LinesWith("commence ").size(), 1u) << TranscriptOf(*client);
        ExpectEachMessageOnce(*client);
        EXPECT_FALSE(HasLine(*client, "Synchronization")) << TranscriptOf(*client);
        EXPECT_FALSE(HasLine(*client, "GameChannelGone")) << TranscriptOf(*client);
    }
    // Whoever came back first heard of the other's return, by name.
    size_t returns = 0;
    for (const ChatProbe* client : {alice.get(), bob.get()}) {
        const std::string note =
            std::string("chat 3 ") + (client == alice.get() ? "bob" : "alice") + " has reconnected.|";
        for (const std::string& line : client->Lines()) {
            if (line.find("has reconnected") == std::string::npos)
                continue;
            EXPECT_EQ(line, note);
            ++returns;
        }
    }
    EXPECT_GE(returns, 1u) << TranscriptOf(*alice) << TranscriptOf(*bob);
    // A client is done once its connection closed, which waits for the server to have read its last lines,
    // the result among them: decided, the game is forgotten, and a server started again now would refuse
    // its channel.
    for (ChatProbe* player : {alice.get(), bob.get()}) {
        EXPECT_EQ(player->Expect("exit ", 30000), "exit 0") << TranscriptOf(*player);
    }
    EXPECT_EQ(KeptGames(), "");
}

// Two chat servers linked on loopback: red alice plays on the first, blue bob on the second, and the
// operator on the first opens the game and cuts the link.
class LinkedChatServersTest : public ::testing::Test {
protected:
    static constexpr const char* kChannel = "#gc9";

    void SetUp() override {
        orbtest::SuiteDirWithPrivateSettings();
        std::string why;
        if (!ChatServerRun::Available(&why))
            ORB_REQUIRE_CHAT_SERVER(why);
        ChatServerRun::Options hub = ChatServerRun::Hub();
        hub.accounts = kAccounts;
        hub.disconnectGrace = 60;
        hub.operatorCommands = "WARDEN SQUIT";
        m_hub = std::make_unique<ChatServerRun>(hub);
        ASSERT_TRUE(m_hub->Start()) << m_hub->Output();
        ChatServerRun::Options leaf = ChatServerRun::Leaf(m_hub->LinkPort());
        leaf.accounts = kAccounts;
        leaf.disconnectGrace = 60;
        m_leaf = std::make_unique<ChatServerRun>(leaf);
        ASSERT_TRUE(m_leaf->Start()) << m_leaf->Output();

        // The chat clients start once the servers' certificate authority is trusted.
        m_op = std::make_unique<ChatProbe>();
        m_watcher = std::make_unique<ChatProbe>();
        ASSERT_TRUE(orbtest::ConnectWarden(*m_op, m_hub->Port(), "frank", PasswordOf("frank")));
        ASSERT_TRUE(m_watcher->Started());
        m_watcher->Send("connect " + std::to_string(m_leaf->Port()) + " carol " + PasswordOf("carol"));
        ASSERT_EQ(m_watcher->Expect("connect "), "connect 0 ");
        ASSERT_TRUE(Crossed("linked")) << m_leaf->Output();
        // The game goes over the link before the line sent after it: bob's server knows it when he joins.
        m_op->Send(std::string("raw WARDEN GAME ") + kChannel + " alice bob");
        ASSERT_TRUE(Crossed("opened")) << m_leaf->Output();
    }

    // True once a line of the operator's reached carol on the other server.
    bool Crossed(const std::string& word) {
        for (int i = 0; i < 50; ++i) {
            m_op->Send("priv carol SAY " + word);
            if (!m_watcher->Expect("priv frank SAY " + word, 200).empty())
                return true;
        }
        return false;
    }

    std::unique_ptr<ChatProbe> Client(const std::string& nick, std::vector<std::string> extra) {
        const int port = nick == "alice" ? m_hub->Port() : m_leaf->Port();
        return LaunchClient(m_dir.Path(), port, kChannel, nick, std::move(extra));
    }

    // The server of one player is killed in the middle of the game and started again five seconds later:
    // that player's client renews its connection, often before the link between the servers is back, and
    // the game goes on in step once the link is back, without a message lost or doubled, to the same end.
    void KillAndStartAgain(ChatServerRun& server) {
        const bool hub = &server == m_hub.get();
        auto alice = Client("alice", {"--turns", "12", "--end", "concede"});
        auto bob = Client("bob", {"--turns", "40"});
        const std::string seed = alice->Expect("commence ", 20000);
        ASSERT_FALSE(seed.empty()) << TranscriptOf(*alice);
        ASSERT_EQ(bob->Expect("commence ", 20000), seed) << TranscriptOf(*bob);
        ASSERT_TRUE(bob->WaitFor("turn 3 ", 30000)) << TranscriptOf(*bob);
        server.Stop(true);
        std::this_thread::sleep_for(std::chrono::seconds(5));
        ASSERT_TRUE(server.Start()) << server.Output();
        ChatProbe& returning = hub ? *alice : *bob;
        ChatProbe& staying = hub ? *bob : *alice;
        EXPECT_FALSE(returning.Expect("renewed 0", 30000).empty()) << TranscriptOf(returning);
        EXPECT_FALSE(
            staying.Expect("chat 3 " + std::string(hub ? "alice" : "bob") + " has reconnected.", 60000)
                .empty())
            << TranscriptOf(staying) << TranscriptOf(returning);
        ASSERT_FALSE(alice->Expect("lobby", 120000).empty()) << TranscriptOf(*alice) << TranscriptOf(*bob);
        ASSERT_FALSE(bob->Expect("lobby", 20000).empty()) << TranscriptOf(*alice) << TranscriptOf(*bob);
        EXPECT_TRUE(HasLine(*alice, "result 42")) << TranscriptOf(*alice);
        EXPECT_TRUE(HasLine(*bob, "result 40")) << TranscriptOf(*bob);
        const auto red = DigestsOf(*alice);
        EXPECT_GE(red.size(), 12u);
        ExpectSameDigests(red, DigestsOf(*bob));
        for (const ChatProbe* client : {alice.get(), bob.get()}) {
            SCOPED_TRACE(client == alice.get() ? "alice" : "bob");
            EXPECT_EQ(client->LinesWith("commence ").size(), 1u) << TranscriptOf(*client);
            ExpectEachMessageOnce(*client);
            EXPECT_FALSE(HasLine(*client, "Synchronization")) << TranscriptOf(*client);
            EXPECT_FALSE(HasLine(*client, "GameChannelGone")) << TranscriptOf(*client);
        }
        EXPECT_FALSE(HasLine(staying, "renewed ")) << TranscriptOf(staying);
    }

    orbtest::TempDir m_dir;
    std::unique_ptr<ChatServerRun> m_hub;
    std::unique_ptr<ChatServerRun> m_leaf;
    std::unique_ptr<ChatProbe> m_op;
    std::unique_ptr<ChatProbe> m_watcher;
};

// The link is cut in the middle of the game and comes back: neither client lost its own connection, yet
// to each the other dropped and returned. Each sends what the other missed, the waits close with the
// other's return, and the game goes on in step, without a message lost or doubled, to the same end.
TEST_F(LinkedChatServersTest, AGameGoesOnInStepAfterTheLinkIsCutAndComesBack) {
    auto alice = Client("alice", {"--turns", "12", "--end", "concede"});
    auto bob = Client("bob", {"--turns", "40"});
    const std::string seed = alice->Expect("commence ", 20000);
    ASSERT_FALSE(seed.empty()) << TranscriptOf(*alice);
    ASSERT_EQ(bob->Expect("commence ", 20000), seed) << TranscriptOf(*bob);
    ASSERT_TRUE(bob->WaitFor("turn 3 ", 30000)) << TranscriptOf(*bob);
    m_op->Send("raw SQUIT leaf.orbhold.test :cut");
    EXPECT_FALSE(alice->Expect("dialog bob has lost connection!", 20000).empty()) << TranscriptOf(*alice);
    EXPECT_FALSE(bob->Expect("dialog alice has lost connection!", 20000).empty()) << TranscriptOf(*bob);
    EXPECT_FALSE(alice->Expect("chat 3 bob has reconnected.", 30000).empty()) << TranscriptOf(*alice);
    EXPECT_FALSE(bob->Expect("chat 3 alice has reconnected.", 30000).empty()) << TranscriptOf(*bob);
    ASSERT_FALSE(alice->Expect("lobby", 120000).empty()) << TranscriptOf(*alice) << TranscriptOf(*bob);
    ASSERT_FALSE(bob->Expect("lobby", 20000).empty()) << TranscriptOf(*alice) << TranscriptOf(*bob);
    EXPECT_TRUE(HasLine(*alice, "result 42")) << TranscriptOf(*alice);
    EXPECT_TRUE(HasLine(*bob, "result 40")) << TranscriptOf(*bob);
    const auto red = DigestsOf(*alice);
    const auto blue = DigestsOf(*bob);
    EXPECT_GE(red.size(), 12u);
    ExpectSameDigests(red, blue);
    for (const ChatProbe* client : {alice.get(), bob.get()}) {
        SCOPED_TRACE(client == alice.get() ? "alice" : "bob");
        ExpectEachMessageOnce(*client);
        // Neither renewed its connection, and each heard of the other's return once.
        EXPECT_FALSE(HasLine(*client, "renewed ")) << TranscriptOf(*client);
        size_t returns = 0;
        for (const std::string& line : client->Lines())
            returns += line.find("has reconnected") != std::string::npos;
        EXPECT_EQ(returns, 1u) << TranscriptOf(*client);
        EXPECT_FALSE(HasLine(*client, "Synchronization")) << TranscriptOf(*client);
        EXPECT_FALSE(HasLine(*client, "GameDisconnect")) << TranscriptOf(*client);
    }
}

TEST_F(LinkedChatServersTest, AGameGoesOnInStepAfterTheLeafIsKilledAndStartedAgain) {
    KillAndStartAgain(*m_leaf);
}

TEST_F(LinkedChatServersTest, AGameGoesOnInStepAfterTheHubIsKilledAndStartedAgain) {
    KillAndStartAgain(*m_hub);
}

} // namespace

#endif
