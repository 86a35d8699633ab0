#include "kestrane/logviewer/log_viewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "kestrane/logviewer/log_viewer_pages.h"
#include "kestrane/msgfactory/kio_records.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "pombrel/ptcommservice/chat_names.h"
#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptcommservice/irc_login.h"
#include "pombrel/ptlog/logrecord.h"
#include "pombrel/ptmessageservice/dispatcher.h"
#include "pombrel/ptmessageservice/gmsg_manager.h"

namespace fs = std::filesystem;

namespace {

// The replayed game: what the viewer hands it.
class CRecordingGame : public ILogReplayGame {
public:
    void SetWaitState(bool) override {}
    void ReturnToLobby() override { calls.push_back("lobby"); }
    void RunClock(int code, const std::string& text) override {
        calls.push_back("clock " + std::to_string(code) + " " + text);
    }
    void ReplayChat(const RKio& record) override { calls.push_back("chat " + Text(record)); }
    int ReplayCast(const RKio& record) override {
        const auto& cast = dynamic_cast<const SKioCastPotent&>(record);
        calls.push_back("cast " + cast.m_spellName + " @" + std::to_string(cast.m_handPosition) + " on <" +
                        std::to_string(cast.m_targetRef.m_x) + "," + std::to_string(cast.m_targetRef.m_y) +
                        ">");
        return 1;
    }
    int ReplayTrainAtKeep(const RKio& record) override { return Note("mana", record); }
    int ReplayTrainAt(const RKio& record) override { return Note("train", record); }
    int ReplayMove(const RKio& record) override { return Note("move", record); }
    int ReplayChooseMana(const RKio& record) override { return Note("choose", record); }
    void SetPlayerInfo(int index, const std::string& name, int house) override {
        calls.push_back("player " + std::to_string(index) + " " + name + " " + std::to_string(house));
    }
    void SetupDeckText(int house, const std::string& deckText) override {
        calls.push_back("deck " + std::to_string(house) + " " + deckText);
    }
    void Commence(uint32_t seed) override {
        calls.push_back("commence " + std::to_string(seed));
        turn = 1;
    }
    int CurrentTurn() override { return turn; }

    static std::string Text(const RKio& record) {
        std::ostringstream out;
        record.WriteBody(out);
        return out.str();
    }
    int Note(const char* what, const RKio& record) {
        calls.push_back(std::string(what) + " " + Text(record));
        return 1;
    }

