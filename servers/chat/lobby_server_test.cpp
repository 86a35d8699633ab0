// The lobby side of the real chat server (InspIRCd with our module) on a loopback port: realms listed from
// their file, person texts on JOIN and WHO, NAMES of the lobby, challenges followed until PLAY or TIMEOUT,
// and what only the server or its operator may send.
#include <gtest/gtest.h>

#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptmessageservice/chat_server_testing.h"
#include "servers/accounts/account_store.h"
#include "servers/accounts/store_backend.h"
#include "servers/chat/lobby_wire_testing.h"

namespace {

using orbtest::ChatServerRun;
using orbtest::LobbyWire;

const char kRealms[] = "; channel, title, description, kind, map, lowest and highest version\n"
                       "#Novices\tNovice Grounds\tFor new players\tN\t-1\t0\t2000000000\n"
                       "#Future\tFuture Realm\tNot yet\tC\t2\t2000000000\t2000000001\n";

class LobbyServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!ChatServerRun::Available(&why))
            ORB_REQUIRE_CHAT_SERVER(why);
        ChatServerRun::Options options;
        options.realms = m_realms;
        options.challengeTimeout = 1;
        for (const char* login : {"alice", "bob", "carol", "opal"})
            options.accounts.emplace_back(login, std::string(login) + "-pw1");
        options.persons = {{"alice", "5", "1523.5,10/4/2/1,3,71,0,5/230,0", "Ready to play"},
                           {"carol", "2", "1700,1/0/0/0,0,0,0,1/2,8", ""}};
        m_server = std::make_unique<ChatServerRun>(options);
        ASSERT_TRUE(m_server->Start()) << m_server->Output();
    }

    // A registered client of the server.
    std::unique_ptr<LobbyWire> LogIn(const std::string& login) {
        auto wire = std::make_unique<LobbyWire>();
        EXPECT_TRUE(wire->Login(m_server->Port(), login, login + "-pw1")) << login << m_server->Output();
        return wire;
    }

    // A challenge the other accepts: the game channel of the PLAY both get, empty when none came. The
    // challenge's and the acceptance's fields after the challenger: an unranked game in the novices' realm
    // unless given.
    static std::string
    AcceptedGame(LobbyWire& challenger, const std::string& challengerNick, LobbyWire& accepter,
                 const std::string& accepterNick,
                 const std::string& challenge = "Novices_-1_N_S_G120_5_0_U_1_0_Novice+Grounds",
                 const std::string& acceptance = "Novices_N_G120_5_2_0") {
        challenger.Send("PRIVMSG " + accepterNick + " :CHAL_" + challengerNick + "_" + challenge);
        if (accepter.ExpectText("PRIVMSG " + accepterNick + " :CHAL_").empty())
            return std::string();
        accepter.Send("PRIVMSG " + challengerNick + ",#Orbhold :ACPT_" + challengerNick + "_" + acceptance);
        const std::string play = challenger.ExpectText(" :PLAY_");
        if (play.empty() || accepter.ExpectText(" :PLAY_").empty())
            return std::string();
        const size_t end = play.rfind('_');
        const size_t start = play.rfind('_', end - 1);
        return play.substr(start + 1, end - start - 1);
    }

    // Both in the game channel; each hears "ready" there.
    static void JoinGame(const std::string& channel, LobbyWire& red, LobbyWire& blue) {
        red.Send("JOIN " + channel);
        blue.Send("JOIN " + channel);
        EXPECT_NE(red.ExpectText("PRIVMSG " + channel + " :G_30_"), "");
        EXPECT_NE(blue.ExpectText("PRIVMSG " + channel + " :G_30_"), "");
    }

    // The two results, red's then blue's; both hear the verdict.
    static void Settle(const std::string& channel, LobbyWire& red, int redResult, LobbyWire& blue,
                       int blueResult) {
        red.Send("PRIVMSG " + channel + " :G_" + std::to_string(redResult) + "_1__!0.0*1*0__");
        EXPECT_NE(blue.ExpectText("PRIVMSG " + channel + " :G_" + std::to_string(redResult) + "_"), "");
        blue.Send("PRIVMSG " + channel + " :G_" + std::to_string(blueResult) + "_1__!0.0*1*0__");
        EXPECT_NE(red.ExpectText("PRIVMSG " + channel + " :G_60_"), "");
        EXPECT_NE(blue.ExpectText("PRIVMSG " + channel + " :G_60_"), "");
    }

    orbtest::CommEnv m_env;
    std::string m_realms = kRealms;
    std::unique_ptr<ChatServerRun> m_server;
};

