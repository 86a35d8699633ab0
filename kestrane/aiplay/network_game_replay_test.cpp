// The logs two client processes wrote while they played through the real chat server (started on loopback
// by the suite) replay through the log viewer in a fresh client: red's and blue's, each to the checksums and
// digests its client printed turn by turn, and to the result its client ended with. A game ended by a
// concession and one in which a player dropped out and came back (pieces resent) are replayed.
#include "kestrane/aiplay/computer_game_play.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/file_testing.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptmessageservice/chat_game_testing.h"

#if defined(ORB_HEADLESS_CLIENT) && defined(ORB_CHAT_PROBE)

namespace {

namespace fs = std::filesystem;
using orbtest::ChatProbe;
using orbtest::ChatServerRun;

constexpr int kGroups = 8;

const std::vector<std::pair<std::string, std::string>> kAccounts = {
    {"alice", "Alice-pw1"}, {"bob", "Bob-pw2"}, {"frank", "Frank-pw6"}};

using Lines = std::vector<std::string>;

std::string Transcript(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}
std::string Transcript(const ChatProbe& client) {
    return Transcript(client.Lines());
}

Lines LinesWith(const Lines& lines, const std::string& prefix) {
    Lines out;
    for (const std::string& line : lines)
        if (line.compare(0, prefix.size(), prefix) == 0)
            out.push_back(line);
    return out;
}

// "<word> <turn> <rest>" lines of a transcript by turn.
std::map<int, std::string> ByTurn(const Lines& lines, const std::string& word) {
    std::map<int, std::string> out;
    for (const std::string& line : LinesWith(lines, word + " ")) {
        const size_t blank = line.find(' ', word.size() + 1);
        out[std::stoi(line.substr(word.size() + 1))] = line.substr(blank + 1);
    }
    return out;
}

// The result word the log viewer gives the local player's own result message.
std::string ResultWord(int type) {
    switch (type) {
    case 40:
        return "Win";
    case 41:
    case 42:
        return "Lose";
    case 43:
        return "Draw";
    default:
        return "?" + std::to_string(type);
    }
}

class NetworkGameReplayTest : public ::testing::Test {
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
        if (s_server == nullptr || !s_why.empty())
            GTEST_SKIP() << s_why;
        m_op = std::make_unique<ChatProbe>();
        ASSERT_TRUE(orbtest::ConnectWarden(*m_op, s_server->Port(), "frank", "Frank-pw6"));
    }

    std::string OpenGame() {
        const std::string channel = "#gc" + std::to_string(++s_games);
        m_op->Send("raw WARDEN GAME " + channel + " alice bob");
        m_op->Drain();
        return channel;
    }
    std::string LogFolder(const std::string& nick) const { return m_dir.Path() + "/" + nick + "-log"; }
    std::unique_ptr<ChatProbe> Client(const std::string& nick, const std::string& channel,
                                      std::vector<std::string> extra) {
        const bool red = nick == "alice";
        std::vector<std::string> args = {"--launch",
                                         nick + (red ? " bob" : " alice") + " 127.0.0.1 " +
                                             std::to_string(s_server->Port()) + " " + channel +
                                             (red ? " 1" : " 0"),
                                         "--password",
                                         red ? "Alice-pw1" : "Bob-pw2",
                                         "--home",
                                         m_dir.Path() + "/" + nick,
                                         "--driver-seed",
                                         red ? "11" : "12"};
        args.insert(args.end(), extra.begin(), extra.end());
        // The client logs only into a folder that exists.
        fs::create_directories(LogFolder(nick));
        auto client = std::make_unique<ChatProbe>(ORB_HEADLESS_CLIENT, LogFolder(nick), args);
        EXPECT_TRUE(client->Started()) << nick;
        EXPECT_EQ(client->Expect("connect "), "connect 0") << nick;
        return client;
    }
    // The one log file the client wrote.
    std::string LogOf(const std::string& nick) const {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(LogFolder(nick)))
            files.push_back(entry.path().string());
        EXPECT_EQ(files.size(), 1u) << nick;
        return files.empty() ? std::string() : files.front();
    }

    // The clients' transcripts once both have ended: a client's log is whole once it has said so.
    static std::pair<Lines, Lines> EndBoth(std::unique_ptr<ChatProbe>& alice,
                                           std::unique_ptr<ChatProbe>& bob) {
        for (ChatProbe* client : {alice.get(), bob.get()})
            EXPECT_FALSE(client->Expect("exit ", 10000).empty()) << Transcript(*client);
        std::pair<Lines, Lines> lines(alice->Lines(), bob->Lines());
        alice.reset();
        bob.reset();
        return lines;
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
        for (const auto& [turn, digest] : digests) {
            const size_t at = static_cast<size_t>(turn - 1);
            if (at >= replay.digests.size())
                break;
            char text[17];
            std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(replay.digests[at]));
            EXPECT_EQ(text, digest) << "turn " << turn;
            EXPECT_EQ(replay.sums[at], sums.at(turn)) << "turn " << turn;
        }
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
    static int s_games;
    plat::ScriptedPresenter m_presenter;
    plat::PresenterScope m_scope{m_presenter};
    orbtest::TempDir m_dir;
    std::unique_ptr<ChatProbe> m_op;
};

std::unique_ptr<ChatServerRun> NetworkGameReplayTest::s_server;
std::string NetworkGameReplayTest::s_why;
int NetworkGameReplayTest::s_games = 500;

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
