// Where a network game's clients report their decks (message 11) when the server's "ready" comes: the
// product channel of the real chat server, which a watching operator's client hears it in; no client is
// told the channel does not exist.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/file_testing.h"
#include "pombrel/ptmessageservice/chat_game_testing.h"

#if defined(ORB_HEADLESS_CLIENT) && defined(ORB_CHAT_PROBE)

namespace {

using orbtest::ChatProbe;
using orbtest::ChatServerRun;

class ScryChannelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::SuiteDirWithPrivateSettings(); }
    void SetUp() override {
        ChatServerRun::Options options;
        options.accounts = {
            {"alice", "Alice-pw1"}, {"bob", "Bob-pw2"}, {"carol", "Carol-pw3"}, {"frank", "Frank-pw6"}};
        std::string why;
        m_server = orbtest::StartChatServer(std::move(options), &why);
        ORB_REQUIRE_CHAT_SERVER(why);
        ASSERT_NE(m_server, nullptr);
    }
    // The headless client of alice (red) or bob (blue) for the game #gc1.
    std::unique_ptr<ChatProbe> Player(const std::string& nick, const std::string& password) {
        const bool red = nick == "alice";
        const std::vector<std::string> args = {"--launch",
                                               nick + (red ? " bob" : " alice") + " 127.0.0.1 " +
                                                   std::to_string(m_server->Port()) + " #gc1" +
                                                   (red ? " 1" : " 0"),
                                               "--password",
                                               password,
                                               "--home",
                                               m_dir.Path() + "/" + nick,
                                               "--driver-seed",
                                               red ? "11" : "12",
                                               "--turns",
                                               "2",
                                               "--ca-file",
                                               ChatServerRun::CaFile()};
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

    orbtest::TempDir m_dir;
    std::unique_ptr<ChatServerRun> m_server;
};

TEST_F(ScryChannelTest, EachClientReportsItsDeckToTheProductChannel) {
    // A watcher in the product channel for each player (a client takes game messages from its peer alone).
    ChatProbe op, carol;
    ASSERT_TRUE(orbtest::ConnectWarden(op, m_server->Port(), "frank", "Frank-pw6"));
    carol.Send("connect " + std::to_string(m_server->Port()) + " carol Carol-pw3");
    ASSERT_EQ(carol.Expect("connect "), "connect 0 ");
    const std::pair<ChatProbe*, std::string> watchers[] = {{&op, "alice"}, {&carol, "bob"}};
    for (const auto& [watcher, player] : watchers) {
        watcher->Send("peer " + player);
        watcher->Send("join #Orbhold");
        ASSERT_EQ(watcher->Expect("joined "), "joined 1");
    }
    op.Send("raw WARDEN GAME #gc1 alice bob");
    op.Drain();
    auto alice = Player("alice", "Alice-pw1");
    auto bob = Player("bob", "Bob-pw2");
    ASSERT_FALSE(alice->Expect("commence ", 20000).empty()) << Transcript(*alice);
    ASSERT_FALSE(bob->Expect("commence ", 20000).empty()) << Transcript(*bob);
    // "gmsg 11 <side> <sequence> <lines joined by |>": the player's name, then his deck's words.
    for (const auto& [watcher, player] : watchers) {
        const std::string report = watcher->Expect("gmsg 11 ", 20000);
        EXPECT_NE(report.find(" " + player + "|lockstep|deck"), std::string::npos)
            << player << ": " << report << "\n"
            << Transcript(*watcher);
    }
}

} // namespace

#endif
