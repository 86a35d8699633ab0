// The tutorial through the game screen: a trainer launch of the authored boards with the screen as the
// kernel's presenter. The pages open in the message dialog over the board, the board shows the scenario's
// labels while they are open and is given back when they close; the player's moves go through the screen
// and End Turn, and the next commencement judges the task and replaces the board.
#include "orb_test_paths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/controls/tutorial_pages.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/tutorial/trainer_test_shell.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/magedlg_start.h"
#include "kestrane/world/squarearray.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "mirovane/mvdialogs/dialog_testing.h"
#include "mirovane/mvdialogs/message_dialog.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/window.h"
#include "pombrel/pbui/font_manager.h"
#include "pombrel/ptdata/data_testing.h"
#include "tools/assetgen/testing/screen_art_testing.h"
#include "tools/scenarioboards/scenario_boards.h"
#include "yd/ydnode/ydnode.h"

namespace {

CJustMessageDlg* OpenMessageDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<CJustMessageDlg*>(plat::Window::FromWidget(w)); d && w->isVisible())
            return d;
    return nullptr;
}

void PressTutorialButton(plat::Window& dialog, int id) {
    dialog.SendMessage(plat::WM_COMMAND, plat::MAKEWPARAM(static_cast<uint16_t>(id), plat::BN_CLICKED), 0);
}

// What one run of the pages showed.
struct SPagesSeen {
    std::vector<std::string> pages;
    // Page by page, whether the dialog needed its scrolling field for it.
    std::vector<bool> scrolled;
    int size = -1;
    int buttons = -1;
    CPoint corner{-1, -1};
    std::string label;
    bool savedBoard = false;
    uint32_t labelPixel = 0;
};

// A pixel inside the first text box of scenario 1's labels (the box's fill, away from its text), and the
// fill's colour as the board shows it.
constexpr CPoint kLabelBoxPixel(563, 472);
constexpr uint32_t kLabelBoxFill = 0x303030;

uint32_t Rgb(const CDIB& d, CPoint p) {
    return static_cast<uint32_t>(d.GetPixel(p)) & 0xF8F8F8;
}

class GameScreenTutorialTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        // The installation with the game's folder kinds, the tutorial's boards among them (bin/maps).
        m_home = m_env.MakeTree("home", {"bin", "bin/maps", "Cache", "Decks"});
        const RDataDirSeed kinds[] = {{6, "sidebars\\castles", 1, 0},
                                      {6, "groups\\sprites", 1, 0},
                                      {5, "maps", 1, 0},
                                      {1, "Decks", 2, 1}};
        AddDataKinds(9, kinds);
        ASSERT_TRUE(orbtest::UseGameHome(m_home));
        std::string error;
        m_maps = m_home + "/bin/maps";
        ASSERT_TRUE(WriteScenarioBoards(m_maps, &error)) << error;
        ASSERT_TRUE(orbtest::LoadGeneratedArt(
            m_home,
            {"bin/bitmaps/squares/", "bin/bitmaps/intrface/", "bin/bitmaps/mana/", "bin/bitmaps/groups/",
             "bin/bitmaps/sidebars/", "bin/bitmaps/nations/", "bin/bitmaps/monsters/", "bin/bitmaps/cards/",
             "bin/bitmaps/buttons/", "bin/bitmaps/labels/"},
            {{2, 2}, {22, 51}, {56, 82}, {88, 145}, {208, 211}, {223, 236}}));
        PBUI::RegisterInterfaceFonts();
        for (const char* id : {"CantFindTrainerScenario", "CantFindTrainerOverlay"})
            MessageDictionary().Set(id) = id;
        ASSERT_TRUE(m_world.LoadCardSetData());
        m_screen = std::make_unique<CGameScreen>(m_world.Kernel());
        ASSERT_TRUE(m_screen->CreateScreen());
        m_screen->Attach();
    }
    void TearDown() override {
        m_start.reset();
        m_screen.reset();
        m_world.Kernel().SetUI(&m_world.Presenter());
        for (const char* id : {"CantFindTrainerScenario", "CantFindTrainerOverlay"})
            MessageDictionary().GetEntries().erase(id);
        orbtest::ReleaseArt();
    }

    CMageDlg& Kernel() { return m_world.Kernel(); }
    int Scenario() { return Kernel().GetBoard() ? Kernel().GetBoard()->GetScenarioId() : -1; }
    CSquare* Square(int x, int y) { return Kernel().GetSquareAt(CPoint(x, y), true); }
    CGroup* GroupAt(int x, int y) { return Square(x, y) ? Square(x, y)->GetGroup() : nullptr; }

    // Answers the next pages dialog: records it, turns every page with Next, then presses the button.
    // Until the dialog opens (the turn that opens it may still be queued) the answer waits its turn again.
    void AnswerPages(SPagesSeen& seen, int button, int tries = 200) {
        m_actions.Post([this, &seen, button, tries] {
            CJustMessageDlg* d = OpenMessageDialog();
            if (!d && tries > 0) {
                AnswerPages(seen, button, tries - 1);
                return;
            }
            ASSERT_NE(d, nullptr);
            seen.pages = d->GetPages();
            seen.size = d->GetSize();
            seen.buttons = d->GetButtonSet();
            CPoint corner = d->GetWindowRect().TopLeft();
            m_screen->ScreenToClient(corner);
            seen.corner = corner;
            seen.label = Kernel().AskLabelString(Kernel().GetNeutralPlayer());
            seen.savedBoard = m_screen->Board().HasSavedBoard();
            CDIB shot;
            if (CaptureWindow(m_screen.get(), shot, true))
                seen.labelPixel = Rgb(shot, kLabelBoxPixel);
            for (size_t i = 0; i < seen.pages.size(); ++i) {
                seen.scrolled.push_back(d->IsTextFieldShown());
                if (i + 1 < seen.pages.size())
                    PressTutorialButton(*d, kJmdNext);
            }
            PressTutorialButton(*d, button);
        });
    }
    void Launch(int n) {
        m_launch = SLaunchData{
            kLaunchTrainer, "Ann", "ann", "pw", true, m_maps + "/scenario" + std::to_string(n) + ".map",
            false,          "",    "",    "",   ""};
        m_start = std::make_unique<CGameStart>(Kernel(), Kernel().Cards().Deck(),
                                               SGameStartSeams{&m_shell, nullptr, nullptr, nullptr, nullptr});
        m_start->SetLaunch(&m_launch);
        m_start->OnStartGame();
    }
    // A move dropped on the board: the screen gives the order.
    void Move(CPoint from, CPoint to) {
        CGroup* group = GroupAt(from.x, from.y);
        ASSERT_NE(group, nullptr) << from.x << "," << from.y;
        m_screen->Pointer().OrderGroupMove(group, Square(to.x, to.y));
    }
    // End Turn on the screen; the scripted opponent of a trainer game hands in its orders on this machine.
    void EndTurn() {
        m_screen->Dialogs().OnEndTurn();
        ASSERT_TRUE(Kernel().Turn().SubmitOpponentOrders());
        m_loop.DrainPosted();
    }
    uint32_t ShownPixel(CPoint p) {
        CDIB shot;
        EXPECT_TRUE(CaptureWindow(m_screen.get(), shot, true));
        return Rgb(shot, p);
    }

    orbtest::DataEnv m_env;
    std::string m_home, m_maps;
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_boxScope{m_boxes};
    plat::ManualEventLoop m_loop;
    plat::EventLoopScope m_loopScope{m_loop};
    orbtest::PostedActions m_actions;
    SGameSpellsScope m_spells;
    CTestWorld m_world{false};
    std::unique_ptr<CGameScreen> m_screen;
    CTrainerTestShell m_shell;
    SLaunchData m_launch;
    std::unique_ptr<CGameStart> m_start;
};

