#include "kestrane/ksui/logviewer/sheet_log_viewer.h"
#include "platform/core/file_testing.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>
#include <fstream>

#include "kestrane/lockstep/lockstep_log.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/state_digest.h"
#include "platform/ui/ui_testing.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTurns = 7;

// The replay's game window: it starts when the replay is launched and sets itself up with the sheet.
struct SReplayLaunch : ILogViewerLaunch, ILogViewerResult {
    SReplayLaunch(CSheetLogViewer& sheet, CLogReplayClient& client) : sheet(sheet), client(client) {}
    bool LaunchReplay(MV::SServerPlayData&, MV::SChallengeData&, const std::string& name) override {
        player = name;
        sheet.SetUpGame(client);
        return true;
    }
    void SendVictory() override { results.push_back("victory"); }
    void SendDefeat() override { results.push_back("defeat"); }
    void SendDraw() override { results.push_back("draw"); }
    CSheetLogViewer& sheet;
    CLogReplayClient& client;
    std::string player;
    std::vector<std::string> results;
};

class SheetLogViewerTest : public orbtest::QtUiTest {
protected:
    void SetUp() override {
        QtUiTest::SetUp();
        m_log = RecordLockstepLog(11, kTurns);
        ASSERT_EQ(m_log.recording.redDigests.size(), static_cast<size_t>(kTurns));
        // A folder of its own: the shards of this program run side by side.
        m_path = m_dir / "sheet_log_viewer.txt";
        std::ofstream(m_path, std::ios::binary) << m_log.text;
    }
    // Runs the posted commands until none is left.
    static void Drain() {
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents();
    }
    void Open(CSheetLogViewer& sheet) {
        sheet.SetFileChooser([this](bool multiple) {
            return multiple ? std::vector<std::string>{} : std::vector<std::string>{m_path};
        });
        sheet.OnFileOpen();
    }
    static std::string FieldText(CSheetLogViewer& sheet, int id) {
        return sheet.Field(id)->text().toStdString();
    }

    SLockstepLog m_log;
    orbtest::TempDir m_dir;
    std::string m_path;
};

