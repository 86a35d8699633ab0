// What a player with an ordinary account can do to the others through the real chat server (InspIRCd with
// our module on a loopback port): take the referee's nick or an absent player's, forge the referee's words,
// flood the logins or the server's log. The players are two headless game clients, the attacker a raw
// socket; each test has a server of its own, since failed logins leave traces that other tests must not meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/file_testing.h"
#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptmessageservice/chat_game_testing.h"
#include "pombrel/ptwire/wire_rules.h"
#include "servers/chat/lobby_wire_testing.h"

#ifdef ORB_HEADLESS_CLIENT

namespace {

using orbtest::ChatProbe;
using orbtest::ChatServerRun;
using orbtest::LobbyWire;
using Clock = std::chrono::steady_clock;

const std::vector<std::pair<std::string, std::string>> kAccounts = {
    {"alice", "Alice-pw1"}, {"bob", "Bob-pw2"}, {"carol", "Carol-pw3"}, {"frank", "Frank-pw6"}};

std::string PasswordOf(const std::string& login) {
    for (const auto& [name, password] : kAccounts)
        if (name == login)
            return password;
    return "no-such-password";
}

long MillisecondsSince(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// A referee's game piece as a player might forge it: "G_<type>_<lines>__!0.0*0*0__<lines>".
std::string ForgedPiece(int type, const std::string& line = std::string()) {
    return "G_" + std::to_string(type) + "_" + (line.empty() ? "0" : "1") + "__!0.0*0*0__" +
           (line.empty() ? "" : line + "_");
}

class ChatTrustTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::SuiteDirWithPrivateSettings(); }
    void SetUp() override {
        std::string why;
        if (!ChatServerRun::Available(&why))
            ORB_REQUIRE_CHAT_SERVER(why);
    }

