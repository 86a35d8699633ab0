// Test helpers for suites that play network games with two headless client processes through the suite's
// chat server (red "alice", blue "bob", opened by the warden "frank") and compare what each client printed
// with what its log replays to. Needs ORB_HEADLESS_CLIENT and ORB_CHAT_PROBE.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orbhold/scoll/card_collection.h"
#include "orbhold/scoll/deck_file.h"
#include "platform/core/file_testing.h"
#include "pombrel/ptmessageservice/chat_game_testing.h"

#if defined(ORB_HEADLESS_CLIENT) && defined(ORB_CHAT_PROBE)

namespace orbtest {

using Lines = std::vector<std::string>;

inline std::string Transcript(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}
inline std::string Transcript(const ChatProbe& client) {
    return Transcript(client.Lines());
}

inline Lines LinesWith(const Lines& lines, const std::string& prefix) {
    Lines out;
    for (const std::string& line : lines)
        if (line.compare(0, prefix.size(), prefix) == 0)
            out.push_back(line);
    return out;
}

// "<word> <turn> <rest>" lines of a transcript by turn.
inline std::map<int, std::string> ByTurn(const Lines& lines, const std::string& word) {
    std::map<int, std::string> out;
    for (const std::string& line : LinesWith(lines, word + " ")) {
        const size_t blank = line.find(' ', word.size() + 1);
        out[std::stoi(line.substr(word.size() + 1))] = line.substr(blank + 1);
    }
    return out;
}

// The result word the log viewer gives the local player's own result message.
inline std::string ResultWord(int type) {
    switch (type) {
    case 40:
        return "Win";
    case 41:
    case 42:
        return "Lose";
    case 43:
        return "Draw";
    default:
        return "?" + std::to_string(type);
    }
}

// Each turn a client printed against the replay's digest and checksum text, for the turns replayed.
inline void ExpectPrintedTurnsReplayed(const std::map<int, std::string>& digests,
                                       const std::map<int, std::string>& sums,
                                       const std::vector<uint64_t>& replayedDigests,
                                       const std::vector<std::string>& replayedSums) {
    for (const auto& [turn, digest] : digests) {
        const size_t at = static_cast<size_t>(turn - 1);
        if (at >= replayedDigests.size() || at >= replayedSums.size())
            break;
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(replayedDigests[at]));
        EXPECT_EQ(text, digest) << "turn " << turn;
        EXPECT_EQ(replayedSums[at], sums.at(turn)) << "turn " << turn;
    }
}

// A deck a player chose for a real game: its house and its cards.
struct SDeckFixture {
    int house;
    std::vector<std::pair<int, int>> cards; // id, count
};
// The two players' decks of the real games: different houses, cards of the game's first set.
inline const SDeckFixture kAliceDeck = {9, {{5, 2}, {8, 2}, {51, 2}, {76, 2}}};
inline const SDeckFixture kBobDeck = {3, {{13, 2}, {30, 3}, {148, 2}, {199, 3}, {330, 2}}};

// The deck file as the deck dialogs write one.
inline std::string WriteDeckFile(const std::string& path, const SDeckFixture& fixture) {
    CCardCollection deck('O');
    deck.SetHouse(fixture.house);
    for (const auto& [id, count] : fixture.cards)
        deck.SetQuantity(id, static_cast<uint32_t>(count));
    EXPECT_TRUE(WriteCollectionFile(path, deck)) << path;
    return path;
}

