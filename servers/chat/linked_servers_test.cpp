// Two chat servers linked over TLS on loopback, over one PostgreSQL account store: players logged in on
// different servers meet in a realm, chat, challenge each other and play a game whose referee is on both;
// the game survives a cut link, and a game only the shared store holds is found when its players join.
#include <gtest/gtest.h>
#include <sys/random.h>

#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptmessageservice/chat_server_testing.h"
#include "servers/accounts/account_store.h"
#include "servers/accounts/store_testing.h"
#include "servers/chat/lobby_wire_testing.h"

namespace {

using orbtest::ChatServerRun;
using orbtest::LobbyWire;

// Seconds a player may be away from a game: long enough for a cut link to come back.
constexpr int kLinkedGrace = 8;

const char kLinkedRealms[] = "#Novices\tNovice Grounds\tFor new players\tN\t-1\t0\t2000000000\n";

std::string RandomLinkPassword() {
    unsigned char bytes[12] = {};
    std::string out;
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        return out;
    for (unsigned char b : bytes)
        out += "0123456789abcdef"[b >> 4], out += "0123456789abcdef"[b & 15];
    return out;
}

class LinkedServersTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!ChatServerRun::Available(&why))
            ORB_REQUIRE_CHAT_SERVER(why);
        ORB_REQUIRE_STORE(m_store);
        ASSERT_TRUE(m_store.OpenSocketToOthers());
        const std::string store = m_store.WhereWithPassword(m_store.Password());
        const std::string linkPassword = RandomLinkPassword();
        ASSERT_FALSE(linkPassword.empty());

        ChatServerRun::Options hub = ChatServerRun::Hub();
        hub.linkTls = true;
        hub.linkPassword = linkPassword;
        hub.accountStore = store;
        hub.realms = kLinkedRealms;
        hub.challengeTimeout = 2;
        hub.disconnectGrace = kLinkedGrace;
        hub.operatorCommands = "WARDEN SQUIT";
        // A failed login holds the next attempt of its address and account at once, up to 30 s: a hold is
        // told from none by the order of the answers (AStoreThatCannotBeReachedIsNoOnesFailedLogin), and
        // players come from any loopback address.
        hub.orbholdSettings = "loginfreefailures=\"0\" loginmaxdelay=\"30\"";
        hub.clientsFrom = "127.0.0.0/8";
        for (const char* login : {"alice", "bob", "carol"})
            hub.accounts.emplace_back(login, std::string(login) + "-pw1");
        hub.persons = {{"alice", "5", "1523.5,10/4/2/1,3,71,0,5/230,0", "Ready to play"},
                       {"bob", "2", "1700,1/0/0/0,0,0,0,1/2,0", "Over here"}};
        m_hub = std::make_unique<ChatServerRun>(hub);
        ASSERT_TRUE(m_hub->Start()) << m_hub->Output();

        ChatServerRun::Options leaf = ChatServerRun::Leaf(m_hub->LinkPort());
        leaf.linkTls = true;
        leaf.linkPassword = linkPassword;
        leaf.accountStore = store;
        leaf.realms = kLinkedRealms;
        leaf.challengeTimeout = 2;
        leaf.disconnectGrace = kLinkedGrace;
        m_leaf = std::make_unique<ChatServerRun>(leaf);
        ASSERT_TRUE(m_leaf->Start()) << m_leaf->Output();
    }

    std::unique_ptr<LobbyWire> LogIn(const ChatServerRun& server, const std::string& login) {
        auto wire = std::make_unique<LobbyWire>();
        EXPECT_TRUE(wire->Login(server.Port(), login, login + "-pw1")) << login << server.Output();
        return wire;
    }

    static bool Sees(LobbyWire& wire, const std::string& nick) { return wire.SeesNick(nick); }

    static std::string After(const std::string& line, const std::string& from) {
        const size_t at = line.find(from);
        return at == std::string::npos ? line : line.substr(at);
    }

    orbtest::CommEnv m_env;
    orbtest::StoreTarget m_store{orbtest::StoreKind::Postgres};
    std::unique_ptr<ChatServerRun> m_hub;
    std::unique_ptr<ChatServerRun> m_leaf;
};

