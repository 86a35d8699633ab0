// A player's chat session after the operator changes his account with the account tool: a new password or
// a disabled account ends the sessions of the account on the real chat server; the other players stay, and
// only the new password (or none, once disabled) logs in again.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/process_testing.h"
#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptmessageservice/chat_server_testing.h"
#include "servers/chat/lobby_wire_testing.h"

#ifdef ORB_ACCOUNTS_TOOL

namespace {

using orbtest::ChatServerRun;
using orbtest::LobbyWire;

class ChatSessionEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!ChatServerRun::Available(&why))
            ORB_REQUIRE_CHAT_SERVER(why);
        ChatServerRun::Options options;
        options.accounts = {{"alice", "Alice-pw1"}, {"bob", "Bob-pw2"}};
        m_server = std::make_unique<ChatServerRun>(options);
        ASSERT_TRUE(m_server->Start()) << m_server->Output();
    }

    std::unique_ptr<ChatServerRun> m_server;
};

TEST_F(ChatSessionEndTest, AChangedAccountsSessionsEnd) {
    const struct {
        const char* command;
        const char* newPassword; // the tool's standard input; none for disable
        const char* ended;       // what the server tells the session it ends
        const char* oldAnswer;   // the answer to the old password afterwards
    } cases[] = {
        {"passwd", "Alice-new7", "the account's password was changed", "464"},
        {"disable", "", "the account was disabled", "468"},
    };
    std::string password = "Alice-pw1";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        LobbyWire alice, bob;
        ASSERT_TRUE(alice.Login(m_server->Port(), "alice", password)) << alice.LastReply();
        ASSERT_TRUE(bob.Login(m_server->Port(), "bob", "Bob-pw2")) << bob.LastReply();
        const orbtest::ToolResult tool = orbtest::RunTool(ORB_ACCOUNTS_TOOL,
                                                          {"--db", m_server->AccountStore(), "--hash-time",
                                                           "1", "--hash-memory", "1024", c.command, "alice"},
                                                          std::string(c.newPassword) + "\n");
        ASSERT_EQ(tool.exitCode, 0) << tool.output;
        // The end comes within a few of the server's seconds; the time limit only stops a hung test.
        EXPECT_NE(alice.ExpectText(c.ended, 30000), "") << m_server->Output();
        EXPECT_TRUE(bob.Sync()) << "another player's session stays";
        LobbyWire old;
        EXPECT_FALSE(old.Login(m_server->Port(), "alice", password));
        EXPECT_EQ(LobbyWire::Word(old.LastReply(), 1), c.oldAnswer) << old.LastReply();
        if (*c.newPassword == '\0')
            continue;
        password = c.newPassword;
        LobbyWire again;
        EXPECT_TRUE(again.Login(m_server->Port(), "alice", password)) << again.LastReply();
    }
}

} // namespace

#endif
