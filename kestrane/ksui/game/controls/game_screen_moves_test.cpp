// What the board tells the player of a group's moves, on the screen itself: a drag where the group may not
// go orders nothing and says why, a drag onto a square that hurts it warns, and the outlines of the squares
// a selected group can reach show only for where it stands now.
#include "kestrane/ksui/game/controls/game_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/services/turn_rules.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/squarearray.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "orbhold/selements/board.h"
#include "platform/loop/presenter.h"
#include "platform/ui/ui_testing.h"
#include "tools/assetgen/testing/screen_art_testing.h"

namespace {

// A house whose recruits neither climb nor swim.
constexpr int kNoClimbHouse = 1;

// The screen over the build's generated art; a box raised by missing art fails the test.
class ScreenMovesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        const std::string home = orbtest::SetUpGameHome(m_env);
        ASSERT_FALSE(home.empty());
        ASSERT_TRUE(orbtest::LoadGameScreenArt(home));
    }
    void TearDown() override {
        orbtest::FailOnBoxes(m_boxes);
        orbtest::ReleaseArt();
    }

    orbtest::DataEnv m_env;
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_boxScope{m_boxes};
};

// Red's group of two recruits that cannot climb at (5, 5) on a live board of orders, on screen.
class ScreenDragTest : public ScreenMovesTest {
protected:
    void SetUp() override {
        ScreenMovesTest::SetUp();
        m_group = m_world->PlaceGroup(0, {5, 5}, {Swordsman(kNoClimbHouse), Swordsman(kNoClimbHouse)});
        m_world->PlaceGroup(1, {6, 5}, {Swordsman()});
        ASSERT_TRUE(SetSquareTerrain(m_world->Square(5, 4), kTerrainVolcano, m_world->Neutral(), 0, false));
        ASSERT_TRUE(SetSquareTerrain(m_world->Square(4, 5), kTerrainLava, m_world->Neutral(), 0, false));
        m_world->Kernel().SetOrdersMode(EOrdersMode::Live);
        m_world->Kernel().Turn().SetOrdering(true);
        m_screen = std::make_unique<CGameScreen>(m_world->Kernel());
        m_screen->Attach();
        m_screen->Board().RedrawAll();
    }
    void TearDown() override {
        if (m_screen)
            m_screen->Detach();
        m_screen.reset();
        m_world.reset();
        ScreenMovesTest::TearDown();
    }
    CPoint At(CPoint cell) { return SquareToWindow(cell); }
    // Presses on the group, drags beyond the threshold and over the target; the tip shown there.
    std::string DragOver(CPoint to) {
        const CPoint from = At({5, 5});
        m_screen->OnLButtonDown(plat::MK_LBUTTON, from);
        m_screen->OnMouseMove(plat::MK_LBUTTON, CPoint(from.x + 4, from.y + 1));
        m_screen->OnMouseMove(plat::MK_LBUTTON, At(to));
        return m_screen->Pointer().GetTooltip();
    }
    void Release(CPoint to) { m_screen->OnLButtonUp(0, At(to)); }
    COrders& RedOrders() { return m_world->Red()->GetOrders(); }

    SGameSpellsScope m_spells;
    std::unique_ptr<CTestWorld> m_world = std::make_unique<CTestWorld>();
    std::unique_ptr<CGameScreen> m_screen;
    CGroup* m_group = nullptr;
};

