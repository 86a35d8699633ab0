// The log viewer as the program replays a game: two headless clients play a real game with chosen decks
// through the suite's chat server; then the viewer's sheet opens each client's log, Init Game starts the
// replay on the game screen, Execute runs it to the target turn with the checksums the client printed, on
// to the log's end, and Return leaves the game screen for the contents page.
#include "kestrane/ksui/gameview/game_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kestrane/aiplay/network_game_testing.h"
#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/ksui/game/controls/game_menu.h"
#include "kestrane/ksui/logviewer/log_viewer_launch.h"
#include "kestrane/ksui/logviewer/sheet_log_viewer.h"
#include "kestrane/msgfactory/kio_records.h"
#include "kestrane/netgame/replay_game.h"
#include "kestrane/world/magedlg.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/sui/common/art_paths.h"
#include "orbhold/sui/common/game_library.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"
#include "platform/ui/ui_testing.h"
#include "pombrel/pbui/font_manager.h"
#include "pombrel/ptdata/data_testing.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptlog/logrecord.h"
#include "tools/assetgen/testing/art_testing.h"

#if defined(ORB_HEADLESS_CLIENT) && defined(ORB_CHAT_PROBE) && defined(ORB_GAME_HOME)

namespace {

namespace fs = std::filesystem;
using orbtest::Lines;
using orbtest::LinesWith;
using orbtest::Transcript;

// Fills the slots of the screens these tests never look into, so the manager can switch to and
// from them without a window. GetWnd returns null and Destroy reports success, which lets a change
// of screen go through with nothing built.
class CBareScreen : public IKSSwapVw {
public:
    plat::Window* GetWnd() override { return nullptr; }
    void DestroyWnd() override {}
    bool Destroy() override { return true; }
};

// Sends the command a clicked button would send: the control's id in the low word and BN_CLICKED
// in the high word. SendMessage returns after the handler has run, so a menu opened by the press
// can be checked on the next line.
void PressReplayButton(plat::Window& window, int id) {
    window.SendMessage(plat::WM_COMMAND, plat::MAKEWPARAM(static_cast<uint16_t>(id), plat::BN_CLICKED), 0);
}

// Joins a real sheet, document and screen manager in one process. The chat server is shared by the
// suite, while the home folder, sheet, manager and games are made anew for each test.
class ReplayViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The sheet holds Qt widgets and is a plain member of the fixture, so it is built before
        // SetUp runs. The Qt application therefore has to exist from the suite's set-up on.
        orbtest::EnsureTestApp();
        s_server = orbtest::StartNetworkGameServer(&s_why);
    }
    static void TearDownTestSuite() { s_server.reset(); }
    void SetUp() override {
        ORB_REQUIRE_CHAT_SERVER(s_why);
        ASSERT_NE(s_server, nullptr);
        // The version information stays loaded for the process, so only the first test to get here
        // has to load it.
        ASSERT_TRUE(IsVersionInfoLoaded() || LoadVersionInfo());
        m_home = m_env.MakeTree("home", {"bin", "Cache", "Decks"});
        ASSERT_TRUE(orbtest::UseGameHome(m_home));
        ASSERT_TRUE(SetUpGameFolders(nullptr));
        ASSERT_TRUE(orbtest::LoadGeneratedArt(
            m_home,
            {"bin/bitmaps/squares/", "bin/bitmaps/intrface/", "bin/bitmaps/mana/", "bin/bitmaps/groups/",
             "bin/bitmaps/sidebars/", "bin/bitmaps/nations/", "bin/bitmaps/monsters/", "bin/bitmaps/cards/",
             "bin/bitmaps/buttons/", "bin/bitmaps/labels/"},
            {}));
        // The card data is read from the build's installation, not from this test's home. The path
        // has to stand before Init Game, because StartReplay_ tells the card manager to prepare
        // its data.
        GetCardManager().SetCardDataPath(std::string(ORB_GAME_HOME) + "/Cache/Orbhold.ncd");
        // The copy throws if the source is missing or the target exists; the tree made above is
        // new for each test.
        fs::copy_file(std::string(ORB_GAME_HOME) + "/Cache/Orbhold.nsc", m_home + "/Cache/Orbhold.nsc");
        PBUI::RegisterInterfaceFonts();
        // The manager calls this factory when it needs a screen. The game index gets the real view
        // and any other index a bare screen. The lambda captures the fixture, which outlives the
        // manager.
        m_manager = std::make_unique<CKSSwapVwManager>(&m_doc, nullptr, std::make_unique<CBareScreen>(),
                                                       [this](int index) -> std::unique_ptr<ISwapVw> {
                                                           if (index != kScreenGame)
                                                               return std::make_unique<CBareScreen>();
                                                           auto view = std::make_unique<CKSGameView>();
                                                           // With the sheet handed over, LogViewerSheet_
                                                           // returns it at once and never looks for a log
                                                           // viewer window, which these tests do not open.
                                                           view->SetLogViewerSheet(&m_sheet);
                                                           return view;
                                                       });
        // The launch works on the manager and the sheet takes a plain pointer to the launch, so
        // they are made in this order: manager, launch, sheet's link.
        m_launch = std::make_unique<CDocLogViewerLaunch>(*m_manager);
        m_sheet.SetLaunch(m_launch.get());
        m_games = std::make_unique<orbtest::NetworkGames>(s_server->Port());
        ASSERT_TRUE(m_games->ConnectWarden());
    }
    void TearDown() override {
        // The manager goes first: it owns the game screen, whose replay calls back into the sheet
        // as it is destroyed and may still use cards and pictures. The card manager and image
        // caches are shared by the process, so they are emptied for the next test's home.
        m_manager.reset();
        GetCardManager().Reset();
        ResetUIImagesForTest();
        FlushImages();
    }

    // Gives null both when the slot is empty and when it holds a bare screen, so a null result
    // after the release message shows that the game screen is gone.
    CKSGameView* View() { return dynamic_cast<CKSGameView*>(m_manager->GetSwapVw(kScreenGame)); }
    std::string Field(int id) { return m_sheet.Field(id)->text().toStdString(); }
    // Runs the Execute commands the sheet posts until it posts no more.
    bool RunPosted() {
        int quiet = 0;
        // Each round serves Qt's queue and the program's loop, since work in one can post to the
        // other. A round that raises the count of posted Executes sets quiet back to 0: counts of
        // 5, 6, 6, 6, 6 give quiet 0, 1, 2, 3 and end the loop. The cap of 2000 rounds keeps a
        // sheet that goes on posting from hanging the test.
        for (int round = 0; round < 2000 && quiet < 3; ++round) {
            const int posted = m_sheet.PostedExecutes();
            QCoreApplication::processEvents();
            m_loop.DrainPosted();
            quiet = m_sheet.PostedExecutes() == posted ? quiet + 1 : 0;
        }
        // False means the cap was reached while Executes were still being posted.
        return quiet >= 3;
    }

    static std::unique_ptr<orbtest::ChatServerRun> s_server;
    static std::string s_why;
    orbtest::DataEnv m_env;
    std::string m_home;
    // Members are built from the top down and destroyed in reverse. Each scope must follow the
    // object it installs, and both stand before the document and sheet, so these find the scripted
    // boxes and the manual loop already in place.
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_boxScope{m_boxes};
    plat::ManualEventLoop m_loop;
    plat::EventLoopScope m_loopScope{m_loop};
    CKestraneDoc m_doc;
    // Declared before the manager so that it outlives it: the view and the replay's callbacks
    // reach the sheet through plain pointers.
    CSheetLogViewer m_sheet;
    std::unique_ptr<CKSSwapVwManager> m_manager;
    std::unique_ptr<CDocLogViewerLaunch> m_launch;
    std::unique_ptr<orbtest::NetworkGames> m_games;
};

