// The results of ranked games on two linked chat servers over their PostgreSQL account store: whatever order
// the two players' results and departures come in, and whichever server sees which of them, the game goes
// to both players' records once and the store keeps no game of it. A channel's message reaches only the
// servers of the channel's members, so a player who left first takes his server out of the game's messages.
#include <gtest/gtest.h>
#include <sys/random.h>

#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptmessageservice/chat_server_testing.h"
#include "servers/accounts/account_store.h"
#include "servers/accounts/ranking.h"
#include "servers/accounts/store_testing.h"
#include "servers/chat/link_messages.h"
#include "servers/chat/lobby_wire_testing.h"

namespace {

using orbtest::ChatServerRun;
using orbtest::LobbyWire;

// A result a player's server sees as his channel message and again as its relay counts once: the game is
// decided once, with one verdict, however the two results reach the referee. What a peer relays is read
// strictly.
TEST(LinkedResultRulesTest, AResultSeenTwiceDecidesTheGameOnce) {
    const std::string channel = "#gc3-2LF";
    orbsrv::chat::CReferee referee(60);
    ASSERT_TRUE(orbsrv::chat::OpenLinkedGame(referee, channel, "alice", "bob"));
    referee.OnJoin(channel, "alice");
    referee.OnJoin(channel, "bob");
    EXPECT_TRUE(orbsrv::chat::RefereeOnGameText(referee, channel, "bob", "G_42_0__!0.0*9*0__").empty());
    EXPECT_TRUE(orbsrv::chat::RefereeOnRelayedResult(referee, channel, "bob", "42").empty());
    for (const char* bad : {"4", "040", "4x", "+40", "60", "70", "20", ""})
        EXPECT_TRUE(orbsrv::chat::RefereeOnRelayedResult(referee, channel, "alice", bad).empty()) << bad;
    EXPECT_TRUE(orbsrv::chat::RefereeOnRelayedResult(referee, "#lobby", "alice", "40").empty());
    const auto verdict = orbsrv::chat::RefereeOnRelayedResult(referee, channel, "alice", "40");
    ASSERT_EQ(verdict.size(), 1u);
    EXPECT_EQ(verdict[0].text, orbsrv::chat::RefereePiece(kMsgResultValid));
    EXPECT_TRUE(orbsrv::chat::RefereeOnGameText(referee, channel, "alice", "G_40_0__!0.0*9*0__").empty());
    EXPECT_TRUE(orbsrv::chat::RefereeOnRelayedResult(referee, channel, "alice", "40").empty());
    EXPECT_EQ(referee.TakeDecided().size(), 1u);

    // What goes on to the other servers: a result into a game channel, nothing else.
    const struct {
        const char* target;
        const char* text;
        int32_t relayed;
    } cases[] = {
        {"#gc3-2LF", "G_40_0__!0.0*9*0__", 40},   {"#GC3-2lf", "URGENT G_43_0__!0.0*9*0__", 43},
        {"#gc3-2LF", "G_41_1__!0.0*9*0__x_", 41}, {"#gc3-2LF", "G_20_1__!0.0*9*0__x_", 0},
        {"#gc3-2LF", "G_50_0__!0.0*9*0__", 0},    {"#gc3-2LF", "CHAT_alice_G_40", 0},
        {"#Arena", "G_40_0__!0.0*9*0__", 0},      {"gc3", "G_40_0__!0.0*9*0__", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orbsrv::chat::ResultToRelay(c.target, c.text), c.relayed) << c.target << " " << c.text;
}

// Long enough that nobody is found gone while a test runs: every verdict here comes from the results.
constexpr int kResultsGrace = 600;

const char kResultsRealms[] = "#Arena\tThe Arena\tRanked games\tC\t-1\t0\t2000000000\n";

// The players' figures before their game.
const char kAliceStats[] = "1523.5,10/4/2/1,3,71,0,5/230,0";
const char kBobStats[] = "1700,1/0/0/0,0,0,0,1/2,0";

std::string ResultsLinkPassword() {
    unsigned char bytes[12] = {};
    std::string out;
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        return out;
    for (unsigned char b : bytes)
        out += "0123456789abcdef"[b >> 4], out += "0123456789abcdef"[b & 15];
    return out;
}

// How one ranked game ends: alice challenges bob, who accepts. One of them concedes (42) and at once leaves
// the game channel or the server, as the client does; the other sends his victory (40) once he has seen
// both, hears the verdict and leaves. Or neither concedes: alice's victory, bob's defeat, the verdict, then
// both leave.
struct SResultOrder {
    const char* name;
    bool bobOnHub;      // both on alice's server, the hub; else bob on the leaf, where the game is made
    int conceder;       // 0 alice, 1 bob, -1 none
    bool concederQuits; // the conceder leaves the server, not only the channel
};

void PrintTo(const SResultOrder& order, std::ostream* out) {
    *out << order.name;
}

const SResultOrder kResultOrders[] = {
    {"AccepterConcedes", false, 1, false}, {"ChallengerConcedes", false, 0, false},
    {"BothThenLeave", false, -1, false},   {"BothOnOneServer", true, 1, false},
    {"AccepterQuits", false, 1, true},     {"ChallengerQuits", false, 0, true},
};

class LinkedResultsTest : public ::testing::TestWithParam<SResultOrder> {
protected:
    void SetUp() override {
        std::string why;
        if (!ChatServerRun::Available(&why))
            ORB_REQUIRE_CHAT_SERVER(why);
        ORB_REQUIRE_STORE(m_store);
        ASSERT_TRUE(m_store.OpenSocketToOthers());
        const std::string store = m_store.WhereWithPassword(m_store.Password());
        const std::string linkPassword = ResultsLinkPassword();
        ASSERT_FALSE(linkPassword.empty());

        ChatServerRun::Options hub = ChatServerRun::Hub();
        hub.linkTls = true;
        hub.linkPassword = linkPassword;
        hub.accountStore = store;
        hub.realms = kResultsRealms;
        hub.disconnectGrace = kResultsGrace;
        for (const char* login : {"alice", "bob", "carol", "dave"})
            hub.accounts.emplace_back(login, std::string(login) + "-pw1");
        hub.persons = {{"alice", "5", kAliceStats, ""}, {"bob", "2", kBobStats, ""}};
        m_hub = std::make_unique<ChatServerRun>(hub);
        ASSERT_TRUE(m_hub->Start()) << m_hub->Output();

        ChatServerRun::Options leaf = ChatServerRun::Leaf(m_hub->LinkPort());
        leaf.linkTls = true;
        leaf.linkPassword = linkPassword;
        leaf.accountStore = store;
        leaf.realms = kResultsRealms;
        leaf.disconnectGrace = kResultsGrace;
        m_leaf = std::make_unique<ChatServerRun>(leaf);
        ASSERT_TRUE(m_leaf->Start()) << m_leaf->Output();
    }

    std::unique_ptr<LobbyWire> Player(const ChatServerRun& server, const std::string& login) {
        auto wire = std::make_unique<LobbyWire>();
        EXPECT_TRUE(wire->Login(server.Port(), login, login + "-pw1")) << login << server.Output();
        return wire;
    }

    static bool SeesNick(LobbyWire& wire, const std::string& nick) { return wire.SeesNick(nick); }

    // carol on the hub and dave on the leaf each hear the other: each server has done what the other sent
    // it before, and what its own users sent before that.
    bool SyncServers(LobbyWire& carol, LobbyWire& dave) {
        const std::string token = "SYNC" + std::to_string(++m_syncs);
        carol.Send("PRIVMSG dave :CHAT_carol_" + token);
        if (dave.ExpectText("PRIVMSG dave :CHAT_carol_" + token, 10000).empty())
            return false;
        dave.Send("PRIVMSG carol :CHAT_dave_" + token);
        return !carol.ExpectText("PRIVMSG carol :CHAT_dave_" + token, 10000).empty();
    }

    static std::string Piece(int type) { return "G_" + std::to_string(type) + "_0__!0.0*9*0__"; }

    // How many times a log says the game was recorded.
    static size_t Recorded(const std::string& log, const std::string& channel) {
        size_t count = 0;
        for (size_t at = 0; (at = log.find("ranked game " + channel + ":", at)) != std::string::npos; ++at)
            ++count;
        return count;
    }

    orbtest::CommEnv m_env;
    orbtest::StoreTarget m_store{orbtest::StoreKind::Postgres};
    std::unique_ptr<ChatServerRun> m_hub;
    std::unique_ptr<ChatServerRun> m_leaf;
    int m_syncs = 0;
};

TEST_P(LinkedResultsTest, TheResultIsRecordedOnceAndTheGameClosed) {
    const SResultOrder& order = GetParam();
    const ChatServerRun& bobServer = order.bobOnHub ? *m_hub : *m_leaf;
    auto alice = Player(*m_hub, "alice");
    auto bob = Player(bobServer, "bob");
    auto carol = Player(*m_hub, "carol");
    auto dave = Player(*m_leaf, "dave");
    ASSERT_TRUE(SeesNick(*carol, "dave") && SeesNick(*dave, "carol") && SeesNick(*alice, "bob"))
        << m_hub->Output() << m_leaf->Output();

    alice->Send("PRIVMSG bob :CHAL_alice_Arena_-1_C_S_G120_5_0_C_1_0_Arena");
    ASSERT_NE(bob->ExpectText("PRIVMSG bob :CHAL_alice"), "");
    bob->Send("PRIVMSG alice,#Orbhold :ACPT_alice_Arena_C_G120_5_2_0");
    const std::string play = alice->ExpectText(" :PLAY_");
    ASSERT_NE(play, "") << m_hub->Output();
    ASSERT_NE(bob->ExpectText(" :PLAY_"), "");
    const size_t end = play.rfind('_');
    const size_t start = play.rfind('_', end - 1);
    const std::string channel = play.substr(start + 1, end - start - 1);
    alice->Send("JOIN " + channel);
    bob->Send("JOIN " + channel);
    ASSERT_NE(alice->ExpectText("PRIVMSG " + channel + " :G_30_"), "");
    ASSERT_NE(bob->ExpectText("PRIVMSG " + channel + " :G_30_"), "");

    LobbyWire* players[2] = {alice.get(), bob.get()};
    const std::string nicks[2] = {"alice", "bob"};
    const std::string servers[2] = {m_hub->Name(), bobServer.Name()};
    const std::string verdict = " PRIVMSG " + channel + " :G_60_";
    int winner = 0;
    if (order.conceder < 0) {
        alice->Send("PRIVMSG " + channel + " :" + Piece(kMsgVictory));
        ASSERT_NE(bob->ExpectText("PRIVMSG " + channel + " :G_40_"), "");
        bob->Send("PRIVMSG " + channel + " :" + Piece(kMsgDefeat));
        for (int i = 0; i < 2; ++i)
            ASSERT_NE(players[i]->ExpectText(":Warden!Warden@" + servers[i] + verdict), "") << nicks[i];
        for (LobbyWire* wire : players)
            wire->Send("PART " + channel);
        for (LobbyWire* wire : players)
            ASSERT_TRUE(wire->Sync());
    } else {
        const int loser = order.conceder;
        winner = 1 - loser;
        players[loser]->Send("PRIVMSG " + channel + " :" + Piece(kMsgConcede));
        players[loser]->Send(order.concederQuits ? "QUIT :conceded" : "PART " + channel);
        // The winner's client answers once it has the concession; by then the other has gone.
        ASSERT_NE(players[winner]->ExpectText("PRIVMSG " + channel + " :G_42_"), "");
        const std::string gone =
            players[winner]->ExpectText(order.concederQuits ? " QUIT " : " PART :" + channel);
        ASSERT_EQ(gone.compare(0, nicks[loser].size() + 2, ":" + nicks[loser] + "!"), 0) << gone;
        players[winner]->Send("PRIVMSG " + channel + " :" + Piece(kMsgVictory));
        ASSERT_NE(players[winner]->ExpectText(":Warden!Warden@" + servers[winner] + verdict), "")
            << m_hub->Output() << m_leaf->Output();
        players[winner]->Send("PART " + channel);
        ASSERT_TRUE(players[winner]->Sync());
        if (order.concederQuits)
            EXPECT_NE(players[loser]->Expect("ERROR "), "");
        else
            ASSERT_TRUE(players[loser]->Sync());
    }
    ASSERT_TRUE(SyncServers(*carol, *dave)) << m_hub->Output() << m_leaf->Output();

    // Once in both records, by one server.
    orbsrv::AccountStore store;
    std::string why;
    ASSERT_TRUE(store.Open(m_store.Where(), &why)) << why;
    orbsrv::RankStats after[2], before[2];
    ASSERT_TRUE(orbsrv::ReadRankStats(kAliceStats, before[0]));
    ASSERT_TRUE(orbsrv::ReadRankStats(kBobStats, before[1]));
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(orbsrv::ReadRankStats(store.Person(nicks[i]).stats, after[i])) << nicks[i];
    EXPECT_EQ(after[winner].won, before[winner].won + 1) << nicks[winner];
    EXPECT_EQ(after[1 - winner].lost, before[1 - winner].lost + 1) << nicks[1 - winner];
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(after[i].won + after[i].lost + after[i].drawn + after[i].abandoned,
                  before[i].won + before[i].lost + before[i].drawn + before[i].abandoned + 1)
            << nicks[i];
        EXPECT_NE(after[i].rating, before[i].rating) << nicks[i];
    }
    EXPECT_EQ(Recorded(m_hub->Output(), channel) + Recorded(m_leaf->Output(), channel), 1u)
        << m_hub->Output() << m_leaf->Output();

    // The game is over on every server: the store keeps none of it for a server that starts.
    std::vector<orbsrv::RefereeGame> games;
    ASSERT_TRUE(store.ListGames(games, &why)) << why;
    std::string left;
    for (const orbsrv::RefereeGame& game : games)
        left += " " + game.channel + (game.decided ? " decided" : " undecided") + " results " +
                std::to_string(game.results[0]) + "/" + std::to_string(game.results[1]);
    EXPECT_TRUE(games.empty()) << "left in the store:" << left;
}

INSTANTIATE_TEST_SUITE_P(Orders, LinkedResultsTest, ::testing::ValuesIn(kResultOrders),
                         [](const ::testing::TestParamInfo<SResultOrder>& info) { return info.param.name; });

} // namespace
