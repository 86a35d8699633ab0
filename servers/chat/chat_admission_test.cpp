// What the real chat server admits when many come at once: an address that opens connection after
// connection is banned for a while and refused before the TLS handshake, on the chat port as on the link port
// (which takes its peer's address alone); a burst of logins (a restart, every client renewing) is answered
// login by login, welcome or a refusal the client shows, and none is cut by the daemon's registration
// time-out while its password waits to be checked.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/tls_wire_testing.h"
#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptmessageservice/chat_server_testing.h"
#include "servers/chat/lobby_wire_testing.h"

namespace {

using orbtest::ChatServerRun;
using orbtest::LobbyWire;

class ChatAdmissionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!ChatServerRun::Available(&why))
            ORB_REQUIRE_CHAT_SERVER(why);
    }
};

// TLS connections from the address, each closed once its handshake is done: how many handshakes the port
// completed.
int Handshakes(int port, const std::string& from, int attempts) {
    int done = 0;
    for (int i = 0; i < attempts; ++i) {
        orbtest::TlsWire wire;
        wire.SetSource(from);
        done += wire.Connect(port, orbtest::TestTls().caFile, 10000) ? 1 : 0;
    }
    return done;
}

TEST_F(ChatAdmissionTest, AnAddressThatConnectsWithoutEndIsRefusedBeforeTheHandshake) {
    ChatServerRun::Options options;
    options.clientsFrom = "127.0.0.0/8";
    options.accounts = {{"alice", "Alice-pw1"}, {"bob", "Bob-pw2"}};
    options.connectBanThreshold = 5;
    ChatServerRun server(options);
    ASSERT_TRUE(server.Start()) << server.Output();
    LobbyWire alice;
    ASSERT_TRUE(alice.Login(server.Port(), "alice", "Alice-pw1")) << alice.LastReply();
    // The fifth connection of the address is its last: the ban holds every one after it.
    const int taken = Handshakes(server.Port(), "127.0.0.9", 20);
    EXPECT_LE(taken, 5) << server.Output();
    EXPECT_GE(taken, 4) << server.Output();
    // The players of other addresses stay, and come.
    EXPECT_TRUE(alice.Sync());
    LobbyWire bob;
    EXPECT_TRUE(bob.Login(server.Port(), "bob", "Bob-pw2")) << bob.LastReply();
}

TEST_F(ChatAdmissionTest, TheLinkPortTakesItsPeersAddressAlone) {
    ChatServerRun::Options hubOptions = ChatServerRun::Hub();
    hubOptions.linkTls = true;
    hubOptions.accounts = {{"alice", "Alice-pw1"}, {"bob", "Bob-pw2"}};
    ChatServerRun hub(hubOptions);
    ASSERT_TRUE(hub.Start()) << hub.Output();
    EXPECT_EQ(Handshakes(hub.LinkPort(), "127.0.0.9", 5), 0) << hub.Output();
    // The peer's own address links, and a line crosses the link.
    ChatServerRun::Options leafOptions = ChatServerRun::Leaf(hub.LinkPort());
    leafOptions.linkTls = true;
    leafOptions.accounts = hubOptions.accounts;
    ChatServerRun leaf(leafOptions);
    ASSERT_TRUE(leaf.Start()) << leaf.Output();
    LobbyWire alice, bob;
    ASSERT_TRUE(alice.Login(hub.Port(), "alice", "Alice-pw1")) << alice.LastReply();
    ASSERT_TRUE(bob.Login(leaf.Port(), "bob", "Bob-pw2")) << bob.LastReply();
    bool crossed = false;
    for (int i = 0; i < 100 && !crossed; ++i) {
        alice.Send("PRIVMSG bob :over the link");
        crossed = !bob.ExpectText("over the link", 300).empty();
    }
    EXPECT_TRUE(crossed) << hub.Output() << leaf.Output();
}

TEST_F(ChatAdmissionTest, EveryLoginOfABurstIsAnswered) {
    ChatServerRun::Options options;
    options.clientsFrom = "127.0.0.0/8";
    // A short registration time-out stands for a busy server's long queue of checks: sixteen checks of a
    // costly hash take far longer than it.
    options.registrationTimeout = 5;
    options.costlyAccounts = {{"carol", "Carol-pw3"}};
    options.costlyHashTime = 30;
    ChatServerRun server(options);
    ASSERT_TRUE(server.Start()) << server.Output();

    const int kLogins = 16;
    std::vector<std::unique_ptr<LobbyWire>> wires;
    for (int i = 0; i < kLogins; ++i) {
        auto wire = std::make_unique<LobbyWire>();
        wire->SetSource(ChatServerRun::LoadAddress(static_cast<size_t>(i), 8));
        ASSERT_TRUE(wire->Challenge(server.Port(), "carol", "Carol-pw3")) << i;
        wire->Send(wire->PassLine());
        wire->Send("USER carol 0 * :x");
        wires.push_back(std::move(wire));
    }
    int welcomed = 0, busy = 0;
    std::string cut;
    for (auto& wire : wires) {
        // The time limit only stops a hung test.
        const std::string reply = wire->ExpectLoginEnd(60000);
        const std::string numeric = LobbyWire::Word(reply, 1);
        welcomed += numeric == "001" ? 1 : 0;
        busy += numeric == "900" ? 1 : 0;
        if (numeric == "900") {
            EXPECT_NE(reply.find("Please try again"), std::string::npos) << reply;
        } else if (numeric != "001") {
            cut += (reply.empty() ? std::string("(nothing)") : reply) + "\n";
        }
    }
    EXPECT_EQ(cut, "") << "logins ended without an answer\n" << server.Output();
    EXPECT_EQ(welcomed + busy, kLogins);
    // The checks are not stuck: a login after the burst is welcomed once the checks begun for it are done,
    // told to come back until then, as a renewing client is. How long the checks take is the machine's: the
    // deadline only stops a hung test.
    LobbyWire later;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    while (!later.Login(server.Port(), "carol", "Carol-pw3", 60000) &&
           std::chrono::steady_clock::now() < deadline) {
        ASSERT_EQ(LobbyWire::Word(later.LastReply(), 1), "900") << later.LastReply();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_EQ(LobbyWire::Word(later.LastReply(), 1), "001") << later.LastReply();
}

} // namespace