TEST_F(LobbyServerTest, RealmsPersonTextsAndNames) {
    auto alice = LogIn("alice");
    auto bob = LogIn("bob");
    alice->Send("LIST");
    EXPECT_NE(alice->ExpectWord(1, "321"), "");
    const std::string first = alice->ExpectWord(1, "322");
    EXPECT_NE(first.find(" #Novices 0 :Novice+Grounds~For+new+players~N,-1,0,2000000000"), std::string::npos)
        << first;
    const std::string second = alice->ExpectWord(1, "322");
    EXPECT_NE(second.find(" #Future 0 :Future+Realm~Not+yet~C,2,2000000000,2000000001"), std::string::npos)
        << second;
    EXPECT_NE(alice->ExpectWord(1, "323"), "");

    // The joiner's person text rides in the JOIN's trailing, to everyone in the realm.
    alice->Send("JOIN #Novices");
    const std::string own = alice->ExpectWord(1, "JOIN");
    EXPECT_EQ(own.substr(own.find(" JOIN ")),
              " JOIN :#Novices 5,1523.5,10/4/2/1,3,71,0,5/230,0,Ready_to_play");
    bob->Send("JOIN #Novices");
    const std::string seen = alice->ExpectWord(1, "JOIN");
    EXPECT_EQ(seen.compare(0, 5, ":bob!"), 0) << seen;
    EXPECT_EQ(seen.substr(seen.find(" JOIN ")), " JOIN :#Novices 0,0,0/0/0/0,0,0,0,1/1,0");

    // WHO: the hop count, then the person text.
    bob->Send("WHO #Novices");
    std::string whoAlice;
    for (std::string line; (line = bob->Expect(":", 3000)) != "" && LobbyWire::Word(line, 1) != "315";)
        if (LobbyWire::Word(line, 1) == "352" && LobbyWire::Word(line, 7) == "alice")
            whoAlice = line;
    EXPECT_NE(whoAlice.find(":0 5,1523.5,10/4/2/1,3,71,0,5/230,0,Ready_to_play"), std::string::npos)
        << whoAlice;

    // A brag changes what the others see from then on.
    alice->Send("PRIVMSG #Novices :BRAG_Come/Uand_fight");
    EXPECT_NE(bob->ExpectText("PRIVMSG #Novices :BRAG_Come/Uand_fight"), "");
    bob->Send("WHO #Novices");
    EXPECT_NE(bob->ExpectText(":0 5,1523.5,10/4/2/1,3,71,0,5/230,0,Come/Uand_fight"), "");
    // A brag the client could not show is not kept.
    alice->Send("PRIVMSG #Novices :BRAG_" + std::string(80, 'x'));
    bob->Send("WHO #Novices");
    EXPECT_NE(bob->ExpectText(":0 5,1523.5,10/4/2/1,3,71,0,5/230,0,Come/Uand_fight"), "");

    // A channel that is no realm: a plain JOIN.
    bob->Send("JOIN #elsewhere");
    const std::string plain = bob->ExpectWord(1, "JOIN");
    EXPECT_EQ(plain.substr(plain.find(" JOIN ")), " JOIN :#elsewhere");

    // A bare NAMES: the realms' members, the games, one end.
    alice->Send("NAMES");
    const std::string names = alice->ExpectWord(1, "353");
    EXPECT_EQ(LobbyWire::Word(names, 4), "#Novices") << names;
    const std::string members = names.substr(names.find(" :") + 2);
    EXPECT_TRUE(members == "alice bob" || members == "bob alice") << names;
    const std::vector<std::string> rest = alice->SyncLines();
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(LobbyWire::Word(rest.front(), 1), "366") << rest.front();
    EXPECT_EQ(rest.size(), 1u);
}