TEST_F(LinkedServersTest, PlayersOfTwoServersMeetChallengeAndPlayAGame) {
    auto alice = LogIn(*m_hub, "alice");
    auto carol = LogIn(*m_hub, "carol");
    auto bob = LogIn(*m_leaf, "bob");
    ASSERT_TRUE(Sees(*alice, "bob")) << m_hub->Output() << m_leaf->Output();
    // The link speaks TLS.
    EXPECT_NE(m_hub->Output().find("Negotiated ciphersuite TLS"), std::string::npos) << m_hub->Output();

    // The realm: each sees the other's person text, whichever server holds it.
    alice->Send("JOIN #Novices");
    EXPECT_NE(alice->ExpectWord(1, "366"), "");
    bob->Send("JOIN #Novices");
    const std::string joined = alice->ExpectText(":bob!");
    EXPECT_EQ(After(joined, " JOIN "), " JOIN :#Novices 2,1700,1/0/0/0,0,0,0,1/2,0,Over_here");
    bob->Send("WHO #Novices");
    EXPECT_NE(bob->ExpectText(" alice H :0 5,1523.5,10/4/2/1,3,71,0,5/230,0,Ready_to_play"), "");
    // A brag made on one server shows on the other.
    alice->Send("PRIVMSG #Novices :BRAG_Come/Uand_fight");
    EXPECT_NE(bob->ExpectText("PRIVMSG #Novices :BRAG_Come/Uand_fight"), "");
    bob->Send("WHO #Novices");
    EXPECT_NE(bob->ExpectText(":0 5,1523.5,10/4/2/1,3,71,0,5/230,0,Come/Uand_fight"), "");
    alice->Send("NAMES");
    const std::string names = alice->ExpectWord(1, "353");
    const std::string members = names.substr(names.find(" :") + 2);
    EXPECT_TRUE(members == "alice bob" || members == "bob alice") << names;

    // Chat, in the realm and in private.
    alice->Send("PRIVMSG #Novices :CHAT_alice_hello+across");
    EXPECT_NE(bob->ExpectText(":alice!"), "");
    bob->Send("PRIVMSG alice :WHSP_bob_hi+back");
    EXPECT_NE(alice->ExpectText("PRIVMSG alice :WHSP_bob_hi+back"), "");

    // A challenge across the link; the game starts on the accepter's server and each player hears of it
    // from the referee of the server that welcomed him, with that server's port; the challenger after the
    // acceptance, as his client takes PLAY only then.
    alice->Send("PRIVMSG bob :CHAL_alice_Novices_-1_N_S_G120_5_0_U_1_0_Novice+Grounds");
    EXPECT_NE(bob->ExpectText("PRIVMSG bob :CHAL_alice"), "");
    bob->Send("PRIVMSG alice,#Orbhold :ACPT_alice_Novices_N_G120_5_2_0");
    EXPECT_NE(alice->ExpectText(" :ACPT_alice_"), "") << "no acceptance";
    const std::string playAlice = alice->ExpectText(" :PLAY_");
    const std::string playBob = bob->ExpectText(" :PLAY_");
    const std::string channel = "#gc1-2LF";
    EXPECT_EQ(playAlice, ":Warden!Warden@hub.orbhold.test PRIVMSG alice :PLAY_alice_bob_127.0.0.1_" +
                             std::to_string(m_hub->Port()) + "_" + channel + "_1");
    EXPECT_EQ(playBob, ":Warden!Warden@leaf.orbhold.test PRIVMSG bob :PLAY_bob_alice_127.0.0.1_" +
                           std::to_string(m_leaf->Port()) + "_" + channel + "_0");

    // The game channel is theirs alone on either server; each player's referee says "ready" once.
    carol->Send("JOIN " + channel);
    EXPECT_NE(carol->ExpectWord(1, "473"), "");
    alice->Send("JOIN " + channel);
    bob->Send("JOIN " + channel);
    EXPECT_NE(alice->ExpectText(":Warden!Warden@hub.orbhold.test PRIVMSG " + channel + " :G_30_"), "");
    EXPECT_NE(bob->ExpectText(":Warden!Warden@leaf.orbhold.test PRIVMSG " + channel + " :G_30_"), "");
    // Only the game's players send game messages there, and no player sends the referee's.
    carol->Send("PRIVMSG " + channel + " :G_42_0__!0.0*1*0__");
    EXPECT_NE(carol->ExpectWord(1, "404"), "");
    bob->Send("PRIVMSG " + channel + " :G_60_0__!0.0*1*0__");
    EXPECT_NE(bob->ExpectWord(1, "404"), "");

    // The results agree: the referee of each server tells its own player, once.
    alice->Send("PRIVMSG " + channel + " :G_41_1__!0.0*1*0__");
    EXPECT_NE(bob->ExpectText("PRIVMSG " + channel + " :G_41_1__"), "");
    bob->Send("PRIVMSG " + channel + " :G_40_1__!0.0*1*0__");
    EXPECT_NE(alice->ExpectText(":Warden!Warden@hub.orbhold.test PRIVMSG " + channel + " :G_60_"), "");
    EXPECT_NE(bob->ExpectText(":Warden!Warden@leaf.orbhold.test PRIVMSG " + channel + " :G_60_"), "");
    for (LobbyWire* wire : {alice.get(), bob.get()})
        for (const std::string& line : wire->SyncLines())
            EXPECT_EQ(line.find(" :G_6"), std::string::npos) << line;
}

