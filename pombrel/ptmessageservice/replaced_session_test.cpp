// A session the real chat server replaced (the account logged in again elsewhere) while its client was
// busy and then sent: the client's sends fail on the closed connection before it reads the server's last
// line, which says why. It still tells its player and never renews: a renewal would take the account back
// from the new login.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptmessageservice/chat_probe_testing.h"
#include "pombrel/ptmessageservice/chat_server_testing.h"

namespace {

using orbtest::ChatProbe;
using orbtest::ChatServerRun;

class ReplacedSessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::SuiteDirWithPrivateSettings(); }
    void SetUp() override {
        std::string why;
        if (!ChatServerRun::Available(&why))
            ORB_REQUIRE_CHAT_SERVER(why);
        ChatServerRun::Options options;
        options.accounts = {{"alice", "Alice-pw1"}};
        m_server = std::make_unique<ChatServerRun>(options);
        ASSERT_TRUE(m_server->Start()) << m_server->Output();
    }
    // A client of alice's, logged in, with short pauses between renewals.
    std::unique_ptr<ChatProbe> Alice() {
        auto probe = std::make_unique<ChatProbe>();
        EXPECT_TRUE(probe->Started());
        probe->Send("set retry 100");
        probe->Send("connect " + std::to_string(m_server->Port()) + " alice Alice-pw1");
        EXPECT_EQ(probe->Expect("connect "), "connect 0 ");
        return probe;
    }

    static std::string Transcript(const ChatProbe& probe) {
        std::string text;
        for (const std::string& line : probe.Lines())
            text += line + "\n";
        return text;
    }

    std::unique_ptr<ChatServerRun> m_server;
};

TEST_F(ReplacedSessionTest, ASessionReplacedWhileItsClientSendsIsNeverRenewed) {
    auto playing = Alice();
    playing->Send("join #room");
    ASSERT_EQ(playing->Expect("joined "), "joined 1");
    playing->Send("hold");
    ASSERT_FALSE(playing->Expect("holding").empty());
    // The second login ends the first session; the server has closed that connection once it answered a
    // later request of the new one.
    auto second = Alice();
    second->Send("join #sync");
    ASSERT_EQ(second->Expect("joined "), "joined 1");
    // The busy client sends game messages before it reads anything: the first meets the closed connection,
    // the others fail.
    playing->Send("seq 4 1 5 0");
    EXPECT_FALSE(playing->Expect("box Your account logged in again from another place").empty())
        << Transcript(*playing);
    playing->Send("wait 500");
    playing->Drain();
    EXPECT_TRUE(playing->LinesWith("renew-request").empty()) << Transcript(*playing);
    // The new session stays.
    second->Send("state");
    EXPECT_EQ(second->Expect("state "), "state online");
}

} // namespace
