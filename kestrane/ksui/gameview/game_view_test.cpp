// The program's game screen, started as the lobby starts it, plays against a headless client through the
// real chat server (started on loopback by the suite): each player's own deck, the handshake, turns ended
// with the end-turn button with equal digests on both sides, the opponent's concession, and the way back to
// the lobby screen. No file the client wrote holds the password.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kestrane/aiplay/network_game_testing.h"
#include "platform/core/file_testing.h"
#include "pombrel/ptmessageservice/chat_game_testing.h"
#ifdef ORB_WEB_SERVICE
#include "pombrel/ptinfoservice/web_service_testing.h"
#endif

#if defined(ORB_HEADLESS_CLIENT) && defined(ORB_CHAT_PROBE) && defined(ORB_GAME_PROBE)

namespace {

namespace fs = std::filesystem;
using orbtest::ChatProbe;
using orbtest::ChatServerRun;
using orbtest::SDeckFixture;
using orbtest::Transcript;
using orbtest::WriteDeckFile;

const std::vector<std::pair<std::string, std::string>> kAccounts = {
    {"alice", "Alice-pw1"}, {"bob", "Bob-pw2"}, {"frank", "Frank-pw6"}};

std::map<std::string, std::string> Digests(const ChatProbe& client) {
    std::map<std::string, std::string> out;
    for (const std::string& line : client.LinesWith("turn ")) {
        const size_t blank = line.find(' ', 5);
        out[line.substr(5, blank - 5)] = line.substr(blank + 1);
    }
    return out;
}

// Files under the folder that contain the text.
std::vector<std::string> FilesHolding(const std::string& folder, const std::string& text) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        if (entry.is_symlink() || !entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        if (content.str().find(text) != std::string::npos)
            found.push_back(entry.path().string());
    }
    return found;
}

// The two players' decks: different houses, cards of the game's first set.
const SDeckFixture& kScreenDeck = orbtest::kBobDeck;
const SDeckFixture& kHeadlessDeck = orbtest::kAliceDeck;

// The player's collection as the card site sends it, in the cache folder's form.
void WriteCollection(const std::string& folder, const std::string& login, const SDeckFixture& fixture) {
    std::ofstream out(folder + "/" + login + ".dacl");
    out << "** " << login << "\n";
    for (const auto& [id, count] : fixture.cards)
        out << id << "," << count << "\n";
    out << "**\n";
}

// The house the transcript's handshake gave the named player ("player <index> <name> <house>").
int HouseOf(const ChatProbe& client, const std::string& name) {
    for (const std::string& line : client.LinesWith("player ")) {
        std::istringstream in(line);
        std::string word, who;
        int index = 0, house = 0;
        if (in >> word >> index >> who >> house && who == name)
            return house;
    }
    return 0;
}

class GameViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        orbtest::SuiteDirWithPrivateSettings();
        if (!fs::is_directory(ORB_GAME_HOME)) {
            s_why = "no home folder in the build";
            return;
        }
        ChatServerRun::Options options;
        options.accounts = kAccounts;
        s_server = orbtest::StartChatServer(std::move(options), &s_why);
    }
    static void TearDownTestSuite() { s_server.reset(); }
    void SetUp() override {
        ORB_REQUIRE_CHAT_SERVER(s_why);
        ASSERT_NE(s_server, nullptr);
        m_op = std::make_unique<ChatProbe>();
        ASSERT_TRUE(orbtest::ConnectWarden(*m_op, s_server->Port(), "frank", "Frank-pw6"));
        // A home of the client's own: the build's installation, but its own log folder.
        m_home = m_dir.Path() + "/home";
        fs::create_directories(m_home);
        for (const auto& entry : fs::directory_iterator(ORB_GAME_HOME))
            if (entry.path().filename() != "Logs")
                fs::create_directory_symlink(entry.path(), m_home + "/" + entry.path().filename().string());
    }
    // The installation's spell costs: both players hold the same table.
    static std::string Costs() { return std::string(ORB_GAME_HOME) + "/Cache/Orbhold.nsc"; }
    static std::string Cards() { return std::string(ORB_GAME_HOME) + "/Cache/Orbhold.ncd"; }
    std::string Launch(const std::string& local, const std::string& other, const std::string& channel,
                       bool red) const {
        return local + " " + other + " 127.0.0.1 " + std::to_string(s_server->Port()) + " " + channel +
               (red ? " 1" : " 0");
    }

    static std::unique_ptr<ChatServerRun> s_server;
    static std::string s_why;
    orbtest::TempDir m_dir;
    std::unique_ptr<ChatProbe> m_op;
    std::string m_home;
};