TEST_F(LinkedServersTest, OffersAcrossTheLinkTimeOutOrEndOnBothServers) {
    auto alice = LogIn(*m_hub, "alice");
    auto bob = LogIn(*m_leaf, "bob");
    ASSERT_TRUE(Sees(*bob, "alice")) << m_hub->Output() << m_leaf->Output();
    // Unanswered: each server's referee tells its own player.
    bob->Send("PRIVMSG alice :CHAL_bob_Novices_-1_N_S_G120_5_0_U_1_0_Novice+Grounds");
    EXPECT_NE(alice->ExpectText("CHAL_bob"), "");
    EXPECT_EQ(alice->ExpectText("TIMEOUT", 6000),
              ":Warden!Warden@hub.orbhold.test PRIVMSG alice :TIMEOUT_bob_alice");
    EXPECT_EQ(bob->ExpectText("TIMEOUT", 6000),
              ":Warden!Warden@leaf.orbhold.test PRIVMSG bob :TIMEOUT_bob_alice");
    // Withdrawn: an acceptance starts nothing, and nothing times out.
    bob->Send("PRIVMSG alice :CHAL_bob_Novices_-1_N_S_G120_5_0_U_1_0_Novice+Grounds");
    bob->Send("PRIVMSG alice :CLUCK_bob");
    EXPECT_NE(alice->ExpectText("CLUCK_bob"), "");
    alice->Send("PRIVMSG bob,#Orbhold :ACPT_bob_Novices_N_G120_5_2_0");
    EXPECT_NE(bob->ExpectText("ACPT_bob"), "");
    for (LobbyWire* wire : {alice.get(), bob.get()})
        for (const std::string& line : wire->Collect(3500)) {
            EXPECT_EQ(line.find("PLAY_"), std::string::npos) << line;
            EXPECT_EQ(line.find("TIMEOUT"), std::string::npos) << line;
        }
}

