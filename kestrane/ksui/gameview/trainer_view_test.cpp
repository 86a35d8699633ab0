// The tutorial as the program plays it, in a fresh client (no picture loaded before): the contents page's
// tutorial button starts a trainer session on the board that Debug\TrainerScenario names (the first one by
// default), the game screen draws it with its groups and shows the scenario's pages, the player answers
// them, moves and ends the turn, and the next board follows (or the same one again, as it was) until the
// player leaves the tutorial for the screen it was started from.
#include "kestrane/ksui/gameview/game_view.h"

#include "orb_test_paths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/ksapp/launch_progress.h"
#include "kestrane/ksui/game/graphics/animated_sprite.h"
#include "kestrane/ksui/game/graphics/square_painter.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/squarearray.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "mirovane/mvdialogs/dialog_testing.h"
#include "mirovane/mvdialogs/message_dialog.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/internal_error_counter.h"
#include "orbhold/sui/common/art_paths.h"
#include "orbhold/sui/common/game_library.h"
#include "platform/core/file_testing.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"
#include "platform/ui/ui_testing.h"
#include "pombrel/pbui/font_manager.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptdata/registry.h"
#include "tools/assetgen/testing/art_testing.h"
#include "tools/scenarioboards/scenario_boards.h"

namespace {

namespace fs = std::filesystem;

class CTrainerSplash : public IKSSwapVw {
public:
    plat::Window* GetWnd() override { return nullptr; }
    void DestroyWnd() override {}
    bool Destroy() override { return true; }
};

// The launch progress window, noting the row current and whether it is shown after each command.
class CRecordingProgressDlg : public CMageProgressDlg {
public:
    CRecordingProgressDlg(plat::Window* parent, std::vector<std::string>& notes)
        : CMageProgressDlg(parent), m_notes(notes) {}
    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) override {
        const plat::LRESULT result = CMageProgressDlg::HandleMessage(msg, wParam, lParam);
        if (msg >= WM_PROGRESS_SHOW && msg <= WM_PROGRESS_ELAPSED)
            m_notes.push_back(std::to_string(msg) + " " + std::to_string(GetCurrentIndex()) +
                              (IsWindowVisible() ? " shown" : " hidden"));
        return result;
    }

private:
    std::vector<std::string>& m_notes;
};

CJustMessageDlg* OpenMessageDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<CJustMessageDlg*>(plat::Window::FromWidget(w)); d && w->isVisible())
            return d;
    return nullptr;
}

void PressDialogButton(plat::Window& dialog, int id) {
    dialog.SendMessage(plat::WM_COMMAND, plat::MAKEWPARAM(static_cast<uint16_t>(id), plat::BN_CLICKED), 0);
}

class TrainerViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        orbtest::SuiteDirWithPrivateSettings();
        // The costs file is named by the product.
        ASSERT_TRUE(IsVersionInfoLoaded() || LoadVersionInfo());
        ASSERT_EQ(GetProductName(), "Orbhold");
        m_home = m_env.MakeTree("home", {"bin", "bin/maps", "Cache", "Decks"});
        ASSERT_TRUE(orbtest::UseGameHome(m_home));
        ASSERT_TRUE(SetUpGameFolders(nullptr));
        // The installation's pictures, every one the program may load.
        ASSERT_TRUE(orbtest::WriteGeneratedArt(m_home, {"bin/bitmaps/"}));
        std::string error;
        ASSERT_TRUE(WriteScenarioBoards(m_home + "/bin/maps", &error)) << error;
        // The build's card data (a file that outlives the test); the costs from the installation's cache.
        GetCardManager().SetCardDataPath(std::string(ORB_BINARY_DIR) + "/home/Cache/Orbhold.ncd");
        fs::copy_file(std::string(ORB_BINARY_DIR) + "/home/Cache/Orbhold.nsc", m_home + "/Cache/Orbhold.nsc");
        // A fresh client: the game start loads the interface pictures it draws with.
        FlushImages();
        ResetUIImagesForTest();
        GetCardManager().ReleaseCardPictures();
        PBUI::RegisterInterfaceFonts();
        m_doc.SetCredentials("ann", "pw", std::string());
        MakeManager();
    }
    // The manager makes its launch progress window (when switched on) as it is made.
    void MakeManager() {
        m_manager.reset();
        m_manager = std::make_unique<CKSSwapVwManager>(&m_doc, nullptr, std::make_unique<CTrainerSplash>(),
                                                       [](int index) -> std::unique_ptr<ISwapVw> {
                                                           if (index == kScreenGame)
                                                               return std::make_unique<CKSGameView>();
                                                           return std::make_unique<CTrainerSplash>();
                                                       });
    }
    void TearDown() override {
        m_manager.reset();
        SetLaunchProgressFactoryForTest({});
        SRegistry(std::string(), "Debug", SRegistry::kCreate).DeleteValue("ShowProgressUI");
        // The program's card manager holds no cards of this test for the tests after it.
        GetCardManager().Reset();
        SRegistry(std::string(), "Debug", SRegistry::kCreate).DeleteValue("TrainerScenario");
        ResetUIImagesForTest();
        FlushImages();
    }

    CKSGameView* View() { return dynamic_cast<CKSGameView*>(m_manager->GetSwapVw(kScreenGame)); }
    CMageDlg* Kernel() { return View() && View()->Trainer() ? &View()->Trainer()->Kernel() : nullptr; }
    int Scenario() {
        CMageDlg* kernel = Kernel();
        return kernel && kernel->GetBoard() ? kernel->GetBoard()->GetScenarioId() : -1;
    }
    CSquare* Square(int x, int y) { return Kernel()->GetSquareAt(CPoint(x, y), true); }
    // The share of the board's area in which the screen's picture differs from the bare background.
    double BoardDrawn() {
        const CDIB* shown = View()->Screen()->Board().Map().GetBoardDIB();
        CDIB background;
        if (!shown || !background.Load(m_home + "/bin/bitmaps/intrface/game/mainboard.bm_"))
            return 0;
        background.ConvertTo(16);
        const CRect area = BoardViewRect();
        int differs = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                differs += shown->GetPixel(CPoint(x, y)) != background.GetPixel(CPoint(x, y)) ? 1 : 0;
        return static_cast<double>(differs) / (area.Width() * area.Height());
    }
    // Every group of the board, by player, with its square and size; a group without a shown sprite (its
    // picture and its pips) is marked.
    std::vector<std::string> GroupsShown() {
        std::vector<std::string> groups;
        for (int index : {0, 1, 2})
            for (YDNode<CGroup>* n = Kernel()->GetPlayer(index)->GetGroups(); n; n = n->GetNext()) {
                CGroup* group = n->GetValue();
                const CPoint cell = group->GetSquare() ? group->GetSquare()->GetPos() : CPoint(-1, -1);
                CAnimatedSprite* sprite = View()->Screen()->Board().Sprites().Find(group);
                groups.push_back(std::to_string(index) + " " + std::to_string(cell.x) + "," +
                                 std::to_string(cell.y) + " x" + std::to_string(group->GetSize()) +
                                 (sprite && sprite->IsShown() ? "" : " unseen"));
            }
        std::sort(groups.begin(), groups.end());
        return groups;
    }
    CGroup* GroupAt(int x, int y) { return Square(x, y) ? Square(x, y)->GetGroup() : nullptr; }
    void Move(CPoint from, CPoint to) {
        CGroup* group = GroupAt(from.x, from.y);
        ASSERT_NE(group, nullptr) << from.x << "," << from.y;
        View()->Screen()->Pointer().OrderGroupMove(group, Square(to.x, to.y));
    }
    // The player's move by the pointer: pressed on the square drawn at the cell, dragged to the other one.
    void Drag(CPoint from, CPoint to) {
        CGameScreen* screen = View()->Screen();
        const CPoint start = SquareToWindow(Square(from.x, from.y)->GetLocalViewPos());
        const CPoint end = SquareToWindow(Square(to.x, to.y)->GetLocalViewPos());
        screen->OnLButtonDown(plat::MK_LBUTTON, start);
        screen->OnMouseMove(plat::MK_LBUTTON, CPoint(start.x + 5, start.y));
        screen->OnMouseMove(plat::MK_LBUTTON, end);
        screen->OnLButtonUp(0, end);
        screen->OnMouseMove(0, end);
    }
    // Runs the step on a timer of the loop until it answers true: between tries the loop's time goes on, so
    // that the groups' walks of a turn end and the next board's pages can open.
    void Poll(std::function<bool()> step, int tries = 4000) {
        const plat::TimerId id = ++m_polls;
        auto left = std::make_shared<int>(tries);
        m_loop.SetTimer(&m_actions, id, 10,
                        [this, id, step = std::move(step), left](plat::MessageTarget*, plat::TimerId) {
                            if (step() || --*left <= 0)
                                m_loop.KillTimer(&m_actions, id);
                        });
    }
    // Answers the next pages dialog with the button once it is open; its first page goes to the list.
    void AnswerPages(int button) {
        Poll([this, button] {
            CJustMessageDlg* d = OpenMessageDialog();
            if (!d)
                return false;
            m_firstPages.push_back(d->GetPages().empty() ? std::string() : d->GetPages()[0]);
            PressDialogButton(*d, button);
            return true;
        });
    }

    // Runs the note once a pages dialog is open.
    void NoteWhenPagesOpen(std::function<void()> note) {
        Poll([note = std::move(note)] {
            if (!OpenMessageDialog())
                return false;
            note();
            return true;
        });
    }

    orbtest::DataEnv m_env;
    std::string m_home;
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_boxScope{m_boxes};
    plat::ManualEventLoop m_loop;
    plat::EventLoopScope m_loopScope{m_loop};
    orbtest::PostedActions m_actions;
    CKestraneDoc m_doc;
    std::unique_ptr<CKSSwapVwManager> m_manager;
    std::vector<std::string> m_firstPages;
    plat::TimerId m_polls = 100;
};