TEST_F(LobbyServerTest, AnAcceptedChallengeMakesAGameOfTheTwo) {
    auto alice = LogIn("alice");
    auto bob = LogIn("bob");
    auto carol = LogIn("carol");
    for (LobbyWire* w : {alice.get(), bob.get(), carol.get()})
        w->Send("JOIN #Novices");
    // An acceptance of nothing the server relayed starts no game.
    carol->Send("PRIVMSG alice,#Orbhold :ACPT_alice_Novices_N_G120_5_2_0");
    EXPECT_NE(alice->ExpectText("ACPT_alice"), "");

    alice->Send("PRIVMSG bob :CHAL_alice_Novices_-1_N_S_G120_5_0_U_1_0_Novice+Grounds");
    EXPECT_NE(bob->ExpectText("PRIVMSG bob :CHAL_alice"), "");
    bob->Send("PRIVMSG alice :COUNTER_alice_Novices_-1_N_S_C1800+10_5_0_U_2_0_Novice+Grounds");
    EXPECT_NE(alice->ExpectText("PRIVMSG alice :COUNTER_alice"), "");
    // The counter is bob's offer now: alice answers it.
    alice->Send("PRIVMSG bob,#Orbhold :ACPT_bob_Novices_N_C1800+10_5_3_0");
    const std::string playBob = bob->ExpectText(" :PLAY_");
    const std::string playAlice = alice->ExpectText(" :PLAY_");
    const std::string port = std::to_string(m_server->Port());
    EXPECT_EQ(playBob.substr(0, 8), ":Warden!") << playBob;
    EXPECT_EQ(playBob.substr(playBob.find(" PRIVMSG ")),
              " PRIVMSG bob :PLAY_bob_alice_127.0.0.1_" + port + "_#gc1-1OT_1");
    EXPECT_EQ(playAlice.substr(playAlice.find(" PRIVMSG ")),
              " PRIVMSG alice :PLAY_alice_bob_127.0.0.1_" + port + "_#gc1-1OT_0");
    for (const std::string& line : carol->SyncLines())
        EXPECT_EQ(line.find("PLAY_"), std::string::npos) << line;

    // The game channel (named with the server's id, unique in a network) is theirs alone; the referee says
    // "ready" when both are in.
    carol->Send("JOIN #gc1-1OT");
    EXPECT_NE(carol->ExpectWord(1, "473"), "");
    alice->Send("JOIN #gc1-1OT");
    bob->Send("JOIN #gc1-1OT");
    EXPECT_NE(alice->ExpectText("PRIVMSG #gc1-1OT :G_30_"), "");
    EXPECT_NE(bob->ExpectText("PRIVMSG #gc1-1OT :G_30_"), "");
    // A second acceptance of the same challenge is no second game.
    alice->Send("PRIVMSG bob,#Orbhold :ACPT_bob_Novices_N_C1800+10_5_3_0");
    for (const std::string& line : bob->SyncLines())
        EXPECT_EQ(line.find("PLAY_"), std::string::npos) << line;
    alice->Send("NAMES");
    EXPECT_NE(alice->ExpectText(" = #gc1-1OT :"), "");
}

TEST_F(LobbyServerTest, UnansweredChallengesTimeOut) {
    auto alice = LogIn("alice");
    auto bob = LogIn("bob");
    auto carol = LogIn("carol");
    alice->Send("PRIVMSG carol :CHAL_alice_Novices_-1_N_S_G120_5_0_U_1_0_Novice+Grounds");
    bob->Send("PRIVMSG carol :CHAL_bob_Novices_-1_N_S_G120_5_0_U_1_0_Novice+Grounds");
    EXPECT_NE(carol->ExpectText("CHAL_bob"), "");
    carol->Send("PRIVMSG bob :DCLN_carol_Pondering_Manual_0");
    EXPECT_NE(bob->ExpectText("DCLN_carol"), "");
    const std::string timeout = alice->ExpectText("TIMEOUT", 5000);
    EXPECT_EQ(timeout.substr(timeout.find(" PRIVMSG ")), " PRIVMSG alice :TIMEOUT_alice_carol");
    EXPECT_NE(carol->ExpectText("PRIVMSG carol :TIMEOUT_alice_carol", 3000), "");
    // The declined one ended without a time-out.
    for (const std::string& line : bob->Collect(2500))
        EXPECT_EQ(line.find("TIMEOUT"), std::string::npos) << line;
}