#ifdef ORB_GAME_HOME
// A headless client's options for a real game with the deck (its file written into the folder) and the
// build's card data, then the others.
inline std::vector<std::string> RealGameOptions(const std::string& folder, const std::string& nick,
                                                const SDeckFixture& deck, std::vector<std::string> extra) {
    std::vector<std::string> args = {"--deck", WriteDeckFile(folder + "/" + nick + ".dck", deck), "--cards",
                                     std::string(ORB_GAME_HOME) + "/Cache/Orbhold.ncd"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}
#endif

// The suite's chat server with the players' and the warden's accounts; null, with the reason, when it
// cannot run here.
inline std::unique_ptr<ChatServerRun> StartNetworkGameServer(std::string* why) {
    SuiteDirWithPrivateSettings();
    ChatServerRun::Options options;
    options.accounts = {{"alice", "Alice-pw1"}, {"bob", "Bob-pw2"}, {"frank", "Frank-pw6"}};
    options.disconnectGrace = 60;
    return StartChatServer(std::move(options), why);
}

// One test's games on the server: the warden opens them, each client has its home and log folder here.
class NetworkGames {
public:
    explicit NetworkGames(int port) : m_port(port) {}

    ::testing::AssertionResult ConnectWarden() {
        m_op = std::make_unique<ChatProbe>();
        return orbtest::ConnectWarden(*m_op, m_port, "frank", "Frank-pw6");
    }
    ChatProbe& Warden() { return *m_op; }

    std::string OpenGame() {
        const std::string channel = "#gc" + std::to_string(++s_games);
        m_op->Send("raw WARDEN GAME " + channel + " alice bob");
        m_op->Drain();
        return channel;
    }
    std::string LogFolder(const std::string& nick) const { return m_dir.Path() + "/" + nick + "-log"; }
    std::unique_ptr<ChatProbe> Client(const std::string& nick, const std::string& channel,
                                      std::vector<std::string> extra) {
        const bool red = nick == "alice";
        std::vector<std::string> args = {"--launch",
                                         nick + (red ? " bob" : " alice") + " 127.0.0.1 " +
                                             std::to_string(m_port) + " " + channel + (red ? " 1" : " 0"),
                                         "--password",
                                         red ? "Alice-pw1" : "Bob-pw2",
                                         "--home",
                                         m_dir.Path() + "/" + nick,
                                         "--driver-seed",
                                         red ? "11" : "12",
                                         "--ca-file",
                                         ChatServerRun::CaFile()};
        args.insert(args.end(), extra.begin(), extra.end());
        // The client logs only into a folder that exists.
        std::filesystem::create_directories(LogFolder(nick));
        auto client = std::make_unique<ChatProbe>(ORB_HEADLESS_CLIENT, LogFolder(nick), args);
        EXPECT_TRUE(client->Started()) << nick;
        EXPECT_EQ(client->Expect("connect "), "connect 0") << nick;
        return client;
    }
    // The one log file the client wrote.
    std::string LogOf(const std::string& nick) const {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(LogFolder(nick)))
            files.push_back(entry.path().string());
        EXPECT_EQ(files.size(), 1u) << nick;
        return files.empty() ? std::string() : files.front();
    }

    // The clients' transcripts once both have ended: a client's log is whole once it has said so.
    static std::pair<Lines, Lines> EndBoth(std::unique_ptr<ChatProbe>& alice,
                                           std::unique_ptr<ChatProbe>& bob) {
        for (ChatProbe* client : {alice.get(), bob.get()})
            EXPECT_FALSE(client->Expect("exit ", 10000).empty()) << Transcript(*client);
        std::pair<Lines, Lines> lines(alice->Lines(), bob->Lines());
        alice.reset();
        bob.reset();
        return lines;
    }

private:
    int m_port;
    TempDir m_dir;
    std::unique_ptr<ChatProbe> m_op;
    static inline int s_games = 500;
};

#ifdef ORB_GAME_HOME
// A real game with the two players' decks (files written into the folder) that red, alice, concedes after
// six turns: both transcripts once both clients ended; empty when a client did not get back to the lobby.
inline std::pair<Lines, Lines> PlayConcededRealGame(NetworkGames& games, const std::string& folder) {
    const std::string channel = games.OpenGame();
    auto alice = games.Client(
        "alice", channel, RealGameOptions(folder, "alice", kAliceDeck, {"--turns", "6", "--end", "concede"}));
    auto bob = games.Client("bob", channel, RealGameOptions(folder, "bob", kBobDeck, {"--turns", "20"}));
    const bool ended = !alice->Expect("lobby", 60000).empty() && !bob->Expect("lobby", 20000).empty();
    EXPECT_TRUE(ended) << Transcript(*alice) << Transcript(*bob);
    std::pair<Lines, Lines> lines = NetworkGames::EndBoth(alice, bob);
    return ended ? lines : std::pair<Lines, Lines>();
}
#endif

} // namespace orbtest

#endif
