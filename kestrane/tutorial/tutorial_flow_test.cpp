// The tutorial played through the trainer launch: the authored boards are read from the installation's
// maps folder, each scenario starts on its first turn, the player's orders and the opponent's scripted
// moves run as real turns, and the next turn's commencement judges the task and loads the next board (or
// the same one again).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/tutorial/scenarios.h"
#include "kestrane/tutorial/trainer_test_shell.h"
#include "kestrane/tutorial/tutorial_test_screen.h"
#include "kestrane/world/magedlg_start.h"
#include "kestrane/world/player.h"
#include "kestrane/world/squarearray.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "orbhold/selements/internal_error_counter.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/data_testing.h"
#include "tools/scenarioboards/scenario_boards.h"

namespace {

class TutorialFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The installation with the game's folder kinds, the tutorial's boards among them (bin/maps).
        m_home = m_env.MakeTree("home", {"bin", "bin/maps", "Cache", "Decks"});
        const RDataDirSeed kinds[] = {{6, "sidebars\\castles", 1, 0},
                                      {6, "groups\\sprites", 1, 0},
                                      {5, "maps", 1, 0},
                                      {1, "Decks", 2, 1}};
        AddDataKinds(9, kinds);
        ASSERT_TRUE(orbtest::UseGameHome(m_home));
        m_maps = m_home + "/bin/maps";
        std::string error;
        ASSERT_TRUE(WriteScenarioBoards(m_maps, &error)) << error;
        MessageDictionary().Set("CantFindTrainerScenario") = "CantFindTrainerScenario";
        ASSERT_TRUE(m_world.LoadCardSetData());
        m_world.Kernel().SetUI(&m_screen);
    }
    void TearDown() override {
        m_start.reset();
        m_world.Kernel().SetUI(&m_world.Presenter());
        MessageDictionary().GetEntries().erase("CantFindTrainerScenario");
    }

    CMageDlg& Kernel() { return m_world.Kernel(); }
    // The trainer launch of board n.
    void Launch(int n) {
        Kernel().Reset(); // the game screen of each launch starts empty
        m_launch = SLaunchData{
            kLaunchTrainer, "Ann", "ann", "pw", true, m_maps + "/scenario" + std::to_string(n) + ".map",
            false,          "",    "",    "",   ""};
        m_start = std::make_unique<CGameStart>(Kernel(), Kernel().GetDeck(),
                                               SGameStartSeams{&m_shell, nullptr, nullptr, nullptr, nullptr});
        m_start->SetLaunch(&m_launch);
        m_start->OnStartGame();
    }
    int Scenario() { return Kernel().GetBoard() ? Kernel().GetBoard()->GetScenarioId() : -1; }
    CSquare* Square(int x, int y) { return Kernel().GetSquareAt(CPoint(x, y), true); }
    CGroup* GroupAt(int x, int y) { return Square(x, y) ? Square(x, y)->GetGroup() : nullptr; }
    // The player's move order, as the board's drag and drop gives it.
    void Move(CPoint from, CPoint to) {
        CGroup* group = GroupAt(from.x, from.y);
        ASSERT_NE(group, nullptr) << from.x << "," << from.y;
        MoveGroupTo(group, Square(to.x, to.y));
    }
    // Confirm Orders: both players' orders go in (the opponent's from this machine) and the turn runs.
    void EndTurn(int retryAnswer = 0) {
        if (retryAnswer != 0)
            m_boxes.Script({retryAnswer});
        ASSERT_TRUE(Kernel().SubmitOrders());
        ASSERT_TRUE(Kernel().SubmitOpponentOrders());
        m_loop.DrainPosted();
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : m_boxes.Boxes())
            texts.push_back(box.text);
        return texts;
    }

    orbtest::DataEnv m_env;
    std::string m_home, m_maps;
    plat::ManualEventLoop m_loop;
    plat::EventLoopScope m_loopScope{m_loop};
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_boxScope{m_boxes};
    SGameSpellsScope m_spells;
    CTestWorld m_world{false};
    CTutorialPresenter m_screen{m_world.Kernel()};
    CTrainerTestShell m_shell;
    SLaunchData m_launch;
    std::unique_ptr<CGameStart> m_start;
};

TEST_F(TutorialFlowTest, EveryBoardLoadsAndStartsItsScenarioWithoutAFault) {
    for (int n = 1; n <= kScenarioBoards; ++n) {
        SCOPED_TRACE(n);
        m_screen.Forget();
        CInternalErrorCounter errors;
        Launch(n);
        EXPECT_EQ(errors.Count(), 0);
        EXPECT_EQ(Scenario(), 8192 + n);
        EXPECT_FALSE(Kernel().IsLocalRed()) << "the player is blue";
        EXPECT_EQ(Kernel().GetTurn(), 0) << "a scenario's first turn is no new turn";
        EXPECT_EQ(Kernel().GetPhase(), 2);
        EXPECT_EQ(m_screen.shownPages.size(), n < kScenarioBoards ? 1u : 0u);
        EXPECT_EQ(m_shell.leaves, 0);
        EXPECT_TRUE(m_boxes.Boxes().empty());
        EXPECT_FALSE(Kernel().IsHandEmpty()) << "the board's deck deals the hand";
    }
}

TEST_F(TutorialFlowTest, MovingAsInstructedLoadsTheNextBoard) {
    Launch(1);
    Move({8, 6}, {8, 7});
    Move({6, 8}, {6, 9});
    Move({9, 6}, {9, 7});
    EndTurn();
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_EQ(Scenario(), 8194);
    EXPECT_EQ(m_screen.shownPages.size(), 2u) << "the second scenario's pages";
    EXPECT_EQ(Kernel().GetPhase(), 2);
}