std::unique_ptr<ChatServerRun> GameViewTest::s_server;
std::string GameViewTest::s_why;

TEST_F(GameViewTest, TheGameScreenPlaysInStepUntilTheOpponentConcedesThenShowsTheLobby) {
    struct SCase {
        bool screenIsRed;
        int opponentTurns;
        const char* remoteOptions; // the opponent's option word; the screen's player has none
        bool download;             // the collection comes from the card site, not a cached copy
    };
    const SCase cases[] = {{false, 4, "0", false}, {true, 3, "0x80000", true}};
    int game = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.screenIsRed ? "screen red" : "screen blue");
        const std::string channel = "#gcv" + std::to_string(++game);
        m_op->Send(c.screenIsRed ? "raw WARDEN GAME " + channel + " bob alice"
                                 : "raw WARDEN GAME " + channel + " alice bob");
        m_op->Drain();
        const std::string folder = m_dir.Path() + "/game" + std::to_string(game);
        fs::create_directories(folder + "/settings");
        ASSERT_TRUE(orbtest::TrustTestAuthority(folder + "/settings"));
        std::vector<std::string> collectionArgs = {"--collection", folder};
#ifdef ORB_WEB_SERVICE
        std::unique_ptr<orbtest::WebServiceRun> site;
        if (c.download) {
            // bob's account on the card site owns the deck's cards; nothing is cached before the game.
            const std::string root = folder + "/site";
            fs::create_directories(root + "/config");
            ASSERT_TRUE(orbtest::AddAccount(root + "/accounts.db", "bob", "Bob-pw2"));
            for (const auto& [id, count] : kScreenDeck.cards)
                ASSERT_EQ(orbtest::RunTool(ORB_ACCOUNTS_TOOL, {"--db", root + "/accounts.db", "card", "bob",
                                                               std::to_string(id), std::to_string(count)})
                              .exitCode,
                          0);
            site = std::make_unique<orbtest::WebServiceRun>(root, root + "/accounts.db");
            ASSERT_TRUE(site->Started());
            orbtest::WriteFile(root + "/config/servers", "www:" + site->Address() + "\nlobby:l\n");
            collectionArgs.insert(collectionArgs.end(), {"--web", site->Address()});
        } else {
            WriteCollection(folder, "bob", kScreenDeck);
        }
#else
        WriteCollection(folder, "bob", kScreenDeck);
