/*
 * Checks the start of a computer game from the two questions to the recorded log. Scripted answers
 * go into StartComputerGame, and the tests read back what it left in the fixture's document:
 * either a complete session or nothing. A second test runs the real initiative dialog and presses
 * its buttons from a posted action. The last one plays a started session to its end, then feeds
 * the log file of that session to the log viewer sheet, whose replay client must reach the same
 * checksums, final state and result. The log path therefore has to be taken while the session is
 * still open.
 */
#include "kestrane/ksui/trainer/start_computer_game.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <ctime>
#include <memory>
#include <optional>

#include "kestrane/aiplay/computer_game_play.h"
#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/ksui/logviewer/sheet_log_viewer.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/lockstep/lockstep_log.h"
#include "kestrane/trainer/computer_game.h"
#include "kestrane/world/state_digest.h"
#include "mirovane/mvdialogs/dialog_testing.h"
#include "mirovane/mvdialogs/message_dialog.h"
#include "mirovane/mvlobby/challenge_data.h"

namespace {

// The questions answered from a script; the record the compose dialog saw is kept.
class ScriptedQuestions : public IComputerGameQuestions {
public:
    ScriptedQuestions(int compose, int initiative) : m_compose(compose), m_initiative(initiative) {}
    // Copies the values instead of keeping a pointer, because the record is destroyed when compose
    // is cancelled and moved into the document otherwise.
    int ComposeChallenge(MV::SChallengeData& challenge) override {
        seenLogin = challenge.m_sl;
        seenRealm = challenge.m_realm;
        seenChannel = challenge.m_channel;
        seenMapKind = challenge.m_mapKind;
        seenOptions = challenge.m_options[challenge.LocalSlot()];
        // Counts calls, since the test may run StartComputerGame several times with one script.
        ++composed;
        return m_compose;
    }
    int AskInitiative() override {
        ++asked;
        return m_initiative;
    }

    int composed = 0;
    int asked = 0;
    std::string seenLogin, seenRealm, seenChannel;
    int seenMapKind = 0;
    // Starts at 1 so that the expected 0 can come only from a record that was really seen.
    uint32_t seenOptions = 1;

private:
    int m_compose;
    int m_initiative;
};

class StartComputerGameTest : public orbtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The login given here becomes the local player's name in the session, which the tests
        // expect as "Rowan".
        doc.SetCredentials("Rowan", "pw", "tag");
    }
    CKestraneDoc doc;
};