TEST_F(GameScreenTutorialTest, TheFirstScenarioShowsItsPagesOverItsLabelsAndPassesOnToTheSecond) {
    SPagesSeen first, second;
    AnswerPages(first, kJmdPlay);
    Launch(1);
    ASSERT_EQ(first.pages.size(), 4u) << "the pages dialog opened";
    EXPECT_EQ(first.pages[0].rfind("Movement orders are given by dragging and dropping your groups", 0), 0u);
    EXPECT_EQ(first.pages[3].rfind("Move the group of three out of the town they are in.", 0), 0u);
    EXPECT_EQ(first.size, kJmdMedium);
    EXPECT_EQ(first.buttons, kJmdButtonsPages);
    EXPECT_EQ(first.corner, CPoint(278, 15)) << "moved by the scenario's offset";
    EXPECT_EQ(first.label, "labels\\scenario1.bm_");
    EXPECT_TRUE(first.savedBoard);
    EXPECT_EQ(first.labelPixel, kLabelBoxFill) << "the labels are laid over the board";
    // Once the pages are closed the board is as it was, and no paint lays the labels in again.
    EXPECT_FALSE(m_screen->Board().HasSavedBoard());
    EXPECT_EQ(Kernel().AskLabelString(Kernel().GetNeutralPlayer()), "");
    EXPECT_NE(ShownPixel(kLabelBoxPixel), kLabelBoxFill);
    EXPECT_EQ(m_screen->Dialogs().PagesShown(), 1);
    EXPECT_EQ(Scenario(), 8193);
    EXPECT_EQ(m_shell.leaves, 0);

    Move({8, 6}, {8, 7});
    Move({6, 8}, {6, 9});
    Move({9, 6}, {9, 7});
    AnswerPages(second, kJmdPlay);
    EndTurn();
    for (const auto& box : m_boxes.Boxes())
        ADD_FAILURE() << "the task was done, yet: " << box.text;
    EXPECT_EQ(Scenario(), 8194);
    // Its four pages, the last shown on two: it does not fit one.
    ASSERT_EQ(second.pages.size(), 5u);
    EXPECT_EQ(second.pages[0].rfind("Training is how you bring new recruits into the game.", 0), 0u);
    EXPECT_EQ(second.pages[3].rfind("In this scenario the blue towns are yours.", 0), 0u);
    EXPECT_EQ(second.label, "labels\\scenario2.bm_");
    EXPECT_EQ(second.corner, CPoint(278, 15));
    // The new board's groups have their sprites: the screen drew the replaced board whole.
    int groups = 0;
    for (int i = 0; i < 3; ++i)
        for (YDNode<CGroup>* n = Kernel().GetPlayer(i)->GetGroups(); n; n = n->GetNext(), ++groups)
            EXPECT_NE(m_screen->Board().Sprites().Find(n->GetValue()), nullptr) << i;
    EXPECT_GT(groups, 0);
    EXPECT_EQ(Kernel().Turn().Phase(), ETurnPhase::Orders);
}

TEST_F(GameScreenTutorialTest, AFailedTaskIsOfferedAgainAndExitLeavesTheTutorial) {
    SPagesSeen first, again;
    AnswerPages(first, kJmdPlay);
    Launch(1);
    Move({6, 8}, {6, 9}); // the others stay where they are
    AnswerPages(again, kJmdExit);
    m_boxes.Script({plat::IDYES});
    EndTurn();
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text,
              "You didn't move your groups as instructed.  Would you like to try again?");
    EXPECT_EQ(Scenario(), 8193) << "the same board again";
    ASSERT_EQ(again.pages.size(), 4u);
    EXPECT_EQ(again.label, "labels\\scenario1.bm_");
    EXPECT_NE(Kernel().GetStateFlags() & kKernelLeaving, 0u) << "Exit on the pages leaves the tutorial";
    EXPECT_FALSE(m_screen->Board().HasSavedBoard());
}