// A volcano the group cannot climb, or the opponent's square: the tip over it says why, and the release
// orders nothing (no order to send, no arrow) and leaves the reason in the tip.
TEST_F(ScreenDragTest, ADropWhereTheGroupMayNotGoOrdersNothingAndSaysWhy) {
    struct Case {
        CPoint to;
        const char* why;
    };
    const Case cases[] = {
        {{5, 4}, "Blocked by: Volcano: every minion must climb to go there"},
        {{6, 5}, "Blocked by: the opponent's group holds the square"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(DragOver(c.to), c.why);
        Release(c.to);
        EXPECT_FALSE(RedOrders().HasMove(m_group));
        EXPECT_TRUE(m_group->PeekGroupMove() == nullptr || m_group->PeekGroupMove()->IsStationary());
        EXPECT_EQ(m_world->Square(5, 5)->GetMoveArrowBits(), 0u);
        EXPECT_EQ(m_screen->Pointer().GetTooltip(), c.why);
    }
}

// Lava lets the group go but burns it: the tip over it warns, the release orders the move, and the message
// log says what the lava will do.
TEST_F(ScreenDragTest, ADropOntoLavaOrdersTheMoveAndWarnsOfTheBurns) {
    const std::string harm = "Lava: 3 hit points a turn off minions that cannot walk on fire";
    EXPECT_EQ(DragOver({4, 5}), "Warning: " + harm);
    Release({4, 5});
    EXPECT_TRUE(RedOrders().HasMove(m_group));
    ASSERT_NE(m_group->PeekGroupMove(), nullptr);
    EXPECT_EQ(m_group->PeekGroupMove()->GetToSquare(), m_world->Square(4, 5));
    EXPECT_EQ(m_screen->Pointer().GetTooltip(), "");
    ASSERT_FALSE(m_screen->Chat().ChatShown().empty());
    EXPECT_EQ(m_screen->Chat().ChatShown().back().text,
              "Warning: you ordered your Cyclops swordsman and 1 other onto the lava. " + harm + ".");
}

// The squares whose can-move outline is on.
std::vector<CSquare*> MarkedSquares(CMageDlg& kernel);

// The group dragged onto the lava showed its reach from where it stood; once its move is carried out (the
// turn is not over yet) none of those outlines is left.
TEST_F(ScreenDragTest, TheReachGoesWithTheGroupWhenItsMoveIsCarriedOut) {
    CBoardTurnRules rules(0);
    m_world->Kernel().SetArrivalRules(&rules);
    DragOver({4, 5});
    Release({4, 5});
    ASSERT_TRUE(RedOrders().HasMove(m_group));
    EXPECT_FALSE(MarkedSquares(m_world->Kernel()).empty()) << "the reach shows while the move is planned";
    m_world->Red()->PlanMoves({});
    m_world->Red()->ExecuteMoves({});
    EXPECT_EQ(m_group->GetSquare(), m_world->Square(4, 5));
    EXPECT_TRUE(MarkedSquares(m_world->Kernel()).empty());
    m_world->Kernel().SetArrivalRules(nullptr);
}

// The squares whose can-move outline is on.
std::vector<CSquare*> MarkedSquares(CMageDlg& kernel) {
    std::vector<CSquare*> marked;
    for (SBoardCursor cursor(kernel.GetBoard(), true); cursor.Next();)
        if (*cursor && (*cursor)->GetCanMoveMark())
            marked.push_back(*cursor);
    return marked;
}

// Every outlined square is one the group on the selected square may step to now.
void ExpectOnlyTheSelectedGroupsReach(CGameScreen& screen, CMageDlg& kernel, const std::string& when) {
    SCOPED_TRACE(when);
    CSquare* selected = screen.Board().Map().GetSelectedSquare();
    CGroup* group = selected ? selected->GetGroup() : nullptr;
    for (CSquare* square : MarkedSquares(kernel)) {
        ASSERT_NE(group, nullptr) << "an outline with no group selected";
        EXPECT_LE(selected->GetStepDistance(square), group->GetMoveRange());
        EXPECT_TRUE(CanGroupMove(group, selected, square));
    }
}

// A played game: before each turn the player clicks one of red's groups, then another square; the outlines
// follow the selection, and once the turn has been carried out (the group moved on) none is left of where
// it stood.
TEST_F(ScreenMovesTest, TheReachOfASelectedGroupShowsOnlyWhereItStandsNow) {
    CLockstepGame game(20);
    CGameScreen screen(game.RedKernel());
    screen.Attach();
    screen.Board().RedrawAll();
    int shown = 0;
    for (int turn = 0; turn < 5; ++turn) {
        CGroup* mine = nullptr;
        for (YDNode<CGroup>* n = game.RedKernel().GetPlayer(0)->GetGroups(); n && !mine; n = n->GetNext())
            if (n->GetValue() && n->GetValue()->GetSquare() && !n->GetValue()->IsBot())
                mine = n->GetValue();
        ASSERT_NE(mine, nullptr);
        screen.Board().Map().SelectByClick(mine->GetSquare());
        shown += MarkedSquares(game.RedKernel()).empty() ? 0 : 1;
        ExpectOnlyTheSelectedGroupsReach(screen, game.RedKernel(), "selected, turn " + std::to_string(turn));
        ASSERT_TRUE(game.PlayTurn().InStep());
        ExpectOnlyTheSelectedGroupsReach(screen, game.RedKernel(), "the next turn, " + std::to_string(turn));
        screen.Board().Map().SelectByClick(game.RedKernel().GetSquareAt(CPoint(0, 0), true));
        ExpectOnlyTheSelectedGroupsReach(screen, game.RedKernel(), "another square, " + std::to_string(turn));
    }
    EXPECT_GT(shown, 0) << "no selected group showed its reach";
    screen.Detach();
}

} // namespace