// The link between the two players' servers is cut and comes back: to each player the other drops and
// returns, and the game goes on. Each referee counts the other server's player lost and back, so that
// nobody is told the other did not come back; game messages cross again and the results are settled on
// both servers.
TEST_F(LinkedServersTest, AGameSurvivesTheLossOfTheLinkAsADropAndReturn) {
    auto alice = LogIn(*m_hub, "alice");
    auto carol = LogIn(*m_hub, "carol");
    auto bob = LogIn(*m_leaf, "bob");
    ASSERT_TRUE(Sees(*alice, "bob")) << m_hub->Output() << m_leaf->Output();
    alice->Send("PRIVMSG bob :CHAL_alice_Novices_-1_N_S_G120_5_0_U_1_0_Novice+Grounds");
    EXPECT_NE(bob->ExpectText("PRIVMSG bob :CHAL_alice"), "");
    bob->Send("PRIVMSG alice,#Orbhold :ACPT_alice_Novices_N_G120_5_2_0");
    const std::string channel = "#gc1-2LF";
    EXPECT_NE(alice->ExpectText("_" + channel + "_1"), "");
    alice->Send("JOIN " + channel);
    bob->Send("JOIN " + channel);
    EXPECT_NE(alice->ExpectText("PRIVMSG " + channel + " :G_30_"), "");
    EXPECT_NE(bob->ExpectText("PRIVMSG " + channel + " :G_30_"), "");
    alice->Send("PRIVMSG " + channel + " :G_20_1__!0.0*1*0__before_");
    EXPECT_NE(bob->ExpectText("PRIVMSG " + channel + " :G_20_1__!0.0*1*0__before_"), "");

    carol->Send(std::string("OPER warden ") + orbtest::kChatOperPassword);
    EXPECT_NE(carol->ExpectWord(1, "381"), "");
    carol->Send("SQUIT leaf.orbhold.test :cut");
    // Each sees the other go, then come back into the game, as when a player drops and returns.
    EXPECT_NE(alice->Expect(":bob!"), "");
    EXPECT_NE(bob->Expect(":alice!"), "");
    const std::string aliceBack = alice->ExpectText(" JOIN :" + channel, 10000);
    const std::string bobBack = bob->ExpectText(" JOIN :" + channel, 10000);
    EXPECT_EQ(aliceBack.compare(0, 5, ":bob!"), 0) << aliceBack << m_hub->Output();
    EXPECT_EQ(bobBack.compare(0, 7, ":alice!"), 0) << bobBack << m_leaf->Output();
    bob->Send("PRIVMSG " + channel + " :G_21_1__!0.0*2*1__after_");
    EXPECT_NE(alice->ExpectText("PRIVMSG " + channel + " :G_21_1__!0.0*2*1__after_"), "");
    // Back within the grace: past it, neither referee says the other did not come back.
    for (const std::string& line : alice->Collect((kLinkedGrace + 2) * 1000))
        EXPECT_EQ(line.find(":G_70_"), std::string::npos) << line;
    for (const std::string& line : bob->SyncLines())
        EXPECT_EQ(line.find(":G_70_"), std::string::npos) << line;

    // The game goes on to its verdict, which each player hears from his own server.
    alice->Send("PRIVMSG " + channel + " :G_42_1__!0.0*3*2__");
    EXPECT_NE(bob->ExpectText("PRIVMSG " + channel + " :G_42_1__"), "");
    bob->Send("PRIVMSG " + channel + " :G_40_1__!0.0*3*3__");
    EXPECT_NE(alice->ExpectText(":Warden!Warden@hub.orbhold.test PRIVMSG " + channel + " :G_60_"), "");
    EXPECT_NE(bob->ExpectText(":Warden!Warden@leaf.orbhold.test PRIVMSG " + channel + " :G_60_"), "");
}

