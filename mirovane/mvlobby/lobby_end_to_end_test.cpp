// The lobby end to end: two lobby probe programs (the real client over the real transport) against the real
// chat server with its realms and person texts. They list the realms that admit them, enter one, see each
// other, chat, whisper, brag, challenge, counter and accept, and both get the same game; a dropped one
// comes back into its realm. The launched game goes on in two headless game clients, which commence with
// one seed and play in step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "platform/core/file_testing.h"
#include "pombrel/ptmessageservice/chat_probe_testing.h"
#include "pombrel/ptmessageservice/chat_server_testing.h"
#include "servers/chat/lobby_wire_testing.h"

namespace {

using orbtest::ChatProbe;
using orbtest::ChatServerRun;

class LobbyEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!ChatServerRun::Available(&why))
            ORB_REQUIRE_CHAT_SERVER(why);
        ChatServerRun::Options options;
        options.realms = "#Novices\tNovice Grounds\tFor new players\tN\t-1\t0\t99999999\n"
                         "#Future\tFuture Realm\tNot yet\tU\t-1\t999999999\t999999999\n";
        for (const char* login : {"alice", "bob", "opal"})
            options.accounts.emplace_back(login, std::string(login) + "-pw1");
        options.persons = {{"alice", "5", "1523.5,10/4/2/1,3,71,0,5/230,0", "Ready to play"},
                           {"bob", "2", "1640,22/9/1/0,7,70,2,3/230,0", "Bring your best deck"}};
        m_server = std::make_unique<ChatServerRun>(options);
        ASSERT_TRUE(m_server->Start()) << m_server->Output();
    }

    std::unique_ptr<ChatProbe> Probe(const std::string& login) {
        // ORB_CHAT_PROBE_LOGS: a folder for the probes' program logs, one sub-folder per login.
        const char* logs = std::getenv("ORB_CHAT_PROBE_LOGS");
        auto probe = std::make_unique<ChatProbe>(ORB_LOBBY_PROBE, logs ? std::string(logs) + "/" + login : "",
                                                 std::vector<std::string>{"--folder", m_dir.Path()});
        EXPECT_TRUE(probe->Started());
        probe->Send("set retry 200");
        probe->Send("connect " + std::to_string(m_server->Port()) + " " + login + " " + login + "-pw1");
        EXPECT_EQ(probe->Expect("started"), "started 1") << login;
        return probe;
    }
    // The realm list once it came.
    static std::string Realms(ChatProbe& probe) {
        for (int i = 0; i < 50; ++i) {
            probe.Send("realms");
            const std::string realms = probe.Expect("realms ");
            if (realms != "realms ")
                return realms;
            probe.Send("wait 100");
        }
        return std::string();
    }

    orbtest::TempDir m_dir;
    std::unique_ptr<ChatServerRun> m_server;
};

TEST_F(LobbyEndToEndTest, TwoPlayersMeetChatChallengeAndGetOneGame) {
    auto alice = Probe("alice");
    auto bob = Probe("bob");
    EXPECT_EQ(Realms(*alice), "realms Novice Grounds"); // the realm for later clients is left out
    EXPECT_EQ(Realms(*bob), "realms Novice Grounds");
    alice->Send("enter Novice Grounds");
    EXPECT_NE(alice->Expect("line You have entered Novice Grounds."), "");
    bob->Send("enter Novice Grounds");
    EXPECT_NE(bob->Expect("line You have entered Novice Grounds."), "");
    EXPECT_TRUE(alice->WaitFor("persons alice bob") || alice->WaitFor("persons bob alice", 100));
    EXPECT_TRUE(bob->WaitFor("persons bob alice") || bob->WaitFor("persons alice bob", 100));
    // Each sees the other's badge, statistics and brag from the server.
    alice->Send("person bob");
    const std::string bobSeen = alice->Expect("person bob");
    EXPECT_EQ(bobSeen.compare(0, 18, "person bob 2 1640 "), 0) << bobSeen;
    EXPECT_NE(bobSeen.find(" Bring your best deck"), std::string::npos) << bobSeen;
    bob->Send("person alice");
    const std::string seen = bob->Expect("person alice");
    EXPECT_EQ(seen.compare(0, 21, "person alice 5 1523.5"), 0) << seen;
    EXPECT_NE(seen.find(" Ready to play"), std::string::npos) << seen;

    alice->Send("say Hello there, all of you");
    EXPECT_NE(bob->Expect("line alice: Hello there, all of you"), "");
    bob->Send("select alice");
    EXPECT_EQ(bob->Expect("selected"), "selected 1");
    bob->Send("whisper just_between us");
    const std::string whisper = alice->Expect("line bob");
    EXPECT_NE(whisper.find("just_between us"), std::string::npos) << whisper;
    alice->Send("brag Come and fight");
    EXPECT_EQ(alice->Expect("bragged"), "bragged 1");
    std::string bragged;
    for (int i = 0; i < 50 && bragged.find(" Come and fight") == std::string::npos; ++i) {
        bob->Send("wait 100");
        bob->Send("person alice");
        bragged = bob->Expect("person alice");
    }
    EXPECT_NE(bragged.find(" Come and fight"), std::string::npos) << bragged;

    // alice challenges; bob counters with the chess clock; alice accepts the counter.
    alice->Send("select bob");
    alice->Send("compose 1 0 0");
    bob->Send("ponder 4 0 0");
    bob->Send("compose 1 0 0");
    alice->Send("ponder 1 0 0");
    alice->Send("challenge");
    const std::string launchA = alice->Expect("launch", 15000);
    const std::string launchB = bob->Expect("launch", 15000);
    ASSERT_NE(launchA, "");
    ASSERT_NE(launchB, "");
    const std::string channel = orbtest::LobbyWire::Word(launchA, 3);
    EXPECT_EQ(channel.compare(0, 3, "#gc"), 0) << launchA;
    EXPECT_EQ(launchA, "launch alice bob " + channel + " blue bob");
    EXPECT_EQ(launchB, "launch bob alice " + channel + " red alice");

    // A dropped connection comes back, says so, and enters its realm again.
    orbtest::LobbyWire opal;
    ASSERT_TRUE(opal.Login(m_server->Port(), "opal", "opal-pw1"));
    opal.Send(std::string("OPER warden ") + orbtest::kChatOperPassword);
    opal.Send("WARDEN DROP alice");
    EXPECT_NE(alice->Expect("line Reconnected to Lobby.", 15000), "");
    EXPECT_EQ(alice->Expect("reentering", 10000), "reentering 1");
    EXPECT_NE(alice->Expect("line You have entered Novice Grounds.", 10000), "");
    alice->Send("say Back again");
    EXPECT_NE(bob->Expect("line alice: Back again"), "");
}