std::unique_ptr<orbtest::ChatServerRun> ReplayViewTest::s_server;
std::string ReplayViewTest::s_why;

TEST_F(ReplayViewTest, InitGameReplaysARealGameLogOnTheGameScreenToTheTargetAndReturnLeavesIt) {
    // The printed lines of the two clients are the reference for the replays: alice played red and
    // bob blue, and each log is replayed from its own player's side.
    const auto [red, blue] = orbtest::PlayConcededRealGame(*m_games, m_env.Root());
    ASSERT_FALSE(red.empty());

    for (const auto& [nick, printed] :
         {std::make_pair(std::string("alice"), red), std::make_pair(std::string("bob"), blue)}) {
        SCOPED_TRACE(nick + "'s log");
        const std::map<int, std::string> sums = orbtest::ByTurn(printed, "sum");
        const Lines result = LinesWith(printed, "result ");
        // The checks below look up turns 1 to 3 with at(), which throws for a missing turn, and
        // run the replay to turn 4, so a shorter game is of no use.
        ASSERT_GE(sums.size(), 4u) << Transcript(printed);
        ASSERT_EQ(result.size(), 1u);
        const std::string path = m_games->LogOf(nick);
        // The chooser answers a request for one file with the log and a request for several with
        // nothing. It holds the path by reference, so it is set again in each round before the
        // file is opened.
        m_sheet.SetFileChooser([&path](bool multiple) {
            return multiple ? std::vector<std::string>{} : std::vector<std::string>{path};
        });
        m_sheet.OnFileOpen();
        ASSERT_TRUE(m_sheet.Button(CSheetLogViewer::kInitGame)->isEnabled());

        m_sheet.SetCurrentPage(1);
        m_sheet.Button(CSheetLogViewer::kInitGame)->click();
        // The click posts the start of the replay; the change of screen happens while the loop is
        // drained.
        m_loop.DrainPosted();
        ASSERT_EQ(m_manager->GetCurrentIndex(), kScreenGame);
        ASSERT_NE(View(), nullptr);
        // The view owns the game. The pointer stays good after Return, until the release message
        // destroys the view.
        CReplayGame* game = View()->Replay();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(m_doc.GetSessionKind(), MV::kSessionLogViewer);
        EXPECT_EQ(game->Kernel().GetUI(), &View()->Screen()->Presenter())
            << "the game screen presents the replay";
        EXPECT_EQ(game->Kernel().IsLocalRed(), nick == "alice");
        // Init Game stops at the start of turn 1; the sheet's Execute takes the replay on from
        // there.
        EXPECT_EQ(game->CurrentTurn(), 1);
        ASSERT_TRUE(m_sheet.Button(CSheetLogViewer::kExecute)->isEnabled());

        m_sheet.Field(CSheetLogViewer::kTargetTurn)->setText("4");
        m_sheet.Button(CSheetLogViewer::kExecute)->click();
        ASSERT_TRUE(RunPosted());
        EXPECT_EQ(Field(CSheetLogViewer::kTurn), "4");
        EXPECT_EQ(game->CurrentTurn(), 4);
        // The replay stands at the start of turn 4, so turns 1 to 3 are complete and have a
        // checksum each. Turn 1 is at index 0, hence the turn - 1 below.
        ASSERT_EQ(game->Sums().size(), 3u);
        for (int turn = 1; turn <= 3; ++turn)
            EXPECT_EQ(game->Sums()[static_cast<size_t>(turn - 1)], sums.at(turn)) << "turn " << turn;

        // On to the log's end: the result word of the logged game, then back to the contents page.
        m_sheet.Field(CSheetLogViewer::kTargetTurn)->setText("999");
        // The target of 999 lies past the last turn of this game, so the run ends with the log and
        // not at a target.
        m_sheet.Button(CSheetLogViewer::kExecute)->click();
        ASSERT_TRUE(RunPosted());
        ASSERT_TRUE(m_sheet.Button(CSheetLogViewer::kReturn)->isEnabled());
        // The replay may hold more checksums than the client printed, but not fewer.
        EXPECT_GE(game->Sums().size(), sums.size());
        // The prefix "result " is seven characters long, so "result 41" leaves "41", and the
        // number is turned into the word the sheet shows.
        EXPECT_EQ(Field(CSheetLogViewer::kResult), orbtest::ResultWord(std::stoi(result[0].substr(7))));
        // Past turn 3 the checksums are counted, not compared, so these two zeros are what speaks
        // for the rest of the log.
        EXPECT_EQ(game->Misses(), 0);
        EXPECT_EQ(game->Kernel().Turn().CountBadOrders(), 0);
        m_sheet.Button(CSheetLogViewer::kReturn)->click();
        // The way back may pass through both queues; the second drain handles what Qt's events
        // posted to the loop.
        m_loop.DrainPosted();
        QCoreApplication::processEvents();
        m_loop.DrainPosted();
        EXPECT_EQ(m_manager->GetCurrentIndex(), kScreenContents);
        EXPECT_EQ(m_doc.GetSessionKind(), 0);
        // The application's filter passes the release back: the game screen goes, and with it the game.
        m_manager->HandleReleaseMessage(
            plat::PreMsg{nullptr, WM_MV_RELEASE_VIEW, static_cast<plat::WPARAM>(kScreenGame), 0});
        EXPECT_EQ(View(), nullptr);
        EXPECT_EQ(m_sheet.Pages().Engine().Game(), nullptr) << "the sheet let go of the game";
    }
}