#endif
        auto alice = std::make_unique<ChatProbe>(
            ORB_HEADLESS_CLIENT, folder + "/alice-log",
            std::vector<std::string>{"--launch",   Launch("alice", "bob", channel, !c.screenIsRed),
                                     "--password", "Alice-pw1",
                                     "--ca-file",  ChatServerRun::CaFile(),
                                     "--home",     folder + "/alice",
                                     "--turns",    std::to_string(c.opponentTurns),
                                     "--end",      "concede",
                                     "--deck",     WriteDeckFile(folder + "/alice.dck", kHeadlessDeck),
                                     "--costs",    Costs(),
                                     "--cards",    Cards(),
                                     "--clock",    "N"});
        ASSERT_TRUE(alice->Started());
        ASSERT_EQ(alice->Expect("connect "), "connect 0");
        std::vector<std::string> bobArgs = {
            "--launch",         Launch("bob", "alice", channel, c.screenIsRed),
            "--password",       "Bob-pw2",
            "--home",           m_home,
            "--settings",       folder + "/settings",
            "--remote-options", c.remoteOptions,
            "--deck",           WriteDeckFile(folder + "/bob.dck", kScreenDeck)};
        bobArgs.insert(bobArgs.end(), collectionArgs.begin(), collectionArgs.end());
        auto bob = std::make_unique<ChatProbe>(ORB_GAME_PROBE, folder + "/bob-log", bobArgs);
        ASSERT_TRUE(bob->Started());

        const std::string seed = alice->Expect("commence ", 20000);
        ASSERT_FALSE(seed.empty()) << Transcript(*alice) << Transcript(*bob);
        EXPECT_EQ(bob->Expect("commence ", 20000), seed) << Transcript(*bob);
        // Both sides play the decks their players chose: the houses went through the handshake.
        const int red = c.screenIsRed ? kScreenDeck.house : kHeadlessDeck.house;
        const int blue = c.screenIsRed ? kHeadlessDeck.house : kScreenDeck.house;
        EXPECT_EQ(bob->Expect("houses ", 20000), "houses " + std::to_string(red) + " " + std::to_string(blue))
            << Transcript(*bob);
        EXPECT_EQ(HouseOf(*alice, "bob"), kScreenDeck.house) << Transcript(*alice);
        EXPECT_EQ(HouseOf(*alice, "alice"), kHeadlessDeck.house) << Transcript(*alice);
        // The screen's hand is drawn from its own deck.
        std::istringstream hand(bob->Expect("hand ", 20000).substr(std::string("hand").size()));
        int held = 0;
        for (int id; hand >> id; ++held) {
            bool own = false;
            for (const auto& card : kScreenDeck.cards)
                own = own || card.first == id;
            EXPECT_TRUE(own) << "card " << id << " is not of the chosen deck";
        }
        EXPECT_EQ(held, 5) << Transcript(*bob);
        ASSERT_FALSE(alice->Expect("lobby", 30000).empty()) << Transcript(*alice);
        // The screen shows the result picture (10 s) before the lobby.
        ASSERT_FALSE(bob->Expect("lobby", 45000).empty()) << Transcript(*bob);
        EXPECT_EQ(bob->Expect("exit ", 20000), "exit 0") << Transcript(*bob);

        // Differing option words are shown when the game begins.
        EXPECT_EQ(Transcript(*bob).find("We Have Prevented an OOS!") != std::string::npos,
                  std::string(c.remoteOptions) != "0")
            << Transcript(*bob);
        // The screen's player was told of the concession, and the game never went out of step.
        EXPECT_FALSE(bob->LinesWith("box |GameConcede").empty()) << Transcript(*bob);
        EXPECT_EQ(Transcript(*bob).find("Synchronization"), std::string::npos) << Transcript(*bob);
        EXPECT_EQ(Transcript(*alice).find("Synchronization"), std::string::npos) << Transcript(*alice);
        const auto screen = Digests(*bob);
        const auto headless = Digests(*alice);
        EXPECT_GE(screen.size(), static_cast<size_t>(c.opponentTurns - 1)) << Transcript(*bob);
        size_t compared = 0;
        for (const auto& [turn, digest] : screen) {
            if (headless.count(turn)) {
                EXPECT_EQ(digest, headless.at(turn)) << "turn " << turn;
                ++compared;
            }
        }
        EXPECT_GE(compared, static_cast<size_t>(c.opponentTurns - 1));

        bob.reset();
        alice.reset();
#ifdef ORB_WEB_SERVICE
        if (site) {
            // The game started on the site's answer, kept as the cached copy; the site was asked once.
            std::string expected = "** collection\n";
            std::vector<std::pair<int, int>> sorted = kScreenDeck.cards;
            std::sort(sorted.begin(), sorted.end());
            for (const auto& [id, count] : sorted)
                expected += std::to_string(id) + "," + std::to_string(count) + "\n";
            EXPECT_EQ(orbtest::ReadFile(folder + "/bob.dacl"), expected + "**\n");
            site->Process().Stop();
            const std::string siteLog = site->LogText();
            size_t asked = 0;
            for (size_t at = siteLog.find("/coll?player=bob&pass=***"); at != std::string::npos;
                 at = siteLog.find("/coll?player=bob&pass=***", at + 1))
                ++asked;
            EXPECT_EQ(asked, 1u) << siteLog;
        }
