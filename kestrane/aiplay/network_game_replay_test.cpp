// The logs two client processes wrote while they played through the real chat server (started on loopback
// by the suite) replay through the log viewer in a fresh client: red's and blue's, each to the checksums and
// digests its client printed turn by turn, and to the result its client ended with. A game ended by a
// concession and one in which a player dropped out and came back (pieces resent) are replayed.
#include "kestrane/aiplay/computer_game_play.h"

#include "kestrane/aiplay/network_game_testing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/loop/presenter.h"

#if defined(ORB_HEADLESS_CLIENT) && defined(ORB_CHAT_PROBE)

namespace {

using orbtest::ByTurn;
using orbtest::ChatProbe;
using orbtest::ChatServerRun;
using orbtest::Lines;
using orbtest::LinesWith;
using orbtest::ResultWord;
using orbtest::Transcript;

constexpr int kGroups = 8;

class NetworkGameReplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_server = orbtest::StartNetworkGameServer(&s_why); }
    static void TearDownTestSuite() { s_server.reset(); }
    void SetUp() override {
        ORB_REQUIRE_CHAT_SERVER(s_why);
        ASSERT_NE(s_server, nullptr);
        m_games = std::make_unique<orbtest::NetworkGames>(s_server->Port());
        ASSERT_TRUE(m_games->ConnectWarden());
        m_op = &m_games->Warden();
    }

    std::string OpenGame() { return m_games->OpenGame(); }
    std::unique_ptr<ChatProbe> Client(const std::string& nick, const std::string& channel,
                                      std::vector<std::string> extra) {
        return m_games->Client(nick, channel, std::move(extra));
    }
    std::string LogOf(const std::string& nick) const { return m_games->LogOf(nick); }
    static std::pair<Lines, Lines> EndBoth(std::unique_ptr<ChatProbe>& alice,
                                           std::unique_ptr<ChatProbe>& bob) {
        return orbtest::NetworkGames::EndBoth(alice, bob);
    }

    // Replays the client's log and compares it with what the client printed; whole: to its end, with its
    // result, else the turns it replays before it stops.
    void ExpectReplayMatches(const Lines& client, const std::string& nick, bool whole = true) {
        SCOPED_TRACE(nick + "'s log");
        const std::map<int, std::string> digests = ByTurn(client, "turn");
        const std::map<int, std::string> sums = ByTurn(client, "sum");
        const Lines commence = LinesWith(client, "commence ");
        const Lines result = LinesWith(client, "result ");
        ASSERT_EQ(commence.size(), 1u) << Transcript(client);
        ASSERT_EQ(result.size(), 1u) << Transcript(client);
        ASSERT_GE(digests.size(), 4u) << Transcript(client);
        ASSERT_EQ(sums.size(), digests.size());

        const SComputerGameReplay replay = ReplayComputerGameLog(LogOf(nick), kGroups);
        ASSERT_TRUE(replay.opened) << "the board's end stops the first scan";
        EXPECT_EQ(std::to_string(replay.seed), commence[0].substr(9));
        // The client may leave before its last turn has run; every turn it printed was replayed.
        if (whole) {
            ASSERT_GE(replay.digests.size(), digests.size());
        }
        ASSERT_GE(replay.digests.size(), 2u);
        ASSERT_EQ(replay.sums.size(), replay.digests.size());
        orbtest::ExpectPrintedTurnsReplayed(digests, sums, replay.digests, replay.sums);
        EXPECT_EQ(replay.misses, 0);
        EXPECT_EQ(replay.unexpected, 0);
        EXPECT_EQ(replay.badOrders, 0);
        if (whole) {
            EXPECT_EQ(replay.result, ResultWord(std::stoi(result[0].substr(7))));
            EXPECT_EQ(replay.orderRecords, CountOrderRecords(LogOf(nick)));
        }
    }

    static std::unique_ptr<ChatServerRun> s_server;
    static std::string s_why;
    plat::ScriptedPresenter m_presenter;
    plat::PresenterScope m_scope{m_presenter};
    std::unique_ptr<orbtest::NetworkGames> m_games;
    ChatProbe* m_op = nullptr;
};

std::unique_ptr<ChatServerRun> NetworkGameReplayTest::s_server;
std::string NetworkGameReplayTest::s_why;

TEST_F(NetworkGameReplayTest, BothLogsOfAConcededGameReplayToTheirChecksumsAndResults) {
    const std::string channel = OpenGame();
    auto alice = Client("alice", channel, {"--turns", "8", "--end", "concede"});
    auto bob = Client("bob", channel, {"--turns", "20"});
    ASSERT_FALSE(alice->Expect("lobby", 60000).empty()) << Transcript(*alice);
    ASSERT_FALSE(bob->Expect("lobby", 20000).empty()) << Transcript(*bob);
    const auto [red, blue] = EndBoth(alice, bob);
    EXPECT_EQ(LinesWith(red, "result "), Lines{"result 42"});
    EXPECT_EQ(LinesWith(blue, "result "), Lines{"result 40"});
    ExpectReplayMatches(red, "alice");
    ExpectReplayMatches(blue, "bob");
}

TEST_F(NetworkGameReplayTest, BothLogsOfAGameWithADroppedAndReturnedPlayerReplay) {
    const std::string channel = OpenGame();
    auto alice = Client("alice", channel, {"--turns", "8", "--end", "concede"});
    auto bob = Client("bob", channel, {"--turns", "30"});
    ASSERT_TRUE(bob->WaitFor("turn 2 ", 30000)) << Transcript(*bob);
    m_op->Send("raw WARDEN DROP bob");
    ASSERT_FALSE(bob->Expect("renewed 0", 20000).empty()) << Transcript(*bob);
    ASSERT_FALSE(alice->Expect("chat 3 bob has reconnected.", 20000).empty()) << Transcript(*alice);
    ASSERT_FALSE(alice->Expect("lobby", 60000).empty()) << Transcript(*alice);
    ASSERT_FALSE(bob->Expect("lobby", 20000).empty()) << Transcript(*bob);
    const auto [red, blue] = EndBoth(alice, bob);
    ExpectReplayMatches(red, "alice");
    // The dropped client's orders of the turn its connection broke went out only with the resend after its
    // return; its log has them where the game sent them, and the pieces that reached it twice once.
    ExpectReplayMatches(blue, "bob");
}

} // namespace

#endif
