// The log viewer's sheet, offscreen, on the logs of one real network game: two headless clients play through
// the suite's chat server, then File > Open fills the sheet from each client's log, Init Game launches a
// fresh client of the logged side and Execute runs it to the target turn and on to the end: red's and blue's
// logs reach the checksums and digests their clients printed turn by turn, and the result word each ended
// with.
#include "kestrane/ksui/logviewer/sheet_log_viewer.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/aiplay/computer_game_play.h"
#include "kestrane/aiplay/network_game_testing.h"
#include "kestrane/lockstep/lockstep_log.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/state_digest.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "platform/ui/ui_testing.h"

#if defined(ORB_HEADLESS_CLIENT) && defined(ORB_CHAT_PROBE)

namespace {

using orbtest::Lines;
using orbtest::LinesWith;
using orbtest::Transcript;

constexpr int kGroups = 8;

// The replay's game window: made when the sheet launches the replay, from the launch record it is handed,
// as the logged side, and set up with the sheet. Each turn it reaches, the viewer reads on to the next.
struct SNetworkReplayLaunch : ILogViewerLaunch, ILogViewerResult {
    explicit SNetworkReplayLaunch(CSheetLogViewer& sheet) : sheet(sheet) {}
    bool LaunchReplay(MV::SServerPlayData& session, MV::SChallengeData&, const std::string& name) override {
        player = name;
        client = std::make_unique<CLogReplayClient>(SLogReplaySide{kGroups, session.m_localIsRed});
        client->m_takesOrderRecords = true;
        client->m_onTurnStart = [this] {
            // The state at the start of turn n is the state turn n - 1 ended with.
            if (client->CurrentTurn() == static_cast<int>(digests.size()) + 2)
                digests.push_back(StateDigest(client->Kernel()));
            return sheet.Pages().Engine().SnoopLog();
        };
        sheet.SetUpGame(*client);
        return true;
    }
    void SendVictory() override { results.push_back("Win"); }
    void SendDefeat() override { results.push_back("Lose"); }
    void SendDraw() override { results.push_back("Draw"); }

    CSheetLogViewer& sheet;
    std::unique_ptr<CLogReplayClient> client;
    std::string player;
    std::vector<uint64_t> digests;
    std::vector<std::string> results;
};

class SheetNetworkLogTest : public orbtest::QtUiTest {
protected:
    static void SetUpTestSuite() { s_server = orbtest::StartNetworkGameServer(&s_why); }
    static void TearDownTestSuite() { s_server.reset(); }
    void SetUp() override {
        QtUiTest::SetUp();
        ORB_REQUIRE_CHAT_SERVER(s_why);
        ASSERT_NE(s_server, nullptr);
        m_games = std::make_unique<orbtest::NetworkGames>(s_server->Port());
        ASSERT_TRUE(m_games->ConnectWarden());
    }

    static std::string FieldText(CSheetLogViewer& sheet, int id) {
        return sheet.Field(id)->text().toStdString();
    }

    // Runs the Execute commands the sheet posts until it posts no more; false when it still posts after far
    // more rounds than the log has turns.
    static bool RunPosted(CSheetLogViewer& sheet) {
        int quiet = 0;
        for (int round = 0; round < 2000 && quiet < 3; ++round) {
            const int posted = sheet.PostedExecutes();
            QCoreApplication::processEvents();
            quiet = sheet.PostedExecutes() == posted ? quiet + 1 : 0;
        }
        return quiet >= 3;
    }