// Return with each result word on the replayed log of a real game: the logged game's local result message
// reaches the replay's end-of-game agent, which shows the outcome as in a played game (the victory or defeat
// picture, the draw notice) and goes back to the contents page; "Bail" and no word only go back. The replay
// gives no live orders and is not in its spell phase.
TEST_F(ReplayViewTest, ReturnShowsTheResultOfTheWordAsTheEndOfGameAgentDoesAndLeadsToTheContentsPage) {
    // One played game serves all the cases: its log is opened and replayed afresh for each word.
    const auto [red, blue] = orbtest::PlayConcededRealGame(*m_games, m_env.Root());
    ASSERT_FALSE(red.empty());
    const std::string path = m_games->LogOf("alice");
    m_sheet.SetFileChooser([&path](bool multiple) {
        return multiple ? std::vector<std::string>{} : std::vector<std::string>{path};
    });
    const std::string drawn = "The game is a draw.";
    // The notice gets a known text so that the draw's box can be compared exactly. The dictionary
    // outlives the test, so the entry is erased at the end.
    MessageDictionary().Set("GameDrawn") = drawn;

    struct SCase {
        const char* word;
        int result;          // the local result message the agent handled (0: none)
        const char* picture; // the result picture's image (empty: none)
        bool drawNotice;
    };
    // The word is set by hand, so each case can differ from how the logged game really ended.
    // "Draw" is the one outcome told by a box instead of a picture; "Bail" and the empty word send
    // no result message at all.
    const SCase cases[] = {
        {"Win", 40, "victory", false},
        {"Lose", 41, "vanquished", false},
        {"Draw", 43, "", true},
        {"Bail", 0, "", false},
        {"", 0, "", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string("word \"") + c.word + "\"");
        m_sheet.OnFileOpen();
        m_sheet.SetCurrentPage(1);
        m_sheet.Button(CSheetLogViewer::kInitGame)->click();
        m_loop.DrainPosted();
        ASSERT_EQ(m_manager->GetCurrentIndex(), kScreenGame);
        ASSERT_NE(View(), nullptr);
        CReplayGame* game = View()->Replay();
        ASSERT_NE(game, nullptr);
        CMageDlg& kernel = game->Kernel();
        EXPECT_EQ(kernel.GetOrdersMode(), EOrdersMode::Replayed) << "the orders come from the log";
        EXPECT_FALSE(kernel.IsLiveOrders());
        EXPECT_FALSE(kernel.IsSpellPhase());
        EXPECT_EQ(kernel.GetPlayMode(), EPlayMode::Replay)
            << "neither an online game nor one played on this machine";

        m_sheet.Field(CSheetLogViewer::kTargetTurn)->setText("999");
        m_sheet.Button(CSheetLogViewer::kExecute)->click();
        ASSERT_TRUE(RunPosted());
        ASSERT_TRUE(m_sheet.Button(CSheetLogViewer::kReturn)->isEnabled());
        // The log gives the same word in each round. It is checked before the case's own word
        // replaces it.
        EXPECT_EQ(Field(CSheetLogViewer::kResult), "Lose") << "alice conceded";
        EXPECT_EQ(game->LocalResult(), 0) << "the logged result messages did not end the replay";
        EXPECT_EQ(View()->ResultView().Shown(), 0);

        // This has to come after Execute, which fills in the logged word, and before Return, which
        // acts on the word it finds.
        m_sheet.Pages().m_result = c.word;
        // Boxes raised while the screen was being built are dropped, because the whole list is
        // compared below.
        m_boxes.Clear();
        m_sheet.Button(CSheetLogViewer::kReturn)->click();
        m_loop.DrainPosted();
        QCoreApplication::processEvents();
        m_loop.DrainPosted();

        // Return has changed the screen, but the release message has not been handled yet, so the
        // game can still be asked.
        EXPECT_EQ(game->LocalResult(), c.result);
        const std::string picture = View()->ResultView().LastPicture();
        // The first character decides: an empty picture name starts with the terminating zero and
        // expects 0 pictures, "victory" expects 1. The view is new in each round, so its count
        // starts from 0.
        EXPECT_EQ(View()->ResultView().Shown(), *c.picture ? 1 : 0);
        if (*c.picture) {
            // Only the middle of the path is compared, for example "endgame/victory.bm_"; the
            // folder before it and the rest of the extension are left open.
            EXPECT_NE(picture.find(std::string("endgame/") + c.picture + ".bm_"), std::string::npos)
                << picture;
        }
        EXPECT_EQ(View()->ResultView().LastBanner(), "") << "the logged game was not ranked";
        std::vector<std::string> boxes;
        for (const plat::ScriptedPresenter::Box& box : m_boxes.Boxes())
            boxes.push_back(box.text);
        // Comparing the full list also catches a box that no case expects, such as a notice after
        // "Win".
        EXPECT_EQ(boxes, c.drawNotice ? std::vector<std::string>{drawn} : std::vector<std::string>{});

        EXPECT_EQ(m_manager->GetCurrentIndex(), kScreenContents);
        EXPECT_EQ(m_doc.GetSessionKind(), 0);
        EXPECT_EQ(m_sheet.Pages().Engine().Game(), nullptr) << "the sheet let go of the game";
        EXPECT_EQ(m_sheet.Result(), nullptr) << "nor does it keep the game's result sink";
        m_manager->HandleReleaseMessage(
            plat::PreMsg{nullptr, WM_MV_RELEASE_VIEW, static_cast<plat::WPARAM>(kScreenGame), 0});
        EXPECT_EQ(View(), nullptr);
    }
    MessageDictionary().GetEntries().erase("GameDrawn");
}

