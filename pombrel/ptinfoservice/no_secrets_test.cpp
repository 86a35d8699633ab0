// A full run of what the client says to its servers, with the program log at its most verbose, then the
// logs of the client and of the web service searched for the password.
#include <gtest/gtest.h>

#include "platform/net/http.h"
#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptcommservice/irc_journal.h"
#include "pombrel/ptcommservice/irc_login.h"
#include "pombrel/ptinfoservice/info_testing.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

TEST(NoSecrets, PasswordNeverReachesALog) {
    orbtest::InfoEnv env;
    PT::ReloadTransportSettings();
    orbtest::LogCapture log(kLogTrace);
    const std::string password = "Pa$$:w0rd&x=1";
    const std::string encoded = plat::PercentEncode(password);

    const std::string root = env.Root("site", "www:127.0.0.1:1\nlobby:l\n");
    orbtest::WriteFile(root + "/config/bob.dacl", "collection\n");
    ASSERT_TRUE(orbtest::AddAccount(env / "accounts.db", "bob", password));
    orbtest::WebServiceRun web(root, env / "accounts.db");
    ASSERT_TRUE(web.Started());
    orbtest::WriteFile(root + "/config/servers", "www:" + web.Address() + "\nlobby:l\n");

    // The configuration, then a player's document with the password in its query.
    PT::AddServer(PT::eServerConfigDefault, web.Address());
    PT::SetLoginName("bob");
    ASSERT_TRUE(PT::ReadConfig());
    PT::CCachingInfoRequest request(env / "bob.dacl");
    ASSERT_TRUE(request.Fetch("/config/bob.dacl?player=bob&pass=" + encoded + "&key=k"));
    PT::CCachingInfoRequest refused(env / "bob2.dacl");
    EXPECT_FALSE(refused.Fetch("/config/bob.dacl?player=bob&pass=wrong&key=k"));

    // The chat registration, journalled as the socket journals it.
    PT::CIrcLogin login;
    login.SetLogin({"bob", "bob", password.substr(0, 8), "Bob"});
    const std::string nick = login.MakeNickLine();
    Log(kLogInfo) << PT::SCioIrcSend(nick) << std::endl;
    const std::string ping =
        orbtest::ServerChallengeFor(nick.substr(nick.find(" :") + 2), orbtest::Filler(60));
    Log(kLogInfo) << PT::SCioIrcParse("PING :" + ping) << std::endl;
    ASSERT_TRUE(login.AcceptChallenge(ping));
    for (const std::string& line : {login.MakePongLine(), login.MakePassLine(), login.MakeUserLine()}) {
        ASSERT_FALSE(line.empty());
        Log(kLogInfo) << PT::SCioIrcSend(line) << std::endl;
    }
    web.Process().Stop();

    for (const std::string& text : {log.Text(), web.LogText()}) {
        EXPECT_EQ(text.find(password.substr(0, 8)), std::string::npos);
        EXPECT_EQ(text.find(encoded), std::string::npos);
        EXPECT_EQ(text.find(login.GetPassText()), std::string::npos);
        EXPECT_NE(text.find("pass=***"), std::string::npos);
    }
    EXPECT_NE(log.Text().find(":ptcomm IrcSend :PASS\r\n"), std::string::npos);
}

} // namespace