    std::vector<std::string> calls;
    int turn = -1;
};

// The agent that would run the turn: it only notes what reaches it.
class CRecordingAgent : public PT::JDispAgent {
public:
    CRecordingAgent() {
        for (int type : {20, 22})
            PT::GetDispatcher()->RegisterGmsg(type, this, PT::ToDispHandler(&CRecordingAgent::On));
    }
    ~CRecordingAgent() override {
        for (int type : {20, 22})
            PT::GetDispatcher()->UnregisterGmsg(type, this);
    }
    void InvokeGmsg(PT::DispHandler handler, const YDStringList& message, int side) override {
        (this->*PT::DispHandlerAs<void (CRecordingAgent::*)(const YDStringList&, int)>(handler))(message,
                                                                                                 side);
    }
    void On(const YDStringList& message, int side) {
        std::string text = std::to_string(message.GetType()) + "@" + std::to_string(side);
        for (const std::string& line : message)
            text += "|" + line;
        got.push_back(text);
    }
    std::vector<std::string> got;
};

const std::string kServer = PT::GetLocalSenderNick();

// A log as the red client alice wrote it: launch record, handshake, board, one turn, and bob's
// concession in the second.
std::string GoldenLog() {
    const std::string s = "2008/03/15 21:30:";
    std::string log;
    auto add = [&](int second, const std::string& body) {
        log += s + (second < 10 ? "0" : "") + std::to_string(second) + "  " + body + "\r\n";
    };
    add(7, ":mvlobby ServerPlayData :alice bob localhost 6667 #gc7 1");
    add(7, ":kernel DECK :0 301:m 302:m");
    add(8, ":ptcomm IrcSend :JOIN #gc7");
    add(8, ":ptcomm IrcParse ::carol!u@h JOIN :#gc7");
    add(9, ":ptcomm IrcSend :PRIVMSG #gc7 :G_7_2__!1.0*1*0__alice*4_1800*77_");
    add(9, "a trace line between the records");
    add(10, ":ptcomm IrcParse ::bob!u@h PRIVMSG #gc7 :G_8_3__!1.0*1*1__bob*5_1800*77_12345_");
    add(10, ":ptcomm IrcParse ::" + kServer + "!w@h PRIVMSG #gc7 :G_30_0__!0.0*0*0__");
    add(10, ":ptcomm IrcParse ::bob!u@h PRIVMSG #other :G_50_0__!2.0*2*1__");
    add(11, ":kernel BOARD{ :");
    add(11, ":kernel BOARDTERRAIN :");
    add(11, ":kernel SPELLEXECUTE :[Forest]");
    add(11, ":kernel SPELLEXECUTE :[Forest]");
    add(11, ":kernel SPELLEXECUTE :[Plains]");
    add(11, ":kernel BOARD} :");
    add(12, ":kernel SPELLEXECUTE :[Fireball]");
    add(12, ":kernel COMMENCE :1");
    add(12, ":kernel SPELLANCHOR :1");
    add(13, ":kernel CAST :Bolt @2 on Square <03, 07>.");
    add(13, ":kernel MOVE :<03, 12> to <04, 12>.");
    add(13, ":kernel UNKNOWNTAG :x");
    add(14, ":ptcomm IrcSend :PRIVMSG #gc7 :G_20_2__!2.0*2*1__0*1_1_");
    add(14, ":ptcomm IrcParse ::bob!u@h PRIVMSG #gc7 :G_20_2__!2.0*2*2__1*0_1_");
    add(14, ":ptcomm IrcSend :PRIVMSG #gc7 :G_22_2__!3.0*3*2__-1_abc_");
    add(15, ":kernel ORDERS :1");
    add(16, ":kernel COMMENCE :2");
    add(16, ":kernel SPELLANCHOR :2");
    add(17, ":ptcomm IrcParse ::bob!u@h PRIVMSG #gc7 :G_42_0__!3.0*3*3__");
    return log;
}

class LogViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir =
            fs::temp_directory_path() /
            ("orb_logview_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (m_dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    fs::path m_dir;
};

TEST_F(LogViewerTest, OpenReadsTheLaunchHandshakeAndBoardThenStops) {
    CLogViewerPages pages;
    ASSERT_TRUE(pages.Open(Write("golden.txt", GoldenLog())));
    CLogViewer& v = pages.Engine();
    EXPECT_EQ(pages.m_folder, m_dir.string() + "/");
    EXPECT_EQ(pages.m_fileName, "golden.txt");
    EXPECT_EQ(pages.m_logTime, "2008/03/15 21:30:07");
    EXPECT_EQ(pages.m_gameChannel, "#gc7");
    EXPECT_EQ(pages.m_serverPort, "6667");
    EXPECT_EQ(v.GetPlayer(0)->name, "alice");
    EXPECT_EQ(v.GetPlayer(0)->redFlag, 1);
    EXPECT_EQ(v.GetPlayer(1)->name, "bob");
    EXPECT_EQ(v.GetPlayer(0)->house, 4);
    EXPECT_EQ(v.GetPlayer(1)->house, 5);
    EXPECT_FALSE(v.GetPlayer(0)->houseName.empty());
    EXPECT_EQ(pages.m_seed, 12345u);
    EXPECT_EQ(pages.m_ready, 1);
    EXPECT_EQ(v.GetDeckText(), "301:m 302:m");
    // No challenge record: the map kind is guessed from the board's terrain.
    EXPECT_EQ(pages.m_mapKind, "Arboria");
    EXPECT_EQ(pages.m_reportText, "_: Terrain: 1 Plains, 2 Forest = 3.\r\n");
    EXPECT_EQ(v.LineNumber(), 15);
    EXPECT_EQ(v.Terrain().Count(1), 2);
}

// An init that names no house (found by fuzzing: the replayed deck was set up with house 14 and could not
// be written) gives the player none.
TEST_F(LogViewerTest, AnInitThatNamesNoHouseGivesNone) {
    std::string log = GoldenLog();
    log.replace(log.find("alice*4_"), 8, "alice*14_");
    CLogViewerPages pages;
    ASSERT_TRUE(pages.Open(Write("house.txt", log)));
    CLogViewer& v = pages.Engine();
    EXPECT_EQ(v.GetPlayer(0)->house, 0);
    EXPECT_EQ(v.GetPlayer(0)->houseName, "");
    EXPECT_EQ(v.GetPlayer(1)->house, 5);
    CRecordingGame game;
    v.SetUpGame(game);
    EXPECT_NE(std::find(game.calls.begin(), game.calls.end(), "deck 0 301:m 302:m"), game.calls.end());
}

TEST_F(LogViewerTest, ATurnReplaysTheLocalOrdersQueuesBothMessagesAndDeliversThem) {
    CLogViewerPages pages;
    CRecordingGame game;
    CRecordingAgent agent;
    ASSERT_TRUE(pages.Open(Write("golden.txt", GoldenLog())));
    CLogViewer& v = pages.Engine();
    v.SetUpGame(game);
    EXPECT_EQ(game.calls, (std::vector<std::string>{"player 0 alice 4", "player 1 bob 5",
                                                    "deck 4 301:m 302:m", "commence 12345"}));
    game.calls.clear();
    // The turn's anchor, then its orders: a spell executed after the board is no terrain and not counted.
    EXPECT_TRUE(v.SnoopLog());
    EXPECT_EQ(v.Terrain().Count(0), 1);
    EXPECT_TRUE(v.SnoopLog()) << "both players' orders are queued at ORDERS";
    EXPECT_EQ(game.calls, (std::vector<std::string>{"cast Bolt @2 on <3,7>", "move <03, 12> to <04, 12>."}));
    EXPECT_EQ(v.FrontOf(0).GetType(), 20);
    EXPECT_EQ(v.FrontOf(1).GetType(), 20);

    const auto [advanced, turn] = v.Step(false);
    EXPECT_TRUE(advanced);
    EXPECT_EQ(turn, 1);
    EXPECT_EQ(agent.got, (std::vector<std::string>{"20@-1|0*1|1", "20@0|1*0|1"}));
    EXPECT_TRUE(v.FrontOf(0).IsEmpty()) << "the checksum message is not queued";

    // To the end: bob concedes in turn 2; the local player wins.
    game.turn = 2;
    EXPECT_TRUE(v.SnoopLog()) << "turn 2's anchor";
    EXPECT_FALSE(v.SnoopLog());
    EXPECT_FALSE(v.SnoopLog());
    EXPECT_EQ(pages.m_result, "Win");
    EXPECT_NE(pages.m_reportText.find("---- Turn 2: ----\r\nR: concedes\r\n"), std::string::npos)
        << pages.m_reportText;
}

TEST_F(LogViewerTest, TheEndOfTheFileStaysTheEndUntilTheNextOpen) {
    CLogViewerPages pages;
    const std::string path = Write("golden.txt", GoldenLog());
    ASSERT_TRUE(pages.Open(path));
    CLogViewer& v = pages.Engine();
    for (int stop = 0; stop < 4; ++stop)
        EXPECT_TRUE(v.SnoopLog()) << stop;
    const int lines = v.LineNumber();
    EXPECT_EQ(lines, 28);
    // Scanning again neither reopens the file nor queues its first turns anew.
    EXPECT_TRUE(v.SnoopLog()) << "both turn-1 messages are still queued";
    EXPECT_EQ(v.LineNumber(), lines);
    EXPECT_EQ(v.Manager().ListCount("bob"), 1);
    // A new Open starts over: nothing queued from the last log, skipping off.
    EXPECT_FALSE(pages.Open(Write("trace.txt", "only a trace line\r\n")));
    EXPECT_EQ(v.LineNumber(), 1);
    EXPECT_EQ(v.Manager().ListCount("bob"), 0);
    EXPECT_FALSE(v.IsSkipping());
}

TEST_F(LogViewerTest, ResetForgetsTheQueuesAndTheSkipFlag) {
    CLogViewerPages pages;
    const std::string log = ":mvlobby ServerPlayData :alice bob localhost 6667 #gc7 1";
    std::string text = "2008/03/15 21:30:07  " + log + "\r\n";
    text += "2008/03/15 21:30:08  :ptcomm IrcParse ::bob!u@h PRIVMSG #gc7 :G_20_1__!2.0*2*1__x_\r\n";
    text += "2008/03/15 21:30:08  :ptcomm IrcParse ::bob!u@h PRIVMSG #gc7 :G_992_0__!3.0*3*1__\r\n";
    text += "2008/03/15 21:30:09  :ptcomm IrcParse ::bob!u@h PRIVMSG #gc7 :G_20_1__!2.0*2*1__x_\r\n";
    pages.Open(Write("skip.txt", text));
    CLogViewer& v = pages.Engine();
    EXPECT_TRUE(v.IsSkipping()) << "the opponent's return starts skipping";
    EXPECT_EQ(v.Manager().ListCount("bob"), 1) << "the message sent again after the return is not queued";
    EXPECT_EQ(v.FrontOf(1).GetType(), 20);
    v.Reset();
    EXPECT_FALSE(v.IsSkipping());
    EXPECT_EQ(v.Manager().ListCount("bob"), 0);
}

// While the opponent's return is skipped, our own pieces sent again repeat logged ones; a piece of ours
// with a number beyond the last logged one was held back during the wait and is queued.
TEST_F(LogViewerTest, OurPiecesHeldBackDuringTheWaitAreQueuedOurRepeatsAreNot) {
    const struct {
        const char* after;
        int queued;
    } cases[] = {
        {"", 1},
        {"G_20_1__!0.0*5*1__x_", 1}, // the logged piece sent again
        {"G_20_1__!0.0*4*1__x_", 1}, // an older one
        {"G_20_1__!0.0*6*1__y_", 2}, // held back while waiting: new
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        CLogViewerPages pages;
        std::string text =
            "2008/03/15 21:30:07  :mvlobby ServerPlayData :alice bob localhost 6667 #gc7 1\r\n";
        text += "2008/03/15 21:30:08  :ptcomm IrcSend :PRIVMSG #gc7 :G_20_1__!0.0*5*1__x_\r\n";
        text += "2008/03/15 21:30:08  :ptcomm IrcParse ::bob!u@h PRIVMSG #gc7 :G_992_0__!0.0*0*5__\r\n";
        if (*c.after)
            text += std::string("2008/03/15 21:30:09  :ptcomm IrcSend :PRIVMSG #gc7 :") + c.after + "\r\n";
        pages.Open(Write("held.txt", text));
        CLogViewer& v = pages.Engine();
        EXPECT_TRUE(v.IsSkipping());
        EXPECT_EQ(v.Manager().ListCount("alice"), c.queued);
    }
}

// The log of a client taken up again after it stopped: the stopped client's pieces of every kind are logged
// again as they went out, then its return sends some of them again (scrambled, as every piece of a resend).
// Only a piece beyond the logged ones is queued: a checksum or clock piece queued again would stand where the
// next turn's orders belong.
TEST_F(LogViewerTest, OurPiecesOfAnyKindSentAgainAfterOurReturnAreNotQueuedAgain) {
    const struct {
        std::vector<std::string> resent; // alice's pieces after her 992
        int queued;
    } cases[] = {
        {{"G_22_2__!0.0*2*0__-1_abc_", "URGENT G_23_3__!0.0*3*0__5_0_8_"}, 1},
        {{"G_20_1__!0.0*1*0__t1_", "URGENT G_23_3__!0.0*3*0__5_0_8_"}, 1},
        {{"G_22_2__!0.0*2*0__-1_abc_", "G_20_1__!0.0*4*0__t4_"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resent.front());
        CLogViewerPages pages;
        const std::string at = "2008/03/15 21:30:08  ";
        std::string text = at + ":mvlobby ServerPlayData :alice bob localhost 6667 #gc7 1\r\n";
        text += at + ":ptcomm IrcSend :PRIVMSG #gc7 :G_20_1__!0.0*1*0__t1_\r\n";
        text += at + ":ptcomm IrcSend :PRIVMSG #gc7 :URGENT G_22_2__!0.0*2*0__-1_abc_\r\n";
        text += at + ":ptcomm IrcSend :PRIVMSG #gc7 :URGENT G_23_3__!0.0*3*0__5_0_8_\r\n";
        text += at + ":ptcomm IrcSend :PRIVMSG #gc7 :G_992_0__!0.0*3*0__\r\n";
        for (const std::string& piece : c.resent)
            text += at + ":ptcomm IrcSend :GMSG #gc7 :" + piece + "\r\n";
        pages.Open(Write("taken_up.txt", text));
        EXPECT_EQ(pages.Engine().Manager().ListCount("alice"), c.queued);
    }
}

// Bob's orders pieces as alice's log holds them, by their "*seq*" header numbers: piece n carries "tn".
std::string OpponentOrders(const std::string& at, const std::vector<std::string>& numbers) {
    std::string text;
    for (const std::string& number : numbers) {
        const std::string seq = number.substr(1, number.size() - 2);
        text +=
            at + ":ptcomm IrcParse ::bob!u@h PRIVMSG #gc7 :G_20_1__!0.0" + number + "0__t" + seq + "_\r\n";
    }
    return text;
}

// Bob's queued orders are the replayed ones, each delivered once in that order.
void ExpectReplayedOnce(CLogViewer& v, const CRecordingAgent& agent,
                        const std::vector<std::string>& replayed) {
    ASSERT_EQ(v.Manager().ListCount("bob"), static_cast<int>(replayed.size()));
    for (size_t i = 0; i < replayed.size(); ++i)
        v.DeliverOf(1);
    std::vector<std::string> want;
    for (const std::string& line : replayed)
        want.push_back("20@0|" + line);
    EXPECT_EQ(agent.got, want);
}

// The log of a client that came back: the opponent's pieces sent before it learned of our return reached us,
// and then came again with its resend (the client dropped them the second time). Each is replayed once.
TEST_F(LogViewerTest, OpponentPiecesThatCameAgainAfterOurReturnAreQueuedOnce) {
    const struct {
        std::vector<std::string> after; // the opponent's pieces after our 992
        std::vector<std::string> replayed;
    } cases[] = {
        {{"*2*", "*3*"}, {"t1", "t2", "t3"}},
        {{"*3*", "*4*", "*2*", "*3*", "*4*"}, {"t1", "t3", "t4", "t2"}},
        {{"*2*", "*2*", "*2*"}, {"t1", "t2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after.size());
        CLogViewerPages pages;
        CRecordingAgent agent;
        const std::string at = "2008/03/15 21:30:08  ";
        std::string text = at + ":mvlobby ServerPlayData :alice bob localhost 6667 #gc7 1\r\n";
        text += at + ":ptcomm IrcParse ::bob!u@h PRIVMSG #gc7 :G_20_1__!0.0*1*0__t1_\r\n";
        text += at + ":ptcomm IrcSend :PRIVMSG #gc7 :G_992_0__!0.0*0*1__\r\n";
        text += OpponentOrders(at, c.after);
        text += at + ":ptcomm IrcParse ::bob!u@h PRIVMSG #gc7 :G_993_0__!0.0*4*0__\r\n";
        pages.Open(Write("back.txt", text));
        CLogViewer& v = pages.Engine();
        EXPECT_FALSE(v.IsSkipping());
        ExpectReplayedOnce(v, agent, c.replayed);
    }
}

// The log of a client whose connection broke: the opponent's welcome back starts skipping, and its resend
// brings the pieces that never reached us before the break (the client took them) and may repeat logged
// ones. Each piece is replayed once, the missed ones too.
TEST_F(LogViewerTest, OpponentPiecesMissedBeforeOurConnectionBrokeAreQueuedFromItsResend) {
    const struct {
        std::vector<std::string> resent; // the opponent's pieces after its 993
        std::vector<std::string> replayed;
    } cases[] = {
        {{"*2*"}, {"t1", "t2"}},
        {{"*1*"}, {"t1"}},
        {{"*2*", "*3*", "*2*", "*3*"}, {"t1", "t2", "t3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resent.size());
        CLogViewerPages pages;
        CRecordingAgent agent;
        const std::string at = "2008/03/15 21:30:08  ";
        std::string text = at + ":mvlobby ServerPlayData :alice bob localhost 6667 #gc7 1\r\n";
        text += at + ":ptcomm IrcParse ::bob!u@h PRIVMSG #gc7 :G_20_1__!0.0*1*0__t1_\r\n";
        text += at + ":ptlog SocketError :Recv: connection reset\r\n";
        text += at + ":ptcomm IrcSend :PRIVMSG #gc7 :G_992_0__!0.0*0*1__\r\n";
        text += at + ":ptcomm IrcParse ::bob!u@h PRIVMSG #gc7 :G_993_0__!0.0*1*0__\r\n";
        text += OpponentOrders(at, c.resent);
        pages.Open(Write("broken.txt", text));
        EXPECT_TRUE(pages.Engine().IsSkipping()) << "the welcome back after our break starts skipping";
        text += at + ":ptcomm IrcSend :PRIVMSG #gc7 :G_994_0__!0.0*0*1__\r\n";
        pages.Open(Write("broken.txt", text));
        CLogViewer& v = pages.Engine();
        EXPECT_FALSE(v.IsSkipping());
        ExpectReplayedOnce(v, agent, c.replayed);
    }
}

// Orders journalled unscrambled (a piece that did not go out when the game sent it) are read as they stand
// while the connection's key is known: only GMSG lines were scrambled with it.
TEST_F(LogViewerTest, UnscrambledOrdersAreQueuedAsTheyStandWhileTheKeyIsKnown) {
    orbtest::CommEnv env;
    PT::CIrcLogin login;
    login.SetLogin({"alice", "alice", "pw", "x"});
    const std::string nick = login.MakeNickLine();
    const std::string ping =
        orbtest::ServerChallengeFor(nick.substr(nick.find(" :") + 2), orbtest::Filler(60, 20));
    const std::string at = "2008/03/15 21:30:08  ";
    std::string text = at + ":mvlobby ServerPlayData :alice bob localhost 6667 #gc7 1\r\n";
    text += at + ":ptcomm IrcSend :" + nick + "\r\n";
    text += at + ":ptcomm IrcParse :PING :" + ping + "\r\n";
    text += at + ":ptcomm IrcSend :PRIVMSG #gc7 :G_20_2__!0.0*1*0__plain_two words_\r\n";
    text += at + ":ptcomm IrcSend :PRIVMSG #gc7 :URGENT G_20_1__!0.0*2*0__urgent_\r\n";
    CLogViewerPages pages;
    CRecordingAgent agent;
    pages.Open(Write("plain.txt", text));
    CLogViewer& v = pages.Engine();
    ASSERT_TRUE(v.GetLogin().HasServerChallenge());
    ASSERT_EQ(v.Manager().ListCount("alice"), 2);
    v.DeliverOf(0);
    v.DeliverOf(0);
    EXPECT_EQ(agent.got, (std::vector<std::string>{"20@-1|plain|two words", "20@-1|urgent"}));
}

// The message table: who sent a result message decides the word; report lines carry the sender's letter.
TEST_F(LogViewerTest, ResultAndReportMessagesByTheirSender) {
    struct Case {
        const char* sender;
        int type;
        const char* result;
        const char* report;
    } cases[] = {
        {"alice", 40, "Win", "L: wins\r\n"},
        {"bob", 40, "Lose", "R: wins\r\n"},
        {"alice", 41, "Lose", "L: loses\r\n"},
        {"bob", 41, "Win", "R: loses\r\n"},
        {"alice", 42, "Lose", "L: concedes\r\n"},
        {"bob", 43, "Draw", "R: drawn\r\n"},
        {"bob", 70, "Bail", "R: Opponent has bailed\r\n"},
        {"bob", 50, "", "R: Offers a draw\r\n"},
        {"alice", 51, "", "L: Accepts a draw\r\n"},
        {"bob", 52, "", "R: Refuses a draw\r\n"},
        {"Warden", 60, "", "S: Result is valid\r\n"},
        {"Warden", 61, "", "S: Result is inconsistent!\r\n"},
        {"Warden", 80, "", "S: Authentication error!\r\n"},
        {"bob", 992, "", "R: [I have returned!]\r\n"},
        {"carol", 40, "", ""}, // a third nick's lines are not read
        {"bob", 990, "", ""},
    };
    for (const Case& c : cases) {
        CLogViewerPages pages;
        const std::string sender = std::string(c.sender) == "Warden" ? kServer : c.sender;
        const std::string prefix =
            sender == "alice" ? ":ptcomm IrcSend :" : ":ptcomm IrcParse ::" + sender + "!u@h ";
        std::string text =
            "2008/03/15 21:30:07  :mvlobby ServerPlayData :alice bob localhost 6667 #gc7 1\r\n";
        text += "2008/03/15 21:30:08  " + prefix + "PRIVMSG #gc7 :G_" + std::to_string(c.type) +
                "_0__!1.0*1*0__\r\n";
        pages.Open(Write("r.txt", text));
        EXPECT_EQ(pages.m_result, c.result) << c.sender << " " << c.type;
        EXPECT_EQ(pages.m_reportText, c.report) << c.sender << " " << c.type;
    }
}

TEST_F(LogViewerTest, AnUnknownMessageTypeInTheGameChannelIsAnErrorElsewhereNothing) {
    CLogViewerPages pages;
    CLogViewer& v = pages.Engine();
    pages.m_gameChannel = "#gc7";
    PT::CIrcMsg_s line;
    line.nick = "bob";
    line.target = "#gc7";
    YDStringList message(77, 0, 0);
    EXPECT_EQ(v.Dispatch_Table4_(LOG_REMOTE, line, message), SCAN_ERROR);
    line.target = "#elsewhere";
    EXPECT_EQ(v.Dispatch_Table4_(LOG_REMOTE, line, message), SCAN_NONE);
    PT::SStampedLioText record;
    record.tag = "UNCAST";
    EXPECT_EQ(v.Dispatch_Table0_(record), SCAN_ERROR);
    record.tag = "HAND";
    EXPECT_EQ(v.Dispatch_Table0_(record), SCAN_NONE);
    PT::CIrcMsg_s numeric;
    numeric.command = "353";
    EXPECT_EQ(v.DispatchIrc(LOG_SERVER, numeric), SCAN_NONE);
}

TEST_F(LogViewerTest, WhoIsAndSidesFollowTheLoggedColours) {
    CLogViewerPages pages;
    CLogViewer& v = pages.Engine();
    EXPECT_EQ(v.WhoIs(""), LOG_SERVER) << "even while a player's nick is empty";
    v.GetPlayer(0)->SetIdentity("alice", false);
    v.GetPlayer(1)->SetIdentity("bob", true);
    EXPECT_EQ(v.WhoIs("alice"), LOG_LOCAL);
    EXPECT_EQ(v.WhoIs("bob"), LOG_REMOTE);
    EXPECT_EQ(v.WhoIs("Alice"), LOG_OTHER);
    EXPECT_EQ(v.WhoIs(kServer), LOG_SERVER);
    auto [red, blue] = v.GetRedBlue();
    EXPECT_EQ(red->name, "bob");
    EXPECT_EQ(blue->name, "alice");
    EXPECT_EQ(v.GetPlayer(2), nullptr);
    EXPECT_EQ(v.Step(false), std::make_pair(false, -1)) << "no game: no step";
}

TEST_F(LogViewerTest, TheServerAndProtocolPagesFromLoggedLines) {
    CLogViewerPages pages;
    std::string text;
    auto add = [&](const std::string& body) { text += "2008/03/15 21:30:07  " + body + "\r\n"; };
    // Lines from the server's own name are no player's and not read; the unprefixed ones and the local
    // sender's are the server's.
    add(":ptcomm IrcParse :002 alice :Your host is [irc.test], running version orbchat-1.2");
    add(":ptcomm IrcParse ::" + kServer + "!w@h 375 alice :- Message of the day");
    add(":ptcomm IrcParse :372 alice :- Welcome");
    add(":ptcomm IrcParse ::irc.other 372 alice :- not read");
    add(":ptcomm IrcParse :372 alice :- to the realm");
    add(":ptcomm IrcParse :376 alice :End");
    pages.Open(Write("server.txt", text));
    EXPECT_EQ(pages.m_serverHost, "irc.test");
    EXPECT_EQ(pages.m_serverVersion, "orbchat-1.2");
    EXPECT_EQ(pages.m_motd, " Welcome to the realm");
}

// Launching a replay hands the logged records over under the logged name; it has nothing to store a login
// or a realm with.
TEST_F(LogViewerTest, LaunchHandsTheLoggedSessionOver) {
    struct CLaunch : ILogViewerLaunch {
        bool LaunchReplay(MV::SServerPlayData& s, MV::SChallengeData&, const std::string& name) override {
            kind = s.GetSessionKind();
            channel = s.m_channel;
            player = name;
            return true;
        }
        int kind = -1;
        std::string channel, player;
    } launch;
    CLogViewerPages pages;
    pages.Open(Write("golden.txt", GoldenLog()));
    EXPECT_TRUE(pages.Engine().LaunchGame(launch));
    EXPECT_EQ(launch.kind, MV::kSessionLogViewer) << "the logged record never changes the session kind";
    EXPECT_EQ(launch.channel, "#gc7");
    EXPECT_EQ(launch.player, "alice");
}

// One row of a table as a logged line: the lines read before it, the row, the lines read after it; what the
// tables answer for the row, and what the lines after the board leave in the report (turn headings left
// out), in the replayed game and in the skip flag.
struct SRow {
    std::string name;
    std::string before;
    std::string row;
    std::string after;
    EnumScan answer;
    std::string report;
    std::vector<std::string> calls;
    bool skipping = false;
    std::function<void(CLogViewer&)> check = {}; // what else the row must have done
};

// A piece of a game message as the client journals it: the message's lines after its header.
std::string Piece(const YDStringList& message, uint32_t seq) {
    PT::SGmsgHeader header;
    header.type = message.GetType();
    header.lines = static_cast<int32_t>(message.GetCount());
    header.seq = seq;
    std::string text = "G_" + header.Write();
    for (const std::string& line : message)
        text += line + "_";
    return text;
}

std::string Received(const std::string& nick, const std::string& line) {
    return ":ptcomm IrcParse ::" + nick + "!u@h " + line;
}

std::string Sent(const std::string& line) {
    return ":ptcomm IrcSend :" + line;
}

template <class Record> std::string Body(const Record& record) {
    std::ostringstream out;
    record.WriteBody(out);
    return out.str();
}

class LogViewerRowsTest : public LogViewerTest {
protected:
    // Each line stamped as the log writes it.
    static std::string Stamped(const std::string& lines) {
        std::istringstream in(lines);
        std::string text;
        for (std::string line; std::getline(in, line);)
            text += "2008/03/15 21:30:08  " + line + "\r\n";
        return text;
    }
    // The launch record and a board, then the lines; the game is set up at the board's end as the sheet
    // sets it up, and the rest of the log read into it.
    void Read(CLogViewerPages& pages, CRecordingGame& game, const std::string& lines) {
        const std::string launch = ":mvlobby ServerPlayData :alice bob localhost 6667 #gc7 1\n"
                                   ":kernel BOARD{ :\n"
                                   ":kernel BOARD} :\n";
        ASSERT_TRUE(pages.Open(Write("rows.txt", Stamped(launch + lines))));
        pages.Engine().SetUpGame(game);
        game.calls.clear();
        pages.m_reportText.clear();
        for (int line = -1; line != pages.Engine().LineNumber();) {
            line = pages.Engine().LineNumber();
            pages.Engine().SnoopLog();
        }
    }
    void Check(const std::vector<SRow>& rows) {
        for (const SRow& c : rows) {
            SCOPED_TRACE(c.name);
            {
                CLogViewerPages pages;
                CRecordingGame game;
                Read(pages, game, c.before);
                PT::SStampedLioText record;
                ASSERT_TRUE(
                    PT::ParseStampedRecord(Stamped(c.row).substr(0, Stamped(c.row).size() - 2), record));
                EXPECT_EQ(pages.Engine().Dispatch_Table0_(record), c.answer);
            }
            CLogViewerPages pages;
            CRecordingGame game;
            Read(pages, game, c.before + c.row + "\n" + c.after);
            std::string report;
            std::istringstream lines(pages.m_reportText);
            for (std::string line; std::getline(lines, line);)
                if (line.rfind("---- Turn ", 0) != 0)
                    report += line + "\n";
            EXPECT_EQ(report, c.report);
            EXPECT_EQ(game.calls, c.calls);
            EXPECT_EQ(pages.Engine().IsSkipping(), c.skipping);
            if (c.check)
                c.check(pages.Engine());
        }
    }
};

TEST_F(LogViewerRowsTest, TagTableRows) {
    const std::string oosLines = ":kernel HAND :301:m@1\nnot a journal line\n";
    const std::vector<SRow> rows = {
        {"BOARDTOWNS", "", ":kernel BOARDTOWNS :", "", SCAN_NONE, "", {}},
        {"BOARDORBHOLDS", "", ":kernel BOARDORBHOLDS :", "", SCAN_NONE, "", {}},
        {"PLAYER", "", ":kernel PLAYER :1", "", SCAN_REFRESH, "", {}},
        {"SPELLACTIVE", "", ":kernel SPELLACTIVE :[<42>] &7 on .", "", SCAN_NONE, "", {}},
        {"SPELLSQUANDER", "", ":kernel SPELLSQUANDER :[<42>]", "", SCAN_NONE, "", {}},
        // The dump's journal lines go to the report, its own line's payload first; the closing one's not.
        {"OOS{",
         "",
         ":kernel OOS{ :dump",
         oosLines + ":kernel OOS} :end\n:kernel HAND :302:m@2\n",
         SCAN_REFRESH,
         "_: dump\r\n_: 301:m@1\r\n",
         {}},
        {"OOS}",
         ":kernel OOS{ :\n",
         ":kernel OOS} :end",
         ":kernel HAND :302:m@2\n",
         SCAN_REFRESH,
         "_: \r\n",
         {}},
        // After the connection was lost, the opponent's QUIT starts skipping what comes around the return.
        {"SocketError",
         "",
         ":ptlog SocketError :Recv: connection reset",
         Received("bob", "QUIT :gone"),
         SCAN_REFRESH,
         "L: Recv: connection reset\r\nR: gone\r\n",
         {},
         true},
    };
    Check(rows);
}

TEST_F(LogViewerRowsTest, OrderTableRowsReplayIntoTheGame) {
    const std::string trainMana = Body(SKioTrainMana(4, 2, {3, 9}, 1, 1));
    const std::string trainRecruit = Body(SKioTrainRecruit(4, 0, {0, 7}, -1, 2));
    const std::string chooseMana = Body(SKioChooseMana(1, {4, 5}));
    const std::vector<SRow> rows = {
        {"TRMA", "", ":kernel TRMA :" + trainMana, "", SCAN_REFRESH, "", {"mana " + trainMana}},
        {"TRRE", "", ":kernel TRRE :" + trainRecruit, "", SCAN_REFRESH, "", {"train " + trainRecruit}},
        {"MANA", "", ":kernel MANA :" + chooseMana, "", SCAN_REFRESH, "", {"choose " + chooseMana}},
        {"#ADD", "", ":kernel #ADD :2 Fire Bolt", "", SCAN_REFRESH, "", {"chat 2 Fire Bolt"}},
    };
    Check(rows);
}

TEST_F(LogViewerRowsTest, IrcTableRowsRebuildTheLogin) {
    orbtest::CommEnv env;
    PT::CIrcLogin login;
    login.SetLogin({"alice", "alice", "pw", "Alice A"});
    const std::string nick = login.MakeNickLine();
    const std::string ping =
        orbtest::ServerChallengeFor(nick.substr(nick.find(" :") + 2), orbtest::Filler(60, 20));
    ASSERT_TRUE(login.AcceptChallenge(ping));
    const std::string pong = login.MakePongLine();
    const std::string pass = login.MakePassLine();
    const std::string user = login.MakeUserLine();
    ASSERT_FALSE(pong.empty() || pass.empty() || user.empty());
    const std::string handshake = Sent(nick) + "\n" + ":ptcomm IrcParse :PING :" + ping + "\n";
    const std::vector<SRow> rows = {
        {"NICK",
         "",
         Sent(nick),
         "",
         SCAN_REFRESH,
         "",
         {},
         false,
         [&](CLogViewer& v) { EXPECT_EQ(v.GetLogin().GetClientChallenge(), login.GetClientChallenge()); }},
        {"NICK without a challenge", "", Sent("NICK alice :x"), "", SCAN_ERROR, "", {}},
        // The keep-alive PONG after the handshake leaves the record alone.
        {"PONG after the PING",
         handshake,
         Sent(pong),
         "",
         SCAN_REFRESH,
         "",
         {},
         false,
         [](CLogViewer& v) { EXPECT_EQ(v.GetLogin().GetPongText(), ""); }},
        {"PONG before any PING",
         "",
         Sent(pong),
         "",
         SCAN_ERROR,
         "",
         {},
         false,
         [&](CLogViewer& v) { EXPECT_EQ(v.GetLogin().GetPongText(), login.GetPongText()); }},
        {"PASS",
         handshake,
         Sent(pass),
         "",
         SCAN_REFRESH,
         "",
         {},
         false,
         [&](CLogViewer& v) { EXPECT_EQ(v.GetLogin().GetPassText(), login.GetPassText()); }},
        {"USER",
         "",
         Sent(user),
         "",
         SCAN_REFRESH,
         "",
         {},
         false,
         [&](CLogViewer& v) {
             EXPECT_EQ(v.GetLogin().GetVersion(), login.GetVersion());
             EXPECT_EQ(v.GetLogin().GetSystemText(), login.GetSystemText());
             EXPECT_EQ(v.GetLogin().GetScreenText(), login.GetScreenText());
             EXPECT_EQ(v.GetLogin().GetVolumeSerial(), login.GetVolumeSerial());
         }},
        // Without a lost connection before it, a QUIT is only reported.
        {"QUIT", "", Received("bob", "QUIT :gone"), "", SCAN_REFRESH, "R: gone\r\n", {}},
        {"QUIT of the logged client after a lost connection",
         ":ptlog SocketError :Recv\n",
         Sent("QUIT :bye"),
         "",
         SCAN_REFRESH,
         "L: Recv\r\nL: bye\r\n",
         {}},
        {"a lost connection forgets the server's challenge",
         handshake,
         ":ptlog SocketError :Recv",
         "",
         SCAN_REFRESH,
         "L: Recv\r\n",
         {},
         false,
         [](CLogViewer& v) { EXPECT_FALSE(v.GetLogin().HasServerChallenge()); }},
    };
    Check(rows);
}

TEST_F(LogViewerRowsTest, MessageTableRows) {
    YDStringList relayed;
    WriteRelayedCommand(relayed, SMsgRelay_{"bob", "hi there", 1});
    YDStringList atL;
    WriteAtLMsg(atL, SMsgGameAtL_(1750, 8, 1));
    YDStringList atM;
    WriteAtMMsg(atM, SMsgGameAtM_(1700, 9, 1));
    YDStringList clock;
    WriteClockMsg(clock, SMsgGameClock_(1600, 4, 1, 2, "x"));
    const auto typed = [](int type) { return YDStringList(type, 0, 0); };
    const auto fromBob = [](const YDStringList& message, uint32_t seq) {
        return Received("bob", "PRIVMSG #gc7 :" + Piece(message, seq));
    };
    const auto fromAlice = [](const YDStringList& message, uint32_t seq) {
        return Sent("PRIVMSG #gc7 :" + Piece(message, seq));
    };
    const std::string bobReturns = fromBob(typed(992), 1) + "\n";
    const std::vector<SRow> rows = {
        {"4", "", fromBob(relayed, 2), "", SCAN_REFRESH, "R: hi there\r\n", {}},
        {"11", "", fromBob(typed(11), 2), "", SCAN_REFRESH, "", {}},
        {"21 is no row", "", fromBob(typed(21), 2), "", SCAN_ERROR, "", {}},
        {"23", "", fromBob(atL, 2), "", SCAN_REFRESH, "", {"clock 0 1750 -1"}},
        {"24", "", fromAlice(atM, 2), "", SCAN_REFRESH, "", {"clock -1 1700 -1"}},
        {"25", "", fromBob(clock, 2), "", SCAN_REFRESH, "", {"clock 0 1600 2"}},
        {"991", bobReturns, fromBob(typed(991), 2), "", SCAN_REFRESH, "R: [I have returned!]\r\n", {}, true},
        {"995",
         bobReturns,
         fromAlice(typed(995), 2),
         "",
         SCAN_REFRESH,
         "R: [I have returned!]\r\n",
         {},
         true},
        {"994 of the logged client",
         bobReturns,
         fromAlice(typed(994), 2),
         "",
         SCAN_REFRESH,
         "R: [I have returned!]\r\nL: [Game on!]\r\n",
         {},
         false},
        {"994 of the opponent",
         bobReturns,
         fromBob(typed(994), 2),
         "",
         SCAN_REFRESH,
         "R: [I have returned!]\r\nR: [Game on!]\r\n",
         {},
         true},
    };
    Check(rows);
}

TEST(LogViewerTables, PlayerLettersSidesAndCountText) {
    EXPECT_EQ(LogPlayerLetter(LOG_LOCAL), 'L');
    EXPECT_EQ(LogPlayerLetter(LOG_OTHER), '_');
    EXPECT_EQ(LogPlayerSide(LOG_REMOTE), 0);
    EXPECT_EQ(LogPlayerSide(LOG_SERVER), -2);
    EXPECT_EQ(GmsgCountText(2, 40), "CGameManager: 2 GMSGs at line 40!");
}

} // namespace