TEST_F(LobbyServerTest, OnlyTheServerSpeaksForItselfAndCommandsAreChecked) {
    auto alice = LogIn("alice");
    auto bob = LogIn("bob");
    auto carol = LogIn("carol");
    auto opal = LogIn("opal");
    bob->Send("JOIN #Novices");
    EXPECT_NE(bob->ExpectWord(1, "366"), "");
    const struct {
        const char* line;
        bool refused;
    } sends[] = {
        {"PRIVMSG alice :PLAY_alice_bob_127.0.0.1_1_#gc9_1", true},
        {"PRIVMSG alice :TIMEOUT_alice_bob", true},
        {"PRIVMSG alice :RESTART", true},
        {"NOTICE alice :Sorry, the server needs to restart,*1", true},
        {"PRIVMSG #Orbhold :#talk_/HNovices+hello+all", true}, // bob's flags are 0
        {"PRIVMSG #Novices :#talk_alice+hello", true},         // commands go to the product channel
        {"PRIVMSG #Orbhold :#talk_alice+hello", false},
    };
    for (const auto& s : sends) {
        bob->Send(s.line);
        bool refused = false;
        for (const std::string& line : bob->SyncLines())
            refused = refused || LobbyWire::Word(line, 1) == "404";
        EXPECT_EQ(refused, s.refused) << s.line;
    }
    carol->Send("PRIVMSG #Orbhold :#talk_/HNovices+hello+all");
    for (const std::string& line : carol->SyncLines())
        EXPECT_NE(LobbyWire::Word(line, 1), "404") << line;
    for (const std::string& line : alice->SyncLines()) {
        EXPECT_EQ(line.find("PLAY_"), std::string::npos) << line;
        EXPECT_EQ(line.find("NOTICE"), std::string::npos) << line;
    }

    opal->Send(std::string("OPER warden ") + orbtest::kChatOperPassword);
    EXPECT_NE(opal->ExpectWord(1, "381"), "");
    const struct {
        const char* command;
        const char* notice; // what alice gets, empty: nothing
    } warden[] = {
        {"WARDEN NOTICE alice 0 :Tea * time/now", ":Tea /M time//now*0"},
        {"WARDEN NOTICE alice 2 :Leave the lobby", ":Leave the lobby*2"},
        {"WARDEN NOTICE alice 3 :Quit", ":Quit*3"},
        {"WARDEN NOTICE alice 4 :No such kind", ""},
        {"WARDEN RESTART alice", ":Sorry, the server needs to restart, please come back in a few minutes.*1"},
        {"WARDEN RESTART", ":Sorry, the server needs to restart, please come back in a few minutes.*1"},
    };
    for (const auto& w : warden) {
        opal->Send(w.command);
        opal->Sync();
        std::string got;
        for (const std::string& line : alice->SyncLines())
            if (line.find(" NOTICE alice ") != std::string::npos)
                got = line;
        if (*w.notice == '\0') {
            EXPECT_EQ(got, "") << w.command;
            continue;
        }
        ASSERT_EQ(got.substr(0, std::min<size_t>(got.size(), 8)), ":Warden!") << w.command << ": " << got;
        EXPECT_EQ(got.substr(got.find(" NOTICE alice ") + 14), w.notice) << w.command;
    }
    opal->Send("WARDEN KILL alice :Enough");
    EXPECT_NE(alice->ExpectText(" KILL alice :Enough"), "");
}