// A game the servers have not heard of but their shared store holds (one a server of the network opened
// before these two linked or started) is found when its players join, on either server; nobody else gets in.
TEST_F(LinkedServersTest, AGameOnlyTheSharedStoreHoldsIsFoundWhenItsPlayersJoin) {
    auto alice = LogIn(*m_hub, "alice");
    auto carol = LogIn(*m_hub, "carol");
    auto bob = LogIn(*m_leaf, "bob");
    ASSERT_TRUE(Sees(*alice, "bob")) << m_hub->Output() << m_leaf->Output();
    {
        orbsrv::AccountStore store;
        std::string why;
        ASSERT_TRUE(store.Open(m_store.Where(), &why)) << why;
        orbsrv::RefereeGame game;
        game.channel = "#gc4-3XY";
        game.players[0] = "alice";
        game.players[1] = "bob";
        ASSERT_TRUE(store.SaveGame(game, &why)) << why;
    }
    carol->Send("JOIN #gc4-3XY");
    EXPECT_NE(carol->ExpectWord(1, "473"), "");
    alice->Send("JOIN #gc4-3XY");
    EXPECT_NE(alice->ExpectText(" JOIN :#gc4-3XY"), "") << m_hub->Output();
    bob->Send("JOIN #gc4-3XY");
    EXPECT_NE(bob->ExpectText(" JOIN :#gc4-3XY"), "") << m_leaf->Output();
    EXPECT_NE(bob->ExpectText(":Warden!Warden@leaf.orbhold.test PRIVMSG #gc4-3XY :G_30_"), "");
    EXPECT_NE(alice->ExpectText(":Warden!Warden@hub.orbhold.test PRIVMSG #gc4-3XY :G_30_"), "");
}

// A store that cannot be reached is told apart from a wrong login: its own answer, counted against no
// address (the next login is not held), and logged once however many logins meet it. Held or not is told by
// the order of two answers: bob's wrong passwords hold his next login 8 s (his own address and account), and
// alice, coming after him, is let in first; had the store's six failures counted, hers would wait 30 s.
TEST_F(LinkedServersTest, AStoreThatCannotBeReachedIsNoOnesFailedLogin) {
    std::string why;
    ASSERT_TRUE(m_store.SetReachable(false, &why)) << why;
    for (int i = 0; i < 6; ++i) {
        LobbyWire wire;
        EXPECT_FALSE(wire.Login(m_hub->Port(), "alice", "alice-pw1", 20000));
        EXPECT_EQ(LobbyWire::Word(wire.LastReply(), 1), "900") << wire.LastReply();
        EXPECT_NE(wire.LastReply().find("the account store is unavailable, try again"), std::string::npos)
            << wire.LastReply();
    }
    ASSERT_TRUE(m_store.SetReachable(true, &why)) << why;
    for (int i = 0; i < 3; ++i) {
        LobbyWire wrong;
        wrong.SetSource("127.0.0.2");
        EXPECT_FALSE(wrong.Login(m_hub->Port(), "bob", "not-bobs-password", 20000));
        EXPECT_EQ(LobbyWire::Word(wrong.LastReply(), 1), "464") << wrong.LastReply();
    }
    LobbyWire held;
    held.SetSource("127.0.0.2");
    ASSERT_TRUE(held.StartLogin(m_hub->Port(), "bob", "bob-pw1"));
    auto alice = LogIn(*m_hub, "alice");
    // Whatever the server sent bob before alice's answer is in his connection once alice's ping is back.
    ASSERT_TRUE(alice->Sync());
    EXPECT_EQ(held.ExpectLoginEnd(100), "") << "alice was held as a failure: bob, held 8 s, came first";
    EXPECT_EQ(LobbyWire::Word(held.ExpectLoginEnd(30000), 1), "001") << held.LastReply();
    const std::string log = m_hub->Output();
    size_t logged = 0;
    for (size_t at = 0; (at = log.find("account store: cannot check passwords", at)) != std::string::npos;
         ++at)
        ++logged;
    EXPECT_EQ(logged, 1u) << log;
    EXPECT_NE(log.find("account store: passwords are checked again"), std::string::npos);
}

} // namespace