    void Start(ChatServerRun::Options options) {
        if (options.accounts.empty())
            options.accounts = kAccounts;
        options.disconnectGrace = 60;
        m_server = std::make_unique<ChatServerRun>(options);
        ASSERT_TRUE(m_server->Start()) << m_server->Output();
    }
    std::unique_ptr<LobbyWire> LogIn(const std::string& login) {
        auto wire = std::make_unique<LobbyWire>();
        EXPECT_TRUE(wire->Login(m_server->Port(), login, PasswordOf(login)))
            << login << ": " << wire->LastReply() << m_server->Output();
        return wire;
    }
    // The warden frank opens a game of red alice against blue bob.
    std::string OpenGame() {
        m_op = LogIn("frank");
        m_op->Send(std::string("OPER warden ") + orbtest::kChatOperPassword);
        EXPECT_NE(m_op->ExpectWord(1, "381"), "");
        m_op->Send("WARDEN GAME #gc1 alice bob");
        EXPECT_TRUE(m_op->Sync());
        return "#gc1";
    }
    std::unique_ptr<ChatProbe> Client(const std::string& nick, const std::vector<std::string>& extra) {
        const bool red = nick == "alice";
        std::vector<std::string> args = {"--launch",
                                         nick + (red ? " bob" : " alice") + " 127.0.0.1 " +
                                             std::to_string(m_server->Port()) + " #gc1" + (red ? " 1" : " 0"),
                                         "--password",
                                         PasswordOf(nick),
                                         "--home",
                                         m_dir.Path() + "/" + nick,
                                         "--driver-seed",
                                         red ? "11" : "12",
                                         "--ca-file",
                                         ChatServerRun::CaFile()};
        args.insert(args.end(), extra.begin(), extra.end());
        auto client = std::make_unique<ChatProbe>(ORB_HEADLESS_CLIENT, std::string(), args);
        EXPECT_TRUE(client->Started()) << nick;
        EXPECT_EQ(client->Expect("connect "), "connect 0") << nick;
        return client;
    }
    static std::string Transcript(const ChatProbe& client) {
        std::string text;
        for (const std::string& line : client.Lines())
            text += line + "\n";
        return text;
    }
    static bool Has(const ChatProbe& client, const std::string& part) {
        for (const std::string& line : client.Lines())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    // Both clients play to the end (alice concedes) in step: the same digest after every turn both ran.
    void ExpectTheGameEndsInStep(std::unique_ptr<ChatProbe>& alice, std::unique_ptr<ChatProbe>& bob) {
        ASSERT_FALSE(alice->Expect("lobby", 60000).empty()) << Transcript(*alice) << Transcript(*bob);
        ASSERT_FALSE(bob->Expect("lobby", 20000).empty()) << Transcript(*alice) << Transcript(*bob);
        std::map<std::string, std::string> red, blue;
        for (auto [client, digests] : {std::pair{alice.get(), &red}, std::pair{bob.get(), &blue}})
            for (const std::string& line : client->LinesWith("turn ")) {
                const size_t blank = line.find(' ', 5);
                (*digests)[line.substr(5, blank - 5)] = line.substr(blank + 1);
            }
        EXPECT_GE(red.size(), 4u) << Transcript(*alice);
        for (const auto& [turn, digest] : red) {
            if (blue.count(turn)) {
                EXPECT_EQ(digest, blue.at(turn)) << "turn " << turn;
            }
        }
        for (const ChatProbe* client : {alice.get(), bob.get()})
            EXPECT_FALSE(Has(*client, "Cheating Violation")) << Transcript(*client);
    }
    // Whether each line the attacker sent was refused with the numeric, and nothing changed its nick.
    static void ExpectRefused(LobbyWire& attacker, const std::vector<std::string>& lines,
                              const char* numeric) {
        for (const std::string& line : lines) {
            attacker.Send(line);
            bool refused = false;
            for (const std::string& reply : attacker.SyncLines()) {
                refused = refused || LobbyWire::Word(reply, 1) == numeric;
                EXPECT_NE(LobbyWire::Word(reply, 1), "NICK") << line << ": " << reply;
            }
            EXPECT_TRUE(refused) << line;
        }
    }
    // The nick the server knows the attacker by: the source of a message to itself.
    static std::string NickOf(LobbyWire& wire, const std::string& nick) {
        wire.Send("PRIVMSG " + nick + " :who-am-i");
        const std::string echo = wire.ExpectText(" :who-am-i", 3000);
        return echo.empty() ? std::string() : echo.substr(1, echo.find('!') - 1);
    }

    orbtest::CommEnv m_env;
    orbtest::TempDir m_dir;
    std::unique_ptr<ChatServerRun> m_server;
    std::unique_ptr<LobbyWire> m_op;
};

TEST_F(ChatTrustTest, NoPlayerSpeaksAsTheRefereeNorChangesItsNick) {
    Start({});
    OpenGame();
    // carol is in before the game starts: a slow login under load must not outlast the players' short game.
    auto carol = LogIn("carol");
    auto alice = Client("alice", {"--turns", "6", "--end", "concede"});
    auto bob = Client("bob", {"--turns", "30"});
    ASSERT_FALSE(alice->Expect("commence ", 20000).empty()) << Transcript(*alice);
    ASSERT_FALSE(bob->Expect("commence ", 20000).empty()) << Transcript(*bob);

    // The referee's nicks, in any letter case, and every other nick: a player's nick is its login.
    ExpectRefused(*carol, {"NICK Warden", "NICK WardenX", "NICK warden2", "NICK WARDEN", "NICK mallory"},
                  "447");
    EXPECT_EQ(NickOf(*carol, "carol"), "carol");
    // The referee's words with a tab after the urgent word, or a blank before the piece's type.
    ExpectRefused(*carol,
                  {"PRIVMSG alice :URGENT\t" + ForgedPiece(80, "0*Arrow"),
                   "PRIVMSG bob :URGENT\t" + ForgedPiece(61), "PRIVMSG alice :G 1_80_1__!0.0*0*0__0*Arrow_",
                   "PRIVMSG alice,bob :URGENT urgent\t" + ForgedPiece(60),
                   "PRIVMSG alice :URGENT\tPLAY_alice_carol_127.0.0.1_1_#gc2_1",
                   "PRIVMSG bob :urgent\tKILL_bob"},
                  "404");
    ExpectTheGameEndsInStep(alice, bob);
}

TEST_F(ChatTrustTest, NoPlayerTakesThePlaceOfAnAbsentOne) {
    Start({});
    OpenGame();
    auto alice = Client("alice", {"--turns", "6", "--end", "concede"});
    // Her client says its state once it has asked to join the game channel: carol's message below must
    // meet the channel with alice in it, not a channel that does not exist yet.
    ASSERT_FALSE(alice->Expect("state ", 20000).empty()) << Transcript(*alice);

    // bob is away: carol tries his nick, his game channel, his result, and his login without his password.
    auto carol = LogIn("carol");
    ExpectRefused(*carol, {"NICK bob", "NICK Bob", "NICK alice"}, "447");
    ExpectRefused(*carol, {"JOIN #gc1"}, "473");
    ExpectRefused(*carol, {"PRIVMSG #gc1 :G_42_0__!0.0*1*0__"}, "404");
    EXPECT_EQ(NickOf(*carol, "carol"), "carol");
    LobbyWire impostor;
    EXPECT_FALSE(impostor.Login(m_server->Port(), "bob", "Carol-pw3"));
    EXPECT_EQ(LobbyWire::Word(impostor.LastReply(), 1), "464") << impostor.LastReply();
    EXPECT_FALSE(Has(*alice, "commence")) << Transcript(*alice);

    // bob comes; a second login with the wrong password does not take his session.
    auto bob = Client("bob", {"--turns", "30"});
    ASSERT_FALSE(alice->Expect("commence ", 20000).empty()) << Transcript(*alice);
    EXPECT_FALSE(impostor.Login(m_server->Port(), "bob", "Carol-pw3"));
    ExpectTheGameEndsInStep(alice, bob);
    EXPECT_FALSE(Has(*bob, "renew")) << Transcript(*bob);
}

// The daemon folds names (rfc1459): every spelling of a game channel is that channel, to the join check as
// to the daemon; and no listing names a game channel or its players to anyone outside it.
TEST_F(ChatTrustTest, AGameChannelIsItsPlayersAloneUnderEverySpelling) {
    Start({});
    OpenGame();
    m_op->Send("WARDEN GAME #gc[2]-x alice bob");
    ASSERT_TRUE(m_op->Sync());
    auto alice = LogIn("alice");
    auto bob = LogIn("bob");
    auto carol = LogIn("carol");
    alice->Send("JOIN #gc1");
    bob->Send("JOIN #gc1");
    ASSERT_NE(alice->ExpectText(":bob!", 5000), "") << "the players are in";
    // A player comes into his own game under another spelling of it, as the daemon takes it.
    alice->Send("JOIN #gc{2}-x");
    EXPECT_NE(alice->ExpectText(" JOIN ", 5000), "");

    ExpectRefused(*carol, {"JOIN #GC1", "JOIN #Gc1", "JOIN #gC1", "JOIN #DG1,#GC1", "JOIN #gc{2]-X"}, "473");
    ExpectRefused(*carol, {"PRIVMSG #GC1 :G_1_0__!0.0*1*0__", "PRIVMSG #gC1 :hello"}, "404");
    alice->Send("PRIVMSG #gc1 :still here");
    EXPECT_NE(bob->ExpectText("still here", 5000), "");
    const std::vector<std::string> bobSaw = bob->SyncLines();
    for (const std::string& line : bobSaw)
        EXPECT_EQ(line.find(":carol!"), std::string::npos) << line;

    // Bare NAMES counts the game under "#gc" for others, names it to its players; NAMES, WHO, WHOIS and
    // LIST of the channel show an outsider nothing of it.
    std::string listed;
    for (const char* query : {"NAMES", "NAMES #gc1", "NAMES #GC1", "WHO #gc1", "WHO #GC1", "WHO alice",
                              "WHOIS alice", "WHOIS bob", "LIST", "LIST #gc1", "LIST *gc*"}) {
        carol->Send(query);
        // The replies that list (WHO, NAMES, WHOIS channels, LIST), not their ends, which repeat the query.
        for (const std::string& line : carol->SyncLines())
            for (const char* listing : {"352", "353", "319", "322"})
                if (LobbyWire::Word(line, 1) == listing)
                    listed += std::string(query) + " -> " + line + "\n";
    }
    const std::string folded = PT::FoldName(listed);
    EXPECT_EQ(folded.find("#gc1"), std::string::npos) << listed;
    EXPECT_EQ(folded.find("#gc{2}"), std::string::npos) << listed;
    const std::string gameLine = "NAMES -> :chat.orbhold.test 353 carol = #gc :";
    EXPECT_TRUE(listed.find(gameLine + "alice bob\n") != std::string::npos ||
                listed.find(gameLine + "bob alice\n") != std::string::npos)
        << listed;
    alice->Send("NAMES");
    bool named = false;
    for (const std::string& line : alice->SyncLines())
        named = named || line.find(" 353 alice = #gc1 :") != std::string::npos;
    EXPECT_TRUE(named);
}

// A connection that sends NICK and PONG, then the PASS line `count` times (and never USER).
std::vector<std::unique_ptr<LobbyWire>> PasswordFlood(int port, const std::string& login, int connections,
                                                      int count) {
    std::vector<std::unique_ptr<LobbyWire>> wires;
    for (int c = 0; c < connections; ++c) {
        auto wire = std::make_unique<LobbyWire>();
        if (!wire->Challenge(port, login, "not-the-password"))
            ADD_FAILURE() << "no challenge";
        for (int i = 0; i < count; ++i)
            wire->Send(wire->PassLine());
        wires.push_back(std::move(wire));
    }
    return wires;
}

// The player's round trips (PING to PONG) while the attack runs: how many were answered, how many not
// (none in a minute), and the longest, for the log (its goal is the bench's: bench/login_flood.cpp).
struct SRoundTrips {
    int answered = 0;
    int unanswered = 0;
    long longestMs = 0;
};
template <class Attack> SRoundTrips RoundTripsDuring(LobbyWire& player, Attack attack, int forMs) {
    std::atomic<bool> done{false};
    std::thread attacker([&] {
        attack();
        done = true;
    });
    const Clock::time_point start = Clock::now();
    SRoundTrips trips;
    while (!done || MillisecondsSince(start) < forMs) {
        const Clock::time_point sent = Clock::now();
        if (player.Sync(60000))
            ++trips.answered;
        else
            ++trips.unanswered;
        trips.longestMs = std::max(trips.longestMs, MillisecondsSince(sent));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    attacker.join();
    return trips;
}

// The daemon's thread answers the other players all through a flood of password lines: the checks run
// beside it, one per connection however many lines it sends.
TEST_F(ChatTrustTest, ALoginFloodLeavesOtherPlayersRoundTripsAlone) {
    ChatServerRun::Options options;
    // carol's password hash has the store's full cost, as real accounts have.
    options.accounts = {{"alice", "Alice-pw1"}};
    options.costlyAccounts = {{"carol", "Carol-pw3"}};
    Start(options);
    auto alice = LogIn("alice");
    ASSERT_TRUE(alice->Sync());

    std::vector<std::unique_ptr<LobbyWire>> flood;
    const SRoundTrips one = RoundTripsDuring(
        *alice, [&] { flood = PasswordFlood(m_server->Port(), "carol", 1, 20); }, 8000);
    // Twenty PASS lines on one connection are one check: its answer waits for USER, and nothing else is
    // checked however many lines follow (a check for each would have been refused as too many at once).
    ASSERT_EQ(flood.size(), 1u);
    flood[0]->Send("USER carol 0 * :x");
    const std::string answer = flood[0]->ExpectLoginEnd(60000);
    EXPECT_EQ(LobbyWire::Word(answer, 1), "464") << answer;
    const SRoundTrips many = RoundTripsDuring(
        *alice, [&] { PasswordFlood(m_server->Port(), "carol", 8, 3); }, 4000);
    std::cout << "longest round trip under a flood: " << one.longestMs << " ms (one connection), "
              << many.longestMs << " ms (eight connections)" << std::endl;
    for (const SRoundTrips& trips : {one, many}) {
        EXPECT_EQ(trips.unanswered, 0);
        EXPECT_GE(trips.answered, 1);
    }
    EXPECT_TRUE(alice->Sync());
    // A real login of the costly account still gets in meanwhile.
    LobbyWire carol;
    const Clock::time_point start = Clock::now();
    EXPECT_TRUE(carol.Login(m_server->Port(), "carol", "Carol-pw3", 30000)) << carol.LastReply();
    std::cout << "a full-cost login took " << MillisecondsSince(start) << " ms" << std::endl;
}

TEST_F(ChatTrustTest, TooManyLoginsAtOnceAreRefusedWithAClearAnswer) {
    ChatServerRun::Options options;
    options.accounts = {{"alice", "Alice-pw1"}};
    options.costlyAccounts = {{"carol", "Carol-pw3"}};
    options.orbholdSettings = "loginqueue=\"2\"";
    Start(options);
    // Six logins at once: the queue holds two, the others are told to come back.
    std::vector<std::unique_ptr<LobbyWire>> wires;
    for (int i = 0; i < 6; ++i) {
        auto wire = std::make_unique<LobbyWire>();
        ASSERT_TRUE(wire->Challenge(m_server->Port(), "carol", "wrong-password"));
        wire->Send(wire->PassLine());
        wire->Send("USER carol 0 * :x");
        wires.push_back(std::move(wire));
    }
    int busy = 0, answered = 0;
    for (auto& wire : wires) {
        const std::string reply = wire->ExpectLoginEnd(20000);
        busy += LobbyWire::Word(reply, 1) == "900" ? 1 : 0;
        answered += LobbyWire::Word(reply, 1) == "464" ? 1 : 0;
        if (LobbyWire::Word(reply, 1) == "900") {
            EXPECT_NE(reply.find("try again"), std::string::npos) << reply;
        }
    }
    EXPECT_GE(busy, 1);
    EXPECT_GE(answered, 2);
    EXPECT_EQ(busy + answered, 6);
    EXPECT_TRUE(m_server->IsRunning());
}

TEST_F(ChatTrustTest, FailedLoginsAreSlowedButNeverLockAPlayerOut) {
    ChatServerRun::Options options;
    options.orbholdSettings = "loginfreefailures=\"2\" loginmaxdelay=\"3\"";
    // The server's own clock to tell the capped delay by: an offer that times out after 10 s. Its players
    // come from another address than the failures.
    options.challengeTimeout = 10;
    options.clientsFrom = "127.0.0.0/8";
    Start(options);
    // Seven wrong passwords in a row: two are free, then each waits 1, 2, 3, 3, 3 seconds after the last.
    const Clock::time_point start = Clock::now();
    std::vector<long> answers;
    for (int i = 0; i < 7; ++i) {
        LobbyWire wire;
        EXPECT_FALSE(wire.Login(m_server->Port(), "bob", "wrong-" + std::to_string(i), 30000));
        EXPECT_EQ(LobbyWire::Word(wire.LastReply(), 1), "464") << wire.LastReply();
        answers.push_back(MillisecondsSince(start));
    }
    std::cout << "wrong passwords answered after (ms):";
    for (long at : answers)
        std::cout << " " << at;
    std::cout << std::endl;
    EXPECT_GE(answers.back(), 11000);
    LobbyWire carol, frank;
    carol.SetSource("127.0.0.2");
    frank.SetSource("127.0.0.2");
    ASSERT_TRUE(carol.Login(m_server->Port(), "carol", PasswordOf("carol"))) << carol.LastReply();
    ASSERT_TRUE(frank.Login(m_server->Port(), "frank", PasswordOf("frank"))) << frank.LastReply();
    carol.Send("PRIVMSG frank :CHAL_carol_Novices_-1_N_S_G120_5_0_U_1_0_Novice+Grounds");
    ASSERT_NE(frank.ExpectText("CHAL_carol"), "");
    // The right password after them gets in once the last delay has passed, from the same address, before
    // the offer made meanwhile times out: the delay stops growing at its cap (3 s), where doubling on it
    // would hold this login 32 s.
    LobbyWire bob;
    EXPECT_TRUE(bob.Login(m_server->Port(), "bob", "Bob-pw2", 30000)) << bob.LastReply();
    for (const std::string& line : frank.SyncLines())
        EXPECT_EQ(line.find("TIMEOUT"), std::string::npos)
            << "the offer timed out before bob got in: " << line;
}

TEST_F(ChatTrustTest, LaunchErrorReportsCannotFloodTheServersLog) {
    Start({});
    auto carol = LogIn("carol");
    auto alice = LogIn("alice");
    int refused = 0;
    for (int i = 0; i < 300; ++i)
        carol->Send("PRIVMSG #LaunchErr :handshake failed " + std::to_string(i));
    for (const std::string& line : carol->SyncLines(20000))
        refused += LobbyWire::Word(line, 1) == "404" ? 1 : 0;
    alice->Send("PRIVMSG #LaunchErr :my own report");
    ASSERT_TRUE(alice->Sync());
    const std::string log = m_server->Output();
    size_t logged = 0;
    for (size_t at = 0; (at = log.find("launch error from carol:", at)) != std::string::npos; ++at)
        ++logged;
    EXPECT_GE(logged, 1u);
    EXPECT_LE(logged, 10u);
    EXPECT_GE(refused, 280);
    EXPECT_NE(log.find("launch error from alice:my own report"), std::string::npos);
}

} // namespace

#endif