// The pages of the spells scenario are placed left of the game window: on a window at the monitor's left
// edge they are moved just onto the monitor, and keep their height.
TEST_F(GameScreenTutorialTest, PagesPlacedOffTheMonitorAreMovedBackOntoIt) {
    const CRect window = m_screen->GetWindowRect();
    const CRect monitor = plat::MonitorRectOf(m_screen.get());
    ASSERT_EQ(window.left, monitor.left) << "the game window stands at the monitor's left edge";
    SPagesSeen pages;
    AnswerPages(pages, kJmdPlay);
    Launch(3);
    // Its three pages, the first and the last shown on two each.
    ASSERT_EQ(pages.pages.size(), 5u);
    EXPECT_EQ(pages.pages[0].rfind("The five rectangular pictures across the top of the board", 0), 0u);
    EXPECT_EQ(pages.corner, CPoint(0, 188));
    EXPECT_EQ(pages.label, "labels\\scenario3.bm_");
}

TEST_F(GameScreenTutorialTest, AMissingLabelPictureIsReportedOnceAndTheBoardStillPaints) {
    std::filesystem::remove(m_home + "/bin/bitmaps/labels/scenario1.bm_");
    SPagesSeen first;
    m_actions.Post([&] {
        // Two more paints while the pages are open: still one report.
        CDIB shot;
        EXPECT_TRUE(CaptureWindow(m_screen.get(), shot, true));
        EXPECT_TRUE(CaptureWindow(m_screen.get(), shot, true));
    });
    AnswerPages(first, kJmdPlay);
    Launch(1);
    ASSERT_EQ(first.pages.size(), 4u);
    EXPECT_NE(first.labelPixel, kLabelBoxFill);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "CantFindTrainerOverlay labels\\scenario1.bm_!");
    m_boxes.Clear();
}

// Every scenario's pages as the player reads them: each page shows whole in the dialog, none needs the
// scrolling field that hides its end, and the dialog's pages hold the scenario's sentences, every one, in
// their order.
TEST_F(GameScreenTutorialTest, EveryScenarioShowsEachPageWholeWithoutScrolling) {
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE("scenario " + std::to_string(n));
        if (n > 1) {
            // Each board on a screen of its own launch, as the program's launches start.
            m_start.reset();
            m_screen.reset();
            Kernel().Reset();
            m_screen = std::make_unique<CGameScreen>(Kernel());
            ASSERT_TRUE(m_screen->CreateScreen());
            m_screen->Attach();
        }
        SPagesSeen seen;
        AnswerPages(seen, kJmdPlay);
        Launch(n);
        ASSERT_FALSE(seen.pages.empty()) << "the pages dialog opened";
        ASSERT_EQ(seen.scrolled.size(), seen.pages.size());
        for (size_t i = 0; i < seen.pages.size(); ++i)
            EXPECT_FALSE(seen.scrolled[i])
                << "page " << i + 1 << " needs the scrolling field: " << seen.pages[i];
    }
}

// A page too long for the dialog takes as few more pages as fit, cut at its sentences' ends into pieces of
// about one length; every word stays, in its order. (Here a page fits when it has at most 40 characters.)
TEST(TutorialPagesFit, ALongPageIsCutAtItsSentencesIntoPagesThatFit) {
    const auto fits = [](const std::string& page) { return page.size() <= 40; };
    struct Case {
        const char* what;
        std::vector<std::string> pages;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"pages that fit stay", {"One.  Two.", "Three."}, {"One.  Two.", "Three."}},
        {"cut in two of one length",
         {"Move the group.  Train a novice.  Cast the spell.  Click Confirm."},
         {"Move the group.  Train a novice.", "Cast the spell.  Click Confirm."}},
        {"cut in three, the page after it kept",
         {"A first sentence here.  A second one here.  A third one here!  And a fourth one?", "End."},
         {"A first sentence here.", "A second one here.", "A third one here!  And a fourth one?", "End."}},
        {"a sentence too long alone keeps a page of its own",
         {"This one sentence is far too long to fit any page.  Short."},
         {"This one sentence is far too long to fit any page.", "Short."}},
        {"one sentence too long is left as it is",
         {"This one sentence is far too long to fit any page at all"},
         {"This one sentence is far too long to fit any page at all"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> shown = FitTutorialPages(c.pages, fits);
        EXPECT_EQ(shown, c.shown);
    }
}

} // namespace