// A server killed and started again goes on with the games it kept: their players come back, each hears
// "ready" once, and their results are settled. A decided game is gone, and no new game takes an old one's
// channel.
TEST_F(LobbyServerTest, AServerStartedAgainGoesOnWithItsGames) {
    std::string decided, open;
    {
        auto alice = LogIn("alice");
        auto bob = LogIn("bob");
        decided = AcceptedGame(*alice, "alice", *bob, "bob");
        ASSERT_EQ(decided, "#gc1-1OT");
        JoinGame(decided, *alice, *bob);
        Settle(decided, *alice, 40, *bob, 41);
        open = AcceptedGame(*alice, "alice", *bob, "bob");
        ASSERT_EQ(open, "#gc2-1OT");
        JoinGame(open, *alice, *bob);
        m_server->Stop(true);
    }
    ASSERT_TRUE(m_server->Start()) << m_server->Output();
    auto alice = LogIn("alice");
    auto bob = LogIn("bob");
    auto carol = LogIn("carol");
    for (const std::string& refused : {open, decided}) {
        SCOPED_TRACE(refused);
        carol->Send("JOIN " + refused);
        EXPECT_NE(carol->ExpectWord(1, "473"), "");
    }
    alice->Send("JOIN " + decided);
    EXPECT_NE(alice->ExpectWord(1, "473"), "");
    // Each comes back to the open game and is told, himself, that it is ready.
    alice->Send("JOIN " + open);
    EXPECT_NE(alice->ExpectText(" PRIVMSG alice :G_30_"), "");
    bob->Send("JOIN " + open);
    EXPECT_NE(bob->ExpectText(" PRIVMSG bob :G_30_"), "");
    for (const std::string& line : alice->SyncLines())
        EXPECT_EQ(line.find(":G_30_"), std::string::npos) << line;
    Settle(open, *alice, 42, *bob, 40);
    EXPECT_EQ(AcceptedGame(*alice, "alice", *bob, "bob"), "#gc3-1OT");
    EXPECT_NE(m_server->Output().find("games taken up from the account store: 1"), std::string::npos)
        << m_server->Output();
}

// A store that fails does not stop the server: its log says so once, and the games go on.
TEST_F(LobbyServerTest, AStoreThatFailsIsLoggedOnceAndTheGamesGoOn) {
    auto alice = LogIn("alice");
    auto bob = LogIn("bob");
    const std::string channel = AcceptedGame(*alice, "alice", *bob, "bob");
    ASSERT_EQ(channel, "#gc1-1OT");
    JoinGame(channel, *alice, *bob);
    {
        std::string why;
        const std::unique_ptr<orbsrv::StoreBackend> store =
            orbsrv::OpenStoreBackend(m_server->AccountStore(), &why);
        ASSERT_NE(store, nullptr) << why;
        ASSERT_TRUE(store->Script("DROP TABLE referee_games;", &why)) << why;
    }
    // Lost and back, then settled: each a write that fails.
    alice->Send("PART " + channel);
    EXPECT_NE(bob->ExpectText(" PART :" + channel), "");
    alice->Send("JOIN " + channel);
    EXPECT_NE(alice->ExpectText(" PRIVMSG alice :G_30_"), "");
    Settle(channel, *alice, 40, *bob, 41);
    EXPECT_EQ(AcceptedGame(*alice, "alice", *bob, "bob"), "#gc2-1OT");
    ASSERT_TRUE(alice->Sync());
    EXPECT_TRUE(m_server->IsRunning());
    const std::string log = m_server->Output();
    const std::string failed = "account store: cannot keep the referee's games";
    const size_t first = log.find(failed);
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(failed, first + 1), std::string::npos) << log;
}

// The lobby with a realm of ranked games as well.
class RankedLobbyTest : public LobbyServerTest {
protected:
    RankedLobbyTest() { m_realms += "#Arena\tThe Arena\tRanked games\tC\t-1\t0\t2000000000\n"; }

    // A challenge of the given game kind in the realm, accepted: the game channel, empty when none came.
    static std::string AcceptedIn(const std::string& realm, char kind, LobbyWire& challenger,
                                  const std::string& challengerNick, LobbyWire& accepter,
                                  const std::string& accepterNick) {
        const std::string k(1, kind);
        return AcceptedGame(challenger, challengerNick, accepter, accepterNick,
                            realm + "_-1_" + k + "_S_G120_5_0_" + k + "_1_0_" + realm,
                            realm + "_" + k + "_G120_5_2_0");
    }