// Nobody plays a replay: the game menu's concession, once confirmed, leaves it for the contents page without
// a result message.
TEST_F(ReplayViewTest, TheGameMenusConcessionLeavesAReplayForTheContentsPageTellingNobody) {
    const auto [red, blue] = orbtest::PlayConcededRealGame(*m_games, m_env.Root());
    ASSERT_FALSE(red.empty());
    const std::string path = m_games->LogOf("bob");
    m_sheet.SetFileChooser([&path](bool multiple) {
        return multiple ? std::vector<std::string>{} : std::vector<std::string>{path};
    });
    m_sheet.OnFileOpen();
    m_sheet.SetCurrentPage(1);
    m_sheet.Button(CSheetLogViewer::kInitGame)->click();
    m_loop.DrainPosted();
    ASSERT_NE(View(), nullptr);
    CReplayGame* game = View()->Replay();
    ASSERT_NE(game, nullptr);
    // No target is typed here, and the run stops at the start of turn 2, so the menu is used in
    // the middle of a replay that still has turns to come.
    m_sheet.Button(CSheetLogViewer::kExecute)->click();
    ASSERT_TRUE(RunPosted());
    ASSERT_EQ(game->CurrentTurn(), 2);

    MessageDictionary().Set("MenuConcede") = "Do you want to concede?";
    m_boxes.Clear();
    // The answer is queued before the menu is used, since the question comes up while the messages
    // below are handled and nobody is there to press a button.
    m_boxes.Answer(plat::IDYES);
    PressReplayButton(*View()->Screen(), kMenuButton);
    // The menu is dereferenced on the next line, so a missing one has to end the test here.
    ASSERT_NE(View()->Screen()->Dialogs().GetMenu(), nullptr);
    PressReplayButton(*View()->Screen()->Dialogs().GetMenu(), kMenuConcede);
    // RunPosted would not fit, as it watches the sheet's Executes; a few rounds of both queues
    // bring the answer and the change of screen through.
    for (int round = 0; round < 5; ++round) {
        m_loop.DrainPosted();
        QCoreApplication::processEvents();
    }
    MessageDictionary().GetEntries().erase("MenuConcede");
    // Exactly one box also means that no notice of an outcome followed the question.
    ASSERT_EQ(m_boxes.Boxes().size(), 1u) << "the concession's question";
    EXPECT_EQ(m_boxes.Boxes()[0].text, "Do you want to concede?");
    EXPECT_EQ(game->LocalResult(), 0);
    EXPECT_EQ(View()->ResultView().Shown(), 0);
    EXPECT_EQ(m_manager->GetCurrentIndex(), kScreenContents);
    EXPECT_EQ(m_doc.GetSessionKind(), 0);
    EXPECT_EQ(m_sheet.Pages().Engine().Game(), nullptr);
}