TEST_F(TutorialFlowTest, AFailedTaskOffersARetryYesReloadsNoMovesOn) {
    Launch(1);
    Move({6, 8}, {6, 9}); // the town's group stays
    EndTurn(plat::IDYES);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              "You didn't move your groups as instructed.  Would you like to try again?"});
    EXPECT_EQ(Scenario(), 8193);
    ASSERT_NE(GroupAt(8, 6), nullptr) << "the board as it was authored";
    EXPECT_EQ(GroupAt(6, 9), nullptr);
    EndTurn(plat::IDNO);
    EXPECT_EQ(m_boxes.Boxes().size(), 2u);
    EXPECT_EQ(Scenario(), 8194);
    EXPECT_EQ(m_screen.shownPages.size(), 3u);
}

TEST_F(TutorialFlowTest, TrainingAsInstructedPassesAndArchersLeftInTheTownFail) {
    for (bool moveOut : {true, false}) {
        SCOPED_TRACE(moveOut);
        m_boxes.Clear();
        Launch(2);
        const int nation = Kernel().GetLocalPlayer()->GetNation();
        CRecruitFactory* town = Square(8, 6)->GetStructure();
        CRecruitFactory* keep = Square(8, 9)->GetStructure();
        ASSERT_NE(town, nullptr);
        ASSERT_NE(keep, nullptr);
        // Every novice of the town an archer, one of the keep a swordsman, the other Clarity.
        for (int i = 0; i < 4; ++i)
            ASSERT_NE(town->OrderTrainingAt(-1, nation, 1, 2), nullptr) << i;
        ASSERT_NE(keep->OrderTrainingAt(-1, nation, 1, 1), nullptr);
        ASSERT_TRUE(keep->OrderManaTrainingAt(-1, nation, 1, 4));
        if (moveOut)
            Move({8, 6}, {8, 7});
        EndTurn(plat::IDNO);
        EXPECT_EQ(BoxTexts().size(), moveOut ? 0u : 1u);
        EXPECT_EQ(Scenario(), 8195) << "on to the third scenario either way";
    }
}

TEST_F(TutorialFlowTest, ANextBoardThatIsMissingLeavesTheGameRunning) {
    std::filesystem::remove(m_maps + "/scenario2.map");
    Launch(1);
    Move({8, 6}, {8, 7});
    Move({6, 8}, {6, 9});
    EndTurn();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"CantFindTrainerScenario scenario2.map!"});
    EXPECT_EQ(Scenario(), 8193);
    EXPECT_EQ(Kernel().GetTurn(), 1);
    EXPECT_EQ(Kernel().GetPhase(), 2);
    EXPECT_EQ(Kernel().GetStateFlags() & kKernelLeaving, 0u);
}

TEST_F(TutorialFlowTest, ANextBoardThatCannotBeReadReturnsToTheLobby) {
    orbtest::DataEnv::WriteFile(m_maps + "/scenario2.map", "not a board");
    Launch(1);
    Move({8, 6}, {8, 7});
    Move({6, 8}, {6, 9});
    EndTurn();
    EXPECT_NE(Kernel().GetStateFlags() & kKernelLeaving, 0u);
}

TEST_F(TutorialFlowTest, TheBattleScenarioCastsTheOpponentsSpellWithItsTurn) {
    Launch(5);
    CGroup* enemy = GroupAt(4, 5);
    ASSERT_NE(enemy, nullptr);
    EXPECT_NE(GroupAt(6, 6)->GetFirstMinion()->FindSpell(212), nullptr);
    EXPECT_NE(GroupAt(6, 6)->GetMinionAt(1)->FindSpell(708), nullptr);
    // The centre town is not taken: while the retry box is open, the turn's board is still there.
    bool seen = false;
    m_boxes.OnShow([&](const plat::ScriptedPresenter::Box&) {
        seen = true;
        CGroup* moved = GroupAt(5, 5);
        ASSERT_EQ(moved, enemy) << "the opponent's scripted step";
        EXPECT_NE(moved->GetFirstMinion()->FindSpell(136), nullptr) << "the opponent's order was carried out";
        EXPECT_EQ(GroupAt(6, 5), nullptr);
    });
    EndTurn(plat::IDNO);
    EXPECT_TRUE(seen);
    EXPECT_EQ(Kernel().CountBadOrders(), 0);
    EXPECT_EQ(Scenario(), 8198);
}

TEST_F(TutorialFlowTest, TheLevelsScenarioIsJudgedOnlyAfterItsSecondTurn) {
    Launch(6);
    CGroup* enemy = GroupAt(6, 2);
    ASSERT_NE(enemy, nullptr);
    EndTurn();
    EXPECT_EQ(GroupAt(5, 2), enemy) << "the opponent's first scripted step";
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EndTurn();
    EXPECT_EQ(GroupAt(4, 2), enemy) << "the second";
    EXPECT_TRUE(m_boxes.Boxes().empty()) << "not judged after the first or the second turn";
    EXPECT_EQ(Scenario(), 8198);
    EndTurn(plat::IDNO);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              "You didn't capture your opponent's Orbhold.  Would you like to try again?"});
    EXPECT_EQ(Scenario(), 8199);
    EXPECT_EQ(m_screen.shownPages.size(), 1u) << "the closing board has no pages";
}

} // namespace