TEST_F(TrainerViewTest, TheTutorialButtonPlaysTheFirstScenarioOnTheGameScreenAndExitLeavesIt) {
    // The player logged in and is on the contents page.
    ASSERT_TRUE(m_manager->SwitchTo(kScreenContents, false));
    AnswerPages(kJmdPlay);
    ASSERT_TRUE(m_manager->StartTrainer(true)) << "the contents page's tutorial button";
    m_loop.DrainPosted();
    ASSERT_NE(View(), nullptr);
    ASSERT_NE(View()->Trainer(), nullptr);
    EXPECT_EQ(m_manager->GetCurrentIndex(), kScreenGame);
    EXPECT_EQ(Scenario(), 8193);
    ASSERT_EQ(m_firstPages.size(), 1u) << "the scenario's pages were shown";
    EXPECT_EQ(m_firstPages[0].rfind("Movement orders are given by dragging", 0), 0u);
    EXPECT_EQ(Kernel()->GetUI(), &View()->Screen()->Presenter()) << "the game screen presents the tutorial";
    // The board is drawn, squares and groups, not only its background.
    EXPECT_GT(BoardDrawn(), 0.5);
    for (const std::string& group : GroupsShown())
        EXPECT_EQ(group.find("unseen"), std::string::npos) << group;

    // As instructed; End Turn hands in the player's orders and the opponent's follow.
    Move({8, 6}, {8, 7});
    Move({6, 8}, {6, 9});
    Move({9, 6}, {9, 7});
    AnswerPages(kJmdExit);
    View()->Screen()->Dialogs().OnEndTurn();
    m_loop.DrainPosted();
    EXPECT_TRUE(m_boxes.Boxes().empty()) << "the objective passed: no retry box";
    ASSERT_EQ(m_firstPages.size(), 2u);
    EXPECT_EQ(m_firstPages[1].rfind("Training is how you bring new recruits into the game.", 0), 0u);
    // Exit on the second scenario's pages: the game screen is left for the contents page, still logged in.
    EXPECT_EQ(m_manager->GetCurrentIndex(), kScreenContents);
    EXPECT_EQ(m_doc.GetSessionKind(), 0);
    EXPECT_EQ(m_doc.GetLogin(), "ann");
}

