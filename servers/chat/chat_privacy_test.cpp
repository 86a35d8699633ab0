// What a player learns of another player's address through the real chat server: WHO, WHOIS, USERHOST,
// WHOWAS and the prefix of a JOIN show a cloaked host, never the address he connects from; the operator
// sees the address.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptmessageservice/chat_server_testing.h"
#include "servers/chat/lobby_wire_testing.h"

namespace {

using orbtest::ChatServerRun;
using orbtest::LobbyWire;

// alice connects from an address of her own, which the test looks for in what the others are told.
const char kAliceAddress[] = "127.0.0.7";

class ChatPrivacyTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!ChatServerRun::Available(&why))
            ORB_REQUIRE_CHAT_SERVER(why);
        ChatServerRun::Options options;
        options.realms = "#Novices\tNovice Grounds\tFor new players\tN\t-1\t0\t2000000000\n";
        options.accounts = {{"alice", "Alice-pw1"}, {"carol", "Carol-pw3"}, {"frank", "Frank-pw6"}};
        options.clientsFrom = "127.0.0.0/8";
        m_server = std::make_unique<ChatServerRun>(options);
        ASSERT_TRUE(m_server->Start()) << m_server->Output();
    }

    // The lines a query brings, up to the server's answer to a PING after it.
    static std::vector<std::string> Ask(LobbyWire& wire, const std::string& query) {
        wire.Send(query);
        return wire.SyncLines();
    }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }
    // The host of alice as the line shows it: "nick!user@host" or a WHO line's fourth word.
    static std::string HostIn(const std::string& line) {
        const size_t at = line.find('@');
        return at == std::string::npos ? std::string() : line.substr(at + 1, line.find(' ', at) - at - 1);
    }

    std::unique_ptr<ChatServerRun> m_server;
};

TEST_F(ChatPrivacyTest, NoPlayerLearnsAnotherPlayersAddress) {
    LobbyWire alice, carol, op;
    alice.SetSource(kAliceAddress);
    ASSERT_TRUE(carol.Login(m_server->Port(), "carol", "Carol-pw3")) << carol.LastReply();
    ASSERT_TRUE(op.Login(m_server->Port(), "frank", "Frank-pw6")) << op.LastReply();
    op.Send(std::string("OPER warden ") + orbtest::kChatOperPassword);
    ASSERT_NE(op.ExpectWord(1, "381"), "");
    carol.Send("JOIN #Novices");
    ASSERT_TRUE(carol.Sync());
    ASSERT_TRUE(alice.Login(m_server->Port(), "alice", "Alice-pw1")) << alice.LastReply();
    alice.Send("JOIN #Novices");

    // What carol hears of alice, and what she may ask of her.
    std::vector<std::string> seen;
    const std::string join = carol.ExpectText(":alice!");
    ASSERT_NE(join, "");
    seen.push_back(join);
    struct SQuery {
        const char* line;
        const char* answer; // the reply that names alice
    };
    const SQuery queries[] = {{"WHO 0", "352"},
                              {"WHO #Novices", "352"},
                              {"WHO alice", "352"},
                              {"WHOIS alice", "311"},
                              {"USERHOST alice", "302"}};
    std::string cloak;
    for (const SQuery& query : queries) {
        const std::vector<std::string> lines = Ask(carol, query.line);
        bool answered = false;
        for (const std::string& line : lines) {
            if (LobbyWire::Word(line, 1) == query.answer && line.find("alice") != std::string::npos) {
                answered = true;
                if (cloak.empty() && std::string(query.answer) == "352")
                    cloak = LobbyWire::Word(line, 5);
            }
        }
        EXPECT_TRUE(answered) << query.line << ":\n" << Joined(lines);
        seen.insert(seen.end(), lines.begin(), lines.end());
    }
    // The operator sees where she connects from.
    EXPECT_NE(Joined(Ask(op, "WHOIS alice")).find(kAliceAddress), std::string::npos);
    alice.Send("QUIT :bye");
    ASSERT_NE(carol.ExpectText(":alice!"), "");
    const std::vector<std::string> was = Ask(carol, "WHOWAS alice");
    EXPECT_NE(Joined(was).find(" 314 carol alice "), std::string::npos) << Joined(was);
    seen.insert(seen.end(), was.begin(), was.end());
    EXPECT_NE(Joined(Ask(op, "WHOWAS alice")).find(kAliceAddress), std::string::npos);

    const std::string all = Joined(seen);
    EXPECT_EQ(all.find(kAliceAddress), std::string::npos) << all;
    // One cloak for her everywhere, the JOIN's prefix as WHO's host.
    EXPECT_FALSE(cloak.empty()) << all;
    EXPECT_EQ(HostIn(join), cloak) << join;
}

} // namespace