#ifdef ORB_HEADLESS_CLIENT
// The turns' digests a headless game client printed ("turn <n> <digest>"), by turn.
std::map<std::string, std::string> Digests(const ChatProbe& client) {
    std::map<std::string, std::string> out;
    for (const std::string& line : client.LinesWith("turn ")) {
        const size_t blank = line.find(' ', 5);
        out[line.substr(5, blank - 5)] = line.substr(blank + 1);
    }
    return out;
}

std::string Transcript(const ChatProbe& client) {
    std::string text;
    for (const std::string& line : client.Lines())
        text += line + "\n";
    return text;
}

// Each probe's launch descriptor goes to a headless game client of the same login, as the lobby hands its
// game to the game window; the lobby's connection ends first, since one login has one session.
TEST_F(LobbyEndToEndTest, AnAcceptedChallengeCommencesBothGameClientsWithOneSeed) {
    auto alice = Probe("alice");
    auto bob = Probe("bob");
    ASSERT_EQ(Realms(*alice), "realms Novice Grounds");
    ASSERT_EQ(Realms(*bob), "realms Novice Grounds");
    for (ChatProbe* probe : {alice.get(), bob.get()}) {
        probe->Send("enter Novice Grounds");
        ASSERT_NE(probe->Expect("line You have entered Novice Grounds."), "");
    }
    ASSERT_TRUE(alice->WaitFor("persons alice bob") || alice->WaitFor("persons bob alice", 100));
    // The longest chat line, each character of it escaped on the wire, arrives whole.
    alice->Send("say " + std::string(256, '_'));
    EXPECT_NE(bob->Expect("line alice: " + std::string(256, '_')), "")
        << Transcript(*bob) << Transcript(*alice);
    alice->Send("select bob");
    ASSERT_EQ(alice->Expect("selected"), "selected 1");
    alice->Send("compose 1 0 0");
    bob->Send("ponder 1 0 0");
    alice->Send("challenge");
    ASSERT_NE(alice->Expect("launch", 15000), "");
    ASSERT_NE(bob->Expect("launch", 15000), "");
    std::map<std::string, std::string> descriptors;
    descriptors["alice"] = alice->Expect("play ");
    descriptors["bob"] = bob->Expect("play ");
    const std::string channel = orbtest::LobbyWire::Word(descriptors["alice"], 5);
    ASSERT_EQ(channel.compare(0, 3, "#gc"), 0) << descriptors["alice"];
    // The challenger plays red; the address is the chat server's.
    const std::string server = "127.0.0.1 " + std::to_string(m_server->Port());
    EXPECT_EQ(descriptors["alice"], "play alice bob " + server + " " + channel + " 1");
    EXPECT_EQ(descriptors["bob"], "play bob alice " + server + " " + channel + " 0");
    alice.reset();
    bob.reset();

    std::map<std::string, std::unique_ptr<ChatProbe>> games;
    for (const auto& [login, descriptor] : descriptors) {
        const std::string home = m_dir.Path() + "/" + login + "-game";
        games[login] = std::make_unique<ChatProbe>(
            ORB_HEADLESS_CLIENT, home + "-log",
            std::vector<std::string>{"--launch", descriptor.substr(5), "--password", login + "-pw1", "--home",
                                     home, "--turns", "4", "--driver-seed", login == "alice" ? "21" : "22",
                                     "--ca-file", ChatServerRun::CaFile()});
        ASSERT_TRUE(games[login]->Started()) << login;
        ASSERT_EQ(games[login]->Expect("connect "), "connect 0") << login;
    }
    ChatProbe& red = *games["alice"];
    ChatProbe& blue = *games["bob"];
    const std::string redSeed = red.Expect("commence ", 20000);
    const std::string blueSeed = blue.Expect("commence ", 20000);
    ASSERT_NE(redSeed, "") << Transcript(red);
    EXPECT_EQ(redSeed, blueSeed) << Transcript(blue);
    EXPECT_TRUE(red.WaitFor("state RIP-", 1000)) << Transcript(red);
    EXPECT_TRUE(blue.WaitFor("state RIP-", 1000)) << Transcript(blue);
    ASSERT_TRUE(red.WaitFor("done 4", 30000)) << Transcript(red);
    ASSERT_TRUE(blue.WaitFor("done 4", 30000)) << Transcript(blue);
    const auto redTurns = Digests(red);
    const auto blueTurns = Digests(blue);
    int compared = 0;
    for (const auto& [turn, digest] : redTurns) {
        if (blueTurns.count(turn)) {
            EXPECT_EQ(digest, blueTurns.at(turn)) << "turn " << turn;
            ++compared;
        }
    }
    EXPECT_GE(compared, 3) << Transcript(red) << Transcript(blue);
}
#endif

} // namespace
