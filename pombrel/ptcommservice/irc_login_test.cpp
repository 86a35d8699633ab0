#include "pombrel/ptcommservice/irc_login.h"

#include <gtest/gtest.h>

#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptdata/transport_defaults.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

using orbtest::Filler;
using orbtest::ServerChallengeFor;
using PT::CIrcLogin;

CIrcLogin LoggedIn(const std::string& password = "open-sesame") {
    CIrcLogin login;
    login.SetLogin({"bob", "bob", password, "Ready to play"});
    return login;
}

std::string Argument(const std::string& line) {
    return line.substr(line.find(" :") + 2);
}

TEST(IrcLogin, HandshakeBothWays) {
    orbtest::CommEnv env;
    CIrcLogin login = LoggedIn();
    const std::string nick = login.MakeNickLine();
    ASSERT_EQ(nick.rfind("NICK bob :", 0), 0u);
    const std::string sent = Argument(nick);
    EXPECT_EQ(sent.size(), 40u);
    for (char c : sent)
        EXPECT_TRUE(PT::SScramblerTables::IsAlphabetChar(c));

    // The server proves itself with the challenge it could only read with the right keys.
    std::string keyText;
    const std::string ping = ServerChallengeFor(sent, Filler(60, 20), &keyText);
    ASSERT_TRUE(login.AcceptChallenge(ping));
    EXPECT_EQ(login.GetKeyText(), keyText);
    EXPECT_TRUE(PT::HasParseTestMarker());
    EXPECT_EQ(PT::GetParseTestPosition(), 40 + 20);

    // PONG: the key text under the client key.
    std::string pong = Argument(login.MakePongLine());
    PT::UnscrambleCString(pong, PT::EnumScramblerKey::Client);
    EXPECT_EQ(pong, keyText);

    // PASS: the password, confounded, under the key text.
    const std::string passLine = login.MakePassLine();
    ASSERT_EQ(passLine.rfind("PASS :", 0), 0u);
    std::string pass = Argument(passLine);
    EXPECT_EQ(pass.find("open"), std::string::npos);
    PT::UnscrambleCString(pass, keyText);
    PT::UnconfoundCString(pass);
    EXPECT_EQ(pass, "open-sesame");
}

TEST(IrcLogin, ChallengesThatDoNotProveTheServer) {
    orbtest::CommEnv env;
    CIrcLogin login = LoggedIn();
    const std::string sent = Argument(login.MakeNickLine());
    const std::string good = ServerChallengeFor(sent, Filler(60));

    // A server built with another server key.
    env.SetTransport("ServerKey", std::string(96, 'Q'));
    const std::string foreign = ServerChallengeFor(sent, Filler(60));
    env.SetTransport("ServerKey", PT::transport_defaults::kServerKey);
    EXPECT_FALSE(login.AcceptChallenge(foreign));
    // Without filler the key text is shorter than the cipher reads: refused, and nothing is built on it.
    EXPECT_FALSE(login.AcceptChallenge(ServerChallengeFor(sent, "")));
    EXPECT_EQ(login.MakePassLine(), "");
    EXPECT_FALSE(login.AcceptChallenge(""));
    EXPECT_TRUE(login.AcceptChallenge(good));
    EXPECT_FALSE(PT::HasParseTestMarker());

    // Another client's challenge does not prove this one.
    CIrcLogin other = LoggedIn();
    EXPECT_FALSE(other.AcceptChallenge(good));
}

TEST(IrcLogin, PasswordLimitsAndNoLeak) {
    orbtest::CommEnv env;
    orbtest::LogCapture log;
    const std::string longPassword = "abcdefghijklmnopqrstuvwxyz0"; // 27
    CIrcLogin login = LoggedIn(longPassword);
    ASSERT_TRUE(login.AcceptChallenge(ServerChallengeFor(Argument(login.MakeNickLine()), Filler(60))));
    EXPECT_EQ(login.MakePassLine(), "");
    CIrcLogin fits = LoggedIn(longPassword.substr(0, 26));
    ASSERT_TRUE(fits.AcceptChallenge(ServerChallengeFor(Argument(fits.MakeNickLine()), Filler(60))));
    EXPECT_NE(fits.MakePassLine(), "");
    EXPECT_EQ(log.Text().find("abcdefghijklmnop"), std::string::npos);
}