    // Opens the client's log in a fresh sheet, replays it in two Execute runs (to turn 3, then to the end)
    // and compares it with what the client printed.
    void ExpectSheetReplayMatches(const Lines& printed, const std::string& nick, const std::string& other) {
        SCOPED_TRACE(nick + "'s log");
        const std::map<int, std::string> digests = orbtest::ByTurn(printed, "turn");
        const std::map<int, std::string> sums = orbtest::ByTurn(printed, "sum");
        const Lines commence = LinesWith(printed, "commence ");
        const Lines result = LinesWith(printed, "result ");
        ASSERT_EQ(commence.size(), 1u) << Transcript(printed);
        ASSERT_EQ(result.size(), 1u) << Transcript(printed);
        ASSERT_GE(digests.size(), 4u) << Transcript(printed);
        ASSERT_EQ(sums.size(), digests.size());
        const std::string path = m_games->LogOf(nick);

        CSheetLogViewer sheet;
        SNetworkReplayLaunch launch(sheet);
        sheet.SetLaunch(&launch);
        sheet.SetResult(&launch);
        sheet.SetFileChooser([&path](bool multiple) {
            return multiple ? std::vector<std::string>{} : std::vector<std::string>{path};
        });
        sheet.OnFileOpen();
        EXPECT_EQ(FieldText(sheet, 219), std::filesystem::path(path).filename().string());
        EXPECT_EQ(FieldText(sheet, 214), m_channel);
        EXPECT_EQ(FieldText(sheet, 251), commence[0].substr(9));
        EXPECT_EQ(FieldText(sheet, 224), nick);
        EXPECT_EQ(FieldText(sheet, 243), other);
        const bool red = nick == "alice";
        EXPECT_EQ(sheet.Check(CSheetLogViewer::kLocalIsRed)->checkState(), red ? Qt::Checked : Qt::Unchecked);
        EXPECT_EQ(sheet.Check(CSheetLogViewer::kRemoteIsRed)->checkState(),
                  red ? Qt::Unchecked : Qt::Checked);
        ASSERT_TRUE(sheet.Button(CSheetLogViewer::kInitGame)->isEnabled());

        sheet.SetCurrentPage(1);
        sheet.Button(CSheetLogViewer::kInitGame)->click();
        ASSERT_NE(launch.client, nullptr);
        EXPECT_EQ(launch.player, nick);
        EXPECT_EQ(launch.client->Kernel().IsLocalRed(), red);
        ASSERT_TRUE(sheet.Button(CSheetLogViewer::kExecute)->isEnabled());

        sheet.Field(CSheetLogViewer::kTargetTurn)->setText("3");
        sheet.Button(CSheetLogViewer::kExecute)->click();
        ASSERT_TRUE(RunPosted(sheet));
        EXPECT_EQ(FieldText(sheet, CSheetLogViewer::kTurn), "3");
        EXPECT_EQ(launch.client->CurrentTurn(), 3);
        EXPECT_EQ(launch.digests.size(), 2u);

        // A target beyond the log's last turn stops at its end.
        sheet.Field(CSheetLogViewer::kTargetTurn)->setText("999");
        sheet.Button(CSheetLogViewer::kExecute)->click();
        ASSERT_TRUE(RunPosted(sheet)) << "Execute still posts at the log's end";
        ASSERT_TRUE(sheet.Button(CSheetLogViewer::kReturn)->isEnabled())
            << "the replay reached the log's end";
        EXPECT_FALSE(sheet.Button(CSheetLogViewer::kExecute)->isEnabled());
        EXPECT_EQ(FieldText(sheet, CSheetLogViewer::kTurn), std::to_string(launch.client->CurrentTurn()));

        // Every turn the client printed was replayed (it may leave before its last turn has run).
        CLogReplayClient& client = *launch.client;
        ASSERT_GE(launch.digests.size(), digests.size());
        ASSERT_GE(client.m_sums.size(), digests.size());
        orbtest::ExpectPrintedTurnsReplayed(digests, sums, launch.digests, client.m_sums);
        EXPECT_EQ(client.m_misses, 0);
        EXPECT_EQ(client.m_unexpected, 0);
        EXPECT_EQ(client.Kernel().Turn().CountBadOrders(), 0);
        EXPECT_EQ(client.m_orderRecords, CountOrderRecords(path));

        const std::string word = orbtest::ResultWord(std::stoi(result[0].substr(7)));
        EXPECT_EQ(FieldText(sheet, CSheetLogViewer::kResult), word);
        sheet.Button(CSheetLogViewer::kReturn)->click();
        EXPECT_EQ(launch.results, std::vector<std::string>{word});
        EXPECT_EQ(client.m_returns, 0);
    }

    static std::unique_ptr<orbtest::ChatServerRun> s_server;
    static std::string s_why;
    std::unique_ptr<orbtest::NetworkGames> m_games;
    std::string m_channel;
};

std::unique_ptr<orbtest::ChatServerRun> SheetNetworkLogTest::s_server;
std::string SheetNetworkLogTest::s_why;

TEST_F(SheetNetworkLogTest, OpenAndExecuteReplayBothLogsOfAConcededNetworkGame) {
    m_channel = m_games->OpenGame();
    auto alice = m_games->Client("alice", m_channel, {"--turns", "6", "--end", "concede"});
    auto bob = m_games->Client("bob", m_channel, {"--turns", "20"});
    ASSERT_FALSE(alice->Expect("lobby", 60000).empty()) << Transcript(*alice);
    ASSERT_FALSE(bob->Expect("lobby", 20000).empty()) << Transcript(*bob);
    const auto [red, blue] = orbtest::NetworkGames::EndBoth(alice, bob);
    EXPECT_EQ(LinesWith(red, "result "), Lines{"result 42"});
    EXPECT_EQ(LinesWith(blue, "result "), Lines{"result 40"});
    ExpectSheetReplayMatches(red, "alice", "bob");
    ExpectSheetReplayMatches(blue, "bob", "alice");
}

} // namespace

#endif
