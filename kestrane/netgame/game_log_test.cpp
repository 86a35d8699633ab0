// A client's log read back to take its game up again: the session, the handshake's inits, the deck the game
// dealt, and each game piece of the two players once, in order; whether the game is over or another one;
// and the newest log of a game in a folder.
#include "kestrane/netgame/game_log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "kestrane/lockstep/lockstep_log.h"
#include "kestrane/msgfactory/kio_records.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "platform/core/file_testing.h"
#include "pombrel/ptcommservice/irc_journal.h"
#include "pombrel/ptlog/logrecord.h"
#include "pombrel/pttext/stringlist.h"

namespace {

std::string Stamped(const PT::RLio& record) {
    std::ostringstream line;
    line << "2026/12/16 13:00:00  ";
    PT::WriteLioRecord(line, record);
    return line.str() + "\r\n";
}

// A piece of the game channel as the log holds it: sent by us or received from the nick.
std::string Piece(const std::string& nick, const std::string& target, const std::string& text) {
    const std::string line = "PRIVMSG " + target + " :" + text;
    return Stamped(nick.empty() ? static_cast<const PT::RLio&>(PT::SCioIrcSend(line))
                                : static_cast<const PT::RLio&>(PT::SCioIrcParse(nick + "!u@host", line)));
}

class GameLogTest : public ::testing::Test {
protected:
    GameLogTest() : m_recorded(RecordLockstepLog(77, 3)) {}

    // Red's log of the game up to its result: the game was on when the client stopped.
    std::string Unfinished() const {
        const size_t result = m_recorded.text.find("G_42_");
        return m_recorded.text.substr(0, m_recorded.text.rfind("\r\n", result) + 2);
    }
    SGameLog Read(const std::string& text) {
        const std::string path = m_dir / ("log" + std::to_string(++m_files) + ".txt");
        orbtest::WriteFile(path, text);
        return ReadGameLog(path);
    }
    MV::SServerPlayData Launch() const {
        return MV::SServerPlayData(m_recorded.redName, m_recorded.blueName, 1, m_recorded.channel);
    }
    static int CountOf(const SGameLog& log, int32_t type) {
        int n = 0;
        for (const SLoggedMessage& m : log.messages)
            n += m.message.GetType() == type ? 1 : 0;
        return n;
    }