// A failed task tried again starts its board over as it was authored: every group back on its square and
// drawn, the picture as at the first start.
TEST_F(TrainerViewTest, TryingAgainStartsTheBoardOverWithEveryGroupDrawn) {
    AnswerPages(kJmdPlay);
    ASSERT_TRUE(m_manager->StartTrainer(false));
    m_loop.DrainPosted();
    ASSERT_EQ(Scenario(), 8193);
    const std::vector<std::string> atStart = GroupsShown();
    ASSERT_GE(atStart.size(), 4u);
    EXPECT_GT(BoardDrawn(), 0.5);
    CDIB startPicture;
    ASSERT_TRUE(startPicture.CopyFrom(View()->Screen()->Board().Map().GetBoardDIB(), CSize(800, 600), 16));

    // The town's group stays: the retry box, Yes, the pages again.
    Move({6, 8}, {6, 9});
    m_boxes.Script({plat::IDYES});
    AnswerPages(kJmdPlay);
    View()->Screen()->Dialogs().OnEndTurn();
    m_loop.DrainPosted();
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text,
              "You didn't move your groups as instructed.  Would you like to try again?");
    ASSERT_EQ(m_firstPages.size(), 2u);
    EXPECT_EQ(m_firstPages[1].rfind("Movement orders are given by dragging", 0), 0u);
    EXPECT_EQ(Scenario(), 8193);
    EXPECT_EQ(GroupsShown(), atStart);
    // The picture shows the board as it first did: the same squares, the same groups.
    const CDIB* again = View()->Screen()->Board().Map().GetBoardDIB();
    ASSERT_NE(again, nullptr);
    const CRect area = BoardViewRect();
    int differs = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            differs += again->GetPixel(CPoint(x, y)) != startPicture.GetPixel(CPoint(x, y)) ? 1 : 0;
    EXPECT_EQ(differs, 0);
    EXPECT_EQ(m_manager->GetCurrentIndex(), kScreenGame);
}

// The game screen answers its kernel, as itself and as the world's queries, and its presentation; the
// other screens answer none.
TEST_F(TrainerViewTest, TheGameScreenAnswersItsKernelAndPresentation) {
    auto* splash = dynamic_cast<IKSSwapVw*>(m_manager->GetSwapVw(kScreenSplash));
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->GetMageDlg(), nullptr);
    EXPECT_EQ(splash->GetKernel(), nullptr);
    EXPECT_EQ(splash->GetGameUI(), nullptr);
    AnswerPages(kJmdPlay);
    ASSERT_TRUE(m_manager->StartTrainer(true));
    m_loop.DrainPosted();
    ASSERT_NE(View(), nullptr);
    ASSERT_NE(Kernel(), nullptr);
    EXPECT_EQ(View()->GetMageDlg(), Kernel());
    EXPECT_EQ(View()->GetKernel(), static_cast<IKSKernel*>(Kernel()));
    EXPECT_EQ(View()->GetGameUI(), static_cast<IKSUI*>(&View()->Screen()->Presenter()));
    EXPECT_EQ(Kernel()->GetUI(), View()->GetGameUI());
}