TEST_F(ReplayViewTest, ALogWithoutADeckIsRefusedWithTheBoxAndTheContentsPageComesBack) {
    MessageDictionary().Set("GameCantCommence") = "The game cannot commence.";
    MV::SServerPlayData launch("alice", "bob", 1, "#gc9");
    // The challenge record is needed although the log is to be refused: without it CreateReplay_
    // gives up with a mere log line, and the replay never reaches the Start that shows the box.
    MV::SChallengeData terms("alice", std::string(), "#gc9", 0, 0);
    const std::string path = m_env.Root() + "/nodeck.txt";
    {
        // The launch, the challenge and the board's set-up, but no deck.
        const SKioBoardBegin begin;
        const SKioBoardEnd end;
        // Binary mode keeps the "\r\n" written below as it is on each platform. The inner block
        // closes the stream, so the whole log is on disk before the sheet opens it.
        std::ofstream out(path, std::ios::binary);
        // The records are written in the order of a real start. The list holds plain pointers to
        // objects that live until the block ends.
        for (const PT::RLio* record : std::initializer_list<const PT::RLio*>{&launch, &terms, &begin, &end}) {
            std::ostringstream line;
            // Each log line is a time stamp, two spaces and the record's text.
            line << "2026/12/17 04:00:00  ";
            PT::WriteLioRecord(line, *record);
            out << line.str() << "\r\n";
        }
    }
    m_sheet.SetFileChooser([&path](bool multiple) {
        return multiple ? std::vector<std::string>{} : std::vector<std::string>{path};
    });
    m_sheet.OnFileOpen();
    // The two board records are enough for the sheet to have a board. Without one the viewer's
    // set-up callback returns false, and the refusal would have another cause than the missing
    // deck.
    ASSERT_TRUE(m_sheet.Pages().Engine().HasBoard());
    m_sheet.Button(CSheetLogViewer::kInitGame)->click();
    for (int round = 0; round < 5; ++round) {
        m_loop.DrainPosted();
        QCoreApplication::processEvents();
    }
    // (The generated art lacks some of the game screen's pictures: those boxes are not counted.)
    EXPECT_EQ(std::count_if(m_boxes.Boxes().begin(), m_boxes.Boxes().end(),
                            [](const plat::ScriptedPresenter::Box& box) {
                                // Boxes are picked by the text set at the top of the test, and
                                // exactly one must match, so a refusal told twice fails as well.
                                return box.text.find("The game cannot commence.") != std::string::npos;
                            }),
              1);

    // A refused start ends like a finished replay: contents page, no session kind, and no game
    // left with the sheet.
    EXPECT_EQ(m_manager->GetCurrentIndex(), kScreenContents);
    EXPECT_EQ(m_doc.GetSessionKind(), 0);
    EXPECT_EQ(m_sheet.Pages().Engine().Game(), nullptr);
}

} // namespace

#endif