TEST_F(SheetLogViewerTest, OpenFillsTheSheetAndEnablesOnlyInitGame) {
    CSheetLogViewer sheet;
    for (int id : {CSheetLogViewer::kInitGame, CSheetLogViewer::kExecute, CSheetLogViewer::kReturn})
        EXPECT_FALSE(sheet.Button(id)->isEnabled()) << id;
    sheet.SetFileChooser([](bool) { return std::vector<std::string>{}; });
    sheet.OnFileOpen();
    EXPECT_FALSE(sheet.Button(CSheetLogViewer::kInitGame)->isEnabled())
        << "a cancelled dialog changes nothing";

    Open(sheet);
    EXPECT_EQ(FieldText(sheet, 219), "sheet_log_viewer.txt");
    EXPECT_EQ(FieldText(sheet, 214), "#gc1");
    EXPECT_EQ(FieldText(sheet, 251), "11");
    EXPECT_EQ(FieldText(sheet, 224), "alice");
    EXPECT_EQ(FieldText(sheet, 243), "bob");
    EXPECT_EQ(sheet.Check(CSheetLogViewer::kLocalIsRed)->checkState(), Qt::Checked);
    EXPECT_EQ(sheet.Check(CSheetLogViewer::kRemoteIsRed)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(sheet.Button(CSheetLogViewer::kInitGame)->isEnabled());
    EXPECT_FALSE(sheet.Button(CSheetLogViewer::kExecute)->isEnabled());
    EXPECT_FALSE(sheet.Field(CSheetLogViewer::kTargetTurn)->isEnabled());
    sheet.SetCurrentPage(2);
    EXPECT_EQ(sheet.Check(CSheetLogViewer::kReady)->checkState(), Qt::Checked);

    // Clearing "Local Is Red" and leaving the page makes the remote player red for the game.
    sheet.SetCurrentPage(0);
    sheet.Check(CSheetLogViewer::kLocalIsRed)->setCheckState(Qt::Unchecked);
    sheet.Check(CSheetLogViewer::kRemoteIsRed)->setCheckState(Qt::PartiallyChecked);
    sheet.SetCurrentPage(1);
    EXPECT_EQ(sheet.Pages().Engine().GetRedBlue().first->name, "bob");
}

// Every statistics field has a value of its own, so a control that shows another field's value is caught.
TEST_F(SheetLogViewerTest, PlayerRowsShowTheStatisticsFieldsTheirControlsName) {
    CSheetLogViewer sheet;
    for (int i = 0; i < 2; ++i) {
        PT::SPlayerStats& stats = sheet.Pages().Engine().GetPlayer(i)->stats;
        const int base = 100 * (i + 1);
        stats.flags = base + 1;
        for (int k = 0; k < 4; ++k)
            stats.record.counts[k] = base + 2 + k;
        stats.rating = base + 6.5;
        stats.position = base + 7;
        stats.rankedCount = base + 8;
        stats.numberA = base + 9;
        stats.percent = base + 10;
        stats.numberB = base + 11;
        sheet.Pages().Engine().GetPlayer(i)->personNumber = static_cast<uint32_t>(base + 12);
    }
    sheet.ToControls();
    struct Case {
        int player0;
        int player1;
        const char* shown0;
        const char* shown1;
        const char* field;
    };
    const Case cases[] = {
        {223, 242, "112", "212", "person number"}, {229, 248, "106.5", "206.5", "third, the rating"},
        {228, 247, "107", "207", "fourth"},        {225, 244, "110", "210", "seventh"},
        {230, 249, "102", "202", "first count"},   {227, 246, "103", "203", "second count"},
        {226, 245, "104", "204", "third count"},   {231, 250, "105", "205", "fourth count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(FieldText(sheet, c.player0), c.shown0);
        EXPECT_EQ(FieldText(sheet, c.player1), c.shown1);
    }
}

TEST_F(SheetLogViewerTest, SingleLineFieldsAreCentredButNumbersAndTheLoginTexts) {
    CSheetLogViewer sheet;
    struct Case {
        int id;
        Qt::Alignment horizontal;
    };
    // The folder (237) is centred like the Setup page's other texts; 235 stands in the "Challenge:" row,
    // from which the login texts are left-aligned.
    const Case cases[] = {
        {237, Qt::AlignHCenter}, {219, Qt::AlignHCenter}, {214, Qt::AlignHCenter}, {224, Qt::AlignHCenter},
        {251, Qt::AlignHCenter}, {229, Qt::AlignRight},   {231, Qt::AlignRight},   {250, Qt::AlignRight},
        {258, Qt::AlignRight},   {259, Qt::AlignRight},   {218, Qt::AlignRight},   {240, Qt::AlignHCenter},
        {253, Qt::AlignHCenter}, {220, Qt::AlignHCenter}, {213, Qt::AlignLeft},    {235, Qt::AlignLeft},
        {236, Qt::AlignLeft},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sheet.Field(c.id)->alignment() & Qt::AlignHorizontal_Mask, c.horizontal) << c.id;
}

// The Setup page's fields have no labels beside them: each one says what it shows in its tip.
TEST_F(SheetLogViewerTest, EverySetupFieldSaysWhatItShows) {
    CSheetLogViewer sheet;
    for (int id : {237, 219, 217, 212, 232, 234, 216, 214, 251, 224, 222, 223, 229, 228, 225,
                   230, 226, 227, 231, 243, 241, 242, 248, 247, 244, 249, 245, 246, 250})
        EXPECT_FALSE(sheet.Field(id)->toolTip().isEmpty()) << id;
    EXPECT_EQ(sheet.Field(241)->toolTip().toStdString(), "Player 2: house");
}

TEST_F(SheetLogViewerTest, ATextLongerThanItsFieldShowsItsStart) {
    CSheetLogViewer sheet;
    sheet.Widget()->resize(300, 200);
    sheet.Widget()->show();
    sheet.Pages().m_folder =
        "/a/folder/deep/below/the/home/of/a/player/with/a/long/name/" + std::string(80, 'x') + "/";
    sheet.Pages().m_logTime = "2026/12/16 12:00:00 and a long tail that no narrow field shows whole";
    sheet.ToControls();
    for (int id : {237, 217}) {
        EXPECT_EQ(sheet.Field(id)->cursorPosition(), 0) << id;
        EXPECT_EQ(sheet.Field(id)->text().toStdString(),
                  id == 237 ? sheet.Pages().m_folder : sheet.Pages().m_logTime);
    }
}

// The Setup page's rows from the top: folder, file name, the game's five texts across the width, the two
// players' rows of ten, then the check boxes, the channel and the seed.
TEST_F(SheetLogViewerTest, SetupRowsInTheirOrderAndTheGameTextsAcrossTheWidth) {
    CSheetLogViewer sheet;
    sheet.Widget()->resize(600, 300);
    sheet.Widget()->show();
    QCoreApplication::processEvents();
    auto top = [&sheet](int id) { return sheet.Field(id)->geometry().top(); };
    auto left = [&sheet](int id) { return sheet.Field(id)->geometry().left(); };
    auto right = [&sheet](int id) { return sheet.Field(id)->geometry().right(); };
    const int rows[][10] = {
        {237},
        {219},
        {217, 212, 232, 234, 216},
        {224, 222, 223, 229, 228, 225, 230, 226, 227, 231},
        {243, 241, 242, 248, 247, 244, 249, 245, 246, 250},
        {214, 251},
    };
    int above = -1;
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        EXPECT_GT(top(row[0]), above);
        above = top(row[0]);
        for (int i = 1; i < 10 && row[i] != 0; ++i) {
            EXPECT_EQ(top(row[i]), above) << row[i];
            EXPECT_GT(left(row[i]), left(row[i - 1])) << row[i];
        }
    }
    // Each game text spans two player columns.
    EXPECT_EQ(left(217), left(224));
    EXPECT_EQ(right(217), right(222));
    EXPECT_EQ(left(212), left(223));
    EXPECT_EQ(right(216), right(231));
    EXPECT_GT(left(214), sheet.Check(CSheetLogViewer::kRemoteIsRed)->geometry().left());
}

TEST_F(SheetLogViewerTest, ExecuteRunsToTheTargetTurnAndReturnSendsTheLoggedResult) {
    CSheetLogViewer sheet;
    CLogReplayClient client({m_log.recording.groups});
    client.m_onTurnStart = [&sheet] { return sheet.Pages().Engine().SnoopLog(); };
    SReplayLaunch launch(sheet, client);
    sheet.SetLaunch(&launch);
    sheet.SetResult(&launch);
    Open(sheet);
    sheet.SetCurrentPage(1);
    sheet.Button(CSheetLogViewer::kInitGame)->click();
    EXPECT_EQ(launch.player, "alice");
    EXPECT_FALSE(sheet.Button(CSheetLogViewer::kInitGame)->isEnabled());
    ASSERT_TRUE(sheet.Button(CSheetLogViewer::kExecute)->isEnabled());
    EXPECT_FALSE(sheet.Button(CSheetLogViewer::kReturn)->isEnabled());

    sheet.Field(CSheetLogViewer::kTargetTurn)->setText("5");
    sheet.Button(CSheetLogViewer::kExecute)->click();
    Drain();
    EXPECT_EQ(FieldText(sheet, CSheetLogViewer::kTurn), "5");
    EXPECT_EQ(sheet.PostedExecutes(), 3);
    EXPECT_EQ(StateDigest(client.Kernel()), m_log.recording.redDigests[3]);

    // FF Next 1 runs exactly one more turn.
    sheet.Button(CSheetLogViewer::kNextTurn)->click();
    Drain();
    EXPECT_EQ(FieldText(sheet, CSheetLogViewer::kTurn), "6");
    EXPECT_EQ(FieldText(sheet, CSheetLogViewer::kTargetTurn), "6");
    EXPECT_EQ(StateDigest(client.Kernel()), m_log.recording.redDigests[4]);

    // A target below the current turn runs one step.
    sheet.Field(CSheetLogViewer::kTargetTurn)->setText("2");
    sheet.Button(CSheetLogViewer::kExecute)->click();
    Drain();
    EXPECT_EQ(FieldText(sheet, CSheetLogViewer::kTurn), "7");

    sheet.Field(CSheetLogViewer::kTargetTurn)->setText("99");
    sheet.Button(CSheetLogViewer::kExecute)->click();
    Drain();
    EXPECT_EQ(FieldText(sheet, CSheetLogViewer::kTurn), std::to_string(kTurns + 1));
    EXPECT_EQ(StateDigest(client.Kernel()), m_log.recording.redDigests.back());
    EXPECT_FALSE(sheet.Button(CSheetLogViewer::kExecute)->isEnabled());
    ASSERT_TRUE(sheet.Button(CSheetLogViewer::kReturn)->isEnabled());
    EXPECT_EQ(FieldText(sheet, CSheetLogViewer::kResult), "Win");
    EXPECT_NE(sheet.Text(CSheetLogViewer::kReport)->toPlainText().toStdString().find("R: concedes"),
              std::string::npos);
    sheet.Button(CSheetLogViewer::kReturn)->click();
    EXPECT_EQ(launch.results, std::vector<std::string>{"victory"});
    EXPECT_EQ(client.m_misses, 0);
    EXPECT_EQ(client.m_unexpected, 0);
}

TEST_F(SheetLogViewerTest, ReturnWithoutAResultGoesBackToTheLobby) {
    CSheetLogViewer sheet;
    CLogReplayClient client({m_log.recording.groups});
    SReplayLaunch launch(sheet, client);
    sheet.SetResult(&launch);
    sheet.OnReturn();
    EXPECT_EQ(client.m_returns, 0) << "no game: nothing";
    sheet.SetUpGame(client);
    sheet.Pages().m_result = "Bail";
    sheet.OnReturn();
    EXPECT_EQ(client.m_returns, 1);
    EXPECT_TRUE(launch.results.empty());
}

} // namespace