#endif
        EXPECT_TRUE(fs::exists(m_home + "/Logs")) << "the game wrote no log";
        EXPECT_EQ(FilesHolding(folder, "Bob-pw2"), std::vector<std::string>{});
        EXPECT_EQ(FilesHolding(m_home + "/Logs", "Bob-pw2"), std::vector<std::string>{});
    }
}

// The screen's own player ends turns with the end-turn button and concedes through the game menu; both
// players' typed lines reach the other side's chat.
TEST_F(GameViewTest, TheScreensPlayerEndsTurnsWithTheButtonChatsAndConcedesFromTheMenu) {
    const std::string channel = "#gcv-concede";
    m_op->Send("raw WARDEN GAME " + channel + " alice bob");
    m_op->Drain();
    const std::string folder = m_dir.Path() + "/concede";
    fs::create_directories(folder + "/settings");
    ASSERT_TRUE(orbtest::TrustTestAuthority(folder + "/settings"));
    WriteCollection(folder, "bob", kScreenDeck);
    auto alice = std::make_unique<ChatProbe>(
        ORB_HEADLESS_CLIENT, folder + "/alice-log",
        std::vector<std::string>{"--launch",   Launch("alice", "bob", channel, true),
                                 "--password", "Alice-pw1",
                                 "--ca-file",  ChatServerRun::CaFile(),
                                 "--home",     folder + "/alice",
                                 "--turns",    "50",
                                 "--say",      "hail from the north",
                                 "--deck",     WriteDeckFile(folder + "/alice.dck", kHeadlessDeck),
                                 "--costs",    Costs(),
                                 "--cards",    Cards(),
                                 "--clock",    "N"});
    ASSERT_TRUE(alice->Started());
    ASSERT_EQ(alice->Expect("connect "), "connect 0");
    auto bob = std::make_unique<ChatProbe>(
        ORB_GAME_PROBE, folder + "/bob-log",
        std::vector<std::string>{"--launch", Launch("bob", "alice", channel, false), "--password", "Bob-pw2",
                                 "--home", m_home, "--settings", folder + "/settings", "--turns", "2",
                                 "--say", "and well met", "--seconds", "120", "--deck",
                                 WriteDeckFile(folder + "/bob.dck", kScreenDeck), "--collection", folder});
    ASSERT_TRUE(bob->Started());

    const std::string seed = alice->Expect("commence ", 20000);
    ASSERT_FALSE(seed.empty()) << Transcript(*alice) << Transcript(*bob);
    EXPECT_EQ(bob->Expect("commence ", 20000), seed) << Transcript(*bob);
    // Sanitized builds under load play slowly: the waits are generous.
    EXPECT_FALSE(bob->Expect("conceding", 90000).empty()) << Transcript(*bob);
    ASSERT_FALSE(alice->Expect("lobby", 60000).empty()) << Transcript(*alice) << Transcript(*bob);
    ASSERT_FALSE(bob->Expect("lobby", 30000).empty()) << Transcript(*bob);
    EXPECT_EQ(bob->Expect("exit ", 30000), "exit 0") << Transcript(*bob);

    // The button was enabled exactly while the orders were open, and every click ended them.
    EXPECT_EQ(bob->LinesWith("button "), std::vector<std::string>{}) << Transcript(*bob);
    // The concession reached the opponent.
    EXPECT_FALSE(alice->LinesWith("box |GameConcede").empty()) << Transcript(*alice);
    // Each side's typed line is in the other's chat; the screen shows its own line too.
    const std::string screenChat = Transcript(*bob);
    EXPECT_NE(screenChat.find("hail from the north"), std::string::npos) << screenChat;
    EXPECT_NE(screenChat.find("|and well met\n"), std::string::npos) << screenChat;
    EXPECT_FALSE(alice->LinesWith("chat ").empty()) << Transcript(*alice);
    EXPECT_NE(Transcript(*alice).find("and well met"), std::string::npos) << Transcript(*alice);

    const auto screen = Digests(*bob);
    const auto headless = Digests(*alice);
    size_t compared = 0;
    for (const auto& [turn, digest] : screen) {
        if (headless.count(turn)) {
            EXPECT_EQ(digest, headless.at(turn)) << "turn " << turn;
            ++compared;
        }
    }
    // The opponent may be back in the lobby before it prints the last turn.
    EXPECT_GE(compared, 1u) << Transcript(*bob);
}