TEST(IrcLogin, UserLine) {
    orbtest::CommEnv env;
    CIrcLogin login = LoggedIn();
    const std::string expected = "USER bob@somewhere " + std::to_string(login.GetVersion()) + "(" +
                                 login.GetSystemText() + ")" + login.GetScreenText() + " ";
    const std::string line = login.MakeUserLine();
    ASSERT_EQ(line.rfind(expected, 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - 15), " :Ready_to_play");
    EXPECT_EQ(login.GetSystemText().rfind("Win?\?-", 0), 0u);

    login.SetRealName("");
    EXPECT_EQ(login.MakeUserLine().substr(login.MakeUserLine().size() - 3), " :_");
    login.SetRealName("a_b/c\r\nQUIT");
    EXPECT_EQ(Argument(login.MakeUserLine()), "a/Ub//c/R/NQUIT");

    CIrcLogin spaced;
    spaced.SetLogin({"bad nick", "bad user", "pw", ""});
    EXPECT_EQ(spaced.MakeNickLine(), "");
    EXPECT_EQ(spaced.MakeUserLine(), "");
}

// The log viewer rebuilds the login record from the logged lines.
TEST(IrcLogin, ReadersRebuildTheRecord) {
    orbtest::CommEnv env;
    CIrcLogin login = LoggedIn();
    const std::string sent = Argument(login.MakeNickLine());
    const std::string ping = ServerChallengeFor(sent, Filler(60));
    ASSERT_TRUE(login.AcceptChallenge(ping));
    const std::string pong = Argument(login.MakePongLine());
    const std::string pass = Argument(login.MakePassLine());

    CIrcLogin viewer;
    EXPECT_TRUE(viewer.ReadNickLine(sent));
    EXPECT_EQ(viewer.GetClientChallenge(), login.GetClientChallenge());
    EXPECT_TRUE(viewer.AcceptChallenge(ping));
    EXPECT_TRUE(viewer.ReadPongLine(pong));
    EXPECT_FALSE(viewer.ReadPongLine(pong.substr(1) + "x"));
    EXPECT_TRUE(viewer.ReadPassLine(pass));
    EXPECT_EQ(viewer.GetPassText(), pass);
    EXPECT_FALSE(viewer.HasPassword());
    EXPECT_FALSE(viewer.ReadNickLine("garbage"));

    for (const char* user : {"1234(WinNT-5.1)1024x768 4d2", "1234 (WinNT-5.1)1024x768 4d2"}) {
        ASSERT_TRUE(viewer.ReadUserLine(user));
        EXPECT_EQ(viewer.GetVersion(), 1234u);
        EXPECT_EQ(viewer.GetSystemText(), "WinNT-5.1");
        EXPECT_EQ(viewer.GetScreenText(), "1024x768");
        EXPECT_EQ(viewer.GetVolumeSerial(), 0x4d2u);
    }
    ASSERT_TRUE(viewer.ReadUserLine("1800(Win?\?-6.1)800x600$junk ff"));
    EXPECT_EQ(viewer.GetScreenText(), "800x600");
    EXPECT_TRUE(viewer.ReadUserLine(""));

    viewer.ClearServerChallenge();
    EXPECT_FALSE(viewer.HasServerChallenge());
    EXPECT_EQ(viewer.GetKeyText(), "");
    const uint32_t version = login.GetVersion();
    login.Clear();
    EXPECT_EQ(login.GetNick(), "");
    EXPECT_EQ(login.GetVolumeSerial(), 0u);
    EXPECT_EQ(login.GetVersion(), version);
}

} // namespace
