// The chat server stopped while a game is played in a channel: the daemon ends cleanly, the way the servers
// script and the tests' fixture stop it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptmessageservice/chat_server_testing.h"
#include "servers/chat/lobby_wire_testing.h"

namespace {

using orbtest::ChatServerRun;
using orbtest::LobbyWire;

class ChatStopTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!ChatServerRun::Available(&why))
            ORB_REQUIRE_CHAT_SERVER(why);
    }
};

TEST_F(ChatStopTest, TheDaemonEndsCleanlyWithAGameInAChannel) {
    ChatServerRun::Options options;
    options.accounts = {{"alice", "Alice-pw1"}, {"bob", "Bob-pw2"}, {"frank", "Frank-pw6"}};
    ChatServerRun server(options);
    ASSERT_TRUE(server.Start()) << server.Output();
    LobbyWire op, alice, bob;
    ASSERT_TRUE(op.Login(server.Port(), "frank", "Frank-pw6")) << op.LastReply();
    op.Send(std::string("OPER warden ") + orbtest::kChatOperPassword);
    ASSERT_NE(op.ExpectWord(1, "381"), "");
    op.Send("WARDEN GAME #gc1 alice bob");
    ASSERT_TRUE(op.Sync());
    ASSERT_TRUE(alice.Login(server.Port(), "alice", "Alice-pw1")) << alice.LastReply();
    ASSERT_TRUE(bob.Login(server.Port(), "bob", "Bob-pw2")) << bob.LastReply();
    alice.Send("JOIN #gc1");
    bob.Send("JOIN #gc1");
    ASSERT_NE(alice.ExpectText("PRIVMSG #gc1 :G_30_"), "") << server.Output();
    ASSERT_NE(bob.ExpectText("PRIVMSG #gc1 :G_30_"), "");
    alice.Send("PRIVMSG #gc1 :G_4_1__!0.0*1*0__alice_hi_3_");
    ASSERT_NE(bob.ExpectText("alice_hi"), "");

    // The daemon's own status for a stop by SIGTERM (its EXIT_STATUS_SIGTERM), and the players told why.
    const int status = server.Stop();
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0)
                                   << "\n"
                                   << server.Output();
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 10) << server.Output();
    EXPECT_NE(alice.ExpectText("Server shutting down"), "");
}

} // namespace