    // The person text the player's own JOIN into the realm carries.
    static std::string JoinText(LobbyWire& wire, const std::string& realm) {
        wire.Send("JOIN " + realm);
        const std::string join = wire.ExpectWord(1, "JOIN");
        const size_t at = join.find(" JOIN :" + realm + " ");
        return at == std::string::npos ? join : join.substr(at + realm.size() + 8);
    }
};

// The agreed result of a ranked game goes to both players' records in the account store: the winner's and
// the loser's counts, ratings and places (1500 to start with, Elo), and every rated player's place; the
// lobby shows the new figures from then on. A ranked kind claimed in a realm of unranked games, and an
// unranked game, change nothing.
TEST_F(RankedLobbyTest, ARankedGamesResultIsRecordedAndTheLobbyShowsIt) {
    auto alice = LogIn("alice");
    auto bob = LogIn("bob");
    const std::string aliceBefore = "5,1523.5,10/4/2/1,3,71,0,5/230,0,Ready_to_play";
    const std::string bobBefore = "0,0,0/0/0/0,0,0,0,1/1,0";
    for (const auto& [realm, kind] : {std::pair{"Novices", 'N'}, std::pair{"Novices", 'C'}}) {
        SCOPED_TRACE(std::string(realm) + " " + kind);
        const std::string channel = AcceptedIn(realm, kind, *alice, "alice", *bob, "bob");
        ASSERT_NE(channel, "");
        JoinGame(channel, *alice, *bob);
        Settle(channel, *alice, 40, *bob, 41);
        EXPECT_EQ(JoinText(*alice, "#Novices"), aliceBefore);
        EXPECT_EQ(JoinText(*bob, "#Novices"), bobBefore);
        alice->Send("PART #Novices");
        bob->Send("PART #Novices");
    }

    const std::string channel = AcceptedIn("Arena", 'C', *alice, "alice", *bob, "bob");
    ASSERT_NE(channel, "");
    JoinGame(channel, *alice, *bob);
    Settle(channel, *alice, 40, *bob, 41);
    // 1523.5 against a newcomer's 1500: 14.9 points change hands; carol (1700) stays first of three.
    const std::string aliceAfter = "1538.4,11/4/2/1,3,61,0,2/3,0";
    const std::string bobAfter = "1485.1,0/1/0/0,0,0,0,3/3,0";
    EXPECT_EQ(JoinText(*alice, "#Arena"), "5," + aliceAfter + ",Ready_to_play");
    EXPECT_EQ(JoinText(*bob, "#Arena"), "0," + bobAfter);
    auto carol = LogIn("carol");
    carol->Send("WHO #Arena");
    std::string whoAlice, whoBob;
    for (std::string line; (line = carol->Expect(":", 3000)) != "" && LobbyWire::Word(line, 1) != "315";) {
        if (LobbyWire::Word(line, 1) == "352" && LobbyWire::Word(line, 7) == "alice")
            whoAlice = line;
        if (LobbyWire::Word(line, 1) == "352" && LobbyWire::Word(line, 7) == "bob")
            whoBob = line;
    }
    EXPECT_NE(whoAlice.find(":0 5," + aliceAfter + ",Ready_to_play"), std::string::npos) << whoAlice;
    EXPECT_NE(whoBob.find(":0 0," + bobAfter), std::string::npos) << whoBob;
    EXPECT_EQ(JoinText(*carol, "#Arena"), "2,1700.0,1/0/0/0,0,0,0,1/3,8");

    // Kept in the store: the next login shows the same.
    orbsrv::AccountStore store;
    std::string why;
    ASSERT_TRUE(store.Open(m_server->AccountStore(), &why)) << why;
    EXPECT_EQ(store.Person("alice").stats, aliceAfter);
    EXPECT_EQ(store.Person("bob").stats, bobAfter);
    EXPECT_NE(m_server->Output().find("ranked game " + channel + ": alice " + aliceAfter), std::string::npos)
        << m_server->Output();
}

} // namespace