// With the launch progress window switched on, the tutorial's start goes through its rows and hides it
// before the scenario's pages open; the launch's time is told in the chat.
TEST_F(TrainerViewTest, TheLaunchProgressWindowFollowsTheStartAndIsHiddenBeforeThePages) {
    std::vector<std::string> notes;
    SetLaunchProgressFactoryForTest([&notes](plat::Window* parent) -> std::unique_ptr<plat::Window> {
        auto dialog = std::make_unique<CRecordingProgressDlg>(parent, notes);
        if (!dialog->CreateModeless(parent))
            return nullptr;
        dialog->ShowWindow(plat::SW_HIDE);
        return dialog;
    });
    SRegistry(std::string(), "Debug", SRegistry::kCreate).SetString("ShowProgressUI", "on");
    MakeManager();
    auto* progress = dynamic_cast<CLaunchProgress*>(m_manager->GetMultiProgress());
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(progress->GetWindow(), nullptr);
    notes.clear();
    bool shownAtPages = true;
    NoteWhenPagesOpen([&] { shownAtPages = progress->GetWindow()->IsWindowVisible(); });
    AnswerPages(kJmdPlay);
    ASSERT_TRUE(m_manager->StartTrainer(true));
    m_loop.DrainPosted();
    ASSERT_EQ(m_firstPages.size(), 1u);
    EXPECT_FALSE(shownAtPages);
    // Show 32769, raise 32770, reset 32772, begin 32773, next 32775, end 32776, elapsed 32777. A trainer
    // board is read before its kernel is made: row 7 comes before row 6.
    const std::vector<std::string> expected = {"32772 -1 hidden", "32769 -1 shown", "32770 -1 shown",
                                               "32773 0 shown",   "32770 0 shown",  "32775 1 shown",
                                               "32775 7 shown",   "32775 6 shown",  "32776 -1 shown",
                                               "32769 -1 hidden", "32777 -1 hidden"};
    EXPECT_EQ(notes, expected);
    EXPECT_FALSE(progress->IsOpen());
    bool told = false;
    for (const auto& line : View()->Screen()->Chat().ChatShown())
        told = told || line.text.rfind("Launching took 0 minutes, ", 0) == 0;
    EXPECT_TRUE(told) << "the launch's time in the chat";
}

// The player is blue, whose board is drawn in its own cells: a press finds the group drawn under the
// pointer, the drop orders its move to the square drawn there, and the arrow points that way. The groups
// arrive by the game's rules and the task is passed.
TEST_F(TrainerViewTest, ThePointerMovesTheBlueGroupsDrawnUnderItAndTheyArrive) {
    AnswerPages(kJmdPlay);
    ASSERT_TRUE(m_manager->StartTrainer(true));
    m_loop.DrainPosted();
    ASSERT_EQ(Scenario(), 8193);
    ASSERT_FALSE(Kernel()->IsLocalRed());
    const struct { CPoint from, to; } moves[] = {{{8, 6}, {8, 7}}, {{6, 8}, {6, 9}}, {{9, 6}, {9, 7}}};
    for (const auto& m : moves) {
        SCOPED_TRACE(std::to_string(m.from.x) + "," + std::to_string(m.from.y));
        CGroup* group = GroupAt(m.from.x, m.from.y);
        ASSERT_NE(group, nullptr);
        Drag(m.from, m.to);
        EXPECT_TRUE(Kernel()->GetLocalPlayer()->GetOrders().HasMove(group));
        ASSERT_NE(group->PeekGroupMove(), nullptr);
        EXPECT_EQ(group->PeekGroupMove()->GetToSquare(), Square(m.to.x, m.to.y));
        const uint32_t arrow = MoveArrowFor(m.from, m.to).bit;
        EXPECT_NE(arrow, 0u);
        EXPECT_EQ(Square(m.from.x, m.from.y)->GetMoveArrowBits(), arrow) << "the arrow points where it goes";
    }
    // The groups arrive while the turn runs: no rule of the board is missing.
    CInternalErrorCounter errors;
    AnswerPages(kJmdPlay);
    View()->Screen()->Dialogs().OnEndTurn();
    m_loop.DrainPosted();
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << "the task passed: no retry box";
    EXPECT_EQ(Scenario(), 8194);
}

