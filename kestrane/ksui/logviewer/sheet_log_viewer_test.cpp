#include "kestrane/ksui/logviewer/sheet_log_viewer.h"
#include "platform/core/file_testing.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <functional>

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
        if (onLaunch)
            onLaunch();
        return true;
    }
    // What the game window does as it opens.
    std::function<void()> onLaunch;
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

// Each Setup field also says what it shows in its tip.
TEST_F(SheetLogViewerTest, EverySetupFieldSaysWhatItShows) {
    CSheetLogViewer sheet;
    for (int id : {237, 219, 217, 212, 232, 234, 216, 214, 251, 224, 222, 223, 229, 228, 225,
                   230, 226, 227, 231, 243, 241, 242, 248, 247, 244, 249, 245, 246, 250})
        EXPECT_FALSE(sheet.Field(id)->toolTip().isEmpty()) << id;
    EXPECT_EQ(sheet.Field(241)->toolTip().toStdString(), "Remote player: house");
}

// The Setup page as a player reads it: every field is named by a caption on the page, left of it in its
// row or above it in its column; a player's statistics field by both, whose row and which figure.
TEST_F(SheetLogViewerTest, EverySetupFieldIsNamedByACaption) {
    CSheetLogViewer sheet;
    sheet.Widget()->resize(760, 320);
    sheet.Widget()->show();
    QCoreApplication::processEvents();
    QWidget* page = sheet.Field(237)->parentWidget();
    const QList<QLabel*> labels = page->findChildren<QLabel*>();
    // The caption nearest the field on its left in its row, or above it in its column; empty when none.
    auto leftOf = [&](QWidget* field) {
        const QRect f = field->geometry();
        QLabel* best = nullptr;
        for (QLabel* label : labels) {
            const QRect l = label->geometry();
            if (label->isVisible() && l.right() < f.left() && l.top() <= f.center().y() &&
                l.bottom() >= f.center().y() && (!best || l.right() > best->geometry().right()))
                best = label;
        }
        return best ? best->text().toStdString() : std::string();
    };
    auto above = [&](QWidget* field) {
        const QRect f = field->geometry();
        QLabel* best = nullptr;
        for (QLabel* label : labels) {
            const QRect l = label->geometry();
            if (label->isVisible() && l.bottom() < f.top() && l.left() <= f.center().x() &&
                l.right() >= f.center().x() && (!best || l.bottom() > best->geometry().bottom()))
                best = label;
        }
        return best ? best->text().toStdString() : std::string();
    };
    struct Case {
        int id;
        const char* left;  // null: none needed
        const char* above; // null: none needed
    };
    const Case cases[] = {
        {237, "Folder:", nullptr},    {219, "File:", nullptr},       {217, nullptr, "Started"},
        {212, nullptr, "Game kind"},  {232, nullptr, "Map"},         {234, nullptr, "Challenge, board"},
        {216, nullptr, "Clock"},      {214, "Channel:", nullptr},    {251, "Seed:", nullptr},
        {224, "Local:", "Name"},      {222, "Local:", "House"},      {223, "Local:", "Person"},
        {229, "Local:", "Rating"},    {228, "Local:", "Standing"},   {225, "Local:", "Percent"},
        {230, "Local:", "Won"},       {226, "Local:", "Drawn"},      {227, "Local:", "Lost"},
        {231, "Local:", "Abandoned"}, {243, "Remote:", "Name"},      {241, "Remote:", "House"},
        {242, "Remote:", "Person"},   {248, "Remote:", "Rating"},    {247, "Remote:", "Standing"},
        {244, "Remote:", "Percent"},  {249, "Remote:", "Won"},       {245, "Remote:", "Drawn"},
        {246, "Remote:", "Lost"},     {250, "Remote:", "Abandoned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QWidget* field = sheet.Field(c.id);
        ASSERT_NE(field, nullptr);
        if (c.left) {
            EXPECT_EQ(leftOf(field), c.left);
        }
        if (c.above) {
            EXPECT_EQ(above(field), c.above);
        }
    }
    // The captions of the statistics name what the fields show.
    sheet.Pages().Engine().GetPlayer(1)->stats.record.counts[3] = 4;
    sheet.ToControls();
    EXPECT_EQ(FieldText(sheet, 250), "4") << "the games abandoned, the record's fourth count";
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

// Init Game opens the replay's game window, which takes the front of the desktop; the sheet comes back in
// front of it with its target turn ready: what the player types next is the turn to replay to.
TEST_F(SheetLogViewerTest, AfterInitGameTheTargetTurnTakesTheTyping) {
    CSheetLogViewer sheet;
    CLogReplayClient client({m_log.recording.groups});
    SReplayLaunch launch(sheet, client);
    QWidget game;
    game.resize(800, 600);
    launch.onLaunch = [&game] {
        game.show();
        game.raise();
        game.activateWindow();
        QCoreApplication::processEvents();
    };
    sheet.SetLaunch(&launch);
    sheet.Widget()->show();
    Open(sheet);
    sheet.SetCurrentPage(1);
    sheet.Button(CSheetLogViewer::kInitGame)->click();
    Drain();
    EXPECT_TRUE(game.isVisible());
    EXPECT_EQ(QApplication::activeWindow(), sheet.Widget());
    QWidget* focused = QApplication::focusWidget();
    ASSERT_EQ(focused, sheet.Field(CSheetLogViewer::kTargetTurn));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, "4");
    QApplication::sendEvent(focused, &press);
    EXPECT_EQ(FieldText(sheet, CSheetLogViewer::kTargetTurn), "4") << "the typed turn replaces the shown one";
    // The replay's refreshes while the player types leave the typed turn as it is, until Execute reads it.
    sheet.ToControls();
    EXPECT_EQ(FieldText(sheet, CSheetLogViewer::kTargetTurn), "4");
    sheet.Button(CSheetLogViewer::kExecute)->click();
    Drain();
    EXPECT_EQ(FieldText(sheet, CSheetLogViewer::kTurn), "4");
    game.hide();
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