TEST_F(StartComputerGameTest, TheAnswersMakeTheSessionOrNothing) {
    // One row is a pair of scripted answers and the session they must lead to. The asked field is
    // the number of initiative questions per run, not the total over repeated runs.
    struct Case {
        const char* name;
        int compose;
        int initiative;
        bool started;
        int asked;
        // nullopt: by the clock's second.
        std::optional<bool> localBegins;
    };
    // Only a compose result of 1 goes on, so both 2 and 0 must end without the second question.
    // The answer -1 lies outside 0 to 2 and has to behave exactly like 0.
    const Case cases[] = {
        {"cancelled compose", 2, 1, false, 0, {}},
        {"compose closed", 0, 1, false, 0, {}},
        {"myself", 1, 1, true, 1, true},
        {"the AI", 1, 2, true, 1, false},
        {"random", 1, 0, true, 1, std::nullopt},
        {"closed without a button is random", 1, -1, true, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what an earlier row left, so that its session cannot be mistaken for this row's.
        doc.ClearSession();
        ScriptedQuestions questions(c.compose, c.initiative);
        std::time_t before = 0;
        // Differs from the first value so that the loop below runs at least once.
        std::time_t after = 1;
        bool started = false;
        // Random follows the second it was asked in; a second that turns meanwhile is tried again.
        for (int tries = 0; tries < 5 && before != after; ++tries) {
            before = std::time(nullptr);
            started = StartComputerGame(doc, questions);
            after = std::time(nullptr);
        }
        // If all five tries straddled a second, the row stops here, because the parity used
        // further down would be unreliable.
        ASSERT_EQ(before, after);
        EXPECT_EQ(started, c.started);
        // The terms the compose dialog shows are headed with the opponent, the computer.
        EXPECT_EQ(questions.seenLogin, kComputerNick);
        EXPECT_EQ(questions.seenRealm, "Contents");
        EXPECT_EQ(questions.seenChannel, kComputerChannel);
        EXPECT_EQ(questions.seenMapKind, -1);
        EXPECT_EQ(questions.seenOptions, 0u);
        // Holds for repeated runs too: a random row that needed two tries has composed 2 and asked
        // 1 * 2 = 2, while a cancelled row has 0 * 1 = 0.
        EXPECT_EQ(questions.asked, c.asked * questions.composed);
        if (!c.started) {
            // Cancelling returns before SetSession, so the document must still be as ClearSession
            // left it.
            EXPECT_EQ(doc.GetSessionKind(), 0);
            EXPECT_EQ(doc.GetServerPlayData(), nullptr);
            continue;
        }
        ASSERT_NE(doc.GetServerPlayData(), nullptr);
        const MV::SServerPlayData& play = *doc.GetServerPlayData();
        EXPECT_EQ(doc.GetSessionKind(), MV::kSessionAI);
        EXPECT_EQ(play.m_localName, "Rowan");
        EXPECT_EQ(play.m_opponentName, kComputerNick);
        EXPECT_EQ(play.m_channel, kComputerChannel);
        // The side that begins is red. For the random rows an odd second makes the local player
        // red: second 1001 gives true, 1002 gives false.
        EXPECT_EQ(play.m_localIsRed, c.localBegins.value_or(before % 2 == 1));
        ASSERT_NE(doc.GetChallengeData(), nullptr);
        EXPECT_EQ(doc.GetChallengeData()->m_channel, kComputerChannel);
        EXPECT_EQ(doc.GetChallengeData()->m_sl, kComputerNick);
        // Neither StartComputerGame nor the script sets this state, so it shows that the record
        // was put into play on its way into the document.
        EXPECT_EQ(doc.GetChallengeData()->m_state, MV::kChallengePlaying);
        EXPECT_EQ(doc.GetRatingKind(), 1) << "a game against the computer is not ranked";
    }
}

// The program's question: the picture message dialog with the three labelled buttons, each giving its index.
TEST_F(StartComputerGameTest, TheInitiativeQuestionAnswersTheButtonsIndex) {
    // Art for two dialog sizes is written, since PickJustMessageSize chooses the size from the
    // question's text.
    ASSERT_TRUE(orbtest::WriteArt(home, "intrface\\JmdSmall.jpg", CSize(382, 131), RGB(40, 40, 64)));
    ASSERT_TRUE(orbtest::WriteArt(home, "intrface\\JmdMedium.jpg", CSize(382, 261), RGB(40, 40, 64)));
    ASSERT_TRUE(orbtest::WriteButtonArt(home, "JM_BLANK", CSize(80, 26)));
    for (int button = 0; button < 3; ++button) {
        SCOPED_TRACE(button);
        std::vector<std::string> labels;
        // Queued before AskInitiative is called, because that call blocks in the modal dialog. The
        // action runs while the dialog is open, finds it among the visible top-level windows and
        // answers it.
        actions.Post([&] {
            CJustMessageDlg* open = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = dynamic_cast<CJustMessageDlg*>(plat::Window::FromWidget(w));
                    d && w->isVisible())
                    open = d;
            ASSERT_NE(open, nullptr);
            EXPECT_EQ(open->GetPages(), std::vector<std::string>{kInitiativeQuestion});
            // Looks at one slot more than there are labels: the fourth button must stay hidden.
            for (int id = kJmdLabelled0; id < kJmdLabelled0 + 4; ++id) {
                plat::OwnerDrawButton* b = open->GetButton(id);
                labels.push_back(b && b->IsWindowVisible() ? "shown" : "-");
            }
            // Sends what a click on the button would send. For button 2 the id is kJmdLabelled0 +
            // 2, and AskInitiative must return 2.
            open->SendMessage(
                plat::WM_COMMAND,
                plat::MAKEWPARAM(static_cast<uint16_t>(kJmdLabelled0 + button), plat::BN_CLICKED), 0);
        });
        CComputerGameDialogs dialogs;
        EXPECT_EQ(dialogs.AskInitiative(), button);
        EXPECT_EQ(labels, (std::vector<std::string>{"shown", "shown", "shown", "-"}));
    }
}