// The launch progress window (switched on) during the screen's real start: the rows in the order the start
// goes through them, the window hidden when the game begins and the launch's time in the chat; a start that
// fails (no collection to be had) hides it on the way back.
TEST_F(GameViewTest, TheLaunchProgressWindowFollowsTheStartAndClosesWhenItEndsOrFails) {
    const std::vector<std::string> opening = {
        "progress reset -1 hidden", // made hidden with the screen manager
        "progress reset -1 hidden", "progress show -1 shown", "progress raise -1 shown",
        "progress begin 0 shown",                            // Close Lobby
        "progress raise 0 shown",   "progress next 1 shown", // Create Kernel
        "progress next 2 shown",                             // Get Collection
    };
    const std::vector<std::string> closing = {"progress end -1 shown", "progress show -1 hidden",
                                              "progress elapsed -1 hidden"};
    std::vector<std::string> started = opening;
    for (const char* line : {"progress next 3 shown", "progress next 4 shown", "progress next 5 shown",
                             "progress raise 5 shown", "progress next 6 shown", "progress next 7 shown"})
        started.push_back(line);
    started.insert(started.end(), closing.begin(), closing.end());
    std::vector<std::string> failed = opening;
    failed.insert(failed.end(), closing.begin(), closing.end());

    struct SCase {
        const char* name;
        bool collection; // the player's collection can be had
        const std::vector<std::string>& progress;
    };
    const SCase cases[] = {{"started", true, started}, {"failed", false, failed}};
    int game = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string channel = "#gcv-progress" + std::to_string(++game);
        m_op->Send("raw WARDEN GAME " + channel + " alice bob");
        m_op->Drain();
        const std::string folder = m_dir.Path() + "/progress" + std::to_string(game);
        fs::create_directories(folder + "/settings");
        ASSERT_TRUE(orbtest::TrustTestAuthority(folder + "/settings"));
        if (c.collection)
            WriteCollection(folder, "bob", kScreenDeck);
        std::unique_ptr<ChatProbe> alice;
        if (c.collection) {
            alice = std::make_unique<ChatProbe>(
                ORB_HEADLESS_CLIENT, folder + "/alice-log",
                std::vector<std::string>{"--launch",   Launch("alice", "bob", channel, true),
                                         "--password", "Alice-pw1",
                                         "--ca-file",  ChatServerRun::CaFile(),
                                         "--home",     folder + "/alice",
                                         "--turns",    "1",
                                         "--end",      "concede",
                                         "--deck",     WriteDeckFile(folder + "/alice.dck", kHeadlessDeck),
                                         "--costs",    Costs(),
                                         "--cards",    Cards(),
                                         "--clock",    "N"});
            ASSERT_TRUE(alice->Started());
            ASSERT_EQ(alice->Expect("connect "), "connect 0");
        }
        auto bob = std::make_unique<ChatProbe>(
            ORB_GAME_PROBE, folder + "/bob-log",
            std::vector<std::string>{"--launch", Launch("bob", "alice", channel, false), "--password",
                                     "Bob-pw2", "--home", m_home, "--settings", folder + "/settings",
                                     "--deck", WriteDeckFile(folder + "/bob.dck", kScreenDeck),
                                     "--collection", folder, "--progress", "on"});
        ASSERT_TRUE(bob->Started());
        ASSERT_FALSE(bob->Expect("lobby", 60000).empty()) << Transcript(*bob);
        EXPECT_EQ(bob->Expect("exit ", 30000), "exit 0") << Transcript(*bob);
        EXPECT_EQ(bob->LinesWith("progress "), c.progress) << Transcript(*bob);
        const std::vector<std::string> report = bob->LinesWith("chat |Launching took 0 minutes, ");
        EXPECT_EQ(report.size(), c.collection ? 1u : 0u) << Transcript(*bob);
        if (!c.collection) {
            EXPECT_FALSE(bob->LinesWith("box |").empty()) << "the failure was not told";
        }
        bob.reset();
        alice.reset();
    }
}

} // namespace

#endif
