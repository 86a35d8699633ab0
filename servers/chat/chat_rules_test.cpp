#include "servers/chat/chat_rules.h"

#include <gtest/gtest.h>

#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptcommservice/irc_login.h"

namespace {

using namespace orbsrv::chat;

// The server's half of the handshake against the client's own login record.
TEST(ChatRulesTest, TheServersChallengeProvesItselfToTheClientAndReadsThePassword) {
    orbtest::CommEnv env;
    const STransport t = STransport::Defaults();
    PT::CScramblerRandom random(7);
    PT::CIrcLogin login;
    login.SetLogin(PT::SIrcLoginInfo{"alice", "alice", "Open-Sesame9", "x"});
    const std::string nick = login.MakeNickLine();
    SChallenge challenge;
    ASSERT_TRUE(MakeServerChallenge(t, nick.substr(nick.find(" :") + 2), random, challenge));
    EXPECT_EQ(challenge.clientChallenge, login.GetClientChallenge());
    ASSERT_TRUE(login.AcceptChallenge(challenge.pingText));
    EXPECT_EQ(login.GetKeyText(), challenge.keyText);
    EXPECT_TRUE(PT::HasParseTestMarker());
    const std::string pong = login.MakePongLine();
    EXPECT_TRUE(CheckPong(t, challenge.keyText, pong.substr(6)));
    EXPECT_FALSE(CheckPong(t, challenge.keyText, pong.substr(7)));
    std::string password;
    const std::string pass = login.MakePassLine();
    ASSERT_TRUE(DecodePassword(t, challenge.keyText, pass.substr(6), password));
    EXPECT_EQ(password, "Open-Sesame9");
    // A challenge from a client with other keys is not one of ours.
    STransport other = t;
    std::string why;
    ASSERT_TRUE(other.Set("clientkey", std::string(t.serverKey), &why)) << why;
    SChallenge refused;
    EXPECT_FALSE(MakeServerChallenge(other, nick.substr(nick.find(" :") + 2), random, refused));
    EXPECT_FALSE(MakeServerChallenge(t, "short", random, refused));
}

TEST(ChatRulesTest, PrivateMessageTextsGiveTheirVerbAndPieceType) {
    struct Case {
        const char* text;
        const char* verb;
        int32_t type;
        bool urgent;
    };
    const Case cases[] = {
        {"G_20_2__!0.0*1*0__a_", "G", 20, false},
        {"URGENT G_30_0__", "G", 30, true},
        {"urgently CHAL_x", "CHAL", -1, true},
        {"SAY hello", "SAY", -1, false},
        {"G_", "G", -1, false},
        {"G_99999999999_0__", "G", -1, false},
        {"", "", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SPrivText p = ReadPrivText(c.text);
        EXPECT_EQ(p.verb, c.verb);
        EXPECT_EQ(p.pieceType, c.type);
        EXPECT_EQ(p.urgent, c.urgent);
    }
    const STransport t = STransport::Defaults();
    EXPECT_TRUE(IsPlayerNick(t, "alice_2"));
    EXPECT_FALSE(IsPlayerNick(t, "Warden7"));
    EXPECT_FALSE(IsPlayerNick(t, "warden"));
    EXPECT_FALSE(IsPlayerNick(t, "2alice"));
    EXPECT_EQ(RefereePiece(80, {"1*Dragon"}), "G_80_1__!0.0*0*0__1*Dragon_");
}

TEST(ChatRulesTest, TheRefereeSaysReadyOnceAndSettlesTheResults) {
    struct Case {
        const char* name;
        int32_t red;
        int32_t blue;
        int32_t verdict;
    };
    const Case cases[] = {
        {"red wins", 40, 41, 60},           {"blue concedes", 40, 42, 60},    {"both draw", 43, 43, 60},
        {"both claim the win", 40, 40, 61}, {"win against draw", 40, 43, 61}, {"both lose", 41, 42, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CReferee referee;
        ASSERT_TRUE(referee.OpenGame("#gc1", "alice", "bob"));
        EXPECT_TRUE(referee.OnJoin("#gc1", "alice").empty());
        EXPECT_TRUE(referee.OnJoin("#gc1", "carol").empty());
        const auto ready = referee.OnJoin("#gc1", "Bob");
        ASSERT_EQ(ready.size(), 1u);
        EXPECT_EQ(ready[0].text, "G_30_0__!0.0*0*0__");
        EXPECT_TRUE(referee.OnJoin("#gc1", "bob").empty()); // a rejoin is not a new game
        EXPECT_TRUE(referee.OnGameMessage("#gc1", "alice", c.red).empty());
        EXPECT_TRUE(referee.OnGameMessage("#gc1", "carol", c.blue).empty());
        const auto verdict = referee.OnGameMessage("#gc1", "bob", c.blue);
        ASSERT_EQ(verdict.size(), 1u);
        EXPECT_EQ(verdict[0].text, RefereePiece(c.verdict));
        EXPECT_TRUE(referee.OnGameMessage("#gc1", "bob", 41).empty()); // decided once
    }
}

TEST(ChatRulesTest, ThePlayerWhoStaysIsToldWhenTheOtherDoesNotComeBack) {
    CReferee referee(30);
    ASSERT_TRUE(referee.OpenGame("#gc2", "alice", "bob"));
    referee.OnJoin("#gc2", "alice");
    referee.OnJoin("#gc2", "bob");
    referee.OnLeave("#gc2", "alice", 1000);
    EXPECT_TRUE(referee.OnTick(1029).empty());
    referee.OnJoin("#gc2", "alice"); // back in time
    EXPECT_TRUE(referee.OnTick(1100).empty());
    referee.OnLeave("#gc2", "alice", 2000);
    const auto gone = referee.OnTick(2030);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].toNick, "bob");
    EXPECT_EQ(gone[0].text, RefereePiece(70));
    EXPECT_TRUE(referee.OnTick(2100).empty());
    EXPECT_FALSE(referee.OpenGame("#realm", "alice", "bob"));
    EXPECT_FALSE(referee.OpenGame("#gc3", "alice", "ALICE"));
}

} // namespace