// The replay's game window: made when the replay is launched, as the logged side; it begins at the logged
// commencement.
struct SReplayWindow : ILogViewerLaunch, ILogViewerResult {
    // Keeps a reference, so the sheet must outlive this window.
    explicit SReplayWindow(CSheetLogViewer& sheet) : sheet(sheet) {}
    bool LaunchReplay(MV::SServerPlayData& session, MV::SChallengeData&, const std::string& name) override {
        player = name;
        client = std::make_unique<CLogReplayClient>(SLogReplaySide{8, session.m_localIsRed});
        // At the start of a turn the sheet's engine reads further in the log, which supplies the
        // client with what the next turn needs.
        client->m_onTurnStart = [this] { return sheet.Pages().Engine().SnoopLog(); };
        client->m_takesOrderRecords = true;
        sheet.SetUpGame(*client);
        return true;
    }
    // The result calls are recorded in order, so a missing, wrong or repeated one shows up in the
    // comparison.
    void SendVictory() override { results.push_back("victory"); }
    void SendDefeat() override { results.push_back("defeat"); }
    void SendDraw() override { results.push_back("draw"); }
    CSheetLogViewer& sheet;
    std::unique_ptr<CLogReplayClient> client;
    std::string player;
    std::vector<std::string> results;
};

// From the contents page's command to the end of the game, then the game's own log through the log viewer.
TEST_F(StartComputerGameTest, AStartedGameRunsToItsEndAndItsOwnLogReplaysInTheViewer) {
    constexpr int kTurns = 6;
    // Answer 1 makes the local player red and 2 makes it blue, so the log is replayed from both
    // sides.
    for (const int initiative : {1, 2}) {
        SCOPED_TRACE(initiative == 1 ? "local red" : "local blue");
        ScriptedQuestions questions(1, initiative);
        ASSERT_TRUE(StartComputerGame(doc, questions));
        // Read right after the start, while the log stream still writes to this session's file.
        const std::string path = PT::TheLogStream().FileName();
        EXPECT_NE(path.find("AI"), std::string::npos) << path;
        const SComputerGameRun run = PlayComputerGame(*doc.GetServerPlayData(), 9, kTurns, 8);
        doc.EndSession();
        ASSERT_EQ(run.digests.size(), static_cast<size_t>(kTurns));
        EXPECT_TRUE(run.backToLobby);

        CSheetLogViewer sheet;
        SReplayWindow window(sheet);
        sheet.SetLaunch(&window);
        sheet.SetResult(&window);
        // Stands in for the file dialog: a request for several files gets none, a request for one
        // gets the game's log.
        sheet.SetFileChooser([&](bool multiple) {
            return multiple ? std::vector<std::string>{} : std::vector<std::string>{path};
        });
        sheet.OnFileOpen();
        sheet.SetCurrentPage(1);
        sheet.Button(CSheetLogViewer::kInitGame)->click();
        ASSERT_NE(window.client, nullptr);
        EXPECT_EQ(window.player, "Rowan");
        // Equal seeds are the precondition for the checksum comparison below.
        EXPECT_EQ(window.client->m_seed, run.seed);
        // Lies beyond the last logged turn, so Execute runs until the log ends.
        sheet.Field(CSheetLogViewer::kTargetTurn)->setText("99");
        sheet.Button(CSheetLogViewer::kExecute)->click();
        // Execute continues through posted events, so the loop has to turn before the replay can
        // advance.
        for (int i = 0; i < 200; ++i)
            QCoreApplication::processEvents();
        loop.DrainPosted();
        // Six turns were played, so the replay stands at turn 7.
        EXPECT_EQ(sheet.Field(CSheetLogViewer::kTurn)->text().toStdString(), std::to_string(kTurns + 1));
        EXPECT_EQ(window.client->m_sums, run.sums);
        // The checksums cover the way there; this compares the complete final state with the
        // digest taken after the last turn played.
        EXPECT_EQ(StateDigest(window.client->Kernel()), run.digests.back());
        EXPECT_EQ(sheet.Field(CSheetLogViewer::kResult)->text().toStdString(), "Lose");
        ASSERT_TRUE(sheet.Button(CSheetLogViewer::kReturn)->isEnabled());
        // Return passes the result on to the window, and exactly one call must have arrived by
        // then.
        sheet.Button(CSheetLogViewer::kReturn)->click();
        EXPECT_EQ(window.results, std::vector<std::string>{"defeat"});
        EXPECT_EQ(window.client->m_misses, 0);
        EXPECT_EQ(window.client->m_unexpected, 0);
        EXPECT_EQ(window.client->m_orderRecords, CountOrderRecords(path));
    }
}

} // namespace