    SLockstepLog m_recorded;
    orbtest::TempDir m_dir;
    int m_files = 0;
};

TEST_F(GameLogTest, AStoppedClientsLogGivesItsGameBack) {
    ASSERT_FALSE(m_recorded.recording.redDigests.empty());
    const SGameLog log = Read(Unfinished());
    ASSERT_TRUE(log.hasSession);
    EXPECT_TRUE(IsSameGame(log.session, Launch()));
    EXPECT_EQ(log.Unusable(Launch()), "");
    SStringListReader reader(log.blueInit);
    SMsgBlueInit_ blue;
    ReadBlueInit(reader, blue);
    EXPECT_EQ(blue.m_seed, 77u);
    EXPECT_EQ(log.redInit.GetType(), kMsgRedInit);
    // Every logged order of both players, each once, in the order they came, ours as side -1.
    std::vector<std::pair<std::vector<std::string>, int>> orders, recorded;
    for (const SLoggedMessage& m : log.messages)
        if (m.message.GetType() == kMsgGameOrders)
            orders.push_back({std::vector<std::string>(m.message.begin(), m.message.end()), m.side});
    for (const auto& o : m_recorded.recording.orders)
        recorded.push_back(
            {std::vector<std::string>(o.message.begin(), o.message.end()), o.fromRed ? -1 : 0});
    EXPECT_EQ(orders, recorded);
    int checksums = 0;
    for (size_t at = 0; (at = Unfinished().find("G_22_", at)) != std::string::npos; ++at)
        ++checksums;
    EXPECT_GT(checksums, 0);
    EXPECT_EQ(CountOf(log, kMsgChecksum), checksums);
    for (const SLoggedPiece& piece : log.pieces)
        EXPECT_EQ(piece.sender, piece.own ? "alice" : "bob");
    // The whole log ends with the results: that game is over.
    const SGameLog whole = Read(m_recorded.text);
    EXPECT_TRUE(whole.over);
    EXPECT_EQ(whole.Unusable(Launch()), "the game is over");
}

TEST_F(GameLogTest, EachPieceOfThePlayersIsTheGamesOnce) {
    // The blue player's first orders piece as its log line holds it.
    const size_t at = m_recorded.text.find("PRIVMSG #gc1 :G_20_", m_recorded.text.find("bob!u@host"));
    ASSERT_NE(at, std::string::npos);
    const size_t end = m_recorded.text.find("\r\n", at);
    const std::string ordersPiece = m_recorded.text.substr(at + 14, end - at - 14);
    const SGameLog plain = Read(Unfinished());
    const struct {
        const char* name;
        std::string extra;
        int orders; // more orders messages than the plain log's
        bool over;
    } cases[] = {
        {"a piece sent again after a return", Piece("bob", "#gc1", ordersPiece), 0, false},
        {"a stranger's piece", Piece("eve", "#gc1", "G_20_1__!0.0*90*0__x_"), 0, false},
        {"a piece to another channel", Piece("bob", "#gc2", "G_20_1__!0.0*91*0__x_"), 0, false},
        {"the referee's ready to us", Piece("Warden", "alice", "G_30_0__!0.0*0*0__"), 0, false},
        {"the referee's verdict", Piece("Warden", "#gc1", "G_60_0__!0.0*0*0__"), 0, true},
        {"the opponent's concession", Piece("bob", "#gc1", "G_42_0__!0.0*90*0__"), 0, true},
        {"a new order of ours", Piece("", "#gc1", "G_20_1__!0.0*90*0__x_"), 1, false},
        {"the server refused the game channel",
         Stamped(PT::SCioIrcParse(":chat.test 473 alice #GC1 :Cannot join channel (+i)")), 0, true},
        {"the server refused another channel",
         Stamped(PT::SCioIrcParse(":chat.test 473 alice #gc2 :Cannot join channel (+i)")), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SGameLog log = Read(Unfinished() + c.extra);
        EXPECT_EQ(CountOf(log, kMsgGameOrders), CountOf(plain, kMsgGameOrders) + c.orders);
        EXPECT_EQ(log.over, c.over);
    }
}

// Our cast records before our orders name the hand slots of those orders: a cast its slot, in the order cast,
// an uncast lets its slot go, a drop into the whirlpool is the discard. The records stay with the orders'
// first piece, so that the log of a client that takes the game up again holds them again.
TEST_F(GameLogTest, OurCastsBeforeOurOrdersNameTheirHandSlots) {
    const std::vector<std::vector<std::string>> casts = {
        {"Bolt @2 on Globe.", "Fire @4 on Square <03, 07>.", "Bolt @2 uncast.", "Rain @0 on Whirlpool.",
         "Ice @5 on Globe."},
        {"Ice @1 on Globe.", "Rain @3 on Whirlpool.", "Rain @3 uncast."},
    };
    const std::string text = Unfinished();
    std::string withCasts;
    size_t turn = 0;
    bool inOurOrders = false;
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = text.substr(start, end - start + 2);
        const bool ourOrders =
            line.find("IrcSend") != std::string::npos && line.find(":G_20_") != std::string::npos;
        if (ourOrders && !inOurOrders && turn < casts.size())
            for (const std::string& cast : casts[turn++])
                withCasts += "2026/12/16 13:00:00  :kernel CAST :" + cast + "\r\n";
        inOurOrders = ourOrders;
        withCasts += line;
    }
    ASSERT_EQ(turn, casts.size()) << "the log holds two orders of ours";
    const SGameLog log = Read(withCasts);
    std::vector<SHandSlots> hands;
    for (const SLoggedMessage& m : log.messages)
        if (m.side == -1 && m.message.GetType() == kMsgGameOrders)
            hands.push_back(m.hand);
    ASSERT_GE(hands.size(), 3u);
    EXPECT_EQ(hands[0].casts, (std::vector<int>{4, 5}));
    EXPECT_EQ(hands[0].discard, 0);
    EXPECT_EQ(hands[1].casts, std::vector<int>{1});
    EXPECT_EQ(hands[1].discard, -1);
    EXPECT_TRUE(hands[2].casts.empty());
    EXPECT_EQ(hands[2].discard, -1);
    std::vector<size_t> records;
    for (const SLoggedPiece& piece : log.pieces)
        if (!piece.casts.empty())
            records.push_back(piece.casts.size());
    EXPECT_EQ(records, (std::vector<size_t>{5, 3}));
    // The log without them names no slots: the orders are given with new cards.
    for (const SLoggedMessage& m : Read(text).messages)
        EXPECT_TRUE(m.hand.casts.empty());
}

TEST_F(GameLogTest, TheDeckIsTheOneDealtBeforeTheFirstOrders) {
    const std::string text = Unfinished();
    const size_t firstOrders = text.rfind("\r\n", text.find("G_20_")) + 2;
    const std::string dealt = Stamped(SKioDeck("CDeck {Fire 0:{ } 2:{ 5 8 }}", ""));
    const std::string later = Stamped(SKioDeck("CDeck {Fire 0:{ } 1:{ 9 }}", ""));
    const SGameLog log = Read(text.substr(0, firstOrders) + dealt + text.substr(firstOrders) + later);
    EXPECT_EQ(log.deckText, "CDeck {Fire 0:{ } 2:{ 5 8 }}");
}

TEST_F(GameLogTest, ALogThatHoldsNoUnfinishedGameOfTheLaunchIsNotTakenUp) {
    const SGameLog log = Read(Unfinished());
    const auto other = [this](auto change) {
        MV::SServerPlayData launch = Launch();
        change(launch);
        return launch;
    };
    const struct {
        const char* name;
        MV::SServerPlayData launch;
    } launches[] = {
        {"another channel", other([](MV::SServerPlayData& l) { l.m_channel = "#gc2"; })},
        {"the other side", other([](MV::SServerPlayData& l) { l.m_localIsRed = false; })},
        {"another opponent", other([](MV::SServerPlayData& l) { l.m_opponentName = "carol"; })},
        {"another server",
         other([](MV::SServerPlayData& l) { l.m_server = PT::CInfoServer("localhost", 6667); })},
    };
    for (const auto& l : launches) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(log.Unusable(l.launch), "the log holds another game");
    }
    // Names and channel are the same whatever their case.
    EXPECT_EQ(log.Unusable(other([](MV::SServerPlayData& l) { l.m_channel = "#GC1"; })), "");
    EXPECT_EQ(Read("no log at all\r\n").Unusable(Launch()), "the log holds no game");
    EXPECT_EQ(ReadGameLog(m_dir / "missing.txt").Unusable(Launch()), "the log holds no game");
    const std::string text = Unfinished();
    const size_t handshake = text.find("G_7_");
    const SGameLog headless = Read(text.substr(0, text.rfind("\r\n", handshake) + 2));
    EXPECT_EQ(headless.Unusable(Launch()), "the game's beginning is not logged");
}