// The levels scenario is won by the game's own rules: the group walks onto the opponent's Orbhold by the
// pointer and stands there when the turn is over; the victory picture is shown and the game ends on the
// contents page.
TEST_F(TrainerViewTest, TheGroupTakesTheOpponentsOrbholdAndTheVictoryEndsTheGame) {
    SRegistry(std::string(), "Debug", SRegistry::kCreate).SetString("TrainerScenario", "scenario6.map");
    ASSERT_TRUE(m_manager->SwitchTo(kScreenContents, false));
    AnswerPages(kJmdPlay);
    ASSERT_TRUE(m_manager->StartTrainer(true));
    m_loop.DrainPosted();
    ASSERT_EQ(Scenario(), 8198);
    CGroup* group = GroupAt(2, 3);
    ASSERT_NE(group, nullptr);
    CSquare* keep = Kernel()->GetPlayer(0)->GetKeep()->GetSquare();
    ASSERT_EQ(keep, Square(3, 2));
    CInternalErrorCounter errors;
    // A step a turn: beside the Orbhold, then onto it.
    Drag({2, 3}, {3, 3});
    ASSERT_TRUE(Kernel()->GetLocalPlayer()->GetOrders().HasMove(group));
    View()->Screen()->Dialogs().OnEndTurn();
    m_loop.DrainPosted();
    ASSERT_EQ(Square(3, 3)->GetGroup(), group) << "the group arrived beside the Orbhold";
    EXPECT_TRUE(m_boxes.Boxes().empty());
    Drag({3, 3}, {3, 2});
    ASSERT_TRUE(Kernel()->GetLocalPlayer()->GetOrders().HasMove(group));
    // What the board holds while the victory picture is up (the game goes with the screen after it).
    struct {
        int shown = 0;
        std::string picture;
        bool onKeep = false;
        int result = 0;
    } seen;
    Poll([&] {
        if (!View() || View()->ResultView().Shown() == 0 || !Kernel())
            return false;
        seen.shown = View()->ResultView().Shown();
        seen.picture = View()->ResultView().LastPicture();
        seen.onKeep = keep->GetGroup() == group;
        seen.result = Kernel()->Turn().GetGameResult();
        return true;
    });
    View()->Screen()->Dialogs().OnEndTurn();
    m_loop.DrainPosted();
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(seen.shown, 1) << "the victory picture";
    EXPECT_NE(seen.picture.find("victory"), std::string::npos) << seen.picture;
    EXPECT_TRUE(seen.onKeep) << "the group stands on the Orbhold";
    EXPECT_EQ(seen.result, 40);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << "won before the scenario judges itself";
    EXPECT_EQ(m_manager->GetCurrentIndex(), kScreenContents) << "the game is over";
    EXPECT_EQ(m_doc.GetLogin(), "ann");
}

TEST_F(TrainerViewTest, TheDebugSettingNamesAnotherFirstBoardAndAFailedTaskIsOfferedAgain) {
    SRegistry(std::string(), "Debug", SRegistry::kCreate).SetString("TrainerScenario", "scenario4.map");
    AnswerPages(kJmdPlay);
    ASSERT_TRUE(m_manager->StartTrainer(true));
    m_loop.DrainPosted();
    EXPECT_EQ(Scenario(), 8196);
    ASSERT_EQ(m_firstPages.size(), 1u);
    EXPECT_EQ(m_firstPages[0].rfind("You always have five cards in your hand", 0), 0u);
    // The hand is not emptied: the retry box, then "No" moves on to the next board.
    m_boxes.Script({plat::IDNO});
    AnswerPages(kJmdPlay);
    View()->Screen()->Dialogs().OnEndTurn();
    m_loop.DrainPosted();
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "You didn't empty your hand.  Would you like to try again?");
    EXPECT_EQ(Scenario(), 8197);
    EXPECT_EQ(m_firstPages.size(), 2u);
    EXPECT_EQ(m_manager->GetCurrentIndex(), kScreenGame);
}

} // namespace