TEST_F(GameLogTest, TheNewestLogOfTheGameInTheFolderIsFound) {
    namespace fs = std::filesystem;
    const std::string folder = m_dir / "logs";
    fs::create_directories(folder);
    const auto now = fs::file_time_type::clock::now();
    const std::string game = Unfinished();
    std::string otherGame = game;
    otherGame.replace(otherGame.find("#gc1"), 4, "#gc9");
    const struct {
        const char* file;
        const std::string& text;
        int age; // minutes
    } files[] = {
        {"Game01.txt", game, 30},          {"Game02.txt", game, 20}, {"Game03.txt", otherGame, 10},
        {"Lobby01.txt", "a lobby\r\n", 5}, {"Game04.txt", game, 1},
    };
    for (const auto& f : files) {
        orbtest::WriteFile(folder + "/" + f.file, f.text);
        fs::last_write_time(folder + "/" + f.file, now - std::chrono::minutes(f.age));
    }
    EXPECT_EQ(FindGameLog(folder, Launch(), std::string()), folder + "/Game04.txt");
    // The log being written now is not the game's log to take up.
    EXPECT_EQ(FindGameLog(folder, Launch(), folder + "/Game04.txt"), folder + "/Game02.txt");
    MV::SServerPlayData blue = Launch();
    blue.m_localIsRed = false;
    EXPECT_EQ(FindGameLog(folder, blue, std::string()), "");
    EXPECT_EQ(FindGameLog(m_dir / "none", Launch(), std::string()), "");
}

} // namespace
